#pragma once
// The project password as the project file stores it: a salted one-way
// verifier, Base64(salt) "$" Base64(hash), where salt is 16 random bytes and
// hash is PBKDF2-HMAC-SHA256 of the password's bytes (UTF-8) over the salt,
// 32 bytes. A value without "$" is the older form, the Base64 of the
// password's bytes (GBK); it is still accepted when a project is opened.
//
// The password is a gate of the program's user interface, not protection of
// the project's files: they are not enciphered by it.

#include <string>

// The fixed PBKDF2 iteration count of every verifier written.
constexpr int k_nProjectPasswordRounds = 100000;
// At most this many characters are typed.
constexpr int k_nProjectPasswordMaxLength = 8;

enum class EnumStoredPassword {
    None,      // empty: the project has no password
    Verifier,  // salt "$" hash
    OldForm,   // Base64 of the password
    Damaged    // neither: the value cannot be checked
};

class CProjectPassword {
public:
    // What kind of value the stored text is.
    static EnumStoredPassword Classify(const std::string& stored);
    // A new verifier of the password with fresh salt; "" for an empty
    // password. False when no random bytes could be had.
    static bool MakeVerifier(const std::string& password, std::string& stored);
    // True when typed is the password of the stored value (verifier or old form).
    static bool Matches(const std::string& stored, const std::string& typed);
};
