#pragma once
// Recording stand-ins for the main frame, its window side and its timers,
// and a document that watches a given set of elements, for the online tests.

#include "docview/MDIDocBase.h"
#include "model/DCenter.h"
#include "model/MonitElemBuffer.h"
#include "online/MonitorHost.h"
#include "online/OnlineFrame.h"
#include "online/PCLinkState.h"
#include "online/TimerDriver.h"

#include <map>
#include <set>
#include <string>
#include <vector>

struct structReported {
    int result;
    std::string operation, first, second;
    int variant;
};

class CFakeOnlineFrame : public IOnlineFrame {
public:
    platform::TargetId CommTarget() override { return target; }
    CDCenter* DataCenter() override { return centre; }
    CProjCenter* ProjectCenter() override { return nullptr; }
    void ReportCommResult(int result, const std::string& operation, const std::string& first,
                          const std::string& second, int variant) override
    {
        reports.push_back({result, operation, first, second, variant});
        calls.push_back("Report " + operation);
    }
    using IOnlineFrame::ReportCommResult;
    bool StopPLCIfRunning(bool) override { calls.push_back("StopPLCIfRunning"); return stopOk; }
    bool RunPLCIfStopped() override { calls.push_back("RunPLCIfStopped"); return runOk; }
    bool CheckDownloadPassword() override { calls.push_back("CheckDownloadPassword"); return true; }
    bool CheckMonitorPassword() override { calls.push_back("CheckMonitorPassword"); return passwordOk; }
    int IsMonitoring() const override { return 0; }
    bool IsOnlineModify() const override { return false; }
    bool HasPendingAction() const override { return pending != 0; }
    void SetPendingAction(int action) override { pending = action; calls.push_back("Pending " + std::to_string(action)); }
    structPCLinkState& LinkState() override { return linkState; }
    structPCLinkState linkState;

    platform::TargetId target = 0;
    CDCenter* centre = nullptr;
    bool passwordOk = true, runOk = true, stopOk = true;
    int pending = 0;
    std::vector<structReported> reports;
    std::vector<std::string> calls;
};

class CFakeTimers : public ITimerDriver {
public:
    void SetTimer(int id, int periodMs) override { running[id] = periodMs; ++sets[id]; }
    void KillTimer(int id) override { running.erase(id); }
    bool IsSet(int id) const { return running.count(id) != 0; }
    std::map<int, int> running;
    std::map<int, int> sets;
};

class CFakeMonitorHost : public IMonitorHost {
public:
    bool HasActiveChild() override { return hasChild; }
    CMDIDocBase* ActiveDocument() override { return document; }
    void SetMonitorModeAll(bool on) override { monitorModes.push_back(on); }
    void UpdateOnlineModifyMode(bool on) override { onlineModes.push_back(on); }
    void EnableReplaceFor(CMDIDocBase*) override { ++replaceUpdates; }
    void ShowRunState(int state) override { pane.push_back(state); }
    void CheckRunError() override { ++runErrorChecks; }
    bool SaveCurrentProject() override { log.push_back("Save"); return saveOk; }
    bool IsImageStale() override { return stale; }
    void CompileProject() override { log.push_back("Compile"); }
    bool ValidatePLCProgram(bool forMonitoring) override
    {
        log.push_back(forMonitoring ? "Validate monitoring" : "Validate");
        if (frame) frame->calls.push_back("ValidatePLCProgram");
        return validateOk;
    }

    CFakeOnlineFrame* frame = nullptr;
    bool hasChild = true;
    CMDIDocBase* document = nullptr;
    bool saveOk = true, stale = false, validateOk = true;
    std::vector<bool> monitorModes, onlineModes;
    std::vector<int> pane;
    int replaceUpdates = 0;
    int runErrorChecks = 0;
    std::vector<std::string> log;
};

// A document that watches the elements it was given (names as an editor
// shows them, X and Y in octal) and keeps the values it was handed.
class CWatchingDoc : public CMDIDocBase {
public:
    void Show(std::initializer_list<structSoftAddr> records)
    {
        shown.FreeAllElements();
        for (const auto& r : records) shown.AddElem(r);
        SetWatchListChanged(true);
    }
    bool FillMonitorBuffer(CMonitElemBuffer* buffer) override
    {
        ++fills;
        return PutWatchList(buffer, shown);
    }
    bool ReadMonitorBuffer(CMonitElemBuffer* buffer) override
    {
        ++reads;
        return TakeWatchValues(buffer, values);
    }
    bool RedrawViews() override { ++redraws; return true; }
    std::string Value(int type, const std::string& name) const
    {
        structSoftAddr* r = values.Lookup(CSoftAddrMap::MakeKey(type, name));
        return r ? r->strValue : "<none>";
    }

    CSoftAddrMap shown, values;
    int fills = 0, reads = 0, redraws = 0;

protected:
    bool LoadFile(const std::string&) override { return true; }
    bool OnSaveDocument(const std::string&) override { return true; }
};
