/*
 * Gives each test a fresh link and takes it down afterwards. SetUp resets the library, collects
 * its alerts, starts a fake device, opens the link to it and then attaches the responder. The
 * helpers look at the outcome from the test's thread: frames the device received, alerts raised,
 * messages a window holds. The alert list is shared with the sink and guarded by a mutex. The
 * test's own thread is registered as the UI thread, so posted messages are handled when the test
 * runs the message port, as waitForMessages does.
 */
#pragma once
// The library's facade and worker talking to a FakePLC over a pty or over
// loopback TCP, for the command tests. Waits are bounded safety limits.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <thread>

#include "../../platform/tests/TestTempDir.h"
#include "FakePLC.h"
#include "ShortFrameTimings.h"
#include "comm/Comm.h"
#include "comm/CommAlert.h"
#include "comm/ProCPP.h"
#include "comm/XThread.h"
#include "platform/AtomicFile.h"
#include "platform/MessagePort.h"
#include "platform/Registry.h"

enum class EnumLine { Pty, Tcp };

// The text becomes the suffix of the test name, so it must be unique per line and made of letters,
// digits or underscores.
inline std::string lineName(const ::testing::TestParamInfo<EnumLine>& info)
{
    return info.param == EnumLine::Pty ? "Pty" : "Tcp";
}

class CommandTest : public ::testing::TestWithParam<EnumLine> {
protected:
    void SetUp() override
    {
        platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
        CComm::Destroy();
        CComm::SetTimings(structCommTimings{});
        CComm::m_nPLCVersion = 1;
        // The sink captures the fixture, so TearDown has to remove it before the fixture goes.
        g_fSetCommAlertSink([this](unsigned id, const std::string&) {
            std::lock_guard lock(m_alertMutex);
            m_alerts.push_back(id);
        });
        structSerialInfo s;
        s.nBaudRate = 115200;
        CProCPP* protocol = CComm::GetCommThread()->GetProCPP();
        if (GetParam() == EnumLine::Pty) {
            plc = fakeplc::CFakePLC::OnPty();
            ASSERT_TRUE(plc);
            protocol->GetSerial()->SetDeviceName(plc->SlavePath());
        } else {
            plc = fakeplc::CFakePLC::ListenTcp();
            ASSERT_TRUE(plc);
            // The port is the one the fake listens on, so it is put into a private registry file
            // before the link is opened.
            registry = std::make_unique<platform::CRegistry>(dir.File("registry.txt"));
            registry->SetDWORD("Software\\Halvex", "SocketPort", plc->Port());
            EnumInterfaceType tcp = INTERFACE_TCP_CLIENT;
            CComm::SetInterface(&tcp);
            protocol->GetClient()->SetRegistry(registry.get());
        }
        ASSERT_EQ(CComm::OpenCPPSerialPort(&s), 1);
        if (GetParam() == EnumLine::Tcp) {
            ASSERT_TRUE(plc->WaitConnected());
        }
        responder.Attach(*plc);
    }
    void TearDown() override
    {
        // The library goes first, while its sink and the fake device still exist; the messages
        // left over are handled last, so they do not reach the next test.
        CComm::Destroy();
        g_fSetCommAlertSink({});
        CComm::m_nPLCVersion = 0;
        platform::CMessagePort::Instance().ProcessPending();
    }
    // Short exchange limits, for the failures that wait for an answer.
    void shortWaits()
    {
        g_fUseShortFrameTimings();
    }
    // Takes the link away: the TCP socket is closed, the pty's device is gone.
    void closeLink()
    {
        CComm::CloseCPPSerialPort();
        if (GetParam() == EnumLine::Pty)
            CComm::GetCommThread()->GetProCPP()->GetSerial()->SetDeviceName(dir.File("no-such-device"));
    }
    // Handles messages until the window has n of `message` (bounded).
    size_t waitForMessages(platform::CRecordingTarget& window, uint32_t message, size_t n)
    {
        for (int i = 0; i < 2000 && window.Count(message) < n; ++i)
            platform::CMessagePort::Instance().WaitAndProcess(5);
        return window.Count(message);
    }
    static std::vector<platform::CRecordingTarget::Record> of(const platform::CRecordingTarget& window,
                                                              uint32_t message)
    {
        std::vector<platform::CRecordingTarget::Record> out;
        for (const auto& r : window.Records())
            if (r.message == message) out.push_back(r);
        return out;
    }
    // The requests the PC sent (frames with SEQ 255 or 0 that are no control frames).
    std::vector<fakeplc::structFakeFrame> requests() const
    {
        // Control frames are dropped by their empty data and code 6, 21 or 24. An empty frame with
        // SEQ 0 and code 124 stays, since it opens a long transfer.
        std::vector<fakeplc::structFakeFrame> out;
        for (const auto& f : plc->Received())
            if ((f.nSeq == 255 || f.nSeq == 0) && !(f.nLen == 0 && (f.nCmd == 6 || f.nCmd == 21 || f.nCmd == 24)))
                out.push_back(f);
        return out;
    }
    std::vector<unsigned> alerts() const
    {
        std::lock_guard lock(m_alertMutex);
        return m_alerts;
    }
    std::string writeFile(const std::string& name, size_t size)
    {
        std::string content(size, '\0');
        // The bytes run 11, 48, 85 and so on modulo 256. As 37 is odd, the pattern passes through
        // all 256 values before it repeats.
        for (size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i * 37 + 11);
        std::string path = dir.File(name);
        // EXPECT is used because ASSERT needs a function that returns void.
        EXPECT_TRUE(platform::g_fWriteFileAtomic(path, content));
        return path;
    }
    static std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

    // Declared first and so destroyed last, after the registry whose file lies in it.
    CTestTempDir dir;
    std::unique_ptr<platform::CRegistry> registry;
    std::unique_ptr<fakeplc::CFakePLC> plc;
    fakeplc::CFakePLCResponder responder; // after plc: it goes first
    mutable std::mutex m_alertMutex;
    std::vector<unsigned> m_alerts;
};
