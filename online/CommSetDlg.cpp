/*
 * Shows a CCommSet in widgets and writes the user's choices back to it. show_ copies from the
 * logic to the widgets, and read copies the other way before anything acts on the choices. The
 * constructor does not call Init, so the logic must be initialised beforehand, and it must outlive
 * the dialog because only a reference is kept.
 */
#include "online/CommSetDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
QString u(const char* text) { return QString::fromUtf8(text); }
} // namespace

void CPortCombo::showPopup()
{
    // The signal goes out before the base class opens the list, so the connected slot can refill
    // it first.
    emit aboutToDropDown();
    QComboBox::showPopup();
}

CCommSetDlg::CCommSetDlg(CCommSet& logic, QWidget* parent)
    : QDialog(parent), m_logic(logic), m_pPorts(new CPortCombo),
      m_pSetPLC(new QCheckBox(u("同时设置计算机串口和PLC串口")))
{
    setWindowTitle(u("编程口设置"));
    m_pPorts->setObjectName("PortCombo");
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(new QLabel(u("PC和PLC相连接的串口")));
    portRow->addWidget(m_pPorts, 1);

    auto* bauds = new QGroupBox(u("连接的波特率"));
    auto* baudRow = new QHBoxLayout(bauds);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_pBauds[i] = new QRadioButton(QString::number(CCommSet::k_aBauds[i]));
        group->addButton(m_pBauds[i], i);
        baudRow->addWidget(m_pBauds[i]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(portRow);
    layout->addWidget(bauds);
    layout->addWidget(m_pSetPLC);
    layout->addWidget(buttons);

    connect(m_pPorts, &CPortCombo::aboutToDropDown, this, [this] {
        // The current choice must reach the logic first, since RefreshPorts looks for the port
        // selected there.
        read();
        m_logic.RefreshPorts();
        FillPorts(m_pPorts, m_logic.Ports(), m_logic.m_nPortIndex);
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &CCommSetDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    show_();
}

void CCommSetDlg::FillPorts(QComboBox* combo, const CSerialPortList& ports, int index)
{
    // Clearing and refilling would otherwise emit index changes for selections the user never
    // made.
    const QSignalBlocker block(combo);
    combo->clear();
    for (const CSerialPortList::structEntry& entry : ports.Entries())
        combo->addItem(QString::fromStdString(entry.strText), QString::fromStdString(entry.strDevice));
    // Adding the first item to an empty combo selects it, so the index is set explicitly, even for
    // -1.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void CCommSetDlg::show_()
{
    FillPorts(m_pPorts, m_logic.Ports(), m_logic.m_nPortIndex);
    // An exclusive group cannot clear its choice; without one it lets go for a moment.
    QButtonGroup* group = m_pBauds[0]->group();
    group->setExclusive(false);
    for (int i = 0; i < 3; ++i) m_pBauds[i]->setChecked(m_logic.m_nBaudIndex == i);
    group->setExclusive(true);
    m_pSetPLC->setChecked(m_logic.m_bSetPLC);
}

void CCommSetDlg::read()
{
    m_logic.m_nPortIndex = m_pPorts->currentIndex();
    // With no button checked the index stays -1, which OnOK refuses with a message.
    m_logic.m_nBaudIndex = -1;
    for (int i = 0; i < 3; ++i)
        if (m_pBauds[i]->isChecked()) m_logic.m_nBaudIndex = i;
    m_logic.m_bSetPLC = m_pSetPLC->isChecked();
}

void CCommSetDlg::accept()
{
    read();
    // A failed OnOK leaves the dialog open with its entries intact for another try.
    if (m_logic.OnOK()) QDialog::accept();
}

std::function<bool(CCommSet&)> CCommSetDlg::Runner(QWidget* parent)
{
    // The runner may be called after the parent is gone; the pointer is then null and the dialog
    // opens without a parent.
    QPointer<QWidget> owner(parent);
    return [owner](CCommSet& logic) {
        CCommSetDlg dialog(logic, owner);
        return dialog.exec() == QDialog::Accepted;
    };
}
