#pragma once
// The Modbus settings dialog ("Modbus协议"): port, baud rate, parity, data
// and stop bits, station, reply time-out and retries, as a view over
// CCommMSet. The time-out and retry fields take what is typed; their ranges
// are checked when OK reads them.

#include "online/CommMSet.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

class CCommMSetDlg : public QDialog {
    Q_OBJECT
public:
    CCommMSetDlg(CCommMSet& logic, QWidget* parent = nullptr);

    QComboBox* PortCombo() const { return m_pPorts; }
    QComboBox* BaudCombo() const { return m_pBaud; }
    QComboBox* ParityCombo() const { return m_pParity; }
    QComboBox* DataBitsCombo() const { return m_pDataBits; }
    QComboBox* StopBitsCombo() const { return m_pStopBits; }
    QComboBox* StationCombo() const { return m_pStation; }
    QLineEdit* TimeoutEdit() const { return m_pTimeout; }
    QLineEdit* RetryEdit() const { return m_pRetry; }
    QPushButton* DefaultsButton() const { return m_pDefaults; }

    // A runner that shows this dialog over parent; true for OK.
    static std::function<bool(CCommMSet&)> Runner(QWidget* parent);

public slots:
    void accept() override;

private:
    void show_();
    void read();

    CCommMSet& m_logic;
    QComboBox *m_pPorts, *m_pBaud, *m_pParity, *m_pDataBits, *m_pStopBits, *m_pStation;
    QLineEdit *m_pTimeout, *m_pRetry;
    QPushButton* m_pDefaults;
};
