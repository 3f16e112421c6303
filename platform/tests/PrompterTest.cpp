#include "platform/Prompter.h"
#include "platform/tests/ShownPrompts.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace platform;

TEST(ScriptedPrompter, AnswersInOrderAndRecordsPrompts)
{
    CScriptedPrompter prompter;
    prompter.Push(EnumPromptAnswer::No);
    prompter.PushText("secret");
    prompter.PushCancel();

    EXPECT_FALSE(prompter.AskYesNo("工程“Demo”已修改，是否保存？"));
    std::string password;
    EXPECT_TRUE(prompter.Password("密码", "请输入密码", 8, password));
    EXPECT_EQ(password, "secret");
    std::string path = "unchanged";
    EXPECT_FALSE(prompter.OpenFile("打开", {{"工程文件", "*.tvp"}}, "/tmp", path));
    EXPECT_EQ(path, "unchanged");
    // Script exhausted: questions get their default, dialogs are cancelled.
    EXPECT_EQ(prompter.Message("q", EnumPromptIcon::Question, EnumPromptButtons::YesNoCancel,
                               EnumPromptAnswer::Cancel), EnumPromptAnswer::Cancel);
    EXPECT_FALSE(prompter.ChooseFolder("folder", "/", path));

    ASSERT_EQ(prompter.Prompts().size(), 5u);
    EXPECT_EQ(prompter.Prompts()[0].icon, EnumPromptIcon::Question);
    EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{"工程“Demo”已修改，是否保存？", "q"}));
}

TEST(ScriptedPrompter, InstalledPrompterIsTheProgramsPrompter)
{
    CScriptedPrompter prompter;
    g_fSetPrompter(&prompter);
    g_fPrompter().Warn("x");
    g_fSetPrompter(nullptr);
    EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>{"x"});
}

TEST(ShownPrompts, TheLastAndTheNthPromptOrAFailureWhenNoneWasShown)
{
    CScriptedPrompter prompter;
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(g_fLastPrompt(prompter).text, ""), "no prompt was shown");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(g_fLastMessage(prompter), ""), "no message was shown");
    EXPECT_NONFATAL_FAILURE(g_fMessageAt(prompter, 0), "no message 1 was shown (0 shown)");

    prompter.Warn("first");
    std::string password;
    prompter.Password("密码", "请输入密码", 8, password);
    EXPECT_EQ(g_fLastPrompt(prompter).kind, CScriptedPrompter::EnumKind::Password);
    EXPECT_EQ(g_fLastPrompt(prompter).text, "请输入密码");
    EXPECT_EQ(g_fPromptAt(prompter, 0).text, "first");
    EXPECT_EQ(g_fPromptAt(prompter, 0).icon, EnumPromptIcon::Warning);
    EXPECT_EQ(g_fLastMessage(prompter), "first"); // the password entry is no message
    prompter.Warn("second");
    EXPECT_EQ(g_fLastMessage(prompter), "second");
    EXPECT_EQ(g_fMessageAt(prompter, 0), "first");
    EXPECT_NONFATAL_FAILURE(g_fPromptAt(prompter, 3), "no prompt 4 was shown (3 shown)");
    EXPECT_NONFATAL_FAILURE(g_fMessageAt(prompter, 2), "no message 3 was shown (2 shown)");
}
