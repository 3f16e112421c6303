#pragma once
// The base of the tests that talk to a PLC from the IDE side: the real
// communication library connected over loopback TCP to a FakePLC, with its
// responder attached. Derived fixtures add their frame and prompter and call
// ConnectPLC()/DisconnectPLC() from their SetUp and TearDown.

#include <gtest/gtest.h>

#include "../../platform/tests/TestTempDir.h"
#include "FakePLC.h"
#include "ShortFrameTimings.h"
#include "comm/Comm.h"
#include "comm/CommAlert.h"
#include "comm/ProCPP.h"
#include "comm/XThread.h"
#include "platform/MessagePort.h"
#include "platform/Registry.h"

#include <memory>
#include <thread>
#include <vector>

class CTcpPLCTest : public ::testing::Test {
protected:
    // Connects the library (protocol version 1, default timings, no alert
    // pop-ups) to a fresh FakePLC.
    void ConnectPLC()
    {
        platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
        CComm::Destroy();
        CComm::SetTimings(structCommTimings{});
        CComm::m_nPLCVersion = 1;
        g_fSetCommAlertSink([](unsigned, const std::string&) {});
        plc = fakeplc::CFakePLC::ListenTcp();
        ASSERT_TRUE(plc);
        registry = std::make_unique<platform::CRegistry>(dir.File("registry.txt"));
        registry->SetDWORD("Software\\Halvex", "SocketPort", plc->Port());
        EnumInterfaceType tcp = INTERFACE_TCP_CLIENT;
        CComm::SetInterface(&tcp);
        CComm::GetCommThread()->GetProCPP()->GetClient()->SetRegistry(registry.get());
        structSerialInfo settings;
        ASSERT_EQ(CComm::OpenCPPSerialPort(&settings), 1);
        ASSERT_TRUE(plc->WaitConnected());
        responder.Attach(*plc);
    }
    // Ends the link and puts the library back to its serial frame-protocol defaults.
    void DisconnectPLC()
    {
        CComm::Destroy();
        EnumInterfaceType serial = INTERFACE_SERIAL;
        CComm::SetInterface(&serial);
        EnumProtocalType cpp = PROTOCAL_CPP;
        CComm::SetProtocal(&cpp);
        g_fSetCommAlertSink({});
        CComm::m_nPLCVersion = 0;
        platform::CMessagePort::Instance().ProcessPending();
    }
    // Short exchange limits, for the failures that wait for an answer.
    static void ShortWaits()
    {
        g_fUseShortFrameTimings();
    }
    // The requests the PC sent (no control frames, no data frames).
    std::vector<fakeplc::structFakeFrame> requests() const
    {
        std::vector<fakeplc::structFakeFrame> out;
        for (const auto& f : plc->Received())
            if ((f.nSeq == 255 || f.nSeq == 0) && !(f.nLen == 0 && (f.nCmd == 6 || f.nCmd == 21 || f.nCmd == 24)))
                out.push_back(f);
        return out;
    }
    // Their command codes.
    std::vector<int> requestCodes() const
    {
        std::vector<int> out;
        for (const auto& f : requests()) out.push_back(f.nCmd);
        return out;
    }

    CTestTempDir dir;
    std::unique_ptr<platform::CRegistry> registry;
    std::unique_ptr<fakeplc::CFakePLC> plc;
    fakeplc::CFakePLCResponder responder; // after plc: it goes first
};
