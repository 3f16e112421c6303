// Run state, PLC information, clock, passwords, baud rate and single
// commands against the fake PLC, over a pty and over loopback TCP.
#include "CommandFixture.h"
#include "platform/tests/LastOf.h"

namespace {

using platform::CRecordingTarget;
using Bytes = std::vector<uint8_t>;

class StateTest : public CommandTest {
protected:
    // A type-2 command that answers with one data frame.
    void answer(uint8_t code, Bytes data) { responder.Define(code, {.replies = {std::move(data)}, .bNoStatus = true}); }
    // Information data of n bytes: word w holds 0x0100 * (w + 1) + w, then product and firmware.
    static Bytes info(size_t n, uint16_t product, uint16_t firmware)
    {
        Bytes d(n);
        for (size_t i = 0; i + 1 < n; i += 2) {
            d[i] = static_cast<uint8_t>(i / 2 + 1);
            d[i + 1] = static_cast<uint8_t>(i / 2);
        }
        d[0] = static_cast<uint8_t>(product >> 8);
        d[1] = static_cast<uint8_t>(product);
        d[2] = static_cast<uint8_t>(firmware >> 8);
        d[3] = static_cast<uint8_t>(firmware);
        return d;
    }
    static Bytes clock(std::initializer_list<uint16_t> words)
    {
        Bytes d;
        for (uint16_t w : words) {
            d.push_back(static_cast<uint8_t>(w >> 8));
            d.push_back(static_cast<uint8_t>(w));
        }
        return d;
    }
};

TEST_P(StateTest, InformationRepliesOfEachLengthFillTheWordsAndSetTheVersion)
{
    struct Case { size_t length; int lastFilled; };
    for (const Case& c : {Case{44, 21}, Case{56, 27}, Case{58, 28}}) {
        answer(116, info(c.length, 17, 3500));
        CComm::m_nPLCVersion = 1;
        structPLCInfo record;
        record.wData.fill(0xEEEE);
        ASSERT_EQ(CComm::GetVKRInfo(&record, EXECUTE_WAIT, LEVEL_URGENT), 1) << c.length;
        EXPECT_EQ(record.ProductCode(), 17);
        EXPECT_EQ(record.FirmwareVersion(), 3500);
        for (int w = 2; w < 29; ++w)
            EXPECT_EQ(record.wData[w], w <= c.lastFilled ? 0x0100 * (w + 1) + w : 0) << c.length << " word " << w;
        EXPECT_EQ(CComm::m_nPLCVersion, 2);
    }
    EXPECT_EQ(g_fLastOf(requests()).nCmd, 116);
}

TEST_P(StateTest, VersionRuleFromProductAndFirmware)
{
    struct Case { uint16_t product, firmware; int before, after; };
    const Case cases[] = {{110, 999, 0, 1}, {111, 999, 2, 0}, {17, 2999, 0, 1}, {17, 3000, 1, 2}, {17, 4000, 1, 1}, {17, 4000, 2, 2}};
    for (const Case& c : cases) {
        answer(116, info(58, c.product, c.firmware));
        CComm::m_nPLCVersion = c.before;
        structPLCInfo record;
        ASSERT_EQ(CComm::GetVKRInfo(&record, EXECUTE_WAIT, LEVEL_URGENT), 1);
        EXPECT_EQ(CComm::m_nPLCVersion, c.after) << c.product << "/" << c.firmware;
    }
}

TEST_P(StateTest, InformationWithoutDataFailsAndLeavesRecordAndVersion)
{
    for (const Bytes& reply : {Bytes{}, info(43, 17, 3500)}) {
        if (reply.empty()) responder.Define(116, {});
        else answer(116, reply);
        CComm::m_nPLCVersion = 1;
        structPLCInfo record;
        record.wData.fill(7);
        EXPECT_EQ(CComm::GetVKRInfo(&record, EXECUTE_WAIT, LEVEL_URGENT), 2);
        EXPECT_EQ(record.wData[0], 7);
        EXPECT_EQ(CComm::m_nPLCVersion, 1);
    }
    EXPECT_EQ(CComm::GetVKRInfo(nullptr, EXECUTE_WAIT, LEVEL_URGENT), comm_result::kRefused);
}

TEST_P(StateTest, InverterInformation)
{
    Bytes d;
    for (int w = 0; w < 10; ++w) d.insert(d.end(), {static_cast<uint8_t>(w), 0x10});
    answer(138, d);
    structMDIInfo record;
    ASSERT_EQ(CComm::GetMDIInfo(&record, EXECUTE_WAIT, LEVEL_URGENT), 1);
    for (int w = 0; w < 10; ++w) EXPECT_EQ(record.wData[w], 0x100 * w + 0x10);
    answer(138, Bytes(19, 1));
    EXPECT_EQ(CComm::GetMDIInfo(&record, EXECUTE_WAIT, LEVEL_URGENT), 2);
    EXPECT_EQ(CComm::GetMDIInfo(nullptr, EXECUTE_WAIT, LEVEL_URGENT), comm_result::kRefused);
}

TEST_P(StateTest, ClockReplies)
{
    struct Case { Bytes reply; int result; structPLCTime time; bool alert; };
    const Case cases[] = {
        {clock({2024, 2, 29, 13, 45, 30, 4}), 1, {2024, 2, 29, 13, 45, 30, 4}, false},
        {clock({2024, 1, 1, 24, 60, 60, 7}), 1, {2024, 1, 1, 24, 60, 60, 7}, false}, // accepted as they are
        {clock({1899, 12, 31, 23, 59, 59, 0}), 1, {}, false},
        {clock({2024, 13, 1, 0, 0, 0, 1}), 1, {}, false},
        {clock({2024, 1, 1, 0, 0, 0, 8}), 1, {}, false},
        {Bytes(13, 1), 2, {}, true}, // too short
    };
    for (const Case& c : cases) {
        answer(106, c.reply);
        structPLCTime time{1, 1, 1, 1, 1, 1, 1};
        size_t before = alerts().size();
        EXPECT_EQ(CComm::GetVKRClock(&time, EXECUTE_WAIT, LEVEL_URGENT), c.result);
        EXPECT_EQ(time, c.time);
        EXPECT_EQ(alerts().size() - before, c.alert ? 1u : 0u);
    }
}

TEST_P(StateTest, SetClockSends14BigEndianBytes)
{
    responder.Define(97, {});
    CComm::m_nPLCVersion = 2;
    structPLCTime time{2025, 12, 31, 23, 58, 7, 3};
    ASSERT_EQ(CComm::SetVKRClock(&time, EXECUTE_WAIT, LEVEL_URGENT), 1);
    auto sent = requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].nCmd, 97);
    EXPECT_EQ(sent[0].data, clock({2025, 12, 31, 23, 58, 7, 3}));
    EXPECT_EQ(CComm::SetVKRClock(nullptr, EXECUTE_WAIT, LEVEL_URGENT), 2);
    EXPECT_EQ(requests().size(), 1u);
}

TEST_P(StateTest, PasswordData)
{
    for (int code : {90, 89}) responder.Define(static_cast<uint8_t>(code), {});
    const Bytes zeros(8, 0);
    ASSERT_EQ(CComm::CheckPassword(90, "", EXECUTE_WAIT, LEVEL_URGENT), 1);
    ASSERT_EQ(CComm::CheckPassword(90, "ab12", EXECUTE_WAIT, LEVEL_URGENT), 1);
    ASSERT_EQ(CComm::SettingPassword(89, "", "new1", EXECUTE_WAIT, LEVEL_URGENT), 1);
    ASSERT_EQ(CComm::SettingPassword(89, "old", "", EXECUTE_WAIT, LEVEL_URGENT), 1);
    ASSERT_EQ(CComm::SettingPassword(89, "123456", "654321", EXECUTE_WAIT, LEVEL_URGENT), 1);
    auto sent = requests();
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].data, zeros);
    EXPECT_EQ(sent[1].data, bytes("ab12"));
    Bytes change{8};
    change.insert(change.end(), zeros.begin(), zeros.end());
    change.insert(change.end(), {'n', 'e', 'w', '1'});
    EXPECT_EQ(sent[2].data, change);
    change = {3, 'o', 'l', 'd'};
    change.insert(change.end(), zeros.begin(), zeros.end());
    EXPECT_EQ(sent[3].data, change);
    EXPECT_EQ(sent[4].data, bytes(std::string("\x06") + "123456654321"));
}

TEST_P(StateTest, RefusalsByCommand)
{
    for (int code : {90, 84, 85, 89}) responder.Define(static_cast<uint8_t>(code), {.nEndStatus = 52});
    EXPECT_EQ(CComm::CheckPassword(90, "x", EXECUTE_WAIT, LEVEL_URGENT), comm_result::kPasswordRefused);
    EXPECT_EQ(CComm::SingleCommand(84, 0, EXECUTE_WAIT, LEVEL_URGENT), comm_result::kRunRefused);
    EXPECT_EQ(CComm::SingleCommand(85, 0, EXECUTE_WAIT, LEVEL_URGENT), comm_result::kFailed);
    EXPECT_EQ(CComm::SettingPassword(89, "a", "b", EXECUTE_WAIT, LEVEL_URGENT), comm_result::kFailed);
    auto sent = requests();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[1].nCmd, 84);
    EXPECT_EQ(sent[1].nLen, 0);
    EXPECT_EQ(sent[1].nSeq, 255);
}

TEST_P(StateTest, BaudRateGoesAsOneBigEndianWord)
{
    responder.Define(130, {});
    ASSERT_EQ(CComm::SettingSerialBaud(static_cast<uint16_t>(115200), EXECUTE_WAIT, LEVEL_URGENT), 1);
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].data, (Bytes{0xC2, 0x00}));
}

TEST_P(StateTest, CardPasswordCarriesItsLength)
{
    responder.Define(148, {});
    ASSERT_EQ(CComm::SettingCardPsw(148, "pw", EXECUTE_WAIT, LEVEL_URGENT), 1);
    ASSERT_EQ(CComm::SettingCardPsw(148, "", EXECUTE_WAIT, LEVEL_URGENT), 1);
    auto sent = requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].data, (Bytes{2, 'p', 'w'}));
    EXPECT_EQ(sent[1].data, (Bytes{8, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_P(StateTest, RunStateInBothModes)
{
    answer(120, {1});
    EnumPLCState state = PLC_STOP;
    ASSERT_EQ(CComm::GetVKRState(&state, 0, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(state, PLC_RUN);
    answer(120, {2}); // no such state
    EXPECT_EQ(CComm::GetVKRState(&state, 0, EXECUTE_WAIT, LEVEL_URGENT), 2);

    CRecordingTarget window;
    answer(120, {0});
    ASSERT_EQ(CComm::GetVKRState(nullptr, window.Id(), EXECUTE_POST, LEVEL_NORMAL), 0);
    ASSERT_EQ(waitForMessages(window, comm_msg::kRunState, 1), 1u);
    shortWaits();
    plc->SetHandler(nullptr);
    ASSERT_EQ(CComm::GetVKRState(nullptr, window.Id(), EXECUTE_POST, LEVEL_NORMAL), 0);
    ASSERT_EQ(waitForMessages(window, comm_msg::kRunState, 2), 2u);
    auto posted = of(window, comm_msg::kRunState);
    EXPECT_EQ(posted[0].wParam, 0u);
    EXPECT_EQ(posted[0].lParam, 0);
    EXPECT_EQ(posted[1].lParam, -1);
}

TEST_P(StateTest, CodesFollowTheProtocolVersion)
{
    struct Case { int version; int code; };
    for (const Case& c : {Case{1, 120}, Case{2, 109}, Case{0, 0}, Case{7, 0}}) {
        answer(static_cast<uint8_t>(c.code), {1});
        CComm::m_nPLCVersion = c.version;
        EnumPLCState state;
        EXPECT_EQ(CComm::GetVKRState(&state, 0, EXECUTE_WAIT, LEVEL_URGENT), 1);
        EXPECT_EQ(g_fLastOf(requests()).nCmd, c.code) << c.version;
    }
}

TEST_P(StateTest, SingleCommandPostsItsResultToAWindow)
{
    responder.Define(86, {});
    CRecordingTarget window;
    ASSERT_EQ(CComm::SingleCommand(86, window.Id(), EXECUTE_POST, LEVEL_URGENT), 0);
    ASSERT_EQ(waitForMessages(window, comm_msg::kElemCmdResult, 1), 1u);
    auto posted = of(window, comm_msg::kElemCmdResult)[0];
    EXPECT_EQ(posted.wParam, 86u);
    EXPECT_EQ(posted.lParam, 1);
}

TEST_P(StateTest, TimeOutAndClosedLink)
{
    shortWaits();
    plc->SetHandler(nullptr);
    structPLCTime time;
    EXPECT_EQ(CComm::GetVKRClock(&time, EXECUTE_WAIT, LEVEL_URGENT), 3);
    closeLink();
    EXPECT_EQ(CComm::GetVKRClock(&time, EXECUTE_WAIT, LEVEL_URGENT), 4);
    EXPECT_EQ(CComm::SingleCommand(85, 0, EXECUTE_WAIT, LEVEL_URGENT), 4);
}

TEST_P(StateTest, ModbusOnlyCommandsAndExtensionExchanges)
{
    std::vector<uint16_t> words(4);
    EXPECT_EQ(CComm::RdMultiWord("D300", 4, &words, EXECUTE_WAIT, LEVEL_URGENT), 2);
    EXPECT_EQ(CComm::WrtMultiWord("D300", 4, &words, EXECUTE_WAIT, LEVEL_URGENT), 2);
    EXPECT_TRUE(requests().empty());

    answer(139, {9, 8, 7});
    uint8_t buffer[240] = {1, 2};
    ASSERT_EQ(CComm::ExtendCommSend(buffer, 2, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(g_fLastOf(requests()).data, (Bytes{1, 2}));
    EXPECT_EQ(Bytes(buffer, buffer + 3), (Bytes{9, 8, 7}));
    responder.Define(140, {});
    EXPECT_EQ(CComm::ExtendCommRev(buffer, EXECUTE_WAIT, LEVEL_URGENT), 2); // no data came
    EXPECT_EQ(CComm::ExtendCommRev(nullptr, EXECUTE_WAIT, LEVEL_URGENT), comm_result::kRefused);
}

INSTANTIATE_TEST_SUITE_P(Lines, StateTest, ::testing::Values(EnumLine::Pty, EnumLine::Tcp), lineName);

} // namespace
