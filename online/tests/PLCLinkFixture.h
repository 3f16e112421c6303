#pragma once
// The communication library talking to a FakePLC over loopback TCP, and a
// frame that records what the online operations tell it, for the tests of
// the online operations.

#include <gtest/gtest.h>

#include "TcpPLCTest.h"
#include "comm/Comm.h"
#include "comm/CommAlert.h"
#include "comm/ProCPP.h"
#include "comm/XThread.h"
#include "defs/ErrorTextSource.h"
#include "defs/LexerCreater.h"
#include "model/ErrorCenter.h"
#include "online/OnlineFrame.h"
#include "online/PCLinkState.h"
#include "online/PLCControl.h"
#include "platform/MessagePort.h"
#include "platform/Prompter.h"
#include "platform/Registry.h"

#include <memory>
#include <thread>

// One report the frame was asked for.
struct structReport {
    int nResult;
    std::string strOperation;
    bool operator==(const structReport&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const structReport& r)
{
    return out << "{" << r.nResult << ", " << r.strOperation << "}";
}

class CRecordingFrame : public IOnlineFrame {
public:
    platform::TargetId CommTarget() override { return 0; }
    CDCenter* DataCenter() override { return pDCenter; }
    CProjCenter* ProjectCenter() override { return nullptr; }
    using IOnlineFrame::ReportCommResult;
    void ReportCommResult(int result, const std::string& operation, const std::string&, const std::string&,
                          int) override
    {
        reports.push_back({result, operation});
    }
    bool StopPLCIfRunning(bool ask) override { return CPLCControl::StopPLCIfRunning(*this, ask); }
    bool RunPLCIfStopped() override { return CPLCControl::RunPLCIfStopped(*this); }
    void RunStateFound(int state, bool byCommand) override { statesFound.push_back({state, byCommand}); }
    bool CheckDownloadPassword() override { ++downloadChecks; return bDownloadPasswordOK; }
    bool CheckMonitorPassword() override { return true; }
    int IsMonitoring() const override { return nMonitoring; }
    bool IsOnlineModify() const override { return bOnlineModify; }
    bool HasPendingAction() const override { return nPending != 0; }
    void SetPendingAction(int action) override { nPending = action; }
    structPCLinkState& LinkState() override { return linkState; }
    structPCLinkState linkState;

    CDCenter* pDCenter = nullptr;
    std::vector<structReport> reports;
    // The run states made known to the frame, and whether by a command.
    std::vector<std::pair<int, bool>> statesFound;
    int downloadChecks = 0;
    bool bDownloadPasswordOK = true;
    int nMonitoring = 0;
    bool bOnlineModify = false;
    int nPending = 0;
};

class PLCLinkTest : public CTcpPLCTest {
protected:
    void SetUp() override
    {
        platform::g_fSetPrompter(&prompter);
        ConnectPLC();
    }
    void TearDown() override
    {
        DisconnectPLC();
        platform::g_fSetPrompter(nullptr);
    }
    // The PLC's run state (1 RUN, 0 STOP) for both protocol versions.
    void runState(uint8_t state)
    {
        for (uint8_t code : {120, 109}) responder.Define(code, {.replies = {{state}}, .bNoStatus = true});
    }
    // Commands the PLC accepts (or refuses with status 52).
    void accept(std::initializer_list<int> codes, uint8_t status = 51)
    {
        for (int code : codes) responder.Define(static_cast<uint8_t>(code), {.nEndStatus = status});
    }
    // The command codes of the requests the PC sent.
    std::vector<int> sentCodes() const { return requestCodes(); }

    platform::CScriptedPrompter prompter;
    CRecordingFrame frame;
};
