// The project password: its stored verifier, the prompt at open, the older
// Base64 form, and the check for every format version.

#include "ProjectTestSupport.h"

#include "project/ProjectPassword.h"

#include "model/Base64Coder.h"
#include "platform/TextCodec.h"
#include "platform/tests/ShownPrompts.h"

#include <openssl/evp.h>

namespace {

std::string Base64(const std::string& bytes)
{
    CBase64Coder coder;
    coder.Encode(bytes);
    return coder.EncodedMessage();
}

std::string Unbase64(const std::string& text)
{
    CBase64Coder coder;
    EXPECT_TRUE(coder.Decode(text)) << text;
    return coder.DecodedMessage();
}

class CProjectPasswordTest : public CProjectTest {
protected:
    // A saved project with the given password; returns its file.
    std::string SaveProject(const std::string& password)
    {
        CProjCenter centre;
        MakeNewProject(centre);
        EXPECT_TRUE(centre.SetPassword(password));
        EXPECT_TRUE(centre.Save()) << centre.GetLastError();
        m_stored = centre.GetPasswordVerifier();
        return ProjectFile();
    }
    std::string FileText(const std::string& path)
    {
        std::string text;
        EXPECT_TRUE(platform::g_fUtf16LEToUtf8(ReadBytes(path), text));
        return text;
    }
    void WriteText(const std::string& path, const std::string& text)
    {
        ASSERT_TRUE(platform::g_fWriteFileAtomic(path, platform::g_fUtf8ToUtf16LEWithBom(text)));
    }
    // The project file with its root's id replaced.
    std::string WithStoredId(const std::string& id)
    {
        std::string path = SaveProject("");
        std::string text = FileText(path);
        std::size_t at = text.find("<project>");
        EXPECT_NE(std::string::npos, at);
        text.replace(at, 9, "<project id=\"" + id + "\">");
        WriteText(path, text);
        return path;
    }
    bool Open(CProjCenter& centre, const std::string& path)
    {
        centre.SetProjectFilePath(path);
        int version = 0;
        return centre.Read(path, version);
    }
    std::vector<platform::CScriptedPrompter::Prompt> PasswordPrompts() const
    {
        std::vector<platform::CScriptedPrompter::Prompt> prompts;
        for (const auto& p : m_prompter.Prompts())
            if (p.kind == platform::CScriptedPrompter::EnumKind::Password)
                prompts.push_back(p);
        return prompts;
    }

    std::string m_stored;
};

} // namespace

TEST_F(CProjectPasswordTest, TheStoredFormIsSaltAndPbkdf2Hash)
{
    std::string path = SaveProject("Secret1");
    std::size_t dollar = m_stored.find('$');
    ASSERT_NE(std::string::npos, dollar);
    std::string salt = Unbase64(m_stored.substr(0, dollar));
    std::string hash = Unbase64(m_stored.substr(dollar + 1));
    ASSERT_EQ(16u, salt.size());
    ASSERT_EQ(32u, hash.size());
    unsigned char expected[32];
    ASSERT_EQ(1, PKCS5_PBKDF2_HMAC("Secret1", 7, reinterpret_cast<const unsigned char*>(salt.data()), 16,
                                   k_nProjectPasswordRounds, EVP_sha256(), 32, expected));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(expected), 32), hash);
    EXPECT_NE(std::string::npos, FileText(path).find("<project id=\"" + m_stored + "\">"));
    EXPECT_EQ(std::string::npos, FileText(path).find("Secret1"));
    // Fresh salt every time.
    std::string other;
    ASSERT_TRUE(CProjectPassword::MakeVerifier("Secret1", other));
    EXPECT_NE(m_stored, other);
    EXPECT_TRUE(CProjectPassword::Matches(other, "Secret1"));
}

TEST_F(CProjectPasswordTest, TheRightPasswordOpensAndAWrongOneIsRefused)
{
    std::string path = SaveProject("Secret1");
    std::string before = ReadBytes(path);

    m_prompter.PushText("Secret1");
    CProjCenter right;
    ASSERT_TRUE(Open(right, path)) << right.GetLastError();
    ASSERT_EQ(1u, PasswordPrompts().size());
    EXPECT_EQ("请输入工程密码", PasswordPrompts()[0].text);
    EXPECT_TRUE(m_prompter.MessageTexts().empty());
    EXPECT_TRUE(right.HasPassword());
    EXPECT_EQ(m_stored, right.GetPasswordVerifier());
    EXPECT_FALSE(right.IsModified());
    right.Close();

    for (const char* wrong : {"secret1", "Secret", "Secret12", ""}) {
        SCOPED_TRACE(wrong);
        m_prompter.Clear();
        m_prompter.PushText(wrong);
        CProjCenter centre;
        EXPECT_FALSE(Open(centre, path));
        ASSERT_EQ(1u, m_prompter.MessageTexts().size());
        EXPECT_EQ("密码错误，打开工程失败！", g_fMessageAt(m_prompter, 0));
        EXPECT_TRUE(centre.GetFileList().empty());
    }

    m_prompter.Clear();
    m_prompter.PushCancel();
    CProjCenter cancelled;
    EXPECT_FALSE(Open(cancelled, path));
    EXPECT_EQ(1u, PasswordPrompts().size());
    EXPECT_TRUE(m_prompter.MessageTexts().empty());
    EXPECT_EQ(before, ReadBytes(path));
}

TEST_F(CProjectPasswordTest, NoIdMeansNoPromptAndAnEmptyPasswordWritesNone)
{
    std::string path = SaveProject("");
    EXPECT_NE(std::string::npos, FileText(path).find("<project>\n"));
    CProjCenter centre;
    ASSERT_TRUE(Open(centre, path));
    EXPECT_TRUE(m_prompter.Prompts().empty());
    EXPECT_FALSE(centre.HasPassword());
    centre.Close(); // one holder at a time

    // Removing a password drops the attribute.
    m_prompter.Clear();
    path = SaveProject("x");
    m_prompter.PushText("x");
    CProjCenter protectedOne;
    ASSERT_TRUE(Open(protectedOne, path));
    ASSERT_TRUE(protectedOne.SetPassword(""));
    ASSERT_TRUE(protectedOne.Save());
    EXPECT_EQ(std::string::npos, FileText(path).find("id=\"x"));
    EXPECT_NE(std::string::npos, FileText(path).find("<project>\n"));
}

TEST_F(CProjectPasswordTest, TheOldFormIsAcceptedAndReplacedByAVerifier)
{
    std::string path = WithStoredId(Base64("abc"));
    m_prompter.PushText("ABC");
    CProjCenter wrongCase;
    EXPECT_FALSE(Open(wrongCase, path));

    m_prompter.Clear();
    m_prompter.PushText("abc");
    CProjCenter centre;
    ASSERT_TRUE(Open(centre, path)) << centre.GetLastError();
    EXPECT_EQ(CProjectPassword::Classify(centre.GetPasswordVerifier()), EnumStoredPassword::Verifier);
    // Marked modified, so the clear form leaves the file at the next save.
    EXPECT_TRUE(centre.IsModified());
    ASSERT_TRUE(centre.Save());
    std::string text = FileText(path);
    EXPECT_EQ(std::string::npos, text.find("id=\"" + Base64("abc") + "\""));
    EXPECT_NE(std::string::npos, text.find("<project id=\"" + centre.GetPasswordVerifier() + "\">"));
    centre.Close();

    m_prompter.Clear();
    m_prompter.PushText("abc");
    CProjCenter again;
    ASSERT_TRUE(Open(again, path));
    EXPECT_FALSE(again.IsModified());
}

TEST_F(CProjectPasswordTest, TheOldFormHoldsAnsiBytes)
{
    std::optional<std::string> gbk = platform::g_fUtf8ToGbk("密码");
    ASSERT_TRUE(gbk);
    std::string path = WithStoredId(Base64(*gbk));
    m_prompter.PushText("密码");
    CProjCenter centre;
    EXPECT_TRUE(Open(centre, path)) << centre.GetLastError();
}

TEST_F(CProjectPasswordTest, OldVersionsAreCheckedToo)
{
    std::string path = SaveProject("Secret1");
    std::string text = FileText(path);
    std::size_t at = text.find("<Version>252</Version>");
    ASSERT_NE(std::string::npos, at);
    text.replace(at, 22, "<Version>242</Version>");
    WriteText(path, text);

    // Yes to the upgrade, then a wrong password.
    m_prompter.Push(platform::EnumPromptAnswer::Yes);
    m_prompter.PushText("guess");
    CProjCenter centre;
    EXPECT_FALSE(Open(centre, path));
    EXPECT_EQ(1u, PasswordPrompts().size());

    m_prompter.Clear();
    m_prompter.Push(platform::EnumPromptAnswer::Yes);
    m_prompter.PushText("Secret1");
    CProjCenter right;
    int version = 0;
    right.SetProjectFilePath(path);
    ASSERT_TRUE(right.Read(path, version));
    EXPECT_EQ(242, version);
    // The upgrade save keeps the password.
    right.SetModified(true);
    ASSERT_TRUE(right.Save());
    EXPECT_NE(std::string::npos, FileText(path).find("<project id=\"" + m_stored + "\">"));
    EXPECT_NE(std::string::npos, FileText(path).find("<Version>252</Version>"));
}

TEST(CProjectPasswordClassify, StoredValues)
{
    struct {
        std::string stored;
        EnumStoredPassword kind;
    } cases[] = {
        {"", EnumStoredPassword::None},
        {"YWJj", EnumStoredPassword::OldForm},
        {"not base64!", EnumStoredPassword::Damaged},
        {Base64(std::string(16, 'a')) + "$" + Base64(std::string(32, 'b')), EnumStoredPassword::Verifier},
        {Base64(std::string(15, 'a')) + "$" + Base64(std::string(32, 'b')), EnumStoredPassword::Damaged},
        {Base64(std::string(16, 'a')) + "$" + Base64(std::string(31, 'b')), EnumStoredPassword::Damaged},
        {Base64(std::string(16, 'a')) + "$$" + Base64(std::string(32, 'b')), EnumStoredPassword::Damaged},
        {"$", EnumStoredPassword::Damaged},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.kind, CProjectPassword::Classify(c.stored)) << c.stored;
        EXPECT_FALSE(CProjectPassword::Matches(c.stored, "")) << c.stored;
    }
}
