/*
 * Stands in for the main frame: code under test reads its target, centres and link state from
 * public fields and leaves its reports in a vector. The checks for a running PLC and for passwords
 * answer true at once, so no operation is held up by them. The centre pointers are not owned and
 * start as null, which lets a test try the case without a project or data.
 */
#pragma once
// A main frame for the online operations' tests: records every report and
// answers the state questions from its fields.

#include "online/OnlineFrame.h"
#include "online/PCLinkState.h"

#include <string>
#include <vector>

class CFakeOnlineFrame : public IOnlineFrame {
public:
    struct structReport {
        int nResult;
        std::string strOperation;
    };

    platform::TargetId CommTarget() override { return nTarget; }
    CDCenter* DataCenter() override { return pDataCenter; }
    CProjCenter* ProjectCenter() override { return pProjectCenter; }
    void ReportCommResult(int result, const std::string& operation, const std::string&, const std::string&,
                          int) override
    {
        // Only the result and the operation are kept; the remaining arguments cannot be checked
        // through this class.
        reports.push_back({result, operation});
    }
    using IOnlineFrame::ReportCommResult;
    bool StopPLCIfRunning(bool) override { return true; }
    bool RunPLCIfStopped() override { return true; }
    bool CheckDownloadPassword() override { return true; }
    bool CheckMonitorPassword() override { return true; }
    int IsMonitoring() const override { return nMonitoring; }
    bool IsOnlineModify() const override { return bOnlineModify; }
    bool HasPendingAction() const override { return nPendingAction != 0; }
    void SetPendingAction(int action) override { nPendingAction = action; }
    structPCLinkState& LinkState() override { return linkState; }

    platform::TargetId nTarget = 0;
    CDCenter* pDataCenter = nullptr;
    CProjCenter* pProjectCenter = nullptr;
    int nMonitoring = 0;
    bool bOnlineModify = false;
    int nPendingAction = 0;
    std::vector<structReport> reports;
    structPCLinkState linkState;
};
