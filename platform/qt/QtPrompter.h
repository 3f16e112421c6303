#pragma once
// The prompter of the program: Qt message boxes and file dialogs. A box or
// password entry opens centred over the window it belongs to.

#include "platform/Prompter.h"

class QWidget;

namespace platform {

class CQtPrompter : public IPrompter {
public:
    explicit CQtPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    // The window a box or dialog belongs to when nothing modal is open.
    void SetParent(QWidget* parent) { m_parent = parent; }
    // Where a box or dialog goes now: over the modal dialog that is open (the
    // one that asked), else over the active dialog window, else the parent.
    QWidget* ParentNow() const;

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
    QWidget* m_parent;
};

} // namespace platform
