#include "model/Crypter.h"
#include "model/SimpleDatas.h"
#include "platform/AtomicFile.h"
#include "../../platform/tests/TestTempDir.h"

#include <gtest/gtest.h>

using platform::g_fReadWholeFile;
using platform::g_fWriteFileAtomic;

namespace {
const uint32_t k_param = g_fGetProgramCipherParameter();
const std::string k_program = "LD X0\nOUT Y0\n// 主程序\n";
}

TEST(Crypter, EncryptVerifyAndDecryptRestoreTheBytes)
{
    CTestTempDir dir;
    const std::string file = dir.File("MAIN.IL");
    ASSERT_TRUE(g_fWriteFileAtomic(file, k_program));
    int crypted = -1;
    ASSERT_TRUE(CCrypter::IsCrypted(file, crypted));
    EXPECT_EQ(crypted, 0);

    ASSERT_TRUE(CCrypter::EncryptFileA(file, "abc123", k_param, k_param));
    ASSERT_TRUE(CCrypter::IsCrypted(file, crypted));
    EXPECT_EQ(crypted, 1);
    std::string stored;
    ASSERT_TRUE(g_fReadWholeFile(file, stored));
    EXPECT_EQ(stored.find("OUT Y0"), std::string::npos);
    EXPECT_EQ(stored.find("abc123"), std::string::npos); // the password is not in the file
    EXPECT_FALSE(CCrypter::EncryptFileA(file, "again", k_param, k_param)); // not twice

    int match = 0;
    ASSERT_TRUE(CCrypter::VerifyPSW(file, "abc123", k_param, match));
    EXPECT_EQ(match, 1);
    ASSERT_TRUE(CCrypter::VerifyPSW(file, "abc124", k_param, match));
    EXPECT_EQ(match, 0);

    // An encrypted program stays readable; the password is not handed back.
    std::string plain, password = "stale";
    ASSERT_TRUE(CCrypter::DecryptProg(file, plain, k_param, 0, password));
    EXPECT_EQ(plain, k_program);
    EXPECT_TRUE(password.empty());

    ASSERT_TRUE(CCrypter::DecryptFileA(file, k_param, k_param));
    ASSERT_TRUE(g_fReadWholeFile(file, stored));
    EXPECT_EQ(stored, k_program);
}

TEST(Crypter, SavingUnderTheSameLockKeepsThePassword)
{
    CTestTempDir dir;
    const std::string file = dir.File("SBR_1.IL");
    ASSERT_TRUE(g_fWriteFileAtomic(file, k_program));
    ASSERT_TRUE(CCrypter::EncryptFileA(file, "pw", k_param, k_param));
    structProgramLock lock;
    ASSERT_TRUE(CCrypter::GetLock(file, lock));
    ASSERT_TRUE(g_fWriteFileAtomic(file, "LD X1\n")); // the editor saves plain text
    ASSERT_TRUE(CCrypter::EncryptFileWithLock(file, lock, k_param));
    int match = 0;
    ASSERT_TRUE(CCrypter::VerifyPSW(file, "pw", k_param, match));
    EXPECT_EQ(match, 1);
}

TEST(Crypter, DamagedOrForeignFilesFailCleanly)
{
    CTestTempDir dir;
    const std::string file = dir.File("MAIN.IL");
    ASSERT_TRUE(g_fWriteFileAtomic(file, k_program));
    ASSERT_TRUE(CCrypter::EncryptFileA(file, "pw", k_param, k_param));
    std::string bytes;
    ASSERT_TRUE(g_fReadWholeFile(file, bytes));

    std::string plain, password;
    EXPECT_FALSE(CCrypter::DecryptProg(file, plain, k_param + 1, 0, password)); // other key

    std::string flipped = bytes;
    flipped[flipped.size() / 2] ^= 0x01;
    ASSERT_TRUE(g_fWriteFileAtomic(file, flipped));
    EXPECT_FALSE(CCrypter::DecryptProg(file, plain, k_param, 0, password));
    int match = 0;
    EXPECT_FALSE(CCrypter::VerifyPSW(file, "pw", k_param, match));
    EXPECT_FALSE(CCrypter::DecryptFileA(file, k_param, k_param));
    std::string after;
    ASSERT_TRUE(g_fReadWholeFile(file, after));
    EXPECT_EQ(after, flipped); // a failed decrypt leaves the file as it was

    ASSERT_TRUE(g_fWriteFileAtomic(file, bytes.substr(0, 40))); // truncated
    EXPECT_FALSE(CCrypter::DecryptProg(file, plain, k_param, 0, password));
    EXPECT_FALSE(CCrypter::DecryptProg(dir.File("none.IL"), plain, k_param, 0, password));
    int crypted = 0;
    EXPECT_FALSE(CCrypter::IsCrypted(dir.File("none.IL"), crypted));
}

TEST(Crypter, CipherParameterComesFromTheSettings)
{
    EXPECT_EQ(g_fGetProgramCipherParameter(), static_cast<uint32_t>(k_nDefaultProgramCipherParameter));
    CSimpleDatas* saved = CResourceCenter::m_pSimpleDatas;
    CSimpleDatas store;
    CResourceCenter::m_pSimpleDatas = &store;
    store.Set(k_strProgramCipherSetting, 12345ul);
    EXPECT_EQ(g_fGetProgramCipherParameter(), 12345u);
    CResourceCenter::m_pSimpleDatas = saved;
}
