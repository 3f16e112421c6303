// Element commands against the fake PLC's element memory, over a pty and
// over loopback TCP: watch registration and reads, writes, forces,
// releases, the force table, element reads and runs of words.
#include "CommandFixture.h"
#include "FakeElemPLC.h"
#include "comm/ElemCmdResult.h"
#include "model/MonitElemBuffer.h"
#include "platform/tests/LastOf.h"

namespace {

using fakeplc::CFakeElemMemory;
using platform::CRecordingTarget;
using Bytes = std::vector<uint8_t>;

// Puts an element memory behind the responder, so a test can compare what the library sent with
// what the device then holds. Results come back as messages that carry raw pointers, and
// takeElemResult turns these into owners.
class ElemTest : public CommandTest {
protected:
    void SetUp() override
    {
        // The base opens the link and attaches the responder first; the memory then defines its
        // commands with the version 1 codes that m_nPLCVersion = 1 selects.
        CommandTest::SetUp();
        memory.Install(responder, 1);
    }
    // Builds the map that a command takes over, or that a watch buffer is filled from.
    static std::unique_ptr<CSoftAddrMap> mapOf(std::initializer_list<structSoftAddr> records)
    {
        auto map = std::make_unique<CSoftAddrMap>();
        for (const auto& r : records) map->AddElem(r);
        return map;
    }
    // The WM_USER+203 that came: the record and the second map, owned by the test.
    struct Posted {
        // A unique_ptr with a function pointer as deleter has no default constructor, so the
        // deleter is given here. It passes null for the second map because that map has its own
        // owner below.
        std::unique_ptr<structElemCmdResult, void (*)(structElemCmdResult*)> record{nullptr, [](structElemCmdResult* r) { g_fFreeElemCmdResult(r, nullptr); }};
        std::unique_ptr<CSoftAddrMap> second;
    };
    // Here n counts from 1 over the messages the window holds, so a second result needs n = 2
    // unless the window was cleared. Without the message both pointers stay null. Take a given
    // message once, or its record and map would be freed twice.
    Posted takeElemResult(CRecordingTarget& window, size_t n)
    {
        Posted out;
        if (waitForMessages(window, comm_msg::kElemCmdResult, n) < n) return out;
        auto r = of(window, comm_msg::kElemCmdResult)[n - 1];
        out.record.reset(reinterpret_cast<structElemCmdResult*>(r.lParam));
        out.second.reset(reinterpret_cast<CSoftAddrMap*>(r.wParam));
        return out;
    }
    // The marker keeps a missing record apart from one whose value is empty.
    std::string value(const CSoftAddrMap& map, int type, const std::string& name)
    {
        structSoftAddr* r = map.Lookup(CSoftAddrMap::MakeKey(type, name));
        return r ? r->strValue : "<none>";
    }

    CFakeElemMemory memory;
};

// One element fits in a single frame: SEQ 255, code 125, and as data the count 1, the name of M100
// and the value 1. The message brings back the forced map and the caller's second map.
TEST_P(ElemTest, ForceOneElementGoesAsTypeTwoWithTheOneElementCode)
{
    CRecordingTarget window;
    auto second = mapOf({{"M100", "ON", softaddr::kBool}});
    // The raw pointer is kept before the move, to show later that the very same map object returns
    // through the message.
    CSoftAddrMap* secondSeen = second.get();
    ASSERT_EQ(CComm::Force(mapOf({{"M100", "ON", softaddr::kBool}}), window.Id(), std::move(second), EXECUTE_POST,
                           LEVEL_URGENT), 0);
    Posted got = takeElemResult(window, 1);
    ASSERT_TRUE(got.record);
    EXPECT_EQ(got.record->strOperation, "强制元件");
    EXPECT_EQ(got.record->nResult, 1);
    EXPECT_EQ(got.record->nCmdCode, 125);
    ASSERT_TRUE(got.record->pElemMap);
    EXPECT_EQ(got.record->pElemMap->GetCount(), 1);
    EXPECT_EQ(got.second.get(), secondSeen);
    auto sent = requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].nCmd, 125);
    EXPECT_EQ(sent[0].nSeq, 255);
    EXPECT_EQ(sent[0].data, (Bytes{1, 1, 3, 0, 100, 1}));
    // The pair is type 1 for BOOL and value 1.
    EXPECT_EQ(memory.Forced().at(CFakeElemMemory::Plain(3, 100)), std::make_pair(1, 1u));
}

// Two elements use code 124 instead of 128. An empty frame with SEQ 0 announces the transfer and
// the list follows in further frames, hence at least three received.
TEST_P(ElemTest, SeveralElementsGoAsLongDataWithTheManyCode)
{
    CRecordingTarget window;
    ASSERT_EQ(CComm::WriteElemValue(mapOf({{"D10", "-1", softaddr::kInt}, {"D200", "1.5", softaddr::kReal}}),
                                    window.Id(), nullptr, EXECUTE_POST, LEVEL_NORMAL), 0);
    Posted got = takeElemResult(window, 1);
    ASSERT_TRUE(got.record);
    EXPECT_EQ(got.record->strOperation, "写元件值");
    EXPECT_EQ(got.record->nResult, 1);
    EXPECT_EQ(got.record->nCmdCode, 124);
    auto frames = plc->Received();
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(frames[0].nCmd, 124);
    EXPECT_EQ(frames[0].nSeq, 0);
    EXPECT_EQ(frames[0].nLen, 0);
    // Count 2, then D10 as INT with FF FF for -1, then D200 as REAL with 3F C0 00 00 for 1.5.
    EXPECT_EQ(responder.ReceivedData(124), (Bytes{2, 3, 9, 0, 10, 0xFF, 0xFF, 6, 9, 0, 200, 0x3F, 0xC0, 0, 0}));
    // The fake keeps raw bits without sign extension, so -1 as INT is 0xFFFF and not 0xFFFFFFFF.
    EXPECT_EQ(memory.Get(CFakeElemMemory::Plain(9, 10)), 0xFFFFu);
    EXPECT_EQ(memory.Get(CFakeElemMemory::Plain(9, 200)), 0x3FC00000u);

    // Unforce of two: count and name parts only.
    CComm::m_nPLCVersion = 1;
    // Clearing makes the next result number 1 again; the assignment to got below frees the earlier
    // one.
    window.Clear();
    ASSERT_EQ(CComm::Unforce(mapOf({{"M1", "", softaddr::kBool}, {"K4X0", "", softaddr::kWord}}), window.Id(), nullptr,
                             EXECUTE_POST, LEVEL_URGENT), 0);
    got = takeElemResult(window, 1);
    ASSERT_TRUE(got.record);
    EXPECT_EQ(got.record->strOperation, "取消强制元件");
    EXPECT_EQ(got.record->nCmdCode, 122);
    // The count, 4 bytes for M1 and 6 for K4X0, whose bit group needs the longer form.
    EXPECT_EQ(responder.ReceivedData(122).size(), 1u + 4 + 6);
}

// With nothing to send the command succeeds with code 0, since no request was chosen. The message
// still has to come, because it returns both maps to their owner.
TEST_P(ElemTest, EmptyMapSendsNothingAndStillDelivers)
{
    CRecordingTarget window;
    auto second = std::make_unique<CSoftAddrMap>();
    ASSERT_EQ(CComm::Force(std::make_unique<CSoftAddrMap>(), window.Id(), std::move(second), EXECUTE_POST,
                           LEVEL_URGENT), 0);
    Posted got = takeElemResult(window, 1);
    ASSERT_TRUE(got.record);
    EXPECT_EQ(got.record->nResult, 1);
    EXPECT_EQ(got.record->nCmdCode, 0);
    EXPECT_TRUE(got.record->pElemMap);
    EXPECT_TRUE(got.second);
    EXPECT_EQ(plc->ReceivedCount(), 0u);
}

// EXECUTE_WAIT returns the result itself, here 1, where EXECUTE_POST returns 0 for a queued
// command. The message is posted as well, so the caller still has to take its record.
TEST_P(ElemTest, WritesWaitedForReturnTheirResult)
{
    CRecordingTarget window;
    EXPECT_EQ(CComm::WriteElemValue(mapOf({{"D1", "5", softaddr::kWord}}), window.Id(), nullptr, EXECUTE_WAIT,
                                    LEVEL_URGENT), 1);
    Posted got = takeElemResult(window, 1);
    EXPECT_TRUE(got.record);
    EXPECT_EQ(memory.Get(CFakeElemMemory::Plain(9, 1)), 5u);
}

// Nobody can take the maps once the window is gone, so the message port must hold nothing
// afterwards. The commands themselves still run.
TEST_P(ElemTest, ResultsForAGoneWindowAreFreedByTheLibrary)
{
    platform::TargetId gone;
    {
        CRecordingTarget window;
        gone = window.Id();
    }
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(CComm::Force(mapOf({{"M1", "ON", softaddr::kBool}}), gone, mapOf({{"M1", "ON", softaddr::kBool}}),
                               EXECUTE_POST, LEVEL_URGENT), 0);
    // Target 0 stands for no window at all; waiting here also gives the test a result to check.
    EXPECT_EQ(CComm::Force(mapOf({{"M2", "ON", softaddr::kBool}}), 0, nullptr, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(platform::CMessagePort::Instance().ProcessPending(), 0u);
    // Three forces of M1 share one key and M2 is the second.
    EXPECT_EQ(memory.Forced().size(), 2u);
}

// A list can count to 255, so 600 elements need three transfers. They still end in one message
// with one result.
TEST_P(ElemTest, ListsOfMoreThan255ElementsAreSplit)
{
    auto many = std::make_unique<CSoftAddrMap>();
    for (int i = 0; i < 600; ++i) many->AddElem({"M" + std::to_string(i), "ON", softaddr::kBool});
    CRecordingTarget window;
    ASSERT_EQ(CComm::Force(std::move(many), window.Id(), nullptr, EXECUTE_POST, LEVEL_URGENT), 0);
    Posted got = takeElemResult(window, 1);
    ASSERT_TRUE(got.record);
    EXPECT_EQ(got.record->nResult, 1);
    EXPECT_EQ(memory.Writes(), 3); // 255 + 255 + 90
    EXPECT_EQ(memory.Forced().size(), 600u);
    size_t requestsOf121 = 0;
    // SEQ 0 with no data picks the frame that opens a transfer, so data frames with the same code
    // are not counted.
    for (const auto& f : requests()) requestsOf121 += f.nCmd == 121 && f.nSeq == 0 && f.nLen == 0;
    EXPECT_EQ(requestsOf121, 3u);
}

// Registration sends the names, and the later read returns records that carry their own names and
// types. D0 and D1 hold the same bits 0xFFFE and differ by type: 65534 as WORD, -2 as INT.
TEST_P(ElemTest, WatchRegistrationThenReadsIntoTheBuffer)
{
    auto buffer = std::make_shared<CMonitElemBuffer>();
    auto list = mapOf({{"D0", "", softaddr::kWord}, {"D1", "", softaddr::kInt}, {"M100", "", softaddr::kBool},
                       {"D10Z1", "", softaddr::kInt}});
    // The buffer is filled first, because the registration takes its list of names from it.
    buffer->WriteMonitBuf(list.get(), 0);
    memory.Set(CFakeElemMemory::Plain(9, 0), 0xFFFE);
    memory.Set(CFakeElemMemory::Plain(9, 1), 0xFFFE);
    memory.Set(CFakeElemMemory::Plain(3, 100), 1);
    // The key of D10Z1 written out: form 2, class 9, number 10, group 0, index 1.
    memory.Set({2, 9, 10, 0, 1}, 42);

    CRecordingTarget window;
    ASSERT_EQ(CComm::WriteWatchElem(4, k_nProgNone, buffer, window.Id(), EXECUTE_POST, LEVEL_NORMAL), 0);
    ASSERT_EQ(waitForMessages(window, comm_msg::kWatchResult, 1), 1u);
    // For watch messages wParam is the result and lParam the command code; neither is a pointer to
    // free.
    EXPECT_EQ(of(window, comm_msg::kWatchResult)[0].wParam, 1u);
    EXPECT_EQ(of(window, comm_msg::kWatchResult)[0].lParam, 72);
    Bytes registered = responder.ReceivedData(72);
    ASSERT_GE(registered.size(), 3u);
    EXPECT_EQ(registered[0], 0); // a data file goes as kind 0
    EXPECT_EQ(registered[1], 4);
    EXPECT_EQ(registered[2], 4);
    // Three leading bytes, three plain names of 4 and D10Z1 with 6, together 21.
    EXPECT_EQ(registered.size(), 3u + 4 + 4 + 4 + 6);
    EXPECT_EQ(memory.Watched().size(), 4u);

    ASSERT_EQ(CComm::ReadWatchElemValue(buffer, window.Id(), EXECUTE_WAIT, LEVEL_NORMAL), 1);
    CSoftAddrMap values;
    buffer->ReadMonitBuf(&values);
    EXPECT_EQ(value(values, softaddr::kWord, "D0"), "65534");
    EXPECT_EQ(value(values, softaddr::kInt, "D1"), "-2");
    EXPECT_EQ(value(values, softaddr::kBool, "M100"), "ON");
    EXPECT_EQ(value(values, softaddr::kInt, "D10Z1"), "42");
    EXPECT_EQ(values.Lookup(CSoftAddrMap::MakeKey(softaddr::kWord, "D0"))->nValid, 1);
    EXPECT_EQ(window.Count(comm_msg::kWatchResult), 1u); // a good read posts nothing
}

// An empty list succeeds and one of 256 fails with 2, both without a frame on the line. Unlike a
// force, a registration is not split. Both cases post their result even though the caller waited.
TEST_P(ElemTest, WatchRegistrationOfAnEmptyOrOverlongList)
{
    auto buffer = std::make_shared<CMonitElemBuffer>();
    CRecordingTarget window;
    ASSERT_EQ(CComm::WriteWatchElem(0, k_nProgMain, buffer, window.Id(), EXECUTE_WAIT, LEVEL_NORMAL), 1);
    EXPECT_EQ(plc->ReceivedCount(), 0u);
    CSoftAddrMap big;
    for (int i = 0; i < 256; ++i) big.AddElem({"D" + std::to_string(i), "", softaddr::kWord});
    buffer->WriteMonitBuf(&big, 0);
    ASSERT_EQ(CComm::WriteWatchElem(0, k_nProgMain, buffer, window.Id(), EXECUTE_WAIT, LEVEL_NORMAL), 2);
    EXPECT_EQ(plc->ReceivedCount(), 0u);
    ASSERT_EQ(waitForMessages(window, comm_msg::kWatchResult, 2), 2u);
    EXPECT_EQ(of(window, comm_msg::kWatchResult)[1].wParam, 2u);
}

// A reply of one byte 0 is a good read without values, so D0 stays not valid. In the second reply
// D1 has one value byte instead of two: the read fails with 2 and one alert.
TEST_P(ElemTest, WatchReadOfNothingAndOfATruncatedRecord)
{
    auto buffer = std::make_shared<CMonitElemBuffer>();
    auto list = mapOf({{"D0", "", softaddr::kWord}, {"D1", "", softaddr::kWord}});
    buffer->WriteMonitBuf(list.get(), 0);
    CRecordingTarget window;
    // Defining code 73 again replaces the answer computed from the element memory with fixed
    // bytes.
    responder.Define(73, {.replies = {{0}}});
    ASSERT_EQ(CComm::ReadWatchElemValue(buffer, window.Id(), EXECUTE_WAIT, LEVEL_NORMAL), 1);
    CSoftAddrMap values;
    buffer->ReadMonitBuf(&values);
    EXPECT_EQ(values.Lookup(CSoftAddrMap::MakeKey(softaddr::kWord, "D0"))->nValid, 0);

    responder.Define(73, {.replies = {{2, 2, 9, 0, 0, 0, 5, 2, 9, 0, 1, 0}}});
    ASSERT_EQ(CComm::ReadWatchElemValue(buffer, window.Id(), EXECUTE_POST, LEVEL_NORMAL), 0);
    ASSERT_EQ(waitForMessages(window, comm_msg::kWatchResult, 1), 1u);
    EXPECT_EQ(of(window, comm_msg::kWatchResult)[0].wParam, 2u);
    EXPECT_EQ(of(window, comm_msg::kWatchResult)[0].lParam, 73);
    EXPECT_EQ(alerts(), (std::vector<unsigned>{comm_alert::kSeriousError}));
    buffer->ReadMonitBuf(&values);
    EXPECT_EQ(value(values, softaddr::kWord, "D0"), "5"); // the record before the damage is kept
    // D1 never received a complete value, so it must not look valid next to the kept D0.
    EXPECT_EQ(values.Lookup(CSoftAddrMap::MakeKey(softaddr::kWord, "D1"))->nValid, 0);
}

// The table reply carries the type of each forced element, so the caller's map needs no records
// beforehand. M9 was there already and stays, which makes 1 + 3 = 4.
TEST_P(ElemTest, ForceTableAfterForcing)
{
    CRecordingTarget window;
    ASSERT_EQ(CComm::Force(mapOf({{"Y8", "ON", softaddr::kBool}, {"D5", "-300", softaddr::kInt},
                                  {"D6", "100000", softaddr::kDInt}}),
                           window.Id(), nullptr, EXECUTE_WAIT, LEVEL_URGENT), 1);
    // The returned owner is dropped at once, which frees the record of the force.
    takeElemResult(window, 1);
    CSoftAddrMap table;
    table.AddElem({"M9", "OFF", softaddr::kBool}); // the table adds to what the map holds
    ASSERT_EQ(CComm::ReadFouceElemTable(&table, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(table.GetCount(), 4);
    EXPECT_EQ(value(table, softaddr::kBool, "Y8"), "ON");
    EXPECT_EQ(value(table, softaddr::kInt, "D5"), "-300");
    EXPECT_EQ(value(table, softaddr::kDInt, "D6"), "100000");
    CSoftAddrMap none;
    // One byte 0 is the answer when nothing is forced; it counts as success.
    responder.Define(76, {.replies = {{0}}});
    EXPECT_EQ(CComm::ReadFouceElemTable(&none, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(none.GetCount(), 0);
}

// The reply holds D7 = 0x04D2 = 1234 and also D8, which was not asked for. D8 is not added, so the
// caller's map keeps its one record.
TEST_P(ElemTest, ElementReadUpdatesTheCallersRecordsOnly)
{
    memory.Set(CFakeElemMemory::Plain(9, 7), 1234);
    responder.Define(123, {.replies = {{2, 2, 9, 0, 7, 0x04, 0xD2, 2, 9, 0, 8, 0, 1}}, .bNoStatus = true});
    CSoftAddrMap map;
    map.AddElem({"D7", "", softaddr::kWord});
    ASSERT_EQ(CComm::ReadElemValue(&map, 0, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(map.GetCount(), 1);
    EXPECT_EQ(value(map, softaddr::kWord, "D7"), "1234");
    EXPECT_EQ(map.Lookup(CSoftAddrMap::MakeKey(softaddr::kWord, "D7"))->nValid, 1);
    // A read sends the count and the name of D7 with no value behind it.
    EXPECT_EQ(g_fLastOf(requests()).data, (Bytes{1, 2, 9, 0, 7}));
}

// The answer repeats the 6 request bytes before 300 words, 606 bytes in all. The fake sends them
// as frames of 240, 240 and 126, so the words must be joined across frames.
TEST_P(ElemTest, RunOfWords)
{
    for (int i = 0; i < 300; ++i) memory.Set(CFakeElemMemory::Plain(9, 1000 + i), static_cast<uint32_t>(i * 3));
    // Filled with a value the device does not hold, so a word left unread would show up.
    std::vector<uint16_t> words(300, 0xFFFF);
    uint16_t count = 300;
    ASSERT_EQ(CComm::ReadSeriesWordElem("D1000", count, &words, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(count, 300);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(words[i], i * 3) << i;
    auto request = requests().back();
    EXPECT_EQ(request.nCmd, 70);
    EXPECT_EQ(request.nSeq, 0);
    // Count 300 = 0x012C comes first, then type 2, class 9 and number 1000 = 0x03E8.
    EXPECT_EQ(request.data, (Bytes{0x01, 0x2C, 2, 9, 0x03, 0xE8}));

    // Count 0 stores nothing; an array too small keeps what fitted and fails.
    std::vector<uint16_t> small(2, 0xAAAA);
    count = 0;
    ASSERT_EQ(CComm::ReadSeriesWordElem("D1000", count, &small, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(small, (std::vector<uint16_t>{0xAAAA, 0xAAAA}));
    count = 5;
    // Five words from D1001 meet an array of two: 3 and 6 are stored, then the call returns 2 and
    // raises an alert.
    EXPECT_EQ(CComm::ReadSeriesWordElem("D1001", count, &small, EXECUTE_WAIT, LEVEL_URGENT), 2);
    EXPECT_EQ(small, (std::vector<uint16_t>{3, 6}));
    EXPECT_EQ(alerts(), (std::vector<unsigned>{comm_alert::kSeriousError}));
}

// The second memory adds the version 2 codes beside those of version 1, so the codes seen depend
// on m_nPLCVersion alone: 86 instead of 125 for one force, 71 instead of 70 for a run of words.
TEST_P(ElemTest, VersionTwoCodes)
{
    CFakeElemMemory second;
    second.Install(responder, 2);
    CComm::m_nPLCVersion = 2;
    CRecordingTarget window;
    ASSERT_EQ(CComm::Force(mapOf({{"M1", "ON", softaddr::kBool}}), window.Id(), nullptr, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(takeElemResult(window, 1).record->nCmdCode, 86);
    EXPECT_EQ(g_fLastOf(requests()).nCmd, 86);
    std::vector<uint16_t> words(1);
    uint16_t count = 1;
    EXPECT_EQ(CComm::ReadSeriesWordElem("D0", count, &words, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(g_fLastOf(requests()).nCmd, 71);
}

// Three failures in the order the link allows: a refusal gives 2, no answer gives 3 and a closed
// link gives 4. The closed link comes last because the first two need an open one.
TEST_P(ElemTest, RefusedTimedOutAndClosed)
{
    responder.Define(125, {.nEndStatus = 52});
    CRecordingTarget window;
    ASSERT_EQ(CComm::Force(mapOf({{"M1", "ON", softaddr::kBool}}), window.Id(), nullptr, EXECUTE_POST, LEVEL_URGENT), 0);
    EXPECT_EQ(takeElemResult(window, 1).record->nResult, 2);
    // Shortened before the handler is removed, as the next command waits out its full limit.
    shortWaits();
    plc->SetHandler(nullptr);
    ASSERT_EQ(CComm::Force(mapOf({{"M1", "ON", softaddr::kBool}}), window.Id(), nullptr, EXECUTE_POST, LEVEL_URGENT), 0);
    // The first result is still in the window, so the second one is number 2.
    EXPECT_EQ(takeElemResult(window, 2).record->nResult, 3);
    closeLink();
    auto buffer = std::make_shared<CMonitElemBuffer>();
    ASSERT_EQ(CComm::ReadWatchElemValue(buffer, window.Id(), EXECUTE_POST, LEVEL_NORMAL), 0);
    ASSERT_EQ(waitForMessages(window, comm_msg::kWatchResult, 1), 1u);
    EXPECT_EQ(of(window, comm_msg::kWatchResult)[0].wParam, 4u);
}

// Every test above runs once over the pty and once over TCP, with the line as name suffix.
INSTANTIATE_TEST_SUITE_P(Lines, ElemTest, ::testing::Values(EnumLine::Pty, EnumLine::Tcp), lineName);

} // namespace
