#pragma once
// CCanSlaveDlg: the CANopen slave dialog "CANOpen 从站设置", thin over
// CCanSlaveSet.

#include "commcfg/can/CanSlaveSet.h"
#include "commcfg/ports/PortDialog.h"

class QComboBox;
class QLineEdit;

class CCanSlaveDlg : public CPortDialog {
    Q_OBJECT
public:
    CCanSlaveDlg(const uint16_t words[3], QWidget* parent = nullptr);
    // The three words after OK.
    const uint16_t* Words() const { return m_logic.Words(); }

    QLineEdit *m_pNode, *m_pCobId, *m_pPeriod;
    QComboBox* m_pBaud;

protected:
    void Pull() override;
    void Push() override;
    std::optional<structPageError> Accept() override { return m_logic.OnOK(); }
    QWidget* Field(int field) override;

private:
    CCanSlaveSet m_logic;
};
