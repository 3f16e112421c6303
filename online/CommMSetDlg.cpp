/*
 * Shows a CCommMSet as a form and moves values both ways between them. show_() copies the logic's
 * fields into the widgets, and read() copies the widgets back just before OK is processed. The
 * caller must run Init() on the logic first, as CCommConfig::OnCommMSet() does, because the
 * constructor displays the fields as it finds them. The combo boxes exchange bare indexes, so
 * their item order has to match what the logic expects.
 */
#include "online/CommMSetDlg.h"

#include "online/CommSetDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
QString u(const char* text) { return QString::fromUtf8(text); }

// A field's number; -1 when it holds none (refused by the range check).
int fieldNumber(const QLineEdit* edit)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    // -1 lies below both minimums, 0 retries and 50 ms, so an empty field cannot pass as a valid
    // number.
    return ok ? value : -1;
}
} // namespace

CCommMSetDlg::CCommMSetDlg(CCommMSet& logic, QWidget* parent)
    : QDialog(parent), m_logic(logic), m_pPorts(new QComboBox), m_pBaud(new QComboBox), m_pParity(new QComboBox),
      m_pDataBits(new QComboBox), m_pStopBits(new QComboBox), m_pStation(new QComboBox), m_pTimeout(new QLineEdit),
      m_pRetry(new QLineEdit), m_pDefaults(new QPushButton(u("默认值")))
{
    setWindowTitle(u("Modbus协议"));
    for (int baud : CCommMSet::k_aBauds) m_pBaud->addItem(QString::number(baud));
    for (const std::string& parity : CCommMSet::k_aParities) m_pParity->addItem(QString::fromStdString(parity));
    // The order matters: index 0 is stored as 8 data bits and index 1 as 7.
    m_pDataBits->addItems({"8", "7"});
    m_pStopBits->addItems({"1", "2"});
    // The item index is the station minus one, matching the limit of 0 to 30 in CCommMSet::Init().
    for (int station = 1; station <= 31; ++station) m_pStation->addItem(QString::number(station));
    // Digits only, as many as the widest range needs.
    const QRegularExpression digits("[0-9]{0,5}");
    m_pTimeout->setValidator(new QRegularExpressionValidator(digits, m_pTimeout));
    m_pRetry->setValidator(new QRegularExpressionValidator(digits, m_pRetry));

    auto* form = new QFormLayout;
    form->addRow(u("PC和PLC相连接的串口号:"), m_pPorts);
    form->addRow(u("波特率"), m_pBaud);
    form->addRow(u("奇偶校验"), m_pParity);
    form->addRow(u("数据位"), m_pDataBits);
    form->addRow(u("停止位"), m_pStopBits);
    form->addRow(u("PLC站号"), m_pStation);
    auto* timeoutRow = new QHBoxLayout;
    timeoutRow->addWidget(m_pTimeout, 1);
    timeoutRow->addWidget(new QLabel("ms"));
    form->addRow(u("主模式的超时时间"), timeoutRow);
    form->addRow(u("重试次数"), m_pRetry);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->addButton(m_pDefaults, QDialogButtonBox::ResetRole);
    // Keeps Enter from triggering the reset, which would overwrite what was typed.
    m_pDefaults->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(m_pDefaults, &QPushButton::clicked, this, [this] {
        // The defaults replace the logic's fields without a read() first, so unsaved entries are
        // dropped and show_() overwrites every widget.
        m_logic.SetDefaults();
        show_();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &CCommMSetDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    show_();
}

void CCommMSetDlg::show_()
{
    // The ports are filled in again on each refresh, together with their selection, while the
    // other lists are filled once in the constructor.
    CCommSetDlg::FillPorts(m_pPorts, m_logic.Ports(), m_logic.m_nPortIndex);
    m_pBaud->setCurrentIndex(m_logic.m_nBaudIndex);
    m_pParity->setCurrentIndex(m_logic.m_nParityIndex);
    m_pDataBits->setCurrentIndex(m_logic.m_nDataBitsIndex);
    m_pStopBits->setCurrentIndex(m_logic.m_nStopBitsIndex);
    m_pStation->setCurrentIndex(m_logic.m_nStationIndex);
    m_pTimeout->setText(QString::number(m_logic.m_nTimeout));
    m_pRetry->setText(QString::number(m_logic.m_nRetry));
}

void CCommMSetDlg::read()
{
    m_logic.m_nPortIndex = m_pPorts->currentIndex();
    m_logic.m_nBaudIndex = m_pBaud->currentIndex();
    m_logic.m_nParityIndex = m_pParity->currentIndex();
    m_logic.m_nDataBitsIndex = m_pDataBits->currentIndex();
    m_logic.m_nStopBitsIndex = m_pStopBits->currentIndex();
    m_logic.m_nStationIndex = m_pStation->currentIndex();
    // The number is taken over even when it is out of range; the logic does the checking and shows
    // the warning.
    m_logic.m_nTimeout = fieldNumber(m_pTimeout);
    m_logic.m_nRetry = fieldNumber(m_pRetry);
}

void CCommMSetDlg::accept()
{
    read();
    // On StayOpen the widgets keep the user's entries, and the next OK reads them afresh.
    if (m_logic.OnOK() == CCommMSet::EnumEnd::Ok) QDialog::accept();
}

std::function<bool(CCommMSet&)> CCommMSetDlg::Runner(QWidget* parent)
{
    // A weak pointer, because the stored runner can outlive the parent; the dialog is then created
    // with a null parent.
    QPointer<QWidget> owner(parent);
    return [owner](CCommMSet& logic) {
        CCommMSetDlg dialog(logic, owner);
        // Accepted reports that OnOK() ended with Ok, which includes a failed open, so CCommConfig
        // tests its changed flag as well.
        return dialog.exec() == QDialog::Accepted;
    };
}
