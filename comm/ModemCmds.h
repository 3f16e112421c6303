#pragma once
// The modem commands: dial a number, hang up, send one AT command line, ask
// whether the carrier is up. They talk to the modem in text through the
// protocol bound to them (the frame protocol's or the Modbus master's modem
// operations, one try each). Results: 0 success, -1 link not open (or no
// protocol bound), -2 no success, -3 "NO DIALTONE" (dialling only).
//
// Dial and hang-up in post mode post WM_USER+207 (command code, result) to
// their window; the other two are meant for wait mode and deliver nothing
// in post mode.

#include <string>

#include "VirtualCmd.h"

// The frame protocol's and the Modbus master's modem operations, by the protocol bound.
class CModemCmdBase : public CVirtualCmd {
public:
    using CVirtualCmd::CVirtualCmd;
    // Runs the operation and hands the result to the waiting caller.
    int Execute() override;
    int ExecCPP() override;
    int ExecModbus() override;

protected:
    // The bound protocol's form of the operation; -1 when none is bound.
    int runBound();
    // Runs it and delivers the result: to the waiting caller, or in post
    // mode as WM_USER+207 (code, result) to the window.
    int runAndReport(int code, platform::TargetId window);
    virtual int onFrameProtocol(CProCPP& protocol) = 0;
    virtual int onModbus(CModbusProtocol& master) = 0;
};

class CDial : public CModemCmdBase {
public:
    static constexpr int kCode = 133;
    CDial(std::string number, platform::TargetId window, EnumExecuteMode mode, EnumCommandLevel level);
    int Execute() override;

private:
    int onFrameProtocol(CProCPP& protocol) override;
    int onModbus(CModbusProtocol& master) override;
    std::string m_strNumber;
    platform::TargetId m_window;
};

class CHangUp : public CModemCmdBase {
public:
    static constexpr int kCode = 134;
    CHangUp(platform::TargetId window, EnumExecuteMode mode, EnumCommandLevel level);
    int Execute() override;

private:
    int onFrameProtocol(CProCPP& protocol) override;
    int onModbus(CModbusProtocol& master) override;
    platform::TargetId m_window;
};

class CSend : public CModemCmdBase {
public:
    CSend(std::string line, EnumExecuteMode mode, EnumCommandLevel level);

private:
    int onFrameProtocol(CProCPP& protocol) override;
    int onModbus(CModbusProtocol& master) override;
    std::string m_strLine;
};

class CIsConnected : public CModemCmdBase {
public:
    CIsConnected(EnumExecuteMode mode, EnumCommandLevel level);

private:
    int onFrameProtocol(CProCPP& protocol) override;
    int onModbus(CModbusProtocol& master) override;
};
