/*
 * Runs a four-page wizard over one shared configuration. Next hands the current page's fields and
 * m_config to that page's check, then either shows the refusal and stays or moves one page on;
 * leaving page 0 also needs the outline editor to be confirmed. ShowPage fills pages 0 and 1 from
 * m_config, so edits there that did not go through Next are lost when the page is shown again. The
 * last page is reached only through the earlier checks, so finishing does no checking of its own.
 */
#include "wizards/pto/PTOGuideDlg.h"

#include "defs/PulseOutputs.h"
#include "model/StringTable.h"
#include "wizards/guide/GuideDWords.h"
#include "wizards/pto/PTOAsk.h"
#include "wizards/pto/PTOOutlineDlg.h"
#include "wizards/pto/PTOPages.h"
#include "wizards/pto/PTOStrings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QString tr2(const char* zh, const char* en) { return g_fIsEnglishUI() ? QString(en) : QString::fromUtf8(zh); }

// The limits are kept only as properties; the box itself does not enforce them.
QSpinBox* spin(int low, int high)
{
    auto* s = new QSpinBox;
    // A wider range than accepted, so an out-of-range entry reaches the page's check.
    s->setRange(0, 9999999);
    s->setProperty("low", low);
    s->setProperty("high", high);
    return s;
}

} // namespace

// Both config and context are kept as references, so they must outlive the dialog.
CPTOGuideDlg::CPTOGuideDlg(structPTOGuideData& config, const structGuideContext& context, QWidget* parent)
    : QDialog(parent), m_config(config), m_context(context)
{
    setWindowTitle(tr2("包络线输出向导", "Output Wizard of Envelop"));
    m_fnOutline = [this](structPTOGuideData& c) { return CPTOOutlineDlg(c, this).exec() == QDialog::Accepted; };
    auto* layout = new QVBoxLayout(this);
    m_pPages = new QStackedWidget;
    // The order of these calls fixes the page numbers that ShowPage, NextCheck and OnNext rely on:
    // 0 port, 1 address, 2 names, 3 summary.
    m_pPages->addWidget(BuildPortPage());
    m_pPages->addWidget(BuildAddressPage());
    m_pPages->addWidget(BuildNamePage());
    m_pPages->addWidget(BuildSummaryPage());
    layout->addWidget(m_pPages);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_pPrevButton = new QPushButton(tr2("上一步", "Previous"));
    m_pPrevButton->setEnabled(false);
    m_pNextButton = new QPushButton(QString::fromStdString(g_fPTOString(2)));
    m_pNextButton->setObjectName("next");
    auto* cancel = new QPushButton(tr2("取消", "Cancel"));
    buttons->addWidget(m_pPrevButton);
    buttons->addWidget(m_pNextButton);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_pPrevButton, &QPushButton::clicked, this, &CPTOGuideDlg::OnPrevious);
    connect(m_pNextButton, &QPushButton::clicked, this, &CPTOGuideDlg::OnNext);
    connect(cancel, &QPushButton::clicked, this, &CPTOGuideDlg::reject);
    // Comes last because ShowPage uses the pages and both buttons.
    ShowPage(0);
}

QWidget* CPTOGuideDlg::BuildPortPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* portGroup = new QGroupBox(tr2("高速输出端口设置", "High speed output port setting"));
    auto* portForm = new QFormLayout(portGroup);
    m_pPort = new QComboBox;
    for (const std::string& p : pto::PortList(m_context.PLCModel)) m_pPort->addItem(QString::fromStdString(p));
    portForm->addRow(tr2("输出端口：", "Output port:"), m_pPort);
    auto* speedGroup = new QGroupBox(tr2("电机速度设置", "Motor Speed Setting"));
    auto* speedForm = new QFormLayout(speedGroup);
    m_pMaxSpeed = spin(1, defs::k_nPulseOutputMaxHz);
    m_pMaxSpeed->setObjectName("maxSpeed");
    m_pMinSpeed = spin(1, 65535);
    m_pMinSpeed->setObjectName("minSpeed");
    speedForm->addRow(tr2("最高电机速度(Hz)：", "Maximum motor speed (Hz):"), m_pMaxSpeed);
    speedForm->addRow(tr2("最低电机速度(Hz)：", "Minimum motor speed (Hz):"), m_pMinSpeed);
    auto* timeGroup = new QGroupBox(tr2("加减速时间设置", "Acc/Dec Time Setting"));
    auto* timeForm = new QFormLayout(timeGroup);
    m_pAccTime = spin(50, 30000);
    m_pAccTime->setObjectName("accTime");
    m_pDecTime = spin(50, 30000);
    m_pDecTime->setObjectName("decTime");
    timeForm->addRow(tr2("加速时间(ms)：", "Acceleration time (ms):"), m_pAccTime);
    timeForm->addRow(tr2("减速时间(ms)：", "Deceleration time (ms):"), m_pDecTime);
    layout->addWidget(portGroup);
    layout->addWidget(speedGroup);
    layout->addWidget(timeGroup);
    return page;
}

QWidget* CPTOGuideDlg::BuildAddressPage()
{
    auto* page = new QWidget;
    auto* group = new QGroupBox(tr2("为配置分配元件", "Allocate element for the configuration"), page);
    auto* layout = new QVBoxLayout(group);
    m_pNeed = new QLabel;
    m_pNeed->setWordWrap(true);
    m_pAddress = new QLineEdit;
    m_pAddress->setObjectName("address");
    m_pEnd = new QLabel;
    m_pDefault = new QPushButton(tr2("默认值", "Default Value"));
    layout->addWidget(m_pNeed);
    auto* row = new QHBoxLayout;
    row->addWidget(m_pAddress);
    row->addWidget(m_pEnd);
    row->addWidget(m_pDefault);
    layout->addLayout(row);
    (new QVBoxLayout(page))->addWidget(group);
    connect(m_pAddress, &QLineEdit::textChanged, this, [this] { RefreshAddressEnd(); });
    // Changes the widgets only; m_config.nStartD is not assigned here. The end label is set
    // directly because textChanged is silent when the text was already the default.
    connect(m_pDefault, &QPushButton::clicked, this, [this] {
        m_pAddress->setText(QString::fromStdString(pto::AddressStartText(3000)));
        m_pEnd->setText(QString::fromStdString(pto::AddressEndText(m_config, 3000)));
        m_pNeed->setText(QString::fromStdString(pto::AddressNeedText(m_config)));
    });
    return page;
}

void CPTOGuideDlg::RefreshAddressEnd()
{
    // A negative result means no usable address, as can happen while the user is still typing; the
    // label then keeps its last text.
    int start = pto::ParseAddress(m_pAddress->text().toStdString());
    if (start >= 0) m_pEnd->setText(QString::fromStdString(pto::AddressEndText(m_config, start)));
}

QWidget* CPTOGuideDlg::BuildNamePage()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_pParamName = new QLineEdit("PLS_SET");
    m_pExecName = new QLineEdit("PLS_EXE");
    form->addRow(tr2("参数设置子程序：", "Parameter Setting Subprogram:"), m_pParamName);
    form->addRow(tr2("执行子程序：", "Execute Subprogram:"), m_pExecName);
    return page;
}

QWidget* CPTOGuideDlg::BuildSummaryPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(tr2("向导将生成以下子程序：", "The wizard will generate these subprograms:")));
    m_pSummary = new QListWidget;
    layout->addWidget(m_pSummary);
    return page;
}

int CPTOGuideDlg::CurrentPage() const { return m_pPages->currentIndex(); }

// Loads the page from m_config and adapts the buttons. Page 2 has no case, so the two names keep
// what the user typed, even after going back.
void CPTOGuideDlg::ShowPage(int index)
{
    m_pPages->setCurrentIndex(index);
    switch (index) {
    case 0:
        m_pPort->setCurrentText(QString::fromStdString(m_config.Port));
        m_pMaxSpeed->setValue(m_config.nMaxSpeed);
        m_pMinSpeed->setValue(m_config.nMinSpeed);
        m_pAccTime->setValue(m_config.nAccTime);
        m_pDecTime->setValue(m_config.nDecTime);
        break;
    case 1:
        m_pNeed->setText(QString::fromStdString(pto::AddressNeedText(m_config)));
        m_pAddress->setText(QString::fromStdString(pto::AddressStartText(m_config.nStartD)));
        // Set here although a changed address refreshes it too: with the same address but another
        // step count, textChanged stays silent. Going from two steps to three makes the block 17
        // registers instead of 13.
        m_pEnd->setText(QString::fromStdString(pto::AddressEndText(m_config, m_config.nStartD)));
        break;
    case 3:
        m_pSummary->clear();
        for (const std::string& line : pto::SummaryLines(m_config)) m_pSummary->addItem(QString::fromStdString(line));
        break;
    default: break;
    }
    bool last = index == m_pPages->count() - 1;
    m_pNextButton->setText(QString::fromStdString(g_fPTOString(last ? 1 : 2)));
    m_pPrevButton->setEnabled(index > 0);
}

// Returns true if the page may be left. The dialog copies no field into m_config itself; it only
// passes m_config to the checks along with the values.
bool CPTOGuideDlg::NextCheck(int index)
{
    std::optional<structPTORefusal> refusal;
    QWidget* focus = nullptr;
    switch (index) {
    case 0: {
        pto::structPortValues v{m_pPort->currentText().toStdString(), m_pMaxSpeed->value(), m_pMinSpeed->value(),
                                m_pAccTime->value(), m_pDecTime->value()};
        refusal = pto::CheckPortPage(v, pto::PortList(m_context.PLCModel), m_config);
        if (refusal) {
            switch (refusal->field) {
            case EnumPTOField::MinSpeed: focus = m_pMinSpeed; break;
            case EnumPTOField::AccTime: focus = m_pAccTime; break;
            case EnumPTOField::DecTime: focus = m_pDecTime; break;
            case EnumPTOField::Port: focus = m_pPort; break;
            // Any other field, MaxSpeed included, leads to the maximum speed, so a refusal on this
            // page never lacks a widget to focus.
            default: focus = m_pMaxSpeed; break;
            }
        }
        break;
    }
    case 1:
        refusal = pto::CheckAddressPage(m_pAddress->text().toStdString(), m_context, m_config);
        focus = m_pAddress;
        break;
    case 2:
        refusal = pto::CheckNamePage(m_pParamName->text().toStdString(), m_pExecName->text().toStdString(),
                                     m_context, m_config);
        if (refusal) focus = refusal->field == EnumPTOField::ExecName ? m_pExecName : m_pParamName;
        break;
    default: break;
    }
    if (refusal) {
        // Focus is set before the modal message, so the field is ready for typing once the message
        // closes.
        if (focus) focus->setFocus();
        pto::Ask(this, refusal->strText, false);
        return false;
    }
    // Asked only after the address check has passed, because the question reads the block's bounds
    // from m_config.
    if (index == 1 && !BlockMayBeWritten()) {
        m_pAddress->setFocus();
        return false;
    }
    return true;
}

// No question appears when nothing between nStartD and nEndD is reported as taken. Otherwise the
// answer decides, and No keeps the user on the address page.
bool CPTOGuideDlg::BlockMayBeWritten()
{
    const std::vector<std::string> taken = g_fDWordsTaken(m_context, m_config.nStartD, m_config.nEndD);
    if (taken.empty()) return true;
    return pto::Ask(this, g_fPTOFormat(30, m_config.nStartD, m_config.nEndD, g_fDWordsTakenText(taken).c_str()), true);
}

void CPTOGuideDlg::OnNext()
{
    int index = CurrentPage();
    if (index == m_pPages->count() - 1) {
        QDialog::accept();
        return;
    }
    if (!NextCheck(index)) return;
    // The editor takes its speed limits and ramp times from m_config, so it must follow the check
    // of page 0. If it is cancelled the wizard stays here, and each later Next from page 0 opens
    // it again.
    if (index == 0 && !m_fnOutline(m_config)) return;
    ShowPage(index + 1);
}

void CPTOGuideDlg::OnPrevious()
{
    int index = CurrentPage();
    if (index > 0) ShowPage(index - 1);
}

// Escape and the window's close button also end up here, so they ask the same question as Cancel.
void CPTOGuideDlg::reject()
{
    if (pto::Ask(this, g_fPTOString(3), true)) QDialog::reject();
}
