#pragma once
// CCreateServerDlg (dialog 114, "启动GPRS连接服务"): the server address, the
// port and the protocol of the GPRS server link, a status line and "启动".
// While the service waits for its peer the dialog stays open; the peer's
// verification ends it.

#include "online/GPRSServer.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class CCreateServerDlg : public QDialog {
    Q_OBJECT
public:
    CCreateServerDlg(CCreateServer& logic, QWidget* parent = nullptr);

    QLineEdit* AddressEdit() const { return m_pAddress; }
    QSpinBox* PortSpin() const { return m_pPort; }
    QRadioButton* ModbusRadio() const { return m_pModbus; }
    QRadioButton* FrameRadio() const { return m_pFrame; }
    QPushButton* StartButton() const { return m_pStart; }
    QLabel* StatusLabel() const { return m_pStatus; }

    // The status text (the service shows its progress here).
    void SetStatusText(const std::string& text);
    // Ended by the service (the peer was verified or dropped): no stop.
    void EndByService();

    void reject() override;

private:
    void onStart();
    void showLogic(const CCreateServer& logic);

    CCreateServer& m_logic;
    QLineEdit* m_pAddress = nullptr;
    QSpinBox* m_pPort = nullptr;
    QRadioButton* m_pModbus = nullptr;
    QRadioButton* m_pFrame = nullptr;
    QPushButton* m_pStart = nullptr;
    QLabel* m_pStatus = nullptr;
};
