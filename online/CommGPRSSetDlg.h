#pragma once
// CCommGPRSSetDlg (dialog 30854, "串口配置"): the port, the PLC type and the
// configuration password of the GPRS module's serial link, over CCommGPRSSet.

#include "online/CommGPRSSet.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

class CCommGPRSSetDlg : public QDialog {
    Q_OBJECT
public:
    CCommGPRSSetDlg(CCommGPRSSet& logic, QWidget* parent = nullptr);

    QComboBox* PortCombo() const { return m_pPort; }
    QComboBox* TypeCombo() const { return m_pType; }
    QLineEdit* PasswordEdit() const { return m_pPassword; }

    void accept() override;

private:
    CCommGPRSSet& m_logic;
    QComboBox* m_pPort = nullptr;
    QComboBox* m_pType = nullptr;
    QLineEdit* m_pPassword = nullptr;
};
