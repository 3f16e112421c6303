/*
 * Puts the GPRS server settings of a CCreateServer into widgets and starts the service from them.
 * onStart copies the fields to the logic, calls OnStart and shows the logic again, so whatever the
 * start changed becomes visible. The dialog closes in two ways: reject tells the logic to cancel
 * first, while EndByService closes without that call.
 */
#include "online/CreateServerDlg.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

CCreateServerDlg::CCreateServerDlg(CCreateServer& logic, QWidget* parent) : QDialog(parent), m_logic(logic)
{
    setObjectName("CreateServerDlg");
    setWindowTitle(QString::fromUtf8("启动GPRS连接服务"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pAddress = new QLineEdit(this);
    m_pAddress->setObjectName("Address"); // 1011
    form->addRow(QString::fromUtf8("服务器IP:"), m_pAddress);
    m_pPort = new QSpinBox(this);
    m_pPort->setObjectName("Port"); // 1000 with spin 1001
    // The arrows step between 2000 and 4500; a typed port is checked by the start.
    m_pPort->setRange(CCreateServer::k_nSpinMin, CCreateServer::k_nMaxPort);
    form->addRow(QString::fromUtf8("端口号:"), m_pPort);
    layout->addLayout(form);
    auto* protocol = new QGroupBox(QString::fromUtf8("协议"), this);
    auto* row = new QHBoxLayout(protocol);
    m_pModbus = new QRadioButton(QString::fromUtf8("MODBUS"), protocol);
    m_pModbus->setObjectName("Modbus"); // 1332
    m_pFrame = new QRadioButton(QString::fromUtf8("编程口"), protocol);
    m_pFrame->setObjectName("Frame"); // 1003
    row->addWidget(m_pModbus);
    row->addWidget(m_pFrame);
    layout->addWidget(protocol);
    auto* hint = new QHBoxLayout;
    hint->addWidget(new QLabel(QString::fromUtf8("提示:"), this));
    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName("Status"); // 1306
    hint->addWidget(m_pStatus, 1);
    layout->addLayout(hint);
    auto* buttons = new QHBoxLayout;
    m_pStart = new QPushButton(QString::fromUtf8("启动"), this);
    m_pStart->setObjectName("Start"); // 1524
    auto* cancel = new QPushButton(QString::fromUtf8("取消"), this);
    cancel->setObjectName("Cancel");
    buttons->addStretch();
    buttons->addWidget(m_pStart);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_pStart, &QPushButton::clicked, this, &CCreateServerDlg::onStart);
    connect(cancel, &QPushButton::clicked, this, &CCreateServerDlg::reject);
    // This comes last because showLogic uses the widgets created above.
    showLogic(logic);
}

void CCreateServerDlg::showLogic(const CCreateServer& logic)
{
    m_pAddress->setText(QString::fromStdString(logic.m_strAddress));
    bool ok = false;
    const int port = QString::fromStdString(logic.m_strPort).toInt(&ok);
    // Text that is not a number shows the lowest spin value, and a number outside the range is
    // clamped by the spin box.
    m_pPort->setValue(ok ? port : CCreateServer::k_nSpinMin);
    (logic.m_nProtocol == 0 ? m_pModbus : m_pFrame)->setChecked(true);
    m_pStatus->setText(QString::fromStdString(logic.m_strStatus));
    m_pStart->setEnabled(logic.m_bStartEnabled);
}

void CCreateServerDlg::onStart()
{
    m_logic.m_strAddress = m_pAddress->text().toStdString();
    // The port goes back as text, the form in which the logic keeps it.
    m_logic.m_strPort = m_pPort->cleanText().toStdString();
    m_logic.m_nProtocol = m_pFrame->isChecked() ? 1 : 0;
    m_logic.OnStart();
    // Refreshes the status line and the start button's enabled state after the attempt.
    showLogic(m_logic);
}

void CCreateServerDlg::SetStatusText(const std::string& text)
{
    m_logic.m_strStatus = text;
    m_pStatus->setText(QString::fromStdString(text));
    // Paints at once, so progress shows even if the caller does not return to the event loop for a
    // while.
    m_pStatus->repaint();
}

void CCreateServerDlg::EndByService()
{
    // Only the logic's flag is set, not the button; a dialog built later on the same logic then
    // begins with the start button enabled.
    m_logic.m_bStartEnabled = true;
    // The qualified call skips the override below, so OnCancel does not run. The dialog result is
    // Rejected here too, so it cannot tell the two endings apart.
    QDialog::reject();
}

// Escape and the window's close button also arrive here through QDialog, so they cancel the
// service just as the cancel button does.
void CCreateServerDlg::reject()
{
    m_logic.OnCancel();
    QDialog::reject();
}
