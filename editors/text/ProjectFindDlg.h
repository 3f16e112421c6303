#pragma once
// CProjectFindDlg: the dialogs "工程内查找" and "工程内替换" over CProjectFind.
// They take the text, the options, the scope and the program kinds, refuse
// bad input with the run's message, store the seven options, have every
// modified document saved, run over the programs of the scope and write the
// start and summary lines (and any program that could not be written) on
// the output pane's find page. What they need of the application comes in
// structProjectFindServices.

#include "ProjectFind.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

struct structProjectFindServices {
    // Saves every modified open document; false stops the run (the dialog stays open).
    std::function<bool()> fnSaveAll;
    // The program files of a scope (0 all, 1 open, 2 current), in order.
    std::function<std::vector<std::string>(int scope)> fnProgramPaths;
    // After a replace run: the open program windows read their files again.
    std::function<void()> fnReloadOpenPrograms;
    // The name a program is shown by on the find page (its file name when unset).
    std::function<std::string(const std::string& path)> fnProgramName;
};

class CProjectFindDlg : public QDialog {
    Q_OBJECT
public:
    CProjectFindDlg(bool bReplace, structProjectFindServices services, QWidget* parent = nullptr);

    // The run of the dialog's button ("查找" or "全部替换"); false when refused or stopped.
    bool Run();
    const structProjectFindResult& Result() const { return m_result; }

    QLineEdit* FindEdit() const { return m_pFind; }
    QLineEdit* ReplaceEdit() const { return m_pReplace; }
    QCheckBox* KindBox(int kind) const { return m_pKinds[kind]; } // 0 IL, 1 LD, 2 SFC
    QCheckBox* MatchCaseBox() const { return m_pCase; }
    QCheckBox* WholeWordBox() const { return m_pWord; }
    void SetScope(int scope);
    int Scope() const;

private:
    structProjectFindOptions takeValues() const;
    void showLine(const std::string& text);
    // A found place as a line of the find page that leads to it.
    void showPlace(const structProjectFindPlace& found);

    bool m_bReplace;
    structProjectFindServices m_services;
    structProjectFindResult m_result;
    QLineEdit* m_pFind = nullptr;
    QLineEdit* m_pReplace = nullptr;
    QCheckBox* m_pCase = nullptr;
    QCheckBox* m_pWord = nullptr;
    QCheckBox* m_pKinds[3] = {};
    QButtonGroup* m_pScope = nullptr;
};
