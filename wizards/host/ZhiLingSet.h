#pragma once
// CZhiLingSet: the chooser of the instruction wizards (dialog 284). The names
// are listed sorted; "下一步" with a selection closes with the chosen name,
// without one it says 62722 and stays open.

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
namespace platform { class IPrompter; }

class CZhiLingSet : public QDialog {
    Q_OBJECT
public:
    CZhiLingSet(platform::IPrompter& prompter, QWidget* parent = nullptr);
    void SetGuideList(const std::vector<std::string>& names);
    const std::string& GetGuideName() const { return m_strName; }

    QListWidget* List() const { return m_pList; }
    QLabel* SelectionText() const { return m_pSelection; }
    QPushButton* NextButton() const { return m_pNext; }

    // Runs the chooser modally: false on Cancel.
    static bool Choose(platform::IPrompter& prompter, const std::vector<std::string>& names, std::string& chosen,
                       QWidget* parent = nullptr);

private:
    void OnSelectionChanged();
    void OnNext();

    platform::IPrompter& m_prompter;
    std::string m_strName;
    QListWidget* m_pList = nullptr;
    QLabel* m_pSelection = nullptr;
    QPushButton* m_pNext = nullptr;
};
