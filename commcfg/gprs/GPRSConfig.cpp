/*
 * Moves the GPRS settings between the record behind m_pData and the plain values in m_Fields, and
 * runs the dialog's commands over them. ShowConfig copies the record to the fields and StoreConfig
 * copies it back, while the Enable methods derive from the current selections which fields are
 * open. Download, save and the serial link step pass CheckPassword before StoreConfig, so the
 * record takes the fields only after the checks. runTransfer drives m_Progress and leaves its
 * result in m_nFailures, which OnCommConfig consults later. The host's callbacks are optional and
 * tested before use.
 */
#include "commcfg/gprs/GPRSConfig.h"

#include "commcfg/gprs/GPRSFieldText.h"
#include "commcfg/gprs/GPRSSettings.h"
#include "commcfg/gprs/GPRSTransfer.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"

#include <charconv>

// Indexed by the selection in upgrade[4]. StoreConfig reads this table, but ShowConfig maps
// minutes back with its own literals, so both must change together.
const std::array<int, 3> CGPRSConfig::k_aAutoExitMinutes = {5, 10, 30};

namespace {

// Reads the leading decimal number only: "12ab" gives 12. Text without a leading number, or one
// too large for long, leaves the initial 0.
long number(const std::string& text)
{
    long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

// The last step and the percentage are reset so that a second transfer does not begin at the
// position of the one before.
void CGPRSProgress::Start(std::string title, int total)
{
    m_strTitle = std::move(title);
    m_nTotal = total;
    m_nLast = 0;
    m_nPercent = 0;
}

void CGPRSProgress::Step(int step)
{
    m_nLast = step;
    // Integer division rounds down: step 96 of 191 gives 50. A total of 0 shows 0 instead of
    // dividing by it, and steps beyond the total stay at 100.
    m_nPercent = m_nTotal > 0 ? std::min(100, step * 100 / m_nTotal) : 0;
}

bool CGPRSProgress::Finish()
{
    // Needs an exact match, so the last Step must have carried the total given to Start.
    if (m_nLast != m_nTotal) return false;
    m_nPercent = 100;
    return true;
}

// The record is not owned and must outlive this object; it is read here, so it cannot be null.
// Transfers use this copy of the password, which only OnCommConfig replaces.
CGPRSConfig::CGPRSConfig(CGPRSConfigData* data, structHost host)
    : m_pData(data), m_host(std::move(host)),
      m_strCurrentPassword(data->m_Items[GPRS_CFG_PASSWORD].strText)
{
}

std::string CGPRSConfig::Title() const
{
    static const char* const kTypes[] = {"QX310", "QX320", "其它厂家"};
    static const char* const kKinds[] = {"-JNV Config", "-XNV Config"};
    const int type = m_pData->m_Items[GPRS_PLC_TYPE].nValue;
    const int kind = m_pData->m_Items[GPRS_MODULE_KIND].nValue;
    // The stored numbers count from 1: type 2 with kind 1 gives "QX320-JNV Config". A number
    // outside its table adds nothing to the title.
    std::string title = type >= 1 && type <= 3 ? kTypes[type - 1] : "";
    if (kind == 1 || kind == 2) title += kKinds[kind - 1];
    return title;
}

// A stored value that matches no entry of its list or radio group leaves the earlier selection in
// place. Each enabling call has to follow the fields it reads.
void CGPRSConfig::ShowConfig()
{
    auto& it = m_pData->m_Items;
    structFields& f = m_Fields;
    f.strModuleID = it[GPRS_MODULE_ID].strText;
    f.strSIM = it[GPRS_SIM_NUMBER].strText;
    f.strPassword = it[GPRS_MODULE_PASSWORD].strText;
    f.strHWVersion = std::to_string(it[GPRS_HW_VERSION].nValue);
    f.strSWVersion = std::to_string(it[GPRS_SW_VERSION].nValue);
    f.strCfgVersion = std::to_string(it[GPRS_CFG_VERSION].nValue);
    f.nAddressMode = it[GPRS_ADDRESS_MODE].nValue == 0 ? 0 : 1;
    EnableAddressFields();
    f.nCentreIP = static_cast<uint32_t>(it[GPRS_CENTRE_IP].nValue);
    f.nBackupIP = static_cast<uint32_t>(it[GPRS_BACKUP_IP].nValue);
    f.strDomain = it[GPRS_DOMAIN_NAME].strText;
    // The mask shows the value as an unsigned 16-bit number, so a stored -1 appears as 65535 and
    // still passes the range in checkFields.
    f.strDomainPort = std::to_string(it[GPRS_DOMAIN_PORT].nValue & 0xFFFF);
    f.strIPPort = std::to_string(it[GPRS_IP_PORT].nValue & 0xFFFF);
    f.strBackupPort = std::to_string(it[GPRS_BACKUP_PORT].nValue & 0xFFFF);
    std::string& apn = it[GPRS_APN].strText;
    // The reference changes the record too: a stored "CMNET" becomes "cmnet" there and selects
    // entry 0.
    apn = platform::g_fAsciiLower(apn);
    if (apn == "cmnet") {
        f.nCarrier = 0;
    } else if (apn == "uninet") {
        f.nCarrier = 1;
    } else {
        f.nCarrier = 2;
        f.strOtherAPN = apn;
    }
    EnableApnField();
    f.strIdle = std::to_string(it[GPRS_IDLE_TIME].nValue & 0xFFFF);
    f.strReconnect = std::to_string(it[GPRS_RECONNECT].nValue & 0xFFFF);
    // The record holds one bit per mode, the radio its position: 4 selects 2. StoreConfig reverses
    // this with a shift.
    switch (it[GPRS_LINK_MODE].nValue) {
    case 1: f.nLinkMode = 0; break;
    case 2: f.nLinkMode = 1; break;
    case 4: f.nLinkMode = 2; break;
    case 8: f.nLinkMode = 3; break;
    default: break;
    }
    // Repeated because the backup address fields also depend on nLinkMode, which was set only just
    // now.
    EnableAddressFields();
    f.nWakeUp = it[GPRS_WAKE_UP].nValue ? 1 : 0;
    f.strSignal = std::to_string(it[GPRS_SIGNAL_LIMIT].nValue);
    f.nHeartbeat = it[GPRS_HEARTBEAT].nValue ? 1 : 0;
    EnableHeartbeatFields();
    f.strHeartbeatText = it[GPRS_HEARTBEAT_TEXT].strText;
    f.strHeartbeatPeriod = std::to_string(it[GPRS_HEARTBEAT_PERIOD].nValue & 0xFFFF);
    f.strCoverCount = std::to_string(it[GPRS_COVER_COUNT].nValue);
    f.nCoverRecord = it[GPRS_COVER_RECORD].nValue ? 1 : 0;
    f.nAntenna = it[GPRS_ANTENNA].nValue ? 1 : 0;
    for (int i = 0; i < 5; ++i) f.centreNumbers[i] = it[GPRS_CADMIN + i].strText;
    // The four items are reached by offset, so their ids must stay consecutive. Their lists have
    // 5, 4, 3 and 2 entries and the record counts from 1: a baud item of 3 selects row 2, while 6
    // changes nothing.
    for (int i = 0; i < 4; ++i) {
        const int value = it[GPRS_UPGRADE_BAUD + i].nValue;
        const int entries = i == 0 ? 5 : i == 1 ? 4 : i == 2 ? 3 : 2;
        if (value >= 1 && value <= entries) f.upgrade[i] = value - 1;
    }
    // The automatic exit list shows the minutes it stores; a stored 15 (older files) selects "10".
    const int exit = it[GPRS_AUTO_EXIT].nValue;
    if (exit == 5) f.upgrade[4] = 0;
    if (exit == 10 || exit == 15) f.upgrade[4] = 1;
    if (exit == 30) f.upgrade[4] = 2;
}

// Does no checking itself: number() would turn bad text into 0, so callers run CheckPassword
// first. The hardware and software versions are display only and are not written back.
void CGPRSConfig::StoreConfig()
{
    auto& it = m_pData->m_Items;
    const structFields& f = m_Fields;
    it[GPRS_MODULE_ID].strText = f.strModuleID;
    it[GPRS_SIM_NUMBER].strText = f.strSIM;
    it[GPRS_MODULE_PASSWORD].strText = f.strPassword;
    it[GPRS_CFG_VERSION].nValue = static_cast<int32_t>(number(f.strCfgVersion));
    it[GPRS_ADDRESS_MODE].nValue = f.nAddressMode;
    it[GPRS_BACKUP_IP].nValue = static_cast<int32_t>(f.nBackupIP);
    it[GPRS_CENTRE_IP].nValue = static_cast<int32_t>(f.nCentreIP);
    it[GPRS_DOMAIN_NAME].strText = f.strDomain;
    it[GPRS_DOMAIN_PORT].nValue = static_cast<int32_t>(number(f.strDomainPort));
    it[GPRS_IP_PORT].nValue = static_cast<int32_t>(number(f.strIPPort));
    it[GPRS_BACKUP_PORT].nValue = static_cast<int32_t>(number(f.strBackupPort));
    it[GPRS_APN].strText = f.nCarrier == 0 ? "cmnet" : f.nCarrier == 1 ? "uninet" : platform::g_fAsciiLower(f.strOtherAPN);
    it[GPRS_IDLE_TIME].nValue = static_cast<int32_t>(number(f.strIdle));
    it[GPRS_RECONNECT].nValue = static_cast<int32_t>(number(f.strReconnect));
    if (f.nLinkMode >= 0 && f.nLinkMode <= 3) it[GPRS_LINK_MODE].nValue = 1 << f.nLinkMode;
    it[GPRS_WAKE_UP].nValue = f.nWakeUp;
    it[GPRS_SIGNAL_LIMIT].nValue = static_cast<int32_t>(number(f.strSignal));
    // The selection starts at -1, so everything except 1 is stored as off.
    it[GPRS_HEARTBEAT].nValue = f.nHeartbeat == 1 ? 1 : 0;
    it[GPRS_HEARTBEAT_TEXT].strText = f.strHeartbeatText;
    it[GPRS_HEARTBEAT_PERIOD].nValue = static_cast<int32_t>(number(f.strHeartbeatPeriod));
    it[GPRS_COVER_COUNT].nValue = static_cast<int32_t>(number(f.strCoverCount));
    it[GPRS_COVER_RECORD].nValue = f.nCoverRecord;
    it[GPRS_ANTENNA].nValue = f.nAntenna;
    for (int i = 0; i < 5; ++i) it[GPRS_CADMIN + i].strText = f.centreNumbers[i];
    // No selection (-1) is stored as 0, which ShowConfig matches to no entry.
    for (int i = 0; i < 4; ++i) it[GPRS_UPGRADE_BAUD + i].nValue = f.upgrade[i] + 1;
    // Minutes are stored, not the row. A record with 15 is shown as row 1 and therefore becomes 10
    // here.
    if (f.upgrade[4] >= 0 && f.upgrade[4] < 3) it[GPRS_AUTO_EXIT].nValue = k_aAutoExitMinutes[f.upgrade[4]];
}

// Reads the PLC type from the record, not from a field, so it must run after that item changes. An
// unknown type keeps the previous state.
void CGPRSConfig::EnableUpgradeSettings()
{
    switch (m_pData->m_Items[GPRS_PLC_TYPE].nValue) {
    case 1: m_Enabled.upgrade = {false, false, false, false, false}; break;
    case 2: m_Enabled.upgrade = {true, false, true, true, true}; break;
    case 3: m_Enabled.upgrade = {true, true, true, true, true}; break;
    default: break;
    }
}

// The IP fields and the domain fields exclude each other. In IP mode, link mode 1 closes the
// backup pair as well, so this has to run after a change of either selection.
void CGPRSConfig::EnableAddressFields()
{
    structEnabled& e = m_Enabled;
    const bool domain = m_Fields.nAddressMode == 1;
    e.bCentreIP = e.bIPPort = e.bBackupIP = e.bBackupPort = !domain;
    e.bDomain = e.bDomainPort = domain;
    if (!domain && m_Fields.nLinkMode == 1) e.bBackupIP = e.bBackupPort = false;
}

void CGPRSConfig::EnableHeartbeatFields()
{
    m_Enabled.bHeartbeatText = m_Enabled.bHeartbeatPeriod = m_Fields.nHeartbeat == 1;
}

void CGPRSConfig::EnableApnField() { m_Enabled.bOtherAPN = m_Fields.nCarrier == 2; }

void CGPRSConfig::warn(const std::string& text) { platform::g_fPrompter().Warn(text); }

// Stops at the first refusal, shows one message and leaves the id of the refused control in
// m_nFocusField. A pass does not reset that id.
bool CGPRSConfig::checkFields()
{
    const structFields& f = m_Fields;
    struct structText { const std::string* text; size_t max; int id; };
    // The limits are bytes, not characters: a Chinese character takes two bytes in GBK, so 24
    // bytes hold 12 of them.
    const structText texts[] = {
        {&f.strModuleID, 24, 63408}, {&f.strSIM, 24, 63409},         {&f.strPassword, 8, k_nPasswordId},
        {&f.strDomain, 24, 63413},   {&f.strOtherAPN, 12, 63424},    {&f.strHeartbeatText, 32, 63435},
        {&f.centreNumbers[0], 24, 63443}, {&f.centreNumbers[1], 24, 63444}, {&f.centreNumbers[2], 24, 63445},
        {&f.centreNumbers[3], 24, 63446}, {&f.centreNumbers[4], 24, 63447},
    };
    for (const structText& t : texts) {
        // The module counts the bytes of the code page.
        const auto bytes = platform::g_fGbkByteLength(*t.text);
        // No length means the text could not be measured in the code page, so it is refused before
        // the limit is compared.
        if (!bytes) {
            m_nFocusField = t.id;
            warn("字符输入不合法，请重新输入!");
            return false;
        }
        if (*bytes > t.max) {
            m_nFocusField = t.id;
            warn("最多只能输入" + std::to_string(t.max) + "个字符");
            return false;
        }
    }
    struct structNumber { const std::string* text; long low, high; int id; };
    const structNumber numbers[] = {
        {&f.strCfgVersion, 0, 65535, 63451}, {&f.strDomainPort, 0, 65535, 63414}, {&f.strIPPort, 0, 65535, 63416},
        {&f.strBackupPort, 0, 65535, 63418}, {&f.strIdle, 0, 65535, 63425},       {&f.strReconnect, 0, 65535, 63426},
        {&f.strSignal, 10, 50, 63436},       {&f.strHeartbeatPeriod, 0, 65535, 63437},
    };
    for (const structNumber& n : numbers) {
        long value = 0;
        // The parsed value is dropped; this only tests the range, and StoreConfig parses the text
        // again.
        if (!g_fParseGPRSNumber(*n.text, n.low, n.high, value)) {
            m_nFocusField = n.id;
            warn(g_fGPRSRangeMessage(n.low, n.high));
            return false;
        }
    }
    return true;
}

// The field limits come first, so a password over 8 bytes gets the length message and the password
// rule sees only shorter ones.
bool CGPRSConfig::CheckPassword()
{
    if (!checkFields()) return false;
    if (!g_fIsGPRSPassword(m_Fields.strPassword)) {
        m_nFocusField = k_nPasswordId;
        warn(g_fLoadString(62842));
        return false;
    }
    return true;
}

void CGPRSConfig::reportTransfer(bool write, int failures, int steps)
{
    std::string text;
    if (failures) {
        text = write ? "GPRS参数下载失败!" : "GPRS参数上载失败!";
    } else {
        // Step has to precede Finish, which compares the last step with the total. After failures
        // the bar stays where it stopped.
        m_Progress.Step(steps);
        m_Progress.Finish();
        text = write ? "GPRS参数下载成功!" : "GPRS参数上载成功!";
    }
    if (m_host.showProgress) m_host.showProgress(false);
    platform::g_fPrompter().Inform(text);
}

// True means that the transfer ran, not that it succeeded; the outcome is in m_nFailures. An early
// false keeps the count of the previous transfer.
bool CGPRSConfig::runTransfer(bool write)
{
    if (!m_host.registers) return false;
    CGPRSTransfer transfer(*m_host.registers, *m_pData, m_strCurrentPassword);
    // Sent before the progress window opens, so a refusal has no window to close.
    if (!transfer.SendConfigPassword()) {
        // Without the callback the link counts as serial and the warning is shown.
        if (!m_host.isSerialInterface || m_host.isSerialInterface())
            warn("密码校验错误，请点击菜单“串口配置”校验密码！");
        return false;
    }
    m_Progress.Start(write ? "下载进度" : "上载进度",
                     write ? CGPRSConfigData::GetDownloadSteps() : CGPRSConfigData::GetUploadSteps());
    if (m_host.showProgress) m_host.showProgress(true);
    // Has to be set before the transfer starts, or its steps would not reach the bar.
    transfer.onStep = [this](int n) {
        m_Progress.Step(n);
        if (m_host.progressStep) m_host.progressStep();
    };
    if (write) {
        transfer.Download();
    } else {
        transfer.Upload();
    }
    m_nFailures = transfer.Failures();
    // Done after failures too, so the fields match whatever the record holds by then.
    if (!write) ShowConfig();
    reportTransfer(write, m_nFailures, transfer.Steps());
    return true;
}

void CGPRSConfig::OnDownload()
{
    if (!CheckPassword()) return;
    // The transfer works on the record, so edits still in the fields have to be stored first.
    StoreConfig();
    runTransfer(true);
}

void CGPRSConfig::OnUpload()
{
    // The fields are not stored first: the read replaces them.
    if (!CheckPassword()) return;
    runTransfer(false);
}

// Stores the fields first because ShowConfig at the end refills them from the record, which would
// discard unsaved edits.
void CGPRSConfig::OnCommConfig()
{
    if (!CheckPassword()) return;
    StoreConfig();
    if (!m_host.runCommSet) return;
    auto& it = m_pData->m_Items;
    // Only the type starts from the current value. The callback must set the model word and the
    // password before it returns true, since both are stored as it leaves them.
    int newType = it[GPRS_PLC_TYPE].nValue, modelWord = 0;
    std::string newPassword;
    if (!m_host.runCommSet(m_pData->m_SerialInfo, it[GPRS_CFG_PASSWORD].strText, it[GPRS_PLC_TYPE].nValue, newType,
                           modelWord, newPassword))
        return;
    it[GPRS_PLC_TYPE].nValue = newType;
    it[GPRS_MODULE_KIND].nValue = modelWord;
    it[GPRS_CFG_PASSWORD].strText = newPassword;
    m_strCurrentPassword = newPassword;
    if (m_host.registers) {
        // The failure count of a failed transfer stays: these reads then do nothing.
        CGPRSTransfer transfer(*m_host.registers, *m_pData, m_strCurrentPassword);
        bool ok = true;
        for (int i : {GPRS_HW_VERSION, GPRS_SW_VERSION, GPRS_COVER_COUNT})
            ok = ok && m_nFailures == 0 && transfer.ReadWord(it[i], false);
        // Tells a read that failed now from reads skipped because of an earlier failure; only the
        // former is counted and reported.
        if (!ok && m_nFailures == 0) {
            m_nFailures = transfer.Failures();
            platform::g_fPrompter().Inform("GPRS参数上载失败!");
        }
    }
    EnableUpgradeSettings();
    ShowConfig();
}

// The dialog edits a copy, so cancelling leaves the record alone. On OK only values and texts are
// taken over; the record keeps its own register numbers.
void CGPRSConfig::OnSMSConfig()
{
    if (!m_host.runSMS) return;
    structSMSConfig working = m_pData->m_SMS;
    CopySMSConfig(m_pData->m_SMS, working);
    if (m_host.runSMS(working)) CopySMSConfig(working, m_pData->m_SMS);
}

bool CGPRSConfig::OnOpenConfig(const std::string& path)
{
    // A file that does not load leaves the record and the fields as they were.
    if (!m_pData->OpenFile(path)) {
        warn("文件打开失败!");
        return false;
    }
    // The PLC type is not part of the file, so the upgrade enabling need not be worked out again.
    ShowConfig();
    return true;
}

// The fields reach the record before the file is written, so a failed save still leaves them
// stored there.
bool CGPRSConfig::OnSaveConfig(const std::string& path)
{
    if (!CheckPassword()) return false;
    StoreConfig();
    if (!m_pData->SaveFile(path)) {
        warn("文件保存失败!");
        return false;
    }
    return true;
}
