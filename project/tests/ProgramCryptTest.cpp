// Program passwords over real program files of a new project, and the checks on typed passwords.

#include "project/ProgramCrypt.h"

#include "ProjectTestSupport.h"
#include "model/Crypter.h"
#include "model/StringTable.h"

#include <vector>

namespace {

struct CRecordingHost : ICryptHost {
    bool SaveModifiedFileWindow(int fileId) override
    {
        saved.push_back(fileId);
        return saveWorks;
    }
    void CloseFileWindow(int fileId) override { closed.push_back(fileId); }
    void OpenFileByID(int fileId) override { opened.push_back(fileId); }
    void CryptChange(const std::string& name, bool crypted) override { marks.push_back(name + (crypted ? "+" : "-")); }
    void MessageBox(unsigned id, const std::string& prefix) override { boxes.push_back(prefix + std::to_string(id)); }
    void AddFindLine(const std::string& text) override { lines.push_back(text); }
    void SaveProjectFile() override { ++projectWrites; }

    bool saveWorks = true;
    std::vector<int> saved, closed, opened;
    std::vector<std::string> marks, boxes, lines;
    int projectWrites = 0;
};

int crypted(const std::string& path)
{
    int flag = -1;
    EXPECT_EQ(1, CCrypter::IsCrypted(path, flag)) << path;
    return flag;
}

}  // namespace

TEST(ProgramPasswordRules, LengthCharactersAndConfirmation)
{
    struct Case {
        std::string password, confirm;
        bool encrypt;
        unsigned message;
        EnumCryptFocus focus;
    } cases[] = {
        {"0123456789abcdef", "0123456789abcdef", true, 0, EnumCryptFocus::None},
        {"0123456789abcdefg", "0123456789abcdefg", true, k_nMsgBadCharacter, EnumCryptFocus::Password},
        {"with space", "with space", true, 0, EnumCryptFocus::None},
        {"tab\there", "tab\there", true, k_nMsgBadCharacter, EnumCryptFocus::Password},
        {"中文", "中文", true, k_nMsgBadCharacter, EnumCryptFocus::Password},
        {"", "", true, k_nMsgEnterPassword, EnumCryptFocus::Password},
        {"abc", "", true, k_nMsgEnterConfirm, EnumCryptFocus::Confirm},
        {"abc", "abC", true, k_nMsgConfirmDiffers, EnumCryptFocus::Confirm},
        {"tab\there", "", false, 0, EnumCryptFocus::None},  // decrypting asks no rule and no confirmation
    };
    for (const Case& c : cases) {
        structCryptCheck check = g_fCheckProgramPassword(c.password, c.confirm, c.encrypt);
        EXPECT_EQ(c.message, check.nMessage) << c.password;
        EXPECT_EQ(c.focus, check.focus) << c.password;
    }
}

TEST(ProjectPasswordRules, LengthCharactersConfirmationAndRemoval)
{
    struct Case {
        std::string password, confirm;
        unsigned message;
    } cases[] = {
        {"12345678", "12345678", 0},
        {"123456789", "123456789", k_nMsgBadCharacter},
        {"a b", "a b", 0},
        {"a\tb", "a\tb", k_nMsgBadCharacter},
        {"密码", "密码", k_nMsgBadCharacter},
        {"abc", "abd", k_nMsgConfirmDiffers},
        {"", "abc", k_nMsgEnterPassword},
        {"", "", k_nMsgRemoveProjectPassword},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.message, g_fCheckProjectPassword(c.password, c.confirm).nMessage) << c.password;
}

class CProgramCryptTest : public CProjectTest {
protected:
    void SetUp() override
    {
        CProjectTest::SetUp();
        MakeNewProject(m_centre);
        for (const structFileProp& entry : m_centre.GetFileList())
            if (entry.ProgType != k_nProgNone) {
                ASSERT_TRUE(platform::g_fWriteFileAtomic(entry.FileName, "program " + entry.Caption));
                m_programs.push_back(entry);
            }
        ASSERT_EQ(3u, m_programs.size());
    }
    const structFileProp& entry(int index) { return m_programs[index]; }
    int flagOf(int id)
    {
        structFileProp e;
        EXPECT_TRUE(m_centre.GetFileProp(id, e));
        return e.bCrypted;
    }

    CProjCenter m_centre;
    CRecordingHost m_host;
    std::vector<structFileProp> m_programs;
};

TEST_F(CProgramCryptTest, EncryptingOneProgramSavesFirstEncryptsMarksAndCloses)
{
    const structFileProp& main = entry(0);
    CProgramCrypt crypt(m_centre, m_host, main.FileName, true);
    ASSERT_TRUE(crypt.CryptProgram("secret"));
    EXPECT_EQ(1, crypted(main.FileName));
    EXPECT_EQ(std::vector<int>{main.nFileID}, m_host.saved);
    EXPECT_EQ(std::vector<int>{main.nFileID}, m_host.closed);
    EXPECT_TRUE(m_host.opened.empty());
    EXPECT_EQ(std::vector<std::string>{"MAIN.LD+"}, m_host.marks);
    EXPECT_EQ(std::vector<std::string>{"62910"}, m_host.boxes);
    // The content survives under the lock.
    std::string plain, password;
    ASSERT_EQ(1, CCrypter::DecryptProg(main.FileName, plain, g_fGetProgramCipherParameter(), 0, password));
    EXPECT_EQ("program MAIN", plain);
}

TEST_F(CProgramCryptTest, AFailedSaveEncryptsNothing)
{
    m_host.saveWorks = false;
    CProgramCrypt crypt(m_centre, m_host, entry(0).FileName, true);
    EXPECT_FALSE(crypt.CryptProgram("secret"));
    EXPECT_EQ(0, crypted(entry(0).FileName));
    EXPECT_EQ(std::vector<std::string>{"62908"}, m_host.boxes);
}

TEST_F(CProgramCryptTest, AWrongPasswordChangesNothing)
{
    const std::string path = entry(1).FileName;
    ASSERT_EQ(1, CCrypter::EncryptFileA(path, "right", g_fGetProgramCipherParameter(), g_fGetProgramCipherParameter()));
    const std::string before = ReadBytes(path);
    CProgramCrypt crypt(m_centre, m_host, path, false);
    EXPECT_FALSE(crypt.CryptProgram("wrong"));
    EXPECT_TRUE(crypt.WrongPassword());
    EXPECT_EQ(before, ReadBytes(path));
    EXPECT_EQ(std::vector<std::string>{"62842"}, m_host.boxes);
    EXPECT_TRUE(m_host.marks.empty());
    EXPECT_TRUE(m_host.closed.empty());

    EXPECT_TRUE(crypt.CryptProgram("right"));
    EXPECT_EQ(0, crypted(path));
    EXPECT_EQ("program SBR_1", ReadBytes(path));
}

TEST_F(CProgramCryptTest, DecryptAllWithAPartlyFittingPasswordDecryptsThoseAndReportsTheOthers)
{
    const uint32_t key = g_fGetProgramCipherParameter();
    ASSERT_EQ(1, CCrypter::EncryptFileA(entry(0).FileName, "one", key, key));
    ASSERT_EQ(1, CCrypter::EncryptFileA(entry(1).FileName, "two", key, key));
    for (int i : {0, 1}) {
        structFileProp changed = entry(i);
        changed.bCrypted = 1;
        m_centre.UpdateFileProp(&entry(i), &changed, false);
    }
    CProgramCrypt crypt(m_centre, m_host, entry(0).FileName, false);
    EXPECT_FALSE(crypt.CryptAllPrograms("one"));
    EXPECT_EQ(0, crypted(entry(0).FileName));
    EXPECT_EQ(1, crypted(entry(1).FileName));
    EXPECT_EQ(0, flagOf(entry(0).nFileID));
    EXPECT_EQ(1, flagOf(entry(1).nFileID));
    EXPECT_EQ(std::vector<int>{entry(0).nFileID}, m_host.opened);  // the dialog's own program reopens
    ASSERT_EQ(2u, m_host.lines.size());
    EXPECT_EQ(g_fLoadString(62913) + "(MAIN.LD)", m_host.lines[0]);
    EXPECT_EQ("SBR_1.LD" + g_fLoadString(62842), m_host.lines[1]);
    EXPECT_EQ(std::vector<std::string>{"SBR_1.LD62842"}, m_host.boxes);
    EXPECT_TRUE(crypt.WrongPassword());
}

TEST_F(CProgramCryptTest, EncryptAllEncryptsEveryPlainProgramAndThenHasNothingToDo)
{
    CProgramCrypt crypt(m_centre, m_host, entry(2).FileName, true);
    ASSERT_TRUE(crypt.CryptAllPrograms("all"));
    for (const structFileProp& program : m_programs) {
        EXPECT_EQ(1, crypted(program.FileName)) << program.Caption;
        EXPECT_EQ(1, flagOf(program.nFileID)) << program.Caption;
    }
    EXPECT_EQ(3u, m_host.lines.size());
    EXPECT_EQ(3, m_host.projectWrites);

    CRecordingHost again;
    CProgramCrypt second(m_centre, again, entry(2).FileName, true);
    EXPECT_TRUE(second.CryptAllPrograms("other"));
    EXPECT_TRUE(again.lines.empty());
    EXPECT_TRUE(again.saved.empty());
    EXPECT_TRUE(again.boxes.empty());
}
