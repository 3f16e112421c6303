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

// --- dial ---

CDial::CDial(std::string number, platform::TargetId window, EnumExecuteMode mode, EnumCommandLevel level)
    : CModemCmdBase(mode, level), m_strNumber(std::move(number)), m_window(window)
{
}

int CDial::Execute()
{
    int result = runBound();
    if (GetMode() == EXECUTE_POST) {
        StoreResult(result);
        PostResult(m_window, comm_msg::kModemResult, kCode, result);
    } else {
        CommitResult(result);
    }
    return result;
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
    int result = runBound();
    if (GetMode() == EXECUTE_POST) {
        StoreResult(result);
        PostResult(m_window, comm_msg::kModemResult, kCode, result);
    } else {
        CommitResult(result);
    }
    return result;
}

int CHangUp::onFrameProtocol(CProCPP& protocol) { return protocol.ATHangUp(kOneTry); }
int CHangUp::onModbus(CModbusProtocol& master) { return master.ATHangUp(kOneTry); }

// --- one command line ---

CSend::CSend(std::string line, EnumExecuteMode mode, EnumCommandLevel level)
    : CModemCmdBase(mode, level), m_strLine(std::move(line))
{
}

int CSend::Execute()
{
    int result = runBound();
    CommitResult(result);
    return result;
}

int CSend::onFrameProtocol(CProCPP& protocol) { return protocol.ATSend(m_strLine, kOneTry); }
int CSend::onModbus(CModbusProtocol& master) { return master.ATSend(m_strLine, kOneTry); }

// --- carrier ---

CIsConnected::CIsConnected(EnumExecuteMode mode, EnumCommandLevel level) : CModemCmdBase(mode, level) {}

int CIsConnected::Execute()
{
    int result = runBound();
    CommitResult(result);
    return result;
}

int CIsConnected::onFrameProtocol(CProCPP& protocol) { return protocol.IsConnected(); }
int CIsConnected::onModbus(CModbusProtocol& master) { return master.ATIsConnected(); }
