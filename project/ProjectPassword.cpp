#include "ProjectPassword.h"

#include "model/Base64Coder.h"
#include "platform/TextCodec.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>

namespace {

constexpr std::size_t k_nSaltSize = 16;
constexpr std::size_t k_nHashSize = 32;

bool Decode(std::string_view text, std::string& bytes)
{
    CBase64Coder coder;
    if (!coder.Decode(text))
        return false;
    bytes = coder.DecodedMessage();
    return true;
}

std::string Encode(std::string_view bytes)
{
    CBase64Coder coder;
    coder.Encode(bytes);
    return coder.EncodedMessage();
}

bool Derive(const std::string& password, const std::string& salt, std::string& hash)
{
    std::array<unsigned char, k_nHashSize> out{};
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          k_nProjectPasswordRounds, EVP_sha256(), static_cast<int>(out.size()), out.data()) != 1)
        return false;
    hash.assign(reinterpret_cast<const char*>(out.data()), out.size());
    OPENSSL_cleanse(out.data(), out.size());
    return true;
}

// Salt and hash of a verifier; false when the value is not one.
bool Split(const std::string& stored, std::string& salt, std::string& hash)
{
    std::size_t dollar = stored.find('$');
    if (dollar == std::string::npos || stored.find('$', dollar + 1) != std::string::npos)
        return false;
    return Decode(std::string_view(stored).substr(0, dollar), salt) && salt.size() == k_nSaltSize &&
           Decode(std::string_view(stored).substr(dollar + 1), hash) && hash.size() == k_nHashSize;
}

} // namespace

EnumStoredPassword CProjectPassword::Classify(const std::string& stored)
{
    if (stored.empty())
        return EnumStoredPassword::None;
    std::string salt;
    std::string hash;
    if (stored.find('$') != std::string::npos)
        return Split(stored, salt, hash) ? EnumStoredPassword::Verifier : EnumStoredPassword::Damaged;
    std::string plain;
    if (!Decode(stored, plain) || plain.empty())
        return EnumStoredPassword::Damaged;
    return EnumStoredPassword::OldForm;
}

bool CProjectPassword::MakeVerifier(const std::string& password, std::string& stored)
{
    if (password.empty()) {
        stored.clear();
        return true;
    }
    std::array<unsigned char, k_nSaltSize> salt{};
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        return false;
    std::string saltBytes(reinterpret_cast<const char*>(salt.data()), salt.size());
    std::string hash;
    if (!Derive(password, saltBytes, hash))
        return false;
    stored = Encode(saltBytes) + "$" + Encode(hash);
    return true;
}

bool CProjectPassword::Matches(const std::string& stored, const std::string& typed)
{
    switch (Classify(stored)) {
    case EnumStoredPassword::Verifier: {
        std::string salt;
        std::string hash;
        std::string candidate;
        if (!Split(stored, salt, hash) || !Derive(typed, salt, candidate))
            return false;
        return CRYPTO_memcmp(candidate.data(), hash.data(), hash.size()) == 0;
    }
    case EnumStoredPassword::OldForm: {
        std::string plain;
        if (!Decode(stored, plain))
            return false;
        // The older form holds the password's ANSI (GBK) bytes; ASCII is the same in both.
        if (plain == typed)
            return true;
        std::optional<std::string> utf8 = platform::g_fGbkToUtf8(plain);
        return utf8 && *utf8 == typed;
    }
    default:
        return false;
    }
}
