#include "model/PLCFile.h"
#include "model/SimpleDatas.h"
#include "model/UCodeCrypt.h"
#include "platform/AtomicFile.h"
#include "../../platform/tests/TestTempDir.h"

#include <gtest/gtest.h>

using platform::g_fReadWholeFile;
using platform::g_fWriteFileAtomic;

namespace {

std::string Image()
{
    CPLCFile file;
    std::string bytes;
    file.WriteVKRFileHead(bytes, 0, 2);
    bytes += std::string("\x00\x01\x02\x03LD X0 OUT Y0", 16);
    CPLCFile::WriteVKRFileTail(bytes, 2);
    return bytes;
}

// Sets the key setting for one test and takes it away after.
class CKeySetting {
public:
    explicit CKeySetting(const std::string& key)
    {
        if (!CResourceCenter::m_pSimpleDatas) {
            CResourceCenter::m_pSimpleDatas = new CSimpleDatas;
            m_bOwned = true;
        }
        CResourceCenter::m_pSimpleDatas->Set(k_strImageCipherSetting, key);
    }
    ~CKeySetting()
    {
        CResourceCenter::m_pSimpleDatas->Remove(k_strImageCipherSetting);
        if (m_bOwned) {
            delete CResourceCenter::m_pSimpleDatas;
            CResourceCenter::m_pSimpleDatas = nullptr;
        }
    }

private:
    bool m_bOwned = false;
};

} // namespace

TEST(UCodeCrypt, EncryptInPlaceAndDecryptToACopy)
{
    CTestTempDir dir;
    const std::string plain = Image();
    const std::string path = dir.File("PLCAPP.UCD");
    ASSERT_TRUE(g_fWriteFileAtomic(path, plain));
    ASSERT_TRUE(CUCodeCrypt::UCodeFileEncrypt(path));
    std::string stored;
    ASSERT_TRUE(g_fReadWholeFile(path, stored));
    EXPECT_TRUE(CUCodeCrypt::IsEncrypted(stored));
    EXPECT_EQ(stored.size(), plain.size() + CUCodeCrypt::k_nOverhead);
    EXPECT_EQ(stored.find("LD X0"), std::string::npos);
    EXPECT_FALSE(CUCodeCrypt::UCodeFileEncrypt(path)); // not twice

    ASSERT_TRUE(CUCodeCrypt::UCodeDecrypt(path, dir.File("plain.UCD")));
    std::string back;
    ASSERT_TRUE(g_fReadWholeFile(dir.File("plain.UCD"), back));
    EXPECT_EQ(back, plain);
    CPLCFile reader;
    EXPECT_TRUE(reader.ReadVKRFileHead(back, 0, 2));
}

TEST(UCodeCrypt, EachEncryptionUsesAFreshNonce)
{
    std::string a, b;
    ASSERT_TRUE(CUCodeCrypt::EncryptBytes(Image(), "k", a));
    ASSERT_TRUE(CUCodeCrypt::EncryptBytes(Image(), "k", b));
    EXPECT_NE(a, b);
}

TEST(UCodeCrypt, DamageOrAnotherKeyIsRefused)
{
    std::string sealed, plain;
    ASSERT_TRUE(CUCodeCrypt::EncryptBytes(Image(), "key one", sealed));
    EXPECT_FALSE(CUCodeCrypt::DecryptBytes(sealed, "key two", plain));
    for (size_t at : {size_t(0), size_t(10), size_t(30), sealed.size() - 1}) {
        std::string damaged = sealed;
        damaged[at] ^= 0x40;
        EXPECT_FALSE(CUCodeCrypt::DecryptBytes(damaged, "key one", plain)) << at;
    }
    EXPECT_FALSE(CUCodeCrypt::DecryptBytes(sealed.substr(0, 40), "key one", plain));
    EXPECT_FALSE(CUCodeCrypt::DecryptBytes(Image(), "key one", plain)); // a plain file
    ASSERT_TRUE(CUCodeCrypt::DecryptBytes(sealed, "key one", plain));
    EXPECT_EQ(plain, Image());
}

TEST(UCodeCrypt, KeyComesFromTheSetting)
{
    EXPECT_EQ(g_fGetImageCipherKey(), k_strDefaultImageCipherKey);
    CTestTempDir dir;
    const std::string path = dir.File("PLCAPP.DB");
    ASSERT_TRUE(g_fWriteFileAtomic(path, Image()));
    {
        CKeySetting setting("site key 42");
        EXPECT_EQ(g_fGetImageCipherKey(), "site key 42");
        ASSERT_TRUE(CUCodeCrypt::UCodeFileEncrypt(path));
    }
    // Under the default key the file does not open; under its own it does.
    EXPECT_FALSE(CUCodeCrypt::UCodeDecrypt(path, dir.File("out")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("out")));
    std::string sealed, plain;
    ASSERT_TRUE(g_fReadWholeFile(path, sealed));
    EXPECT_TRUE(CUCodeCrypt::DecryptBytes(sealed, "site key 42", plain));
    CKeySetting empty("");
    EXPECT_EQ(g_fGetImageCipherKey(), k_strDefaultImageCipherKey);
}

TEST(UCodeCrypt, MissingFilesFail)
{
    CTestTempDir dir;
    EXPECT_FALSE(CUCodeCrypt::UCodeFileEncrypt(dir.File("none")));
    EXPECT_FALSE(CUCodeCrypt::UCodeDecrypt(dir.File("none"), dir.File("out")));
}
