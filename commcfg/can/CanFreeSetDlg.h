#pragma once
// CCanFreeSetDlg: the CAN free-port dialog "CAN自由口协议", thin over
// CCanFreeSet; the bit-timing edits are open only for the custom rate, and
// every change of them shows the rate again.

#include "commcfg/can/CanFreeSet.h"
#include "commcfg/ports/PortDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class CCanFreeSetDlg : public CPortDialog {
    Q_OBJECT
public:
    CCanFreeSetDlg(structCanPortSetting& setting, int port, bool qxnw, QWidget* parent = nullptr);

    QRadioButton* m_pFormat[2];
    QComboBox* m_pBaud;
    QLineEdit *m_pBRP, *m_pSEG1, *m_pSEG2, *m_pRate, *m_pTimeout;
    QLabel* m_pFormula;

protected:
    void Pull() override;
    void Push() override;
    std::optional<structPageError> Accept() override { return m_logic.OnOK(); }
    QWidget* Field(int field) override;
    void OnDefaults() override;

private:
    void ShowRate();
    CCanFreeSet m_logic;
};
