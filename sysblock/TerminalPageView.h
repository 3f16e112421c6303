#pragma once
// CTerminalPageView: the widget of a QXNW terminal page (input or output),
// thin over CTerminalPage: one terminal at a time in a group captioned with
// its name, the radio group of kinds, the option boxes, a disabled "OR"
// between them and the type word in hexadecimal, and on the input page the
// filter time and sample count lists; the previous and next buttons move
// between terminals. A block the project could not read is shown with a
// note above the terminal.

#include "sysblock/SysBlockPageView.h"
#include "sysblock/TerminalPage.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class CTerminalPageView : public CSysBlockPageView {
    Q_OBJECT
public:
    CTerminalPageView(CTerminalPage& page, QWidget* parent = nullptr);
    void Pull() override;
    void Push() override;
    void FocusField(int field) override;

    QGroupBox* Group() const { return m_pGroup; }
    QRadioButton* Radio(int index) const { return m_vecRadios[static_cast<size_t>(index)]; }
    int RadioCount() const { return static_cast<int>(m_vecRadios.size()); }
    // The diagnosis box, and the output page's overload-protection box (null
    // on the input page).
    QCheckBox* DiagnosisBox() const { return m_pDiagnosis; }
    QCheckBox* OverloadBox() const { return m_pOverload; }
    QLineEdit* HexEdit() const { return m_pHex; }
    // The input page's lists (null on the output page).
    QComboBox* FilterCombo() const { return m_pFilter; }
    QComboBox* SamplesCombo() const { return m_pSamples; }
    QToolButton* PreviousButton() const { return m_pPrevious; }
    QToolButton* NextButton() const { return m_pNext; }
    QLabel* DamageNote() const { return m_pDamage; }

private:
    void ShowTerminal();
    void ShowKind();
    void ShowEnabled();
    void Move(bool next);

    CTerminalPage& m_page;
    QLabel* m_pDamage = nullptr;
    QGroupBox* m_pGroup = nullptr;
    std::vector<QRadioButton*> m_vecRadios;
    QCheckBox* m_pDiagnosis = nullptr;
    QCheckBox* m_pOverload = nullptr;
    QLineEdit* m_pHex = nullptr;
    QComboBox* m_pFilter = nullptr;
    QComboBox* m_pSamples = nullptr;
    QToolButton* m_pPrevious = nullptr;
    QToolButton* m_pNext = nullptr;
};
