#pragma once
// Short queries and commands: the run state, the PLC information (which also
// sets the protocol version), the inverter information, the clock, and the
// commands made of their code alone (run, stop, clear, ...).

#include "CommRecords.h"
#include "VirtualCmd.h"

// The run state. Wait mode: into the caller's variable. Post mode: WM_USER+204
// (0, 1 RUN / 0 STOP / -1 no state) to the window.
class CCmdGetPLCState : public CVirtualCmd {
public:
    CCmdGetPLCState(EnumPLCState* state, platform::TargetId window, EnumExecuteMode mode, EnumCommandLevel level);
    int Execute() override;
    int ExecCPP() override;
    int ExecModbus() override;
    EnumCmdKind GetKind() const override { return EnumCmdKind::StateQuery; }

private:
    EnumPLCState* m_pState;
    int32_t m_nState = -1;
    platform::TargetId m_window;
};

// PLC information; a reply sets CComm::m_nPLCVersion.
class CCmdGetPLCInfo : public CVirtualCmd {
public:
    // The fewest data bytes an information reply carries (words 0 to 21).
    static constexpr size_t kMinReply = 44;
    CCmdGetPLCInfo(structPLCInfo* info, EnumExecuteMode mode, EnumCommandLevel level);
    int Execute() override;
    int ExecCPP() override;
    int ExecModbus() override;
    // Reads a reply's data into info; false when it is too short.
    static bool DecodeInfo(const std::vector<uint8_t>& data, structPLCInfo& info);

private:
    structPLCInfo* m_pInfo;
    structPLCInfo m_info;
};

class CCmdGetMDIInfo : public CVirtualCmd {
public:
    CCmdGetMDIInfo(structMDIInfo* info, EnumExecuteMode mode, EnumCommandLevel level);
    int Execute() override;
    int ExecCPP() override;
    int ExecModbus() override;

private:
    structMDIInfo* m_pInfo;
    structMDIInfo m_info;
};

class CCmdGetPLCClock : public CVirtualCmd {
public:
    CCmdGetPLCClock(structPLCTime* time, EnumExecuteMode mode, EnumCommandLevel level);
    int Execute() override;
    int ExecCPP() override;
    int ExecModbus() override;
    // The clock of a reply's data: false (zero clock) when out of range.
    static bool DecodeClock(const std::vector<uint8_t>& data, structPLCTime& time);

private:
    structPLCTime* m_pTime;
    structPLCTime m_time;
    bool m_bFill = false;
};

class CCmdSetPLCClock : public CVirtualCmd {
public:
    CCmdSetPLCClock(const structPLCTime* time, EnumExecuteMode mode, EnumCommandLevel level);
    int Execute() override;
    int ExecCPP() override;
    int ExecModbus() override;

private:
    bool m_bHasTime;
    structPLCTime m_time;
};

// A command that is its code alone. Post mode with a window: WM_USER+203
// (code, result).
class CCmdSingleDictate : public CVirtualCmd {
public:
    CCmdSingleDictate(EnumCmd code, platform::TargetId window, EnumExecuteMode mode, EnumCommandLevel level);
    int Execute() override;
    int ExecCPP() override;
    int ExecModbus() override;

private:
    EnumCmd m_nCode;
    platform::TargetId m_window;
};
