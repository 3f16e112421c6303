#include "Prompter.h"

namespace platform {

namespace {
IPrompter* g_installedPrompter = nullptr;

IPrompter& defaultPrompter()
{
    static CScriptedPrompter prompter;
    return prompter;
}
} // namespace

IPrompter& g_fPrompter()
{
    return g_installedPrompter ? *g_installedPrompter : defaultPrompter();
}

void g_fSetPrompter(IPrompter* prompter)
{
    g_installedPrompter = prompter;
}

std::vector<std::string> CScriptedPrompter::MessageTexts() const
{
    std::vector<std::string> texts;
    for (const auto& p : m_prompts)
        if (p.kind == EnumKind::Message)
            texts.push_back(p.text);
    return texts;
}

EnumPromptAnswer CScriptedPrompter::Message(const std::string& text, EnumPromptIcon icon,
                                            EnumPromptButtons buttons, EnumPromptAnswer defaultAnswer)
{
    m_prompts.push_back({EnumKind::Message, text, icon, buttons});
    if (m_script.empty())
        return buttons == EnumPromptButtons::Ok ? EnumPromptAnswer::Ok : defaultAnswer;
    Answer a = m_script.front();
    m_script.pop_front();
    return a.answer;
}

bool CScriptedPrompter::textAnswer(EnumKind kind, const std::string& text, std::string& out, const std::string& folder)
{
    m_prompts.push_back({kind, text, EnumPromptIcon::None, EnumPromptButtons::OkCancel, folder});
    if (m_script.empty())
        return false;
    Answer a = m_script.front();
    m_script.pop_front();
    if (!a.accepted)
        return false;
    out = a.text;
    return true;
}

bool CScriptedPrompter::Password(const std::string& caption, const std::string& prompt, int maxLength,
                                 std::string& password)
{
    return textAnswer(EnumKind::Password, prompt.empty() ? caption : prompt, password);
}

bool CScriptedPrompter::OpenFile(const std::string& caption, const std::vector<structFileFilter>&,
                                 const std::string& folder, std::string& path)
{
    return textAnswer(EnumKind::OpenFile, caption, path, folder);
}

bool CScriptedPrompter::SaveFile(const std::string& caption, const std::vector<structFileFilter>&,
                                 const std::string& folder, const std::string&, std::string& path)
{
    return textAnswer(EnumKind::SaveFile, caption, path, folder);
}

bool CScriptedPrompter::ChooseFolder(const std::string& caption, const std::string& folder, std::string& path)
{
    return textAnswer(EnumKind::ChooseFolder, caption, path, folder);
}

} // namespace platform
