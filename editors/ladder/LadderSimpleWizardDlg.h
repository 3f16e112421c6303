#pragma once
// CLadderSimpleWizardDlg: the modal contact, coil and step wizard over
// CLadderSimpleWizard. The user picks an element name and its number; OK
// checks the line with the project's verifier and has the document insert
// it at the caret. A refusal (a report in the output pane or the
// document's message) keeps the dialog open.

#include "LadderSimpleWizard.h"

#include <QDialog>

class CLadderDoc;
class CMultiSpinCtr;
class QComboBox;
class QLineEdit;

class CLadderSimpleWizardDlg : public QDialog {
    Q_OBJECT
public:
    CLadderSimpleWizardDlg(const std::string& mnemonic, int kind, CLadderDoc* doc, IInstLexer* instructions,
                           QWidget* parent = nullptr);

    void SetCaption(const std::string& caption);
    const CLadderSimpleWizard& Wizard() const { return m_wizard; }
    QComboBox* NameList() const { return m_pNames; }
    QLineEdit* NumberField() const { return m_pNumber; }
    CMultiSpinCtr* Spin() const { return m_pSpin; }

    void accept() override;

private:
    void OnElementNameChange();

    CLadderSimpleWizard m_wizard;
    CLadderDoc* m_pDoc;
    QComboBox* m_pNames;
    QLineEdit* m_pNumber;
    CMultiSpinCtr* m_pSpin;
};
