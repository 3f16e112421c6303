/*
 * Presents the module settings as widgets bound to the fields of a CGPRSConfig object. Creating an
 * edit, radio group or list also stores two closures, one copying the field to the widget and one
 * copying it back; ToControls and FromControls run these lists. A command button or a radio click
 * first pulls the widgets into the fields, lets the logic act, then pushes fields, enabled states
 * and title out again. The logic object must exist before the widgets, because the closures keep
 * pointers into its fields. Runner supplies the registers and the modal sub-dialogs and shows the
 * dialog.
 */
#include "commcfg/gprs/GPRSDlg.h"

#include "commcfg/gprs/GPRSSettings.h"
#include "commcfg/gprs/SMSConfigDlg.h"
#include "comm/CommTypes.h"
#include "online/CommGPRSSetDlg.h"
#include "online/GPRSRegisters.h"
#include "online/OnlineFrame.h"
#include "online/PCLinkState.h"

#include "model/SettingsTypes.h"
#include "platform/Prompter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The window keeps a reference to the progress record, not a copy, so the record must still exist
// at each Refresh.
CGPRSProgressDlg::CGPRSProgressDlg(const CGPRSProgress& progress, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_progress(progress)
{
    setObjectName("GPRSProgressDlg");
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(this); // 1231
    m_pTitle = new QLabel(box);
    auto* inner = new QHBoxLayout(box);
    m_pBar = new QProgressBar(box); // 1230
    m_pBar->setRange(0, 100);
    m_pBar->setTextVisible(false);
    m_pText = new QLabel("0%", box); // 1232
    inner->addWidget(m_pBar, 1);
    inner->addWidget(m_pText);
    layout->addWidget(m_pTitle);
    layout->addWidget(box);
}

void CGPRSProgressDlg::Refresh()
{
    m_pTitle->setText(QString::fromStdString(m_progress.Title()));
    m_pBar->setValue(m_progress.Percent());
    m_pText->setText(QString::fromStdString(m_progress.PercentText()));
    // repaint draws at once instead of queuing a paint event, so the bar moves even while a
    // transfer keeps the event loop waiting.
    repaint();
}

// The host arrives by value, and its two progress callbacks are replaced here whatever the caller
// put in them. The logic is built next, then the progress window that refers to the logic's
// progress record, and the widgets last.
CGPRSDlg::CGPRSDlg(CGPRSConfigData* data, CGPRSConfig::structHost host, QWidget* parent) : QDialog(parent)
{
    setObjectName("GPRSDlg");
    host.showProgress = [this](bool shown) {
        if (shown) {
            m_pProgress->Refresh();
            m_pProgress->show();
            m_pProgress->raise();
        } else {
            m_pProgress->Refresh();
            m_pProgress->hide();
        }
        // The whole dialog is disabled while progress is shown, so no button can start a second
        // command and no field can be edited during a transfer.
        setEnabled(!shown);
    };
    host.progressStep = [this] { m_pProgress->Refresh(); };
    // Both callbacks must be set before this move. They look up m_pProgress when called, which is
    // why they may be created before the window itself.
    m_pLogic = std::make_unique<CGPRSConfig>(data, std::move(host));
    m_pProgress = new CGPRSProgressDlg(m_pLogic->m_Progress, this);
    // Pointers to these fields go into the widget closures, so the logic object must not be
    // replaced during the life of the dialog.
    CGPRSConfig::structFields& f = m_pLogic->m_Fields;

    auto* layout = new QGridLayout(this);
    auto addBox = [&](const char* title, int row, int column) {
        auto* box = new QGroupBox(QString::fromUtf8(title), this);
        auto* grid = new QGridLayout(box);
        layout->addWidget(box, row, column);
        return grid;
    };
    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };

    QGridLayout* info = addBox("模块信息", 0, 0);
    info->addWidget(label("ID"), 0, 0);
    info->addWidget(edit(63408, &f.strModuleID, 24), 0, 1);
    info->addWidget(label("卡号"), 1, 0);
    info->addWidget(edit(63409, &f.strSIM, 24), 1, 1);
    info->addWidget(label("密码"), 2, 0);
    info->addWidget(edit(63410, &f.strPassword, 8), 2, 1);
    info->addWidget(label("硬件版本"), 3, 0);
    info->addWidget(edit(63449, &f.strHWVersion), 3, 1);
    info->addWidget(label("软件版本"), 4, 0);
    info->addWidget(edit(63450, &f.strSWVersion), 4, 1);
    info->addWidget(label("配置版本"), 5, 0);
    info->addWidget(edit(63451, &f.strCfgVersion, 5), 5, 1);
    // These three are display fields: card number, hardware version and software version.
    // ToControls does not touch their enabled state, so disabling them once is enough.
    for (int id : {63409, 63449, 63450}) m_controls[id]->setEnabled(false);

    QGridLayout* centre = addBox("中心类型", 0, 1);
    // The position in the list is the stored value: IP is 0 and the domain name is 1.
    centre->addWidget(radios({{63411, "IP"}, {63412, "域名"}}, &f.nAddressMode), 0, 0, 1, 4);
    centre->addWidget(label("域名"), 1, 0);
    centre->addWidget(edit(63413, &f.strDomain, 24), 1, 1);
    centre->addWidget(label("端口"), 1, 2);
    centre->addWidget(edit(63414, &f.strDomainPort, 5), 1, 3);
    centre->addWidget(label("IP"), 2, 0);
    centre->addWidget(ipEdit(63415, &f.nCentreIP), 2, 1);
    centre->addWidget(label("端口"), 2, 2);
    centre->addWidget(edit(63416, &f.strIPPort, 5), 2, 3);
    centre->addWidget(label("备用IP"), 3, 0);
    centre->addWidget(ipEdit(63417, &f.nBackupIP), 3, 1);
    centre->addWidget(label("端口"), 3, 2);
    centre->addWidget(edit(63418, &f.strBackupPort, 5), 3, 3);

    QGridLayout* apn = addBox("APN", 1, 0);
    apn->addWidget(radios({{63419, "中国移动"}, {63420, "中国联通"}, {63421, "其他运营商/专网"}}, &f.nCarrier), 0, 0, 3, 1);
    // The two fixed APN names sit beside the first two carriers: 63422 - 63422 gives row 0 and
    // 63423 - 63422 gives row 1. They are bound to no field and are not in m_controls, so Control
    // returns null for them.
    for (auto [id, text] : {std::pair{63422, "cmnet"}, std::pair{63423, "uninet"}}) {
        auto* display = new QLineEdit(QString::fromUtf8(text), this);
        display->setObjectName(QString::number(id));
        display->setEnabled(false);
        apn->addWidget(display, id - 63422, 1);
    }
    apn->addWidget(edit(63424, &f.strOtherAPN, 12), 2, 1);

    QGridLayout* link = addBox("连接方式", 1, 1);
    link->addWidget(label("空闲下线"), 0, 0);
    link->addWidget(edit(63425, &f.strIdle, 5), 0, 1);
    link->addWidget(label("s"), 0, 2);
    link->addWidget(label("掉线重连"), 1, 0);
    link->addWidget(edit(63426, &f.strReconnect, 5), 1, 1);
    link->addWidget(label("s"), 1, 2);
    link->addWidget(label("通信方式"), 2, 0);
    link->addWidget(radios({{63427, "TCP"}, {1146, "UDP"}, {1255, "透传"}, {1256, "SMS"}}, &f.nLinkMode), 2, 1, 1, 2);
    // The last two link modes are hidden but stay in the button group, so a configuration holding
    // 2 or 3 still finds its button and keeps its value through FromControls.
    for (int id : {1255, 1256}) {
        m_controls[id]->setVisible(false);
        m_controls[id]->setEnabled(false);
    }
    // The hidden wake-up choice stays bound for the same reason. The doubled ampersand in its text
    // shows as one, since Qt takes a single one as a shortcut mark.
    QWidget* wake = radios({{63431, "不唤醒"}, {63432, "PLC&&SMS"}}, &f.nWakeUp);
    wake->setVisible(false);
    link->addWidget(wake, 3, 1);
    link->addWidget(label("信号下限"), 4, 0);
    link->addWidget(edit(63436, &f.strSignal, 2), 4, 1);
    link->addWidget(label("%"), 4, 2);

    QGridLayout* heart = addBox("心跳包", 2, 0);
    // The list order, not the control id, gives the value: stop is 0 and send is 1, although the
    // id of send is the lower one. The antenna radios below are ordered the same way, with off as
    // 0.
    heart->addWidget(radios({{63434, "停止"}, {63433, "发送"}}, &f.nHeartbeat), 0, 0, 1, 3);
    heart->addWidget(label("内容"), 1, 0);
    heart->addWidget(edit(63435, &f.strHeartbeatText, 32), 1, 1);
    heart->addWidget(label("周期"), 2, 0);
    heart->addWidget(edit(63437, &f.strHeartbeatPeriod, 5), 2, 1);
    heart->addWidget(label("s"), 2, 2);

    QGridLayout* hardware = addBox("硬件检测", 2, 1);
    hardware->addWidget(label("开盖记录"), 0, 0);
    hardware->addWidget(edit(63438, &f.strCoverCount), 0, 1);
    m_controls[63438]->setEnabled(false);
    hardware->addWidget(label("次"), 0, 2);
    hardware->addWidget(radios({{63439, "保留"}, {63440, "清除"}}, &f.nCoverRecord), 1, 0, 1, 3);
    hardware->addWidget(label("天线检测"), 2, 0);
    hardware->addWidget(radios({{63442, "关闭"}, {63441, "打开"}}, &f.nAntenna), 2, 1, 1, 2);

    QGridLayout* numbers = addBox("中心号码", 3, 0);
    const char* const names[] = {"CAdmin", "CMA", "CMB", "CMC", "CMD"};
    // The five numbers take the consecutive ids 63443 to 63447.
    for (int i = 0; i < 5; ++i) {
        numbers->addWidget(label(names[i]), i, 0);
        numbers->addWidget(edit(63443 + i, &f.centreNumbers[i], 24), i, 1);
    }

    QGridLayout* upgrade = addBox("升级通讯设置", 3, 1);
    upgrade->addWidget(label("波特率"), 0, 0);
    // The upgrade fields hold the position of the entry and not its text, so 19200 is kept as 1
    // and 115200 as 4. Reordering or inserting entries changes the meaning of stored values.
    upgrade->addWidget(list(63457, {"9600", "19200", "38400", "57600", "115200"}, &f.upgrade[0]), 0, 1);
    upgrade->addWidget(label("数据位"), 1, 0);
    upgrade->addWidget(list(63461, {"5", "6", "7", "8"}, &f.upgrade[1]), 1, 1);
    upgrade->addWidget(label("奇偶校验位"), 2, 0);
    upgrade->addWidget(list(63460, {"不校验", "奇校验", "偶校验"}, &f.upgrade[2]), 2, 1);
    upgrade->addWidget(label("停止位"), 3, 0);
    upgrade->addWidget(list(63463, {"1 bits", "2 bits"}, &f.upgrade[3]), 3, 1);
    upgrade->addWidget(label("自动退出升级模式"), 4, 0);
    upgrade->addWidget(list(63464, {"5", "10", "30"}, &f.upgrade[4]), 4, 1);
    upgrade->addWidget(label("min"), 4, 2);
    upgrade->addWidget(label("提示： 如果PLC连接RS485通信\n模块，请拷贝该模块相\n应参数！"), 5, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    // The button actions capture the logic object itself through this reference; it stays in place
    // because m_pLogic owns it until the dialog is destroyed.
    CGPRSConfig& logic = *m_pLogic;
    buttons->addWidget(button(63456, "通信配置", [&logic] { logic.OnCommConfig(); }));
    buttons->addWidget(button(63455, "打开配置", [this] { chooseFile(false); }));
    buttons->addWidget(button(63454, "保存配置", [this] { chooseFile(true); }));
    buttons->addWidget(button(63452, "上 载", [&logic] { logic.OnUpload(); }));
    buttons->addWidget(button(63453, "下 载", [&logic] { logic.OnDownload(); }));
    buttons->addWidget(button(63448, "短信配置", [&logic] { logic.OnSMSConfig(); }));
    layout->addLayout(buttons, 4, 0, 1, 2);

    m_pLogic->ShowConfig();
    m_pLogic->EnableUpgradeSettings();
    // ToControls has to come last, because it copies the fields and enabled states as they are at
    // that moment.
    ToControls();
}

CGPRSDlg::~CGPRSDlg() = default;

// Looks the id up without inserting it and returns null for an unknown one. Command buttons live
// in a map of their own, so 63456 is found by Button and not here.
QWidget* CGPRSDlg::Control(int controlId) const
{
    auto it = m_controls.find(controlId);
    return it == m_controls.end() ? nullptr : it->second;
}

QPushButton* CGPRSDlg::Button(int controlId) const
{
    auto it = m_buttons.find(controlId);
    return it == m_buttons.end() ? nullptr : it->second;
}

// Creates an edit bound to a string field. The field is held by pointer and must outlive the
// edit's closures; a maxLength of 0 keeps Qt's own limit.
QLineEdit* CGPRSDlg::edit(int id, std::string* field, int maxLength)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::number(id));
    if (maxLength) e->setMaxLength(maxLength);
    m_controls[id] = e;
    m_toControls.push_back([e, field] { e->setText(QString::fromStdString(*field)); });
    m_fromControls.push_back([e, field] { *field = e->text().toStdString(); });
    return e;
}

QLineEdit* CGPRSDlg::ipEdit(int id, uint32_t* field)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::number(id));
    m_controls[id] = e;
    m_toControls.push_back([e, field] { e->setText(QString::fromStdString(g_fIPAddressToText(*field))); });
    m_fromControls.push_back([e, field] {
        uint32_t address = 0;
        // Text that does not parse as an address leaves the field alone, and the next ToControls
        // puts the last valid address back into the edit.
        if (g_fTextToIPAddress(e->text().toStdString(), address)) *field = address;
    });
    return e;
}

// Builds a row of exclusive radios whose group ids are their positions in the list, so the field
// receives 0, 1, 2 and so on. The control ids serve for the object names and for lookup.
QWidget* CGPRSDlg::radios(const std::vector<std::pair<int, const char*>>& ids, int* field)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(row);
    for (size_t i = 0; i < ids.size(); ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(ids[i].second), row);
        radio->setObjectName(QString::number(ids[i].first));
        group->addButton(radio, static_cast<int>(i));
        layout->addWidget(radio);
        m_controls[ids[i].first] = radio;
    }
    m_toControls.push_back([group, field] {
        // A value without a button leaves the selection as it stands.
        if (QAbstractButton* b = group->button(*field)) b->setChecked(true);
    });
    m_fromControls.push_back([group, field] {
        // checkedId is -1 while no radio is checked; the field then keeps its value.
        if (group->checkedId() >= 0) *field = group->checkedId();
    });
    // A radio moves the controls into the fields and applies its rule.
    connect(group, &QButtonGroup::idClicked, this, [this](int) {
        // The fields must be updated first so that the rules see the new choice. The three rules
        // run for a click in any radio group. setChecked does not emit idClicked, so the
        // ToControls at the end does not lead back here.
        FromControls();
        m_pLogic->EnableAddressFields();
        m_pLogic->EnableHeartbeatFields();
        m_pLogic->EnableApnField();
        ToControls();
    });
    return row;
}

QComboBox* CGPRSDlg::list(int id, const std::vector<const char*>& entries, int* field)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString::number(id));
    for (const char* entry : entries) combo->addItem(QString::fromUtf8(entry));
    m_controls[id] = combo;
    m_toControls.push_back([combo, field] { combo->setCurrentIndex(*field); });
    m_fromControls.push_back([combo, field] { *field = combo->currentIndex(); });
    return combo;
}

// Wraps a command between the two copy steps: the action sees what the user has just typed, and
// its results show afterwards. ToControls also runs when the action gives up early, as after a
// cancelled file prompt.
QPushButton* CGPRSDlg::button(int id, const char* text, std::function<void()> action)
{
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(QString::number(id));
    m_buttons[id] = b;
    connect(b, &QPushButton::clicked, this, [this, action = std::move(action)] {
        FromControls();
        action();
        ToControls();
    });
    return b;
}

// Saving checks the password before asking for a path, so a refused password brings up no file
// prompt. Opening has no such check, and cancelling either prompt leaves the configuration
// untouched.
void CGPRSDlg::chooseFile(bool save)
{
    const std::vector<platform::structFileFilter> filters = {{"*.net", "*.net"}};
    std::string path;
    if (save) {
        if (!m_pLogic->CheckPassword()) return;
        if (!platform::g_fPrompter().SaveFile("保存配置", filters, "", "*.net", path))
            return;
        // The length test comes first because size() - 4 would wrap on a shorter path. The
        // comparison is case-sensitive: "a" becomes "a.net" and "a.NET" becomes "a.NET.net".
        if (path.size() < 4 || path.substr(path.size() - 4) != ".net") path += ".net";
        m_pLogic->OnSaveConfig(path);
    } else {
        if (!platform::g_fPrompter().OpenFile("打开配置", filters, "", path))
            return;
        m_pLogic->OnOpenConfig(path);
    }
}

void CGPRSDlg::FromControls()
{
    for (auto& f : m_fromControls) f();
}

// Values go out first, then the enabled states the logic has worked out. The ids used here must
// have been registered by the constructor, because operator[] would insert a null widget for an
// unknown id and the call would go through it.
void CGPRSDlg::ToControls()
{
    for (auto& f : m_toControls) f();
    const CGPRSConfig::structEnabled& e = m_pLogic->m_Enabled;
    // The order follows the upgrade array, which is speed, data bits, parity, stop bits and auto
    // exit, and not the numeric order of the ids.
    const int upgradeIds[] = {63457, 63461, 63460, 63463, 63464};
    for (int i = 0; i < 5; ++i) m_controls[upgradeIds[i]]->setEnabled(e.upgrade[i]);
    m_controls[63415]->setEnabled(e.bCentreIP);
    m_controls[63416]->setEnabled(e.bIPPort);
    m_controls[63417]->setEnabled(e.bBackupIP);
    m_controls[63418]->setEnabled(e.bBackupPort);
    m_controls[63413]->setEnabled(e.bDomain);
    m_controls[63414]->setEnabled(e.bDomainPort);
    m_controls[63424]->setEnabled(e.bOtherAPN);
    m_controls[63435]->setEnabled(e.bHeartbeatText);
    m_controls[63437]->setEnabled(e.bHeartbeatPeriod);
    setWindowTitle(QString::fromStdString(m_pLogic->Title()));
}

// The returned function keeps the parent pointer and references to the frame and the link, so all
// of these must outlive it.
std::function<void(CGPRSConfigData&)> CGPRSDlg::Runner(QWidget* parent, IOnlineFrame& frame, ILinkControl& link)
{
    return [parent, &frame, &link](CGPRSConfigData& data) {
        // Settings are loaded on each run, so changed passwords apply the next time the dialog is
        // opened.
        const structGPRSSettings settings = structGPRSSettings::Load();
        // The host and the serial link step both refer to this local object. It is declared before
        // the dialog and is therefore destroyed after it.
        CCommGPRSRegisters registers;
        CGPRSConfig::structHost host;
        host.registers = &registers;
        // The interface is asked for at each call, so a change of link while the dialog is open is
        // noticed.
        host.isSerialInterface = [&frame] { return frame.LinkState().m_nInterface == INTERFACE_SERIAL; };
        host.runCommSet = [parent, &link, &registers, settings](structMSerialInfo& serial, const std::string& password,
                                                                 int plcType, int& newType, int& modelWord,
                                                                 std::string& newPassword) {
            int changed = 0;
            CCommGPRSSet logic(&serial, password, &changed, plcType, link, registers, settings.strAlternativePassword);
            CCommGPRSSetDlg dialog(logic, parent);
            // Both an accepted dialog and a change mark of 1 are needed; otherwise the three
            // output values stay as the caller set them.
            if (dialog.exec() != QDialog::Accepted || changed != 1) return false;
            newType = logic.PLCType();
            modelWord = logic.ModelWord();
            newPassword = logic.m_strPassword;
            return true;
        };
        host.runSMS = [parent, settings](structSMSConfig& sms) {
            CSMSConfig logic(&sms, settings.strDefaultPassword);
            CSMSConfigDlg dialog(logic, parent);
            return dialog.exec() == QDialog::Accepted;
        };
        CGPRSDlg dialog(&data, host, parent);
        // The result of exec is not used, since the dialog reaches the caller's data through the
        // pointer it was given.
        dialog.exec();
    };
}
