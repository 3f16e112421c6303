/*
 * Encrypts and decrypts image files under two keys derived from one key text. Encryption builds
 * magic, nonce and ciphertext, then appends a tag over them; decryption checks that tag before it
 * touches the ciphertext. The file methods wrap the byte methods and take the key text from the
 * settings.
 */
#include "model/UCodeCrypt.h"

#include "model/SimpleDatas.h"
#include "platform/AtomicFile.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <cstring>
#include <memory>

namespace {

// These sizes must add up to k_nOverhead, which IsEncrypted uses as the minimum length.
constexpr char k_magic[] = "TVKIMGC1";
constexpr size_t k_magicSize = 8;
constexpr size_t k_nonceSize = 16;
constexpr size_t k_tagSize = 32;

using Key = std::array<uint8_t, 32>;

// The purpose label is the HMAC key and the key text its message, so "enc" and "mac" give
// different keys. The SHA-256 result fills the 32-byte key exactly. Changing a label makes
// existing files unreadable.
Key Derive(const std::string& keyText, const char* purpose)
{
    const std::string label = std::string("Tarvik image cipher/") + purpose;
    Key key{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), label.data(), static_cast<int>(label.size()),
         reinterpret_cast<const unsigned char*>(keyText.data()), keyText.size(), key.data(), &length);
    return key;
}

// CTR mode XORs the data with a key stream, so this one function both encrypts and decrypts, and
// the output is as long as the input.
bool Ctr(const Key& key, const uint8_t* nonce, const char* in, size_t size, std::string& out)
{
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ctr(), nullptr, key.data(), nonce) != 1)
        return false;
    out.resize(size);
    int produced = 0;
    if (size > 0
        && EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &produced,
                             reinterpret_cast<const unsigned char*>(in), static_cast<int>(size)) != 1)
        return false;
    int tail = 0;
    return EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + produced, &tail) == 1;
}

std::array<uint8_t, k_tagSize> TagOf(const Key& key, const char* bytes, size_t size)
{
    std::array<uint8_t, k_tagSize> tag{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(bytes), size,
         tag.data(), &length);
    return tag;
}

} // namespace

// Looked up on each call, so a changed setting applies at once, and files encrypted under the
// former key then fail their tag check.
std::string g_fGetImageCipherKey()
{
    std::string key;
    if (CResourceCenter::m_pSimpleDatas && CResourceCenter::m_pSimpleDatas->Get(k_strImageCipherSetting, key)
        && !key.empty())
        return key;
    return k_strDefaultImageCipherKey;
}

bool CUCodeCrypt::IsEncrypted(const std::string& bytes)
{
    return bytes.size() >= k_nOverhead && std::memcmp(bytes.data(), k_magic, k_magicSize) == 0;
}

bool CUCodeCrypt::EncryptBytes(const std::string& plain, const std::string& keyText, std::string& out)
{
    // The nonce must be fresh for each encryption: repeating it under the same key would repeat
    // the key stream.
    uint8_t nonce[k_nonceSize];
    if (RAND_bytes(nonce, sizeof nonce) != 1)
        return false;
    std::string cipher;
    if (!Ctr(Derive(keyText, "enc"), nonce, plain.data(), plain.size(), cipher))
        return false;
    out.assign(k_magic, k_magicSize);
    out.append(reinterpret_cast<const char*>(nonce), k_nonceSize);
    out += cipher;
    // The tag is computed before it is appended. For 100 plain bytes it covers 8 + 16 + 100 = 124
    // bytes, and the result has 156.
    const auto tag = TagOf(Derive(keyText, "mac"), out.data(), out.size());
    out.append(reinterpret_cast<const char*>(tag.data()), tag.size());
    return true;
}

bool CUCodeCrypt::DecryptBytes(const std::string& bytes, const std::string& keyText, std::string& plain)
{
    if (!IsEncrypted(bytes))
        return false;
    // IsEncrypted has ensured at least 56 bytes, so the subtractions here cannot wrap. A 156-byte
    // file gives body 124, start 24 and 100 bytes of ciphertext.
    const size_t body = bytes.size() - k_tagSize;
    const auto tag = TagOf(Derive(keyText, "mac"), bytes.data(), body);
    // CTR itself cannot notice a wrong key or altered bytes, so this check must come first. The
    // comparison takes the same time wherever the bytes differ.
    if (CRYPTO_memcmp(tag.data(), bytes.data() + body, k_tagSize) != 0)
        return false;
    const auto* nonce = reinterpret_cast<const uint8_t*>(bytes.data() + k_magicSize);
    const size_t start = k_magicSize + k_nonceSize;
    return Ctr(Derive(keyText, "enc"), nonce, bytes.data() + start, body - start, plain);
}

bool CUCodeCrypt::UCodeFileEncrypt(const std::string& path)
{
    std::string plain, out;
    if (!platform::g_fReadWholeFile(path, plain) || IsEncrypted(plain))
        return false;
    return EncryptBytes(plain, g_fGetImageCipherKey(), out) && platform::g_fWriteFileAtomic(path, out);
}

bool CUCodeCrypt::UCodeDecrypt(const std::string& source, const std::string& target)
{
    std::string bytes, plain;
    if (!platform::g_fReadWholeFile(source, bytes) || !DecryptBytes(bytes, g_fGetImageCipherKey(), plain))
        return false;
    return platform::g_fWriteFileAtomic(target, plain);
}
