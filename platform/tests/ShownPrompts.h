#pragma once
// What a test's scripted prompter was shown. A test that expects a prompt
// fails at its own line, with a plain "no prompt" message, when the product
// showed none (or fewer than the test looks for), instead of reading past
// the end of an empty list:
//
//     EXPECT_EQ(g_fLastPrompt(host.prompter).text, "请输入一个0~7999之间的整数");
//     EXPECT_EQ(g_fLastMessage(prompter), "GPRS参数下载成功!");
//
// The file and line default to the caller's (GCC's and clang's builtins:
// clang 14 has no std::source_location).

#include "platform/Prompter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

// The prompt of the given place (0 the first), of any kind: a message, a
// password entry, a file or folder dialog.
inline platform::CScriptedPrompter::Prompt g_fPromptAt(const platform::CScriptedPrompter& prompter, size_t index,
                                                       const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    const auto& prompts = prompter.Prompts();
    if (index < prompts.size())
        return prompts[index];
    ADD_FAILURE_AT(file, line) << "no prompt " << index + 1 << " was shown (" << prompts.size() << " shown)";
    return platform::CScriptedPrompter::Prompt{.kind = platform::CScriptedPrompter::EnumKind::Message};
}

// The last prompt shown, of any kind.
inline platform::CScriptedPrompter::Prompt g_fLastPrompt(const platform::CScriptedPrompter& prompter,
                                                         const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    if (!prompter.Prompts().empty())
        return prompter.Prompts().back();
    ADD_FAILURE_AT(file, line) << "no prompt was shown";
    return platform::CScriptedPrompter::Prompt{.kind = platform::CScriptedPrompter::EnumKind::Message};
}

// The text of the message box of the given place (0 the first) among the
// messages shown; password and file prompts are not counted.
inline std::string g_fMessageAt(const platform::CScriptedPrompter& prompter, size_t index,
                                const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    const std::vector<std::string> texts = prompter.MessageTexts();
    if (index < texts.size())
        return texts[index];
    ADD_FAILURE_AT(file, line) << "no message " << index + 1 << " was shown (" << texts.size() << " shown)";
    return {};
}

// The text of the last message box shown.
inline std::string g_fLastMessage(const platform::CScriptedPrompter& prompter,
                                  const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    const std::vector<std::string> texts = prompter.MessageTexts();
    if (!texts.empty())
        return texts.back();
    ADD_FAILURE_AT(file, line) << "no message was shown";
    return {};
}
