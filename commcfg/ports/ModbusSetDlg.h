#pragma once
// CModbusSetDlg: the Modbus dialog "Modbus协议", thin over CModbusSet. The
// master's time-out and retries are open only for a master.

#include "commcfg/ports/ModbusSet.h"
#include "commcfg/ports/PortDialog.h"

class QComboBox;
class QLineEdit;

class CModbusSetDlg : public CPortDialog {
    Q_OBJECT
public:
    CModbusSetDlg(structSerialPortSetting& record, int portKind, const CModbusSet::structModel& model,
                  QWidget* parent = nullptr);

    QComboBox *m_pBaud, *m_pParity, *m_pDataBits, *m_pStopBits, *m_pRole, *m_pStation, *m_pFraming;
    QLineEdit *m_pTimeout, *m_pRetries;

protected:
    void Pull() override;
    void Push() override;
    std::optional<structPageError> Accept() override { return m_logic.OnOK(m_record); }
    QWidget* Field(int field) override;
    void OnDefaults() override;

private:
    structSerialPortSetting& m_record;
    CModbusSet m_logic;
};
