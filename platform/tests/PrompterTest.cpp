#include "platform/Prompter.h"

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
