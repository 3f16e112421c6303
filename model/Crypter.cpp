#include "Crypter.h"

#include "SimpleDatas.h"
#include "platform/AtomicFile.h"
#include "platform/ByteStream.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstring>
#include <memory>

namespace {

constexpr char k_magic[] = "TVKPRGC1";
constexpr size_t k_magicSize = 8;
constexpr uint32_t k_format = 1;
constexpr int k_rounds = 20000;
constexpr size_t k_headerSize = k_magicSize + 4 + 16 + 32 + 16 + 8;
constexpr size_t k_tagSize = 32;

using Key = std::array<uint8_t, 32>;

Key derive(uint32_t parameter, const char* purpose)
{
    uint8_t seed[4] = {static_cast<uint8_t>(parameter), static_cast<uint8_t>(parameter >> 8),
                       static_cast<uint8_t>(parameter >> 16), static_cast<uint8_t>(parameter >> 24)};
    std::string material = std::string("Tarvik program cipher/") + purpose;
    Key key{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), seed, sizeof seed, reinterpret_cast<const unsigned char*>(material.data()), material.size(),
         key.data(), &length);
    return key;
}

bool ctr(const Key& key, const uint8_t* nonce, const std::string& in, std::string& out)
{
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ctr(), nullptr, key.data(), nonce) != 1)
        return false;
    out.resize(in.size());
    int produced = 0;
    if (!in.empty()
        && EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &produced,
                             reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size())) != 1)
        return false;
    int tail = 0;
    return EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + produced, &tail) == 1;
}

std::array<uint8_t, k_tagSize> tagOf(const Key& key, std::string_view bytes)
{
    std::array<uint8_t, k_tagSize> tag{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(bytes.data()),
         bytes.size(), tag.data(), &length);
    return tag;
}

std::array<uint8_t, 32> verifierOf(const std::string& password, const std::array<uint8_t, 16>& salt)
{
    std::array<uint8_t, 32> out{};
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                      k_rounds, EVP_sha256(), static_cast<int>(out.size()), out.data());
    return out;
}

bool readHeaderLock(const std::string& bytes, structProgramLock& lock)
{
    if (!CCrypter::IsCryptedBytes(bytes) || bytes.size() < k_headerSize) return false;
    std::memcpy(lock.salt.data(), bytes.data() + k_magicSize + 4, 16);
    std::memcpy(lock.verifier.data(), bytes.data() + k_magicSize + 4 + 16, 32);
    return true;
}

} // namespace

uint32_t g_fGetProgramCipherParameter()
{
    unsigned long value = k_nDefaultProgramCipherParameter;
    if (CResourceCenter::m_pSimpleDatas)
        CResourceCenter::m_pSimpleDatas->Get(k_strProgramCipherSetting, value);
    return static_cast<uint32_t>(value);
}

bool CCrypter::IsCryptedBytes(const std::string& bytes)
{
    return bytes.size() >= k_magicSize && std::memcmp(bytes.data(), k_magic, k_magicSize) == 0;
}

bool CCrypter::GetLockBytes(const std::string& bytes, structProgramLock& lock)
{
    return readHeaderLock(bytes, lock);
}

structProgramLock CCrypter::MakeLock(const std::string& password)
{
    structProgramLock lock;
    RAND_bytes(lock.salt.data(), static_cast<int>(lock.salt.size()));
    lock.verifier = verifierOf(password, lock.salt);
    return lock;
}

bool CCrypter::LockMatches(const structProgramLock& lock, const std::string& password)
{
    auto candidate = verifierOf(password, lock.salt);
    return CRYPTO_memcmp(candidate.data(), lock.verifier.data(), candidate.size()) == 0;
}

bool CCrypter::EncryptBytes(const std::string& plain, const structProgramLock& lock, uint32_t cipherParameter,
                            std::string& out)
{
    uint8_t nonce[16];
    if (RAND_bytes(nonce, sizeof nonce) != 1) return false;
    std::string cipherText;
    if (!ctr(derive(cipherParameter, "content"), nonce, plain, cipherText)) return false;
    platform::CByteWriter w;
    w.PutBytes(std::string_view(k_magic, k_magicSize));
    w.PutU32(k_format);
    w.PutBytes(std::string_view(reinterpret_cast<const char*>(lock.salt.data()), lock.salt.size()));
    w.PutBytes(std::string_view(reinterpret_cast<const char*>(lock.verifier.data()), lock.verifier.size()));
    w.PutBytes(std::string_view(reinterpret_cast<const char*>(nonce), sizeof nonce));
    w.PutU64(plain.size());
    w.PutBytes(cipherText);
    auto tag = tagOf(derive(cipherParameter, "tag"), w.Bytes());
    w.PutBytes(std::string_view(reinterpret_cast<const char*>(tag.data()), tag.size()));
    out = w.Take();
    return true;
}

bool CCrypter::DecryptBytes(const std::string& bytes, uint32_t cipherParameter, std::string& plain)
{
    if (!IsCryptedBytes(bytes) || bytes.size() < k_headerSize + k_tagSize) return false;
    platform::CByteReader r(bytes);
    r.Skip(k_magicSize);
    if (r.GetU32() != k_format) return false;
    r.Skip(16 + 32);
    std::string_view nonce = r.GetBytes(16);
    uint64_t length = r.GetU64();
    if (!r.ok() || length != bytes.size() - k_headerSize - k_tagSize) return false;
    std::string_view body(bytes.data(), bytes.size() - k_tagSize);
    auto tag = tagOf(derive(cipherParameter, "tag"), body);
    if (CRYPTO_memcmp(tag.data(), bytes.data() + body.size(), k_tagSize) != 0) return false;
    return ctr(derive(cipherParameter, "content"), reinterpret_cast<const uint8_t*>(nonce.data()),
               bytes.substr(k_headerSize, static_cast<size_t>(length)), plain);
}

int CCrypter::IsCrypted(const std::string& path, int& bCrypted)
{
    std::string bytes;
    if (!platform::g_fReadWholeFile(path, bytes)) return 0;
    bCrypted = IsCryptedBytes(bytes) ? 1 : 0;
    return 1;
}

int CCrypter::DecryptProg(const std::string& path, std::string& plain, uint32_t cipherParameter, int,
                          std::string& password)
{
    password.clear();
    std::string bytes;
    if (!platform::g_fReadWholeFile(path, bytes)) return 0;
    if (!IsCryptedBytes(bytes)) {
        plain = std::move(bytes);
        return 1;
    }
    return DecryptBytes(bytes, cipherParameter, plain) ? 1 : 0;
}

int CCrypter::EncryptFileWithLock(const std::string& path, const structProgramLock& lock, uint32_t cipherParameter)
{
    std::string bytes, encrypted;
    if (!platform::g_fReadWholeFile(path, bytes) || IsCryptedBytes(bytes)) return 0;
    if (!EncryptBytes(bytes, lock, cipherParameter, encrypted)) return 0;
    return platform::g_fWriteFileAtomic(path, encrypted) ? 1 : 0;
}

int CCrypter::EncryptFileA(const std::string& path, const std::string& password, uint32_t cipherParameter,
                           uint32_t)
{
    return EncryptFileWithLock(path, MakeLock(password), cipherParameter);
}

int CCrypter::DecryptFileA(const std::string& path, uint32_t cipherParameter, uint32_t)
{
    std::string bytes, plain;
    if (!platform::g_fReadWholeFile(path, bytes)) return 0;
    if (!DecryptBytes(bytes, cipherParameter, plain)) return 0;
    return platform::g_fWriteFileAtomic(path, plain) ? 1 : 0;
}

int CCrypter::VerifyPSW(const std::string& path, const std::string& password, uint32_t cipherParameter, int& bMatch)
{
    std::string bytes, plain;
    structProgramLock lock;
    if (!platform::g_fReadWholeFile(path, bytes) || !readHeaderLock(bytes, lock)) return 0;
    // A damaged file cannot be verified, whatever its password.
    if (!DecryptBytes(bytes, cipherParameter, plain)) return 0;
    bMatch = LockMatches(lock, password) ? 1 : 0;
    return 1;
}

int CCrypter::GetLock(const std::string& path, structProgramLock& lock)
{
    std::string bytes;
    if (!platform::g_fReadWholeFile(path, bytes)) return 0;
    return readHeaderLock(bytes, lock) ? 1 : 0;
}

void CCrypter::Destroy() {}
