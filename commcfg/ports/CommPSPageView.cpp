/*
 * Builds one group box per port and redraws it from the page logic. A radio click goes to OnRadio,
 * after which Pull refreshes all three ports; a settings button runs a dialog on a record of the
 * page's copy. Nothing has to be collected from the widgets at the end, because the page already
 * knows each click.
 */
#include "commcfg/ports/CommPSPageView.h"

#include "commcfg/ports/FreePortSetDlg.h"
#include "commcfg/ports/HalvbusSetDlg.h"
#include "commcfg/ports/ModbusSetDlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CCommPSPageView::CCommPSPageView(CCommPSPage& page, QWidget* parent) : CSysBlockPageView(parent), m_page(page)
{
    fnRunDialog = [](QDialog& dialog) { return dialog.exec(); };
    auto* layout = new QVBoxLayout(this);
    const char* captions[3] = {"PLC通讯口（0）参数设置", "PLC通讯口（1）参数设置", "PLC通讯口（2）参数设置"};
    const char* buttons[3] = {"自由口设置", "Modbus设置", "QXbus设置"};
    for (int port = 0; port < 3; ++port) {
        auto* group = new QGroupBox(QString::fromUtf8(captions[port]), this);
        auto* grid = new QGridLayout(group);
        m_pGroup[port] = new QButtonGroup(this);
        const char* first = port == 0 ? "编程口协议" : "无协议";
        const char* radios[4] = {first, "自由口协议", "Modbus协议", "QXbus协议"};
        for (int p = 0; p < 4; ++p) {
            m_pRadio[port][p] = new QRadioButton(QString::fromUtf8(radios[p]), group);
            // The group id is the protocol number, so idClicked can hand it straight to OnRadio.
            m_pGroup[port]->addButton(m_pRadio[port][p], p);
            grid->addWidget(m_pRadio[port][p], 0, p);
        }
        for (int b = 0; b < 3; ++b) {
            m_pButton[port][b] = new QPushButton(QString::fromUtf8(buttons[b]), group);
            // Column b + 1 puts each button beneath its own radio; column 0 belongs to protocol 0,
            // which has no settings.
            grid->addWidget(m_pButton[port][b], 1, b + 1);
            connect(m_pButton[port][b], &QPushButton::clicked, this,
                    [this, port, b] { OpenSettings(port, static_cast<CCommPSPage::EnumButton>(b)); });
        }
        // idClicked reports user clicks and not setChecked, so the Pull in this handler does not
        // trigger it again.
        connect(m_pGroup[port], &QButtonGroup::idClicked, this, [this, port](int protocol) {
            m_page.OnRadio(port, protocol);
            Pull();
        });
        layout->addWidget(group);
    }
    layout->addWidget(MakeDownloadNote());
    layout->addStretch();
}

void CCommPSPageView::Pull()
{
    for (int port = 0; port < 3; ++port) {
        // Nothing chosen shows no radio ticked.
        m_pGroup[port]->setExclusive(false);
        for (int p = 0; p < 4; ++p) {
            m_pRadio[port][p]->setChecked(m_page.Choice(port) == p);
            m_pRadio[port][p]->setEnabled(m_page.RadioEnabled(port, p));
        }
        // While a group is exclusive, Qt does not let its ticked radio be cleared, and a choice of
        // -1 could not be shown. Exclusivity therefore returns only after the ticks are set.
        m_pGroup[port]->setExclusive(true);
        for (int b = 0; b < 3; ++b)
            m_pButton[port][b]->setEnabled(m_page.ButtonEnabled(port, static_cast<CCommPSPage::EnumButton>(b)));
    }
}

void CCommPSPageView::OpenSettings(int port, CCommPSPage::EnumButton button)
{
    const structModCharacter& f = m_page.Features();
    // Ports 1 and 2 both give kind 1, so CFreePortSet offers eight baud rates here only with
    // HighSpeedModbus; kind 2, which has them regardless, does not arise.
    const int kind = CCommPSPage::DialogPortKind(port);
    switch (button) {
    case CCommPSPage::BUTTON_FREE: {
        // The dialog keeps the reference and its logic writes through it in a successful OnOK, so
        // the result of fnRunDialog is not needed.
        CFreePortSetDlg dialog(m_page.SettingsRecord(port, PORTTYPE_FREE), kind, f.FreeHighLowByte != 0,
                               f.HighSpeedModbus != 0, this);
        fnRunDialog(dialog);
        break;
    }
    case CCommPSPage::BUTTON_MODBUS: {
        CModbusSet::structModel model;
        model.bASCII = f.ModbusASC != 0;
        model.bHighSpeed = f.HighSpeedModbus != 0;
        model.bPort0Master = f.Comm0SupportModbusM != 0;
        model.bFixedPort0 = false; // no feature word of the models tells it
        CModbusSetDlg dialog(m_page.SettingsRecord(port, PORTTYPE_MODBUS), kind, model, this);
        fnRunDialog(dialog);
        break;
    }
    case CCommPSPage::BUTTON_QXBUS: {
        CHalvbusSetDlg dialog(m_page.SettingsRecord(port, PORTTYPE_QXBUS), this);
        fnRunDialog(dialog);
        break;
    }
    }
}
