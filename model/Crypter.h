#pragma once
// Encryption of program files. An encrypted program stays readable by the
// program (its content is enciphered under the system's cipher parameter), and
// carries a salted verifier of its password that guards unlocking. The
// password itself is not recoverable from the file.
//
// File layout (little-endian): "TVKPRGC1", u32 format 1, salt[16],
// verifier[32] (PBKDF2-HMAC-SHA256 of the password, 20000 rounds), nonce[16],
// u64 plain length, AES-256-CTR cipher text, HMAC-SHA256 tag[32] over all
// before it. Keys derive from the cipher parameter.

#include <array>
#include <cstdint>
#include <string>

// The cipher parameter is a setting ("nProgramCipherKey"); this is its default.
constexpr unsigned long k_nDefaultProgramCipherParameter = 0x7A3C5E91ul;
constexpr const char* k_strProgramCipherSetting = "nProgramCipherKey";
// The parameter in force: the setting when present, else the default.
uint32_t g_fGetProgramCipherParameter();

// What guards an encrypted program: its salt and password verifier.
struct structProgramLock {
    std::array<uint8_t, 16> salt{};
    std::array<uint8_t, 32> verifier{};
};

class CCrypter {
public:
    // Sets bCrypted to whether the file is an encrypted program; 0 when it cannot be read.
    static int IsCrypted(const std::string& path, int& bCrypted);
    // The plain bytes of a program file, encrypted or not; 0 when unreadable or damaged.
    // `password` is always left empty: only a verifier of it is stored.
    static int DecryptProg(const std::string& path, std::string& plain, uint32_t cipherParameter, int reserved,
                           std::string& password);
    // Encrypts the file in place with the password (an already encrypted file is refused).
    static int EncryptFileA(const std::string& path, const std::string& password, uint32_t cipherParameter,
                            uint32_t cipherParameter2);
    // Encrypts the file in place under an existing lock (saving a locked program
    // without asking for its password again).
    static int EncryptFileWithLock(const std::string& path, const structProgramLock& lock,
                                   uint32_t cipherParameter);
    // Decrypts the file in place.
    static int DecryptFileA(const std::string& path, uint32_t cipherParameter, uint32_t cipherParameter2);
    // Non-zero when the check could be made; bMatch becomes non-zero when the
    // password is the file's password.
    static int VerifyPSW(const std::string& path, const std::string& password, uint32_t cipherParameter,
                         int& bMatch);
    // The lock of an encrypted file.
    static int GetLock(const std::string& path, structProgramLock& lock);
    static void Destroy();

    // The same on bytes in memory (the file functions use these).
    static bool IsCryptedBytes(const std::string& bytes);
    static bool GetLockBytes(const std::string& bytes, structProgramLock& lock);
    static bool EncryptBytes(const std::string& plain, const structProgramLock& lock, uint32_t cipherParameter,
                             std::string& out);
    static bool DecryptBytes(const std::string& bytes, uint32_t cipherParameter, std::string& plain);
    static structProgramLock MakeLock(const std::string& password);
    static bool LockMatches(const structProgramLock& lock, const std::string& password);
};
