// The modem commands through the facade against a scripted Hayes modem on a
// pseudo-terminal with fake DTR and DCD lines, for the frame protocol and
// for the Modbus master. Waits are scaled down fifty times.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "FakeModemLink.h"
#include "comm/Comm.h"
#include "comm/ModbusProtocol.h"
#include "comm/ModemTalk.h"
#include "comm/ProCPP.h"
#include "comm/XThread.h"
#include "platform/MessagePort.h"

namespace {

using fakemodem::CFakeModem;
using fakemodem::EnumDialOutcome;
using platform::CRecordingTarget;

constexpr int kScale = 50;

class ModemCommands : public ::testing::TestWithParam<EnumProtocalType> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(modem.Valid());
        platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
        CComm::Destroy();
        CComm::SetTimings(structCommTimings{});
        ASSERT_TRUE(g_fUseFakeModem(modem, kScale));
        ASSERT_TRUE(g_fOpenModemPort(GetParam()));
    }
    void TearDown() override
    {
        CComm::Destroy();
        platform::CMessagePort::Instance().ProcessPending();
    }
    static int send(const std::string& line) { return CComm::ATCmdSend(line, EXECUTE_WAIT, LEVEL_URGENT); }
    static int connected() { return CComm::ATIsConnected(EXECUTE_WAIT, LEVEL_URGENT); }
    // The WM_USER+207 (code, result) that the posted command delivers.
    static std::pair<int, int> modemResult(CRecordingTarget& window)
    {
        for (int i = 0; i < 4000 && window.Count(comm_msg::kModemResult) == 0; ++i)
            platform::CMessagePort::Instance().WaitAndProcess(5);
        for (const auto& r : window.Records())
            if (r.message == comm_msg::kModemResult) return {static_cast<int>(r.wParam), static_cast<int>(r.lParam)};
        return {-100, -100};
    }
    std::string dialPrefix() const { return GetParam() == PROTOCAL_CPP ? "ATD" : "ATDT"; }

    CFakeModem modem;
};

TEST_P(ModemCommands, PreparesAndDialsIntoAConnection)
{
    EXPECT_EQ(connected(), -2);
    EXPECT_EQ(send("ATE0"), 0);
    EXPECT_EQ(send("ATL0"), 0);
    CRecordingTarget window;
    EXPECT_EQ(CComm::ATDial("5551234", window.Id(), EXECUTE_POST, LEVEL_URGENT), 0);
    EXPECT_EQ(modemResult(window), std::make_pair(133, 0));
    EXPECT_EQ(modem.Commands(), (std::vector<std::string>{"ATE0", "ATL0", dialPrefix() + "5551234"}));
    EXPECT_TRUE(modem.DTR());
    EXPECT_EQ(connected(), 0);

    // The far end hangs up: the carrier query sees it.
    modem.SetCarrier(false);
    EXPECT_EQ(connected(), -2);
}

TEST_P(ModemCommands, NoDialtoneEndsTheDial)
{
    modem.SetDialOutcome(EnumDialOutcome::NoDialtone);
    CRecordingTarget window;
    CComm::ATDial("42", window.Id(), EXECUTE_POST, LEVEL_URGENT);
    // The frame protocol knows the answer; the Modbus form waits out its polls.
    EXPECT_EQ(modemResult(window).second, GetParam() == PROTOCAL_CPP ? -3 : -2);
    EXPECT_EQ(modem.Received().find("+++ATH") != std::string::npos, GetParam() != PROTOCAL_CPP);
}

TEST_P(ModemCommands, ASilentModemIsHungUpAfterTheDialWait)
{
    modem.SetSilent(true);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(CComm::ATDial("42", 0, EXECUTE_WAIT, LEVEL_URGENT), -2);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(30 * 100)); // thirty one-second polls, scaled down to the 100 ms floor
    const std::string line = dialPrefix() + "42\r\n";
    EXPECT_EQ(modem.Received(), line + "+++ATH\r\n");
    // DTR raised for the dial, dropped for the hang-up line, raised again.
    EXPECT_EQ(modem.DTRChanges(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(send("AT"), -2); // and a line gets no "OK" either
}

TEST_P(ModemCommands, LinesTheModemCannotTakeAreRefusedUnwritten)
{
    const std::string forty = "AT" + std::string(38, 'S');
    EXPECT_EQ(send(forty + "1"), -2);
    EXPECT_EQ(send("ATZ\r\nATD999"), -2); // no second command smuggled in
    EXPECT_EQ(CComm::ATDial("1" + std::string(40, '2'), 0, EXECUTE_WAIT, LEVEL_URGENT), -2);
    EXPECT_EQ(CComm::ATDial("12\r+++", 0, EXECUTE_WAIT, LEVEL_URGENT), -2);
    EXPECT_EQ(modem.Received(), "");
    // A line of forty characters goes out, and its long echo does not hide the "OK".
    EXPECT_EQ(send(forty), 0);
    EXPECT_EQ(modem.Received(), forty + "\r\n");
}

TEST_P(ModemCommands, HangUpByDTRSendsNoText)
{
    CComm::ATDial("7", 0, EXECUTE_WAIT, LEVEL_URGENT);
    ASSERT_TRUE(modem.CarrierOn());
    modem.ClearLog();
    modem.SetHangUpOnDTR(true, 200); // the carrier goes a while after the drop, within the four polls
    CRecordingTarget window;
    EXPECT_EQ(CComm::ATHangUp(window.Id(), EXECUTE_POST, LEVEL_URGENT), 0);
    EXPECT_EQ(modemResult(window), std::make_pair(134, 0));
    EXPECT_EQ(modem.Received(), "");
    EXPECT_FALSE(modem.CarrierOn());
    ASSERT_FALSE(modem.DTRChanges().empty());
    EXPECT_FALSE(modem.DTRChanges().front());
}

TEST_P(ModemCommands, HangUpEscapesWhenTheModemIgnoresDTR)
{
    EXPECT_EQ(send("ATE0"), 0);
    CComm::ATDial("7", 0, EXECUTE_WAIT, LEVEL_URGENT);
    ASSERT_TRUE(modem.CarrierOn());
    modem.SetHangUpOnDTR(false);
    modem.ClearLog();
    EXPECT_EQ(CComm::ATHangUp(0, EXECUTE_WAIT, LEVEL_URGENT), 0);
    EXPECT_EQ(modem.Received(), "++++++ATH0\r\n");
    EXPECT_FALSE(modem.CarrierOn());

    // With no answer to the escape, the hang-up fails.
    CComm::ATDial("7", 0, EXECUTE_WAIT, LEVEL_URGENT);
    modem.SetSilent(true);
    EXPECT_EQ(CComm::ATHangUp(0, EXECUTE_WAIT, LEVEL_URGENT), -2);
    EXPECT_TRUE(modem.CarrierOn());
}

TEST_P(ModemCommands, APortThatCannotOpenGivesMinusOne)
{
    CXThread* worker = CComm::GetCommThread();
    if (GetParam() == PROTOCAL_CPP) CComm::CloseCPPSerialPort();
    else CComm::CloseModbusSerialPort();
    worker->BetweenCommands([&] {
        worker->GetProCPP()->GetSerial()->SetDeviceName("/nonexistent/tty");
        worker->GetModbus()->GetSerial()->SetDeviceName("/nonexistent/tty");
        return 1;
    });
    EXPECT_EQ(connected(), -1);
    EXPECT_EQ(send("AT"), -1);
    CRecordingTarget window;
    CComm::ATDial("1", window.Id(), EXECUTE_POST, LEVEL_URGENT);
    EXPECT_EQ(modemResult(window), std::make_pair(133, -1));
}

INSTANTIATE_TEST_SUITE_P(BothProtocols, ModemCommands, ::testing::Values(PROTOCAL_CPP, PROTOCAL_MODBUS),
                         [](const auto& info) { return info.param == PROTOCAL_CPP ? "Frame" : "Modbus"; });

// The rolling answer: an "OK" after a long echo is seen, however the bytes arrive.
class CScriptedPort : public IModemPort {
public:
    std::string incoming;
    std::string written;
    bool IsOpen() override { return true; }
    size_t Write(const uint8_t* b, size_t n) override
    {
        written.append(reinterpret_cast<const char*>(b), n);
        return n;
    }
    size_t Read(uint8_t* b, size_t n) override
    {
        n = std::min(n, incoming.size());
        std::copy(incoming.begin(), incoming.begin() + static_cast<long>(n), b);
        incoming.erase(0, n);
        return n;
    }
    void Discard() override {}
    bool SetDTR(bool) override { return true; }
    bool Carrier() override { return false; }
};

TEST(ModemTalk, AnAnswerAfterAnyAmountOfEchoIsRecognised)
{
    const structModemTimings t = structModemTimings{}.Scaled(1000);
    for (size_t echo : {0u, 20u, 38u, 39u, 60u, 200u}) {
        CScriptedPort port;
        port.incoming = std::string(echo, 'x') + "\r\nOK\r\n";
        EXPECT_EQ(CModemTalk(port, t).Send("AT", 1), 0) << echo;
    }
    CScriptedPort port;
    port.incoming = "\r\nERROR\r\n";
    EXPECT_EQ(CModemTalk(port, t).Send("AT", 2), -2);
    EXPECT_EQ(port.written, "AT\r\nAT\r\n");
}

} // namespace
