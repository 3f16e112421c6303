#pragma once
// The communication library talking to a FakePLC over loopback TCP, a PLC
// script with configurable passwords, a recording main frame and a scripted
// prompter, for the online operation tests. Waits are bounded safety limits.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TcpPLCTest.h"
#include "comm/Comm.h"
#include "comm/CommAlert.h"
#include "comm/ProCPP.h"
#include "comm/XThread.h"
#include "model/ErrorCenter.h"
#include "online/KeptPasswords.h"
#include "online/OnlineFrame.h"
#include "online/PCLinkState.h"
#include "online/PasswordCheck.h"
#include "online/PWSet.h"
#include "platform/MessagePort.h"
#include "platform/Prompter.h"
#include "platform/Registry.h"

namespace onlinetest {

using Bytes = std::vector<uint8_t>;

// One line the frame was asked to report.
struct structReport {
    int nResult;
    std::string strOperation;
    bool operator==(const structReport&) const = default;
};

class CRecordingFrame : public IOnlineFrame {
public:
    platform::TargetId CommTarget() override { return 0; }
    CDCenter* DataCenter() override { return pDataCenter; }
    CProjCenter* ProjectCenter() override { return nullptr; }
    void ReportCommResult(int result, const std::string& operation, const std::string&, const std::string&,
                          int) override
    {
        reports.push_back({result, operation});
    }
    bool StopPLCIfRunning(bool ask) override
    {
        stopCalls.push_back(ask);
        return bStopOK;
    }
    bool RunPLCIfStopped() override { return bRunOK; }
    bool CheckDownloadPassword() override { return g_fCheckDownloadPassword(*this); }
    bool CheckMonitorPassword() override { return g_fCheckMonitorPassword(*this); }
    int IsMonitoring() const override { return 0; }
    bool IsOnlineModify() const override { return bOnlineModify; }
    bool HasPendingAction() const override { return nPending != 0; }
    void SetPendingAction(int action) override
    {
        nPending = action;
        pendingHistory.push_back(action);
    }
    structPCLinkState& LinkState() override { return linkState; }
    structPCLinkState linkState;

    CDCenter* pDataCenter = nullptr;
    std::vector<structReport> reports;
    std::vector<bool> stopCalls;
    bool bStopOK = true;
    bool bRunOK = true;
    bool bOnlineModify = false;
    int nPending = 0;
    std::vector<int> pendingHistory;
};

// A PLC with three passwords (empty: none). Check requests answer success
// for the right text and refuse others; set requests change a password when
// the old text is right.
class CPasswordPLC {
public:
    explicit CPasswordPLC(fakeplc::CFakePLCResponder& responder) : m_responder(responder)
    {
        // Version-1 codes: check 90/88/92, set 89/87/91.
        for (auto [check, set, kind] : {std::tuple{90, 89, 0}, {88, 87, 1}, {92, 91, 2}}) {
            int k = kind;
            m_responder.Define(static_cast<uint8_t>(check),
                               {.compute = [this, k](const Bytes& data, uint8_t& status) {
                                    std::lock_guard lock(m_mutex);
                                    status = data == wire(m_passwords[k]) ? 51 : 52;
                                    return std::vector<Bytes>{};
                                }});
            m_responder.Define(static_cast<uint8_t>(set), {.compute = [this, k](const Bytes& data, uint8_t& status) {
                                   std::lock_guard lock(m_mutex);
                                   status = 52;
                                   if (data.empty()) return std::vector<Bytes>{};
                                   size_t n = data[0];
                                   if (data.size() < 1 + n) return std::vector<Bytes>{};
                                   Bytes oldText(data.begin() + 1, data.begin() + 1 + n);
                                   Bytes newText(data.begin() + 1 + n, data.end());
                                   if (oldText != wire(m_passwords[k])) return std::vector<Bytes>{};
                                   m_passwords[k] = newText == Bytes(8, 0) ? "" : std::string(newText.begin(), newText.end());
                                   status = 51;
                                   return std::vector<Bytes>{};
                               }});
        }
    }
    void SetPassword(int kind, const std::string& text)
    {
        std::lock_guard lock(m_mutex);
        m_passwords[kind] = text;
    }
    std::string Password(int kind) const
    {
        std::lock_guard lock(m_mutex);
        return m_passwords[kind];
    }
    static Bytes wire(const std::string& text) { return text.empty() ? Bytes(8, 0) : Bytes(text.begin(), text.end()); }

private:
    fakeplc::CFakePLCResponder& m_responder;
    mutable std::mutex m_mutex;
    std::string m_passwords[3];
};

// The library, connected over loopback TCP to a FakePLC.
class OnlineTest : public CTcpPLCTest {
protected:
    void SetUp() override
    {
        g_fClearKeptPasswords();
        CErrorCenter::ClearAllMessage();
        platform::g_fSetPrompter(&prompter);
        ConnectPLC();
    }
    void TearDown() override
    {
        DisconnectPLC();
        platform::g_fSetPrompter(nullptr);
        g_fSetPasswordEntryRunner({});
        g_fClearKeptPasswords();
        CErrorCenter::ClearAllMessage();
    }
    // Codes and texts of the communication page of the output pane.
    std::vector<std::pair<std::string, std::string>> commLines() const
    {
        std::vector<std::pair<std::string, std::string>> out;
        for (size_t i = 0; i < CErrorCenter::GetMessageCount(ERROR_PAGE_COMM); ++i) {
            structErrorMessage m;
            if (CErrorCenter::GetMessage(static_cast<int>(i), ERROR_PAGE_COMM, m))
                out.emplace_back(m.strCode, m.strArgument);
        }
        return out;
    }
    std::vector<std::string> messages() const { return prompter.MessageTexts(); }
    size_t passwordPrompts() const
    {
        return std::count_if(prompter.Prompts().begin(), prompter.Prompts().end(), [](const auto& p) {
            return p.kind == platform::CScriptedPrompter::EnumKind::Password;
        });
    }

    platform::CScriptedPrompter prompter;
    CRecordingFrame frame;
};

} // namespace onlinetest
