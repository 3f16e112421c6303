/*
 * Builds a group of radios and settings buttons for each of the four CAN ports and holds no
 * settings itself. A radio click goes to the page, and Pull then redraws all the ports from the
 * page's answers. A settings button runs a dialog on the page's settings: the free-port and J1939
 * dialogs write there themselves when their OK succeeds, while the master and slave results are
 * written back here once accepted.
 */
#include "commcfg/can/CCPSPageView.h"

#include "commcfg/can/CanFreeSetDlg.h"
#include "commcfg/can/CanJ1939Dlg.h"
#include "commcfg/can/CanOpenMasterHook.h"
#include "commcfg/can/CanSlaveDlg.h"
#include "commcfg/ports/PortDialog.h"
#include "platform/Prompter.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CCPSPageView::CCPSPageView(CCPSPage& page, QWidget* parent) : CSysBlockPageView(parent), m_page(page)
{
    fnRunDialog = [](QDialog& dialog) { return dialog.exec(); };
    auto* layout = new QVBoxLayout(this);
    const char* radios[5] = {"无协议", "自由口协议", "J1939", "CANopen主站", "CANopen从站"};
    const char* buttons[4] = {"自由口设置", "J1939", "主站设置", "从站设置"};
    for (int port = 0; port < 4; ++port) {
        auto* group = new QGroupBox(QStringLiteral("CAN口（%1）").arg(port), this);
        auto* grid = new QGridLayout(group);
        m_pGroup[port] = new QButtonGroup(this);
        for (int c = 0; c < 5; ++c) {
            m_pRadio[port][c] = new QRadioButton(QString::fromUtf8(radios[c]), group);
            // The button id is the protocol choice, so idClicked delivers the same number that
            // OnRadio takes and Pull compares with Choice.
            m_pGroup[port]->addButton(m_pRadio[port][c], c);
            grid->addWidget(m_pRadio[port][c], 0, c);
        }
        for (int b = 0; b < 4; ++b) {
            m_pButton[port][b] = new QPushButton(QString::fromUtf8(buttons[b]), group);
            // Column b + 1 puts each button under its protocol's radio: button 0, the free port's,
            // goes under radio 1, because radio 0 has nothing to set.
            grid->addWidget(m_pButton[port][b], 1, b + 1);
            connect(m_pButton[port][b], &QPushButton::clicked, this,
                    [this, port, b] { OpenSettings(port, static_cast<CCPSPage::EnumButton>(b)); });
        }
        // idClicked comes from the user's clicks and not from setChecked, so the Pull in this
        // handler cannot trigger it again.
        connect(m_pGroup[port], &QButtonGroup::idClicked, this, [this, port](int choice) {
            m_page.OnRadio(port, choice);
            Pull();
        });
        layout->addWidget(group);
    }
    layout->addWidget(MakeDownloadNote());
    layout->addStretch();
}

void CCPSPageView::Pull()
{
    for (int port = 0; port < 4; ++port) {
        // An exclusive group does not let its checked radio be unchecked, so a choice of -1 would
        // leave the old radio marked. Exclusivity is therefore off while the marks are set.
        m_pGroup[port]->setExclusive(false);
        for (int c = 0; c < 5; ++c) {
            m_pRadio[port][c]->setChecked(m_page.Choice(port) == c);
            m_pRadio[port][c]->setEnabled(m_page.RadioEnabled(port, c));
        }
        m_pGroup[port]->setExclusive(true);
        for (int b = 0; b < 4; ++b) {
            bool enabled = m_page.ButtonEnabled(port, static_cast<CCPSPage::EnumButton>(b));
            // The master's settings need the master sheet.
            if (b == CCPSPage::BUTTON_MASTER && !g_fCanOpenMasterSheet())
                enabled = false;
            m_pButton[port][b]->setEnabled(enabled);
        }
    }
}

void CCPSPageView::OpenSettings(int port, CCPSPage::EnumButton button)
{
    switch (button) {
    case CCPSPage::BUTTON_FREE: {
        CCanFreeSetDlg dialog(m_page.FreePortSetting(), port, m_page.Features().SerialQXNW != 0, this);
        fnRunDialog(dialog);
        break;
    }
    case CCPSPage::BUTTON_J1939: {
        CCanJ1939Dlg dialog(m_page.Setting().Ports[port].J1939.J1939, this);
        fnRunDialog(dialog);
        break;
    }
    case CCPSPage::BUTTON_MASTER: {
        // Calling an empty std::function throws, so the check is repeated here and does not rely
        // on the closed button.
        if (!g_fCanOpenMasterSheet())
            break;
        // The sheet edits a local copy, so a false answer leaves the port's configuration as it
        // was. The catalogue goes in by reference, so entries added to it stay either way.
        CCommCanOpen master = m_page.Setting().Ports[port].Master.Master;
        if (const std::string notice = m_page.TakeEdsNotice(); !notice.empty())
            g_fPortPrompter().Message(notice, platform::EnumPromptIcon::Warning);
        if (g_fCanOpenMasterSheet()(master, m_page.EdsCatalogue(), m_page.EdsFolders()))
            m_page.Setting().Ports[port].Master.Master.Copy(master);
        break;
    }
    case CCPSPage::BUTTON_SLAVE: {
        uint16_t* words = m_page.Setting().Ports[port].Slave.wSettings;
        CCanSlaveDlg dialog(words, this);
        if (fnRunDialog(dialog) == QDialog::Accepted)
            for (int i = 0; i < 3; ++i)
                words[i] = dialog.Words()[i];
        break;
    }
    }
}
