/*
 * Translates a Modbus serial record to and from list indexes, then opens the link with the result
 * and tests it. Init() or SetDefaults() fills the public index fields, a view changes them, and
 * OnOK() checks them and writes the record. A successful open also updates the shared link state
 * at once, before the test read. The caller learns from the changed flag, not from the Ok result,
 * whether the port was opened.
 */
#include "online/CommMSet.h"

#include "model/StringTable.h"
#include "online/LinkControl.h"
#include "online/OnlineFrame.h"
#include "online/PCLinkState.h"
#include "platform/Prompter.h"
#include "project/ProjCenter.h"

#include <algorithm>

const std::vector<int> CCommMSet::k_aBauds = {1200, 2400, 4800, 9600, 19200, 38400, 115200};
// The position is the parity code stored in the record, so reordering these texts would change the
// saved setting.
const std::vector<std::string> CCommMSet::k_aParities = {"不校验", "奇校验", "偶校验"};

CCommMSet::CCommMSet(structMSerialInfo* record, int* changed, ILinkControl& link, IOnlineFrame& frame)
    : m_pRecord(record), m_pChanged(changed), m_link(link), m_frame(frame)
{
}

bool CCommMSet::isQXNW() const
{
    CProjCenter* project = m_frame.ProjectCenter();
    return project && project->GetPLCModel() == "QXNW";
}

void CCommMSet::selectBaud(int baud)
{
    auto it = std::find(k_aBauds.begin(), k_aBauds.end(), baud);
    // A rate outside the list, such as 57600, gives -1, which OnOK() refuses.
    m_nBaudIndex = it == k_aBauds.end() ? -1 : static_cast<int>(it - k_aBauds.begin());
}

void CCommMSet::Init()
{
    m_ports.Refresh();
    // The port list is still refreshed without a record, but the fields keep their initial values.
    if (!m_pRecord) return;
    const structMSerialInfo& r = *m_pRecord;
    m_nPortIndex = m_ports.Find(r.nPort);
    selectBaud(r.nBaudRate);
    m_nDataBitsIndex = r.nDataBits == 7 ? 1 : 0;
    m_nStopBitsIndex = std::clamp(r.nStopBits - 1, 0, 1);
    // Only the low byte counts, and the result is limited to stations 1 to 31: 5 gives index 4, 0
    // gives index 0 and 200 gives index 30.
    m_nStationIndex = std::clamp((r.nStation & 0xFF) - 1, 0, 30);
    m_nParityIndex = std::clamp(r.nParity, 0, 2);
    m_nRetry = r.nRetry;
    m_nTimeout = r.nTimeOut;
    // This comes after the record's values because it overrides them: 38400 baud, no parity and
    // two stop bits for this model. The data bits are left alone.
    if (isQXNW()) {
        selectBaud(38400);
        m_nParityIndex = 0;
        m_nStopBitsIndex = 1;
    }
}

void CCommMSet::SetDefaults()
{
    // The port has no default of its own, so the selection goes back to the record's port.
    if (m_pRecord) m_nPortIndex = m_ports.Find(m_pRecord->nPort);
    selectBaud(9600);
    m_nParityIndex = 2;
    m_nDataBitsIndex = 0;
    m_nStopBitsIndex = 0;
    m_nStationIndex = 0;
    m_nRetry = 3;
    m_nTimeout = 1000;
    if (isQXNW()) {
        selectBaud(38400);
        m_nParityIndex = 0;
        m_nStopBitsIndex = 1;
    }
}

CCommMSet::EnumEnd CCommMSet::OnOK()
{
    platform::IPrompter& prompter = platform::g_fPrompter();
    // The range checks of the fields come first; the dialog stays open.
    if (m_nRetry < k_nMinRetry || m_nRetry > k_nMaxRetry) {
        prompter.Warn("请输入一个介于 0 和 100 之间的整数。");
        return EnumEnd::StayOpen;
    }
    if (m_nTimeout < k_nMinTimeout || m_nTimeout > k_nMaxTimeout) {
        prompter.Warn("请输入一个介于 50 和 65535 之间的整数。");
        return EnumEnd::StayOpen;
    }
    m_link.CloseModbusSerialPort();
    // SelectSerialDevice() gives both links the same device, so the frame protocol's port must be
    // released too before Modbus opens it.
    m_link.CloseCPPSerialPort();
    m_link.Pause(100);
    if (!m_pRecord) return EnumEnd::StayOpen;
    if (m_nPortIndex < 0 || m_nPortIndex >= static_cast<int>(m_ports.Entries().size())) {
        prompter.Warn(g_fLoadString(62784));
        return EnumEnd::StayOpen;
    }
    if (m_nBaudIndex < 0 || m_nBaudIndex >= static_cast<int>(k_aBauds.size())) {
        prompter.Warn(g_fLoadString(62894));
        return EnumEnd::StayOpen;
    }
    const CSerialPortList::structEntry& port = m_ports.Entries()[m_nPortIndex];
    structMSerialInfo& r = *m_pRecord;
    // The record is filled before the open and keeps these values if it fails. CCommConfig
    // therefore passes a copy and stores it only when changed is 1.
    r.nPort = port.nPort;
    r.nBaudRate = k_aBauds[m_nBaudIndex];
    r.nDataBits = m_nDataBitsIndex == 1 ? 7 : 8;
    r.nStopBits = m_nStopBitsIndex + 1;
    r.nStation = m_nStationIndex + 1;
    r.nParity = m_nParityIndex;
    r.nRetry = m_nRetry;
    r.nTimeOut = m_nTimeout;
    const std::string head = g_fLoadString(62895) + port.strText + g_fLoadString(62896);
    m_link.SelectSerialDevice(port.strDevice);
    if (!m_link.OpenModbusSerialPort(r)) {
        if (m_pChanged) *m_pChanged = 0;
        prompter.Warn(g_fLoadString(62895) + port.strText + g_fLoadString(62897));
        return EnumEnd::Ok;
    }
    // The new settings are in force at once, before the configuration closes.
    structPCLinkState& state = m_frame.LinkState();
    state.m_MSerialInfo = r;
    state.m_nProtocal = PROTOCAL_MODBUS;
    m_link.SetProtocal(PROTOCAL_MODBUS);
    if (m_pChanged) *m_pChanged = 1;
    structPLCInfo info;
    // The port is open by now; this read tests whether a device answers, and 1 means it did.
    if (m_link.GetVKRInfo(info) == 1) {
        prompter.Inform(head + g_fLoadString(63392));
        return EnumEnd::Ok;
    }
    const bool retry = prompter.Message(head + g_fLoadString(63393), platform::EnumPromptIcon::Question,
                                        platform::EnumPromptButtons::YesNo, platform::EnumPromptAnswer::Yes)
                       == platform::EnumPromptAnswer::Yes;
    // Yes keeps the dialog open for other settings, but the link state set above stays in force
    // meanwhile.
    return retry ? EnumEnd::StayOpen : EnumEnd::Ok;
}
