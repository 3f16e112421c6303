#pragma once
// CUCodeCrypt: encryption at rest of the compiled image files in the
// project's "Release" folder ("PLCAPP.UCD", "PLCAPP.DB"). The download
// decrypts a copy before sending it, so the PLC always receives the plain
// file; what is encrypted here only guards the image on disk.
//
// Encrypted file layout: "TVKIMGC1", nonce[16] (random per encryption),
// the plain file under AES-256-CTR, HMAC-SHA256 tag[32] over all before it.
// Both keys derive from the image key text, a setting ("strImageCipherKey")
// whose built-in default applies when it is not set. A damaged or foreign
// file fails the tag check and is never decrypted to garbage.

#include <string>

constexpr const char* k_strImageCipherSetting = "strImageCipherKey";
constexpr const char* k_strDefaultImageCipherKey = "Tarvik image key 1";

// The key text in force: the setting when present and not empty, else the default.
std::string g_fGetImageCipherKey();

class CUCodeCrypt {
public:
    static constexpr size_t k_nOverhead = 8 + 16 + 32;

    // Encrypts the file in place (atomically). An already encrypted file is
    // refused; false when it cannot be read or written.
    static bool UCodeFileEncrypt(const std::string& path);
    // Writes the plain form of the encrypted file `source` to `target`;
    // false when unreadable, not encrypted, damaged or under another key.
    static bool UCodeDecrypt(const std::string& source, const std::string& target);

    static bool IsEncrypted(const std::string& bytes);
    static bool EncryptBytes(const std::string& plain, const std::string& keyText, std::string& out);
    static bool DecryptBytes(const std::string& bytes, const std::string& keyText, std::string& plain);
};
