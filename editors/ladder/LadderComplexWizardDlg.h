#pragma once
// CLadderComplexWizardDlg: the modal application-instruction wizard over
// CLadderComplexWizard: a group list, an instruction list, the
// instruction's description and up to nine operand rows, each with a kind
// list and the fields the chosen kind needs (value, bit-group size, index).
// OK builds the line, checks it with the project's verifier and has the
// document insert it at the caret; every refusal keeps the dialog open.

#include "LadderComplexWizard.h"

#include <QDialog>

#include <array>

class CLadderDoc;
class CMultiSpinCtr;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

class CLadderComplexWizardDlg : public QDialog {
    Q_OBJECT
public:
    // One operand row's controls.
    struct structRowControls {
        QLabel* pCaption = nullptr;
        QComboBox* pKinds = nullptr;
        QLabel* pValueLabel = nullptr;
        QLineEdit* pValue = nullptr;
        CMultiSpinCtr* pValueSpin = nullptr;
        QLabel* pGroupLabel = nullptr;
        QLineEdit* pGroup = nullptr;
        CMultiSpinCtr* pGroupSpin = nullptr;
        QLabel* pIndexLabel = nullptr;
        QLineEdit* pIndex = nullptr;
        CMultiSpinCtr* pIndexSpin = nullptr;
        // What is shown (the dialog may not be on screen).
        bool bShown = false, bValue = false, bGroup = false, bIndex = false;
        std::string strElement;
        std::string strLastKind;
    };

    CLadderComplexWizardDlg(CLadderDoc* doc, IInstLexer* instructions, int mode, const std::string& initial,
                            QWidget* parent = nullptr);

    void SetCaption(const std::string& caption);
    const CLadderComplexWizard& Wizard() const { return m_wizard; }
    QComboBox* GroupList() const { return m_pGroups; }
    QComboBox* InstructionList() const { return m_pInstructions; }
    QLabel* DescriptionText() const { return m_pDescription; }
    const structRowControls& Row(int r) const { return m_rows[static_cast<size_t>(r)]; }
    // The rows shown for the current instruction.
    int ShownRows() const;
    // The line the rows make now; "" (and the focus on the control to fill) when one is missing.
    std::string CurrentLine();

    void accept() override;
    QToolButton* HelpButton() const { return m_pHelp; }
    // The help button or F1: the help on the chosen instruction, or the dialog's topic when none is chosen.
    void ShowInstructionHelp();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnGroupChange();
    void OnInstructionChange();
    void BuildRows();
    void OnKindChange(int r);
    void HideRow(structRowControls& row);

    CLadderComplexWizard m_wizard;
    CLadderDoc* m_pDoc;
    std::string m_strInitial;
    std::string m_strCurrent;
    QComboBox* m_pGroups;
    QComboBox* m_pInstructions;
    QToolButton* m_pHelp;
    QLabel* m_pDescription;
    std::array<structRowControls, CLadderComplexWizard::k_nRows> m_rows;
    int m_nValueWidth = 0;
};
