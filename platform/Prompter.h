#pragma once
// What the program asks of the user: message boxes, questions, a password,
// the choice of a file or folder. Logic classes call the prompter instead of
// showing dialogs themselves; the program installs the Qt prompter, tests a
// scripted one that answers from a list and records every prompt.

#include <deque>
#include <string>
#include <vector>

namespace platform {

enum class EnumPromptIcon { None, Information, Warning, Error, Question };
enum class EnumPromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class EnumPromptAnswer { Ok, Cancel, Yes, No };

struct structFileFilter {
    std::string description; // "工程文件"
    std::string pattern;     // "*.tvp" (several separated by ';')
};

class IPrompter {
public:
    virtual ~IPrompter() = default;
    virtual EnumPromptAnswer Message(const std::string& text, EnumPromptIcon icon,
                                     EnumPromptButtons buttons = EnumPromptButtons::Ok,
                                     EnumPromptAnswer defaultAnswer = EnumPromptAnswer::Ok) = 0;
    // False when the user cancels.
    virtual bool Password(const std::string& caption, const std::string& prompt, int maxLength,
                          std::string& password) = 0;
    virtual bool OpenFile(const std::string& caption, const std::vector<structFileFilter>& filters,
                          const std::string& folder, std::string& path) = 0;
    virtual bool SaveFile(const std::string& caption, const std::vector<structFileFilter>& filters,
                          const std::string& folder, const std::string& defaultName, std::string& path) = 0;
    virtual bool ChooseFolder(const std::string& caption, const std::string& folder, std::string& path) = 0;

    // Shorthands.
    void Inform(const std::string& text) { Message(text, EnumPromptIcon::Information); }
    void Warn(const std::string& text) { Message(text, EnumPromptIcon::Warning); }
    bool AskYesNo(const std::string& text, EnumPromptAnswer defaultAnswer = EnumPromptAnswer::Yes)
    {
        return Message(text, EnumPromptIcon::Question, EnumPromptButtons::YesNo, defaultAnswer)
            == EnumPromptAnswer::Yes;
    }
};

// The prompter the program uses; a scripted one that answers "Cancel" until replaced.
IPrompter& g_fPrompter();
// Installs a prompter (not owned); null restores the default.
void g_fSetPrompter(IPrompter* prompter);

// Answers prompts from a script, in order, and records them. With the script
// exhausted, every prompt is answered with the default answer (or cancelled).
class CScriptedPrompter : public IPrompter {
public:
    enum class EnumKind { Message, Password, OpenFile, SaveFile, ChooseFolder };
    struct Prompt {
        EnumKind kind;
        std::string text{}; // message text, password prompt or dialog caption
        EnumPromptIcon icon = EnumPromptIcon::None;
        EnumPromptButtons buttons = EnumPromptButtons::Ok;
        std::string folder{}; // the folder a file or folder dialog starts in
    };
    struct Answer {
        EnumPromptAnswer answer = EnumPromptAnswer::Ok;
        bool accepted = true;  // for password, file and folder prompts
        std::string text;      // password or chosen path
    };

    void Push(EnumPromptAnswer answer) { m_script.push_back({answer, true, {}}); }
    void PushText(std::string text) { m_script.push_back({EnumPromptAnswer::Ok, true, std::move(text)}); }
    void PushCancel() { m_script.push_back({EnumPromptAnswer::Cancel, false, {}}); }

    const std::vector<Prompt>& Prompts() const { return m_prompts; }
    std::vector<std::string> MessageTexts() const;
    size_t Remaining() const { return m_script.size(); }
    void Clear() { m_prompts.clear(); m_script.clear(); }

    EnumPromptAnswer Message(const std::string& text, EnumPromptIcon icon, EnumPromptButtons buttons,
                             EnumPromptAnswer defaultAnswer) override;
    bool Password(const std::string& caption, const std::string& prompt, int maxLength,
                  std::string& password) override;
    bool OpenFile(const std::string& caption, const std::vector<structFileFilter>& filters,
                  const std::string& folder, std::string& path) override;
    bool SaveFile(const std::string& caption, const std::vector<structFileFilter>& filters,
                  const std::string& folder, const std::string& defaultName, std::string& path) override;
    bool ChooseFolder(const std::string& caption, const std::string& folder, std::string& path) override;

private:
    bool textAnswer(EnumKind kind, const std::string& text, std::string& out, const std::string& folder = {});
    std::deque<Answer> m_script;
    std::vector<Prompt> m_prompts;
};

} // namespace platform
