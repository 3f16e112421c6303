#include "ModemCmds.h"

#include "ModbusProtocol.h"
#include "ProCPP.h"

namespace {
constexpr int kOneTry = 1;
constexpr int kNotOpen = -1;
} // namespace

int CModemCmdBase::ExecCPP()
{
    CProCPP* protocol = GetProCPP();
    return protocol ? onFrameProtocol(*protocol) : kNotOpen;
}

int CModemCmdBase::ExecModbus()
{
    CModbusProtocol* master = GetModbus();
    return master ? onModbus(*master) : kNotOpen;
}

int CModemCmdBase::runBound()
{
    if (GetProtocolKind() == PROTOCAL_CPP) return ExecCPP();
    if (GetProtocolKind() == PROTOCAL_MODBUS) return ExecModbus();
    return kNotOpen;
}

int CModemCmdBase::Execute()
{
    int result = runBound();
    CommitResult(result);
    return result;
}

int CModemCmdBase::runAndReport(int code, platform::TargetId window)
{
    int result = runBound();
    if (GetMode() == EXECUTE_POST) {
        StoreResult(result);
        PostResult(window, comm_msg::kModemResult, code, result);
    } else {
        CommitResult(result);
    }
    return result;
}

// --- dial ---

CDial::CDial(std::string number, platform::TargetId window, EnumExecuteMode mode, EnumCommandLevel level)
    : CModemCmdBase(mode, level), m_strNumber(std::move(number)), m_window(window)
{
}

int CDial::Execute()
{
    return runAndReport(kCode, m_window);
}

int CDial::onFrameProtocol(CProCPP& protocol) { return protocol.ATDial(m_strNumber, kOneTry); }
int CDial::onModbus(CModbusProtocol& master) { return master.ATDial(m_strNumber, kOneTry); }

// --- hang up ---

CHangUp::CHangUp(platform::TargetId window, EnumExecuteMode mode, EnumCommandLevel level)
    : CModemCmdBase(mode, level), m_window(window)
{
}

int CHangUp::Execute()
{
    return runAndReport(kCode, m_window);
}

int CHangUp::onFrameProtocol(CProCPP& protocol) { return protocol.ATHangUp(kOneTry); }
int CHangUp::onModbus(CModbusProtocol& master) { return master.ATHangUp(kOneTry); }

// --- one command line ---

CSend::CSend(std::string line, EnumExecuteMode mode, EnumCommandLevel level)
    : CModemCmdBase(mode, level), m_strLine(std::move(line))
{
}

int CSend::onFrameProtocol(CProCPP& protocol) { return protocol.ATSend(m_strLine, kOneTry); }
int CSend::onModbus(CModbusProtocol& master) { return master.ATSend(m_strLine, kOneTry); }

// --- carrier ---

CIsConnected::CIsConnected(EnumExecuteMode mode, EnumCommandLevel level) : CModemCmdBase(mode, level) {}

int CIsConnected::onFrameProtocol(CProCPP& protocol) { return protocol.IsConnected(); }
int CIsConnected::onModbus(CModbusProtocol& master) { return master.ATIsConnected(); }
