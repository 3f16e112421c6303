#pragma once
// COptionSet: the "系统选项" dialog. It edits four settings — the editor of
// new programs ("DefaultLanguage"), the default PLC model ("DefaultPLCModel"),
// where ladder output elements align ("LDAlignCol") and the number of initial
// SFC steps ("SFCInitStepNum") — and chooses the UI language, which takes
// effect at the next start. It only stores values; their users read them
// when they need them.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QSpinBox;

class COptionSet : public QDialog {
    Q_OBJECT
public:
    explicit COptionSet(QWidget* parent = nullptr);

    // After OK: whether another UI language was chosen.
    bool LanguageChanged() const { return m_bLanguageChanged; }

    QComboBox* EditorList() const { return m_pEditors; }
    QComboBox* ModelList() const { return m_pModels; }
    QComboBox* AlignList() const { return m_pAlign; }
    QLineEdit* ColumnEdit() const { return m_pColumn; }
    QSpinBox* ColumnSpin() const { return m_pSpin; }
    QComboBox* StepList() const { return m_pSteps; }
    QComboBox* LanguageList() const { return m_pLanguages; }

    void accept() override;

private:
    void onAlignChanged(int index);

    QComboBox* m_pEditors;
    QComboBox* m_pModels;
    QComboBox* m_pAlign;
    QLineEdit* m_pColumn;
    QSpinBox* m_pSpin;
    QComboBox* m_pSteps;
    QComboBox* m_pLanguages;
    bool m_bLanguageChanged = false;
};

// The frame's "系统选项(&O)": runs the dialog; after another UI language was
// chosen it marks the change and asks whether to close the program now.
// True when the user chose to close.
bool g_fRunOptionSet(QWidget* parent);
