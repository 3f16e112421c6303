#pragma once
// IOnlineFrame: what the online operations need of the main frame. The main
// frame implements it; tests drive the operations through a recording fake.
// The operations themselves talk to the PLC through the static CComm facade
// and ask the user through g_fPrompter() and the dialog runners they declare.

#include "platform/MessagePort.h"

#include <string>

class CDCenter;
class CProjCenter;
struct structPCLinkState;

class IOnlineFrame {
public:
    virtual ~IOnlineFrame() = default;

    // The window that receives the communication library's result messages.
    virtual platform::TargetId CommTarget() = 0;
    // The open project's data centre and project centre; null without a project.
    virtual CDCenter* DataCenter() = 0;
    virtual CProjCenter* ProjectCenter() = 0;

    // One line on the output pane's communication page for a communication
    // result (W2001-W2012). The lists fill the element places of variants 1 and 2.
    virtual void ReportCommResult(int result, const std::string& operation, const std::string& firstList,
                                  const std::string& secondList, int variant) = 0;
    void ReportCommResult(int result, const std::string& operation)
    {
        ReportCommResult(result, operation, std::string(), std::string(), 0);
    }

    // Bring the PLC into the stopped or running state before an operation.
    virtual bool StopPLCIfRunning(bool ask) = 0;
    virtual bool RunPLCIfStopped() = 0;
    // The PLC is known to be in a run state (1 RUN, 0 STOP): read from it
    // (byCommand false) or brought about by a command of the IDE. The state
    // the frame shows follows; a PLC read as stopped that was last known
    // running stopped by itself, and why is asked at once.
    virtual void RunStateFound(int /*state*/, bool /*byCommand*/) {}

    // The password checks of the frame (true: go on).
    virtual bool CheckDownloadPassword() = 0;
    virtual bool CheckMonitorPassword() = 0;

    // Frame state shared by the online operations.
    virtual int IsMonitoring() const = 0;
    virtual bool IsOnlineModify() const = 0;
    virtual bool HasPendingAction() const = 0;
    virtual void SetPendingAction(int action) = 0;

    // The frame's link state: protocol, interface, both settings records, saved protocol and interface.
    virtual structPCLinkState& LinkState() = 0;
};
