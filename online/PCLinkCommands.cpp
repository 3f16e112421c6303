/*
 * Changes the PC side of the PLC link: the settings dialog, closing the port and finding the PLC
 * port's baud rate. The commands work on the link state held by the frame and pass the results to
 * the link control, so both must stay in step. The configuration is edited on copies and taken
 * over on acceptance, while the baud probe opens the port at trial rates and puts the configured
 * one back. Once the user picks a link, the hold left by a lost simulator link is lifted before
 * the port is used again.
 */
#include "online/PCLinkCommands.h"

#include "comm/Comm.h"
#include "comm/XThread.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "online/CommSet.h"
#include "online/LinkControl.h"
#include "online/OnlineFrame.h"
#include "online/PCLinkState.h"
#include "platform/Prompter.h"

#include <cstdio>

namespace {
// The loaded pattern must hold one integer placeholder, since a single int is passed; text beyond
// 511 characters is cut.
std::string formatNumber(unsigned id, int value)
{
    const std::string pattern = g_fLoadString(id);
    char text[512];
    std::snprintf(text, sizeof text, pattern.c_str(), value);
    return text;
}
} // namespace

bool g_fSimLinkStillLost(const structPCLinkState& state)
{
    // The flag alone can be out of date, because an open elsewhere lifts the worker's hold without
    // clearing it. Without a worker the answer is false.
    if (!state.m_bSimLinkLost) return false;
    CXThread* worker = CComm::GetCommThread();
    return worker && worker->IsReopenHeld();
}

CPCLinkCommands::CPCLinkCommands(IOnlineFrame& frame, ILinkControl& link) : m_frame(frame), m_link(link) {}

// Flag and hold are cleared together; without the flag the hold is left as it is.
void CPCLinkCommands::releaseLostLink()
{
    structPCLinkState& state = m_frame.LinkState();
    if (!state.m_bSimLinkLost) return;
    state.m_bSimLinkLost = 0;
    m_link.HoldReopen(false);
}

bool CPCLinkCommands::CanCommConfig() const
{
    return !m_frame.IsOnlineModify() && !m_frame.IsMonitoring() && !m_frame.HasPendingAction()
           && m_frame.LinkState().m_nInterface == INTERFACE_SERIAL;
}

void CPCLinkCommands::OnCommConfig(const CommConfigRunner& runConfig, const CCommConfig::CommSetRunner& runCommSet,
                                   const CCommConfig::CommMSetRunner& runCommMSet)
{
    structPCLinkState& state = m_frame.LinkState();
    structSerialInfo serial = state.m_SerialInfo;
    structMSerialInfo modbus = state.m_MSerialInfo;
    int protocol = state.m_nProtocal;
    // A model without a programming port starts the dialog on Modbus. This changes the copy, so a
    // cancelled dialog leaves the stored protocol alone.
    if (!CCommConfig::ModelHasProgrammingPort(m_frame)) protocol = PROTOCAL_MODBUS;
    CCommConfig dialog(&serial, &modbus, &protocol, m_frame, m_link, runCommSet, runCommMSet);
    dialog.Init();
    if (runConfig && runConfig(dialog)) {
        state.m_SerialInfo = serial;
        state.m_MSerialInfo = modbus;
        state.m_nProtocal = protocol;
        // The user chose the link: commands may open it again.
        releaseLostLink();
    }
    // Runs after a cancel too, sending and storing the unchanged state again.
    m_link.SetProtocal(state.m_nProtocal);
    m_link.SetCommunicatCPPCfg(state.m_SerialInfo, m_frame.CommTarget());
    m_link.SetCommunicatModbusCfg(state.m_MSerialInfo, m_frame.CommTarget());
    if (CSimpleDatas* store = CResourceCenter::m_pSimpleDatas) {
        store->Set("CommunicaterConfig", state.m_SerialInfo);
        store->Set("CommunicaterConfigModbus", state.m_MSerialInfo);
        store->Set("CommunicaterProtocal", state.m_nProtocal);
    }
}

void CPCLinkCommands::OnClosePort()
{
    if (m_frame.IsOnlineModify() || m_frame.IsMonitoring()) {
        platform::g_fPrompter().Warn(g_fLoadString(62849));
        return;
    }
    // Hang up while the port is still open, then close it.
    if (m_link.IsModemConnected()) m_link.HangUp(m_frame.CommTarget());
    const int protocol = m_frame.LinkState().m_nProtocal;
    int closed = 0;
    if (protocol == PROTOCAL_CPP) closed = m_link.CloseCPPSerialPort();
    else if (protocol == PROTOCAL_MODBUS) closed = m_link.CloseModbusSerialPort();
    // A nonzero close result is reported as 1, the success code, and zero as 2. A protocol that is
    // neither of the two closes nothing and so gives 2.
    m_frame.ReportCommResult(closed != 0 ? 1 : 2, g_fLoadString(63060));
}

bool CPCLinkCommands::CanPLCBaudRate() const
{
    return m_frame.ProjectCenter() && !m_frame.IsMonitoring() && m_frame.LinkState().m_nProtocal != PROTOCAL_MODBUS;
}

// Makes at most three requests: one at the configured rate on the port as it stands, then two at
// the rates NextBaud gives in turn, reopening the port for each. If the second request succeeds,
// nBaud holds the first alternative and the loop ends.
CPCLinkCommands::structProbe CPCLinkCommands::SetPCBaud()
{
    const structSerialInfo& serial = m_frame.LinkState().m_SerialInfo;
    structProbe probe;
    probe.nBaud = serial.nBaudRate;
    probe.nResult = m_link.SettingSerialBaud(static_cast<uint16_t>(probe.nBaud));
    if (probe.nResult == 1) return probe;
    for (int i = 0; i < 2 && probe.nResult != 1; ++i) {
        probe.nBaud = CCommSet::NextBaud(probe.nBaud);
        structSerialInfo trial = serial;
        trial.nBaudRate = probe.nBaud;
        m_link.OpenCPPSerialPort(trial);
        probe.nResult = m_link.SettingSerialBaud(static_cast<uint16_t>(probe.nBaud));
    }
    // The trials left the port at another rate, so the configured settings are reopened even after
    // a success. Taking over the found rate is the caller's decision.
    m_link.OpenCPPSerialPort(serial);
    return probe;
}

void CPCLinkCommands::OnPLCBaudRate()
{
    platform::IPrompter& prompter = platform::g_fPrompter();
    structPCLinkState& state = m_frame.LinkState();
    if (state.m_nProtocal == PROTOCAL_MODBUS) {
        prompter.Warn(g_fLoadString(62864));
        return;
    }
    if (m_link.IsModemConnected()) {
        prompter.Warn(g_fLoadString(62871));
        return;
    }
    // Trying the serial port is the user's choice of it.
    releaseLostLink();
    const structProbe probe = SetPCBaud();
    m_frame.ReportCommResult(probe.nResult, g_fLoadString(63077));
    if (probe.nResult != 1) return;
    if (probe.nBaud == state.m_SerialInfo.nBaudRate) {
        prompter.Inform(formatNumber(62868, probe.nBaud));
        return;
    }
    if (!prompter.AskYesNo(formatNumber(62869, probe.nBaud))) return;
    // For this run only: the settings store keeps the configured rate.
    m_link.CloseCPPSerialPort();
    state.m_SerialInfo.nBaudRate = probe.nBaud;
    m_link.OpenCPPSerialPort(state.m_SerialInfo);
}
