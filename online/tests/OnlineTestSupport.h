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

#include "../../platform/tests/TestTempDir.h"
#include "FakePLC.h"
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
class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
        CComm::Destroy();
        CComm::SetTimings(structCommTimings{});
        CComm::m_nPLCVersion = 1;
        g_fSetCommAlertSink([](unsigned, const std::string&) {});
        g_fClearKeptPasswords();
        CErrorCenter::ClearAllMessage();
        platform::g_fSetPrompter(&prompter);
        plc = fakeplc::CFakePLC::ListenTcp();
        ASSERT_TRUE(plc);
        registry = std::make_unique<platform::CRegistry>(dir.File("registry.txt"));
        registry->SetDWORD("Software\\Halvex", "SocketPort", plc->Port());
        EnumInterfaceType tcp = INTERFACE_TCP_CLIENT;
        CComm::SetInterface(&tcp);
        CComm::GetCommThread()->GetProCPP()->GetClient()->SetRegistry(registry.get());
        structSerialInfo s;
        ASSERT_EQ(CComm::OpenCPPSerialPort(&s), 1);
        ASSERT_TRUE(plc->WaitConnected());
        responder.Attach(*plc);
    }
    void TearDown() override
    {
        CComm::Destroy();
        EnumInterfaceType serial = INTERFACE_SERIAL;
        CComm::SetInterface(&serial);
        g_fSetCommAlertSink({});
        CComm::m_nPLCVersion = 0;
        platform::CMessagePort::Instance().ProcessPending();
        platform::g_fSetPrompter(nullptr);
        g_fSetPasswordEntryRunner({});
        g_fClearKeptPasswords();
        CErrorCenter::ClearAllMessage();
    }
    // The requests the PC sent, by command code (no control frames, no data frames).
    std::vector<fakeplc::structFakeFrame> requests() const
    {
        std::vector<fakeplc::structFakeFrame> out;
        for (const auto& f : plc->Received())
            if ((f.nSeq == 255 || f.nSeq == 0) && !(f.nLen == 0 && (f.nCmd == 6 || f.nCmd == 21 || f.nCmd == 24)))
                out.push_back(f);
        return out;
    }
    std::vector<int> requestCodes() const
    {
        std::vector<int> out;
        for (const auto& f : requests()) out.push_back(f.nCmd);
        return out;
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

    CTestTempDir dir;
    std::unique_ptr<platform::CRegistry> registry;
    std::unique_ptr<fakeplc::CFakePLC> plc;
    fakeplc::CFakePLCResponder responder; // after plc: it goes first
    platform::CScriptedPrompter prompter;
    CRecordingFrame frame;
};

} // namespace onlinetest
