// The Modbus master's pieces without a line: CRC, the element address map,
// the request builders, reply checks and the buffer's decoders.
#include <gtest/gtest.h>

#include <mutex>

#include "ModbusSlave.h"
#include "comm/CommAlert.h"
#include "comm/ModbusCrc.h"
#include "comm/ModbusProtocol.h"
#include "model/MonitElemBuffer.h"

namespace {

using Bytes = std::vector<uint8_t>;

class AlertLog {
public:
    AlertLog()
    {
        g_fSetCommAlertSink([this](unsigned id, const std::string&) {
            std::lock_guard lock(m_mutex);
            m_ids.push_back(id);
        });
    }
    ~AlertLog() { g_fSetCommAlertSink({}); }
    size_t Count() const
    {
        std::lock_guard lock(m_mutex);
        return m_ids.size();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<unsigned> m_ids;
};

structModbusFrame reply(uint8_t station, uint8_t function, Bytes data, bool badCrc = false)
{
    Bytes wire = mbtest::Frame(station, function, data, badCrc);
    structModbusFrame frame;
    EXPECT_TRUE(CModbusProtocol::ParseReply(wire.data(), wire.size(), frame));
    return frame;
}

TEST(ModbusCrc, CheckValueAndAgreementWithTheBitwiseForm)
{
    const char* check = "123456789";
    EXPECT_EQ(g_fCalcModbusCRC(reinterpret_cast<const uint8_t*>(check), 9), 0x4B37);
    Bytes data;
    for (int i = 0; i < 300; ++i) data.push_back(static_cast<uint8_t>(i * 91 + 7));
    for (size_t n : {0u, 1u, 2u, 17u, 255u, 300u}) EXPECT_EQ(g_fCalcModbusCRC(data.data(), n), mbtest::Crc(data.data(), n));
}

TEST(ModbusAddrMap, NamesToAddressesAndBack)
{
    struct Case { const char* name; bool bit; int address; }; // -1: no address
    const Case cases[] = {
        {"X100", true, 1300},   {"M2047", true, 4047},  {"M2048", true, 12000}, {"S4096", true, 34072},
        {"Y0", true, 0},        {"SM0", true, 4400},    {"SM511", true, 30255}, {"T256", true, 11000},
        {"C255", true, 9455},   {"S4097", true, -1},    {"SM512", true, -1},    {"T512", true, -1},
        {"C512", true, -1},     {"SD256", false, 12000}, {"C200", false, 9700}, {"D7999", false, 7999},
        {"R5", false, 13005},   {"Z3", false, 8503},    {"SD1024", false, -1},  {"T512", false, -1},
        // Addresses that would read back as another element are none of this one.
        {"X800", true, -1},     {"Y1200", true, -1},    {"D8000", false, -1},   {"Z500", false, -1},
        {"R52536", false, -1},
        // Only a class and a plain number name a register.
        {"D10Z1", false, -1},   {"K4M0", true, -1},     {"LM0", true, -1},      {"D", false, -1},
        {"d10", false, -1},     {"M", true, -1},
    };
    for (const Case& c : cases) {
        uint16_t address = 0;
        bool ok = CModbusProtocol::ElemToAddr(c.name, c.bit, address);
        EXPECT_EQ(ok, c.address >= 0) << c.name;
        if (ok) {
            EXPECT_EQ(address, c.address) << c.name;
        }
    }
    EXPECT_EQ(CModbusProtocol::AddrToElem(20000, true), "M10048");
    EXPECT_EQ(CModbusProtocol::AddrToElem(13005, false), "R5");
    EXPECT_EQ(CModbusProtocol::AddrToElem(10000, false), "C256");
    EXPECT_EQ(CModbusProtocol::AddrToElem(31000, true), "S1024");

    struct Pair { const char* name; int first; int second; };
    const Pair pairs[] = {{"C200", 9700, 9701}, {"C256", 10000, 10001}, {"D100", 100, 101}, {"SD10", 8010, 8011},
                          {"C199", -1, -1},     {"D7999", -1, -1}};
    for (const Pair& p : pairs) {
        uint16_t a = 0, b = 0;
        bool ok = CModbusProtocol::ElemToAddrPair(p.name, a, b);
        EXPECT_EQ(ok, p.first >= 0) << p.name;
        if (ok) {
            EXPECT_EQ(a, p.first) << p.name;
            EXPECT_EQ(b, p.second) << p.name;
        }
    }
}

TEST(ModbusAddrMap, CodeTables)
{
    EXPECT_EQ(CModbusProtocol::MapSingleCommand(84), 3);
    EXPECT_EQ(CModbusProtocol::MapSingleCommand(117), 23);
    EXPECT_EQ(CModbusProtocol::MapSingleCommand(106), 55);
    EXPECT_EQ(CModbusProtocol::MapSingleCommand(139), 65);
    EXPECT_FALSE(CModbusProtocol::MapSingleCommand(157));
    EXPECT_EQ(CModbusProtocol::MapTransferCode(33), 93);
    EXPECT_EQ(CModbusProtocol::MapTransferCode(35), 95);
    EXPECT_EQ(CModbusProtocol::MapTransferCode(81), 81);
    EXPECT_EQ(CModbusProtocol::MapTransferCode(104), 104);
    for (int refused : {32, 36, 72, 82, 92, 105, 156}) EXPECT_FALSE(CModbusProtocol::MapTransferCode(refused)) << refused;
}

class ModbusBuilders : public ::testing::Test {
protected:
    CModbusBuffer buffer;
    CModbusProtocol master{&buffer};
    std::vector<Bytes> datas() const
    {
        std::vector<Bytes> out;
        for (const auto& r : buffer.Requests()) out.push_back(r->data);
        return out;
    }
};

TEST_F(ModbusBuilders, LongWritePiecesAndTheirSequence)
{
    Bytes file(255 * 240 + 5);
    for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i);
    struct Case { size_t length; std::vector<std::pair<uint8_t, size_t>> pieces; };
    const Case cases[] = {
        {240, {{254, 240}}},
        {241, {{1, 240}, {254, 1}}},
        {480, {{1, 240}, {254, 240}}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(master.AddDataRequests(3, file.data(), c.length, 104, 93), 0);
        auto sent = datas();
        ASSERT_EQ(sent.size(), c.pieces.size()) << c.length;
        size_t at = 0;
        for (size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i][0], 93);
            EXPECT_EQ(sent[i][1], c.pieces[i].first);
            ASSERT_EQ(sent[i].size(), c.pieces[i].second + 2);
            EXPECT_TRUE(std::equal(sent[i].begin() + 2, sent[i].end(), file.begin() + static_cast<long>(at)));
            at += c.pieces[i].second;
            EXPECT_EQ(buffer.Requests()[i]->nLength, sent[i].size() + 4);
        }
    }
    // Past 253 pieces the numbering starts again at 1; the last piece is 254.
    ASSERT_EQ(master.AddDataRequests(3, file.data(), 255 * 240, 107, 73), 0);
    auto sent = datas();
    ASSERT_EQ(sent.size(), 255u);
    EXPECT_EQ(sent[252][1], 253);
    EXPECT_EQ(sent[253][1], 1);
    EXPECT_EQ(sent[254][1], 254);
    EXPECT_EQ(buffer.Requests()[0]->nFunction, 107);

    EXPECT_EQ(master.AddDataRequests(3, file.data(), 10, 104, 156), modbus::kBadKind); // refused by the filter
    EXPECT_EQ(buffer.GetRequestCount(), 0u);
    EXPECT_EQ(master.AddDataRequests(4, file.data(), 10, 106, 2), modbus::kBadKind);
    ASSERT_EQ(master.AddDataRequests(2, file.data(), 3, 106, 34), 0);
    EXPECT_EQ(datas(), (std::vector<Bytes>{{34, 0, 1, 2}}));
}

TEST_F(ModbusBuilders, ElementAndWatchRequests)
{
    CBitElemList bits;
    for (uint16_t i = 0; i < 81; ++i) bits.push_back({static_cast<uint16_t>(2000 + i), static_cast<uint8_t>(i & 1)});
    master.AddBitRequests(&bits, 106, 5, true);
    auto sent = datas();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].size(), 2u + 80 * 3);
    EXPECT_EQ((Bytes(sent[0].begin(), sent[0].begin() + 5)), (Bytes{5, 80, 0x07, 0xD0, 0}));
    EXPECT_EQ(sent[1], (Bytes{5, 1, 0x08, 0x20, 0}));
    buffer.ClearRequests();

    CWordElemList words{{100, 0x1234}, {101, 0xFFFF}};
    master.AddWordRequests(&words, 103, 0, true);
    master.AddWordRequests(&words, 106, 8, false);
    EXPECT_EQ(datas(), (std::vector<Bytes>{{2, 0, 100, 0x12, 0x34, 0, 101, 0xFF, 0xFF}, {8, 2, 0, 100, 0, 101}}));
    buffer.ClearRequests();

    CWordElemList watch;
    for (uint16_t i = 0; i < 121; ++i) watch.push_back({i, 0});
    master.AddWatchWordRequests(&watch, 104, 7, 3);
    sent = datas();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ((Bytes(sent[0].begin(), sent[0].begin() + 7)), (Bytes{7, 1, 3, 0, 120, 0, 0}));
    EXPECT_EQ(buffer.Requests()[0]->nLength, 2 * 120 + 8 + 1);
    EXPECT_EQ(sent[1], (Bytes{7, 254, 3, 0, 0, 120}));
    EXPECT_EQ(buffer.Requests()[1]->nLength, 2 + 8);
    buffer.ClearRequests();

    CBitElemList none;
    EXPECT_EQ(master.AddBitRequests(&none, 102, 0, true), 1);
    EXPECT_EQ(master.AddWatchBitRequests(nullptr, 104, 6, 0), 1);
    EXPECT_EQ(buffer.GetRequestCount(), 0u);
}

TEST(ModbusFrames, ReplyChecks)
{
    structModbusFrame privateRequest = g_fMakeModbusFrame(1, 106, {16});
    structModbusFrame longRead = g_fMakeModbusFrame(1, 105, {6, 3});
    structModbusFrame read3 = g_fMakeModbusFrame(1, 3, {0, 100, 0, 2});
    struct Case { const char* what; const structModbusFrame* request; int kind; structModbusFrame reply; int result; };
    const Case cases[] = {
        {"good", &privateRequest, 2, reply(1, 106, {16, 1}), 0},
        {"swapped CRC", &privateRequest, 2, reply(1, 106, {16, 1}, true), 35},
        {"other station", &privateRequest, 2, reply(2, 106, {16, 1}), 2},
        {"exception 2", &read3, 1, reply(1, 0x83, {2}), 2},
        {"exception 11", &read3, 1, reply(1, 0x83, {11}), 11},
        {"exception 0", &read3, 1, reply(1, 0x83, {0}), 1},
        {"exception without code", &read3, 1, reply(1, 0x83, {}), 1},
        {"other function", &read3, 1, reply(1, 4, {0}), 1},
        {"other sub-command", &privateRequest, 2, reply(1, 106, {17, 1}), 7},
        {"no sub-command", &privateRequest, 2, reply(1, 106, {}), 7},
        {"same sequence", &longRead, 3, reply(1, 105, {6, 3, 9}), 0},
        {"last sequence", &longRead, 3, reply(1, 105, {6, 254}), 0},
        {"other sub-code", &longRead, 3, reply(1, 105, {7, 3}), 36},
        {"other sequence", &longRead, 3, reply(1, 105, {6, 4}), 37},
        {"no sequence", &longRead, 3, reply(1, 105, {6}), 37},
    };
    for (const Case& c : cases) EXPECT_EQ(CModbusProtocol::CheckReply(c.kind, *c.request, c.reply), c.result) << c.what;

    Bytes big(256, 0);
    structModbusFrame frame;
    EXPECT_FALSE(CModbusProtocol::ParseReply(big.data(), 256, frame));
    EXPECT_FALSE(CModbusProtocol::ParseReply(big.data(), 3, frame));
    EXPECT_TRUE(CModbusProtocol::SerializeRequest(g_fMakeModbusFrame(1, 16, Bytes(252))).empty());
    EXPECT_EQ(CModbusProtocol::SerializeRequest(g_fMakeModbusFrame(1, 16, Bytes(251))).size(), 255u);
    EXPECT_EQ(CModbusProtocol::SerializeRequest(read3), mbtest::Frame(1, 3, {0, 100, 0, 2}));
}

class ModbusDecoders : public ::testing::Test {
protected:
    CModbusBuffer buffer;
    CModbusProtocol master{&buffer};
    AlertLog alerts;
    void replies(std::vector<structModbusFrame> frames)
    {
        buffer.ClearReplies();
        for (auto& f : frames) buffer.AddReply(std::move(f));
    }
};

TEST_F(ModbusDecoders, ClockStateInformation)
{
    // A clock reply of 18 bytes is too short: message and failure.
    replies({reply(1, 106, Bytes(14, 0))});
    structPLCTime time{2000, 1, 1, 0, 0, 0, 1};
    EXPECT_EQ(buffer.GetPLCTime(&time), -1);
    EXPECT_EQ(alerts.Count(), 1u);
    Bytes clock{1, 0x07, 0xE8, 0, 13, 0, 15, 0, 8, 0, 30, 0, 5, 0, 1};
    replies({reply(1, 106, clock)}); // 19 bytes, month 13
    EXPECT_EQ(buffer.GetPLCTime(&time), 0);
    EXPECT_EQ(alerts.Count(), 1u);
    EXPECT_EQ(time, (structPLCTime{2000, 1, 1, 0, 0, 0, 1}));
    clock[4] = 12;
    replies({reply(1, 106, clock)});
    EXPECT_EQ(buffer.GetPLCTime(&time), 1);
    EXPECT_EQ(time, (structPLCTime{2024, 12, 15, 8, 30, 5, 1}));

    int32_t state = -1;
    replies({reply(1, 106, {17, 2})});
    EXPECT_EQ(buffer.GetPLCState(&state), 0);
    replies({reply(1, 106, {17})}); // no state byte at all
    EXPECT_EQ(buffer.GetPLCState(&state), 0);
    replies({reply(1, 106, {17, 1})});
    EXPECT_EQ(buffer.GetPLCState(&state), 1);
    EXPECT_EQ(state, 1);

    Bytes info{16};
    for (int i = 0; i < 62; ++i) info.push_back(static_cast<uint8_t>(i + 1));
    structPLCInfo read;
    replies({reply(1, 106, Bytes(info.begin(), info.begin() + 45))}); // 49 bytes
    ASSERT_EQ(buffer.GetPLCInfo(&read), 1);
    EXPECT_EQ(read.wData[0], 0x0102);
    EXPECT_EQ(read.wData[21], 0x2B2C);
    for (size_t w = 22; w < 29; ++w) EXPECT_EQ(read.wData[w], 0) << w;
    replies({reply(1, 106, Bytes(info.begin(), info.begin() + 59))}); // 63 bytes
    ASSERT_EQ(buffer.GetPLCInfo(&read), 1);
    EXPECT_EQ(read.wData[22], 0x2D2E);
    EXPECT_EQ(read.wData[28], 0x393A);
    replies({reply(1, 106, Bytes(info.begin(), info.begin() + 44))}); // a word short of the least
    EXPECT_EQ(buffer.GetPLCInfo(&read), 0);
    replies({});
    EXPECT_EQ(buffer.GetPLCInfo(&read), 0);

    std::vector<uint16_t> words(3, 7);
    replies({reply(1, 3, {4, 0, 1, 0xFF, 0xFE})});
    ASSERT_EQ(buffer.GetRegisters(&words), 1);
    EXPECT_EQ(words, (std::vector<uint16_t>{1, 0xFFFE, 7}));
    replies({reply(1, 3, {6, 0, 1})}); // the count says more than came
    EXPECT_EQ(buffer.GetRegisters(&words), 0);
}

TEST_F(ModbusDecoders, EntryPayloadsAndTheForceTable)
{
    replies({reply(1, 105, {6, 254, 2, 0x07, 0xD0, 1, 0x07, 0xD1, 0})});
    CBitElemList bits;
    ASSERT_TRUE(buffer.ParseBitEntries(bits));
    EXPECT_EQ(bits, (CBitElemList{{2000, 1}, {2001, 0}}));
    replies({reply(1, 105, {6, 254, 2, 0x07, 0xD0, 1, 0x07, 0xD1, 0, 9})});
    EXPECT_FALSE(buffer.ParseBitEntries(bits));
    EXPECT_EQ(alerts.Count(), 1u);

    // A word payload split over two pieces; the counter halves make C200.
    replies({reply(1, 105, {8, 254, 1, 0x00, 0x05, 1}),
             reply(1, 105, {9, 1, 3, 0x25, 0xE4, 0, 1, 0x25}), reply(1, 105, {9, 254, 0xE5, 0, 2, 0, 100, 0, 42})});
    CSoftAddrMap table;
    ASSERT_EQ(buffer.ReadForceTable(&table, master), 1);
    ASSERT_EQ(table.GetCount(), 3);
    structSoftAddr* c200 = table.Lookup(CSoftAddrMap::MakeKey(softaddr::kDWord, "C200"));
    ASSERT_TRUE(c200);
    EXPECT_EQ(c200->strValue, "65538");
    EXPECT_EQ(c200->nValid, 1);
    structSoftAddr* y5 = table.Lookup(CSoftAddrMap::MakeKey(softaddr::kBool, "Y5"));
    ASSERT_TRUE(y5);
    EXPECT_EQ(y5->strValue, "ON");
    structSoftAddr* d100 = table.Lookup(CSoftAddrMap::MakeKey(softaddr::kWord, "D100"));
    ASSERT_TRUE(d100);
    EXPECT_EQ(d100->strValue, "42");

    // A forced counter above C255 comes back under its own name, not as two 16-bit words.
    CSoftAddrMap upper;
    master.WordListToMap(CWordElemList{{10088, 3}, {10089, 4}, {10510, 0}, {10511, 9}}, upper, true);
    ASSERT_EQ(upper.GetCount(), 2);
    structSoftAddr* c300 = upper.Lookup(CSoftAddrMap::MakeKey(softaddr::kDWord, "C300"));
    ASSERT_TRUE(c300);
    EXPECT_EQ(c300->strValue, std::to_string(3u * 65536 + 4));
    structSoftAddr* c511 = upper.Lookup(CSoftAddrMap::MakeKey(softaddr::kDWord, "C511"));
    ASSERT_TRUE(c511);
    EXPECT_EQ(c511->strValue, "9");
    // The pair the split makes for C300 is the pair the decoder reads back.
    uint16_t a, b;
    ASSERT_TRUE(CModbusProtocol::ElemToAddrPair("C300", a, b));
    EXPECT_EQ(a, 10088);
    EXPECT_EQ(b, 10089);
}

TEST_F(ModbusDecoders, SplittingMapsAndMergingWatchValues)
{
    CSoftAddrMap map;
    auto add = [&](const char* name, const char* value, int type) {
        structSoftAddr r;
        r.strName = name;
        r.strValue = value;
        r.nType = type;
        map.AddElem(r);
    };
    add("M0", "ON", softaddr::kBool);
    add("D5", "-1", softaddr::kInt);
    add("D10", "1.5", softaddr::kReal);
    add("C200", "65538", softaddr::kDWord);
    add("LM0", "ON", softaddr::kBool); // no Modbus address
    CWordElemList words;
    CBitElemList bits;
    size_t skipped = 0;
    ASSERT_TRUE(master.SplitElemMap(&map, words, bits, &skipped));
    EXPECT_EQ(skipped, 1u);
    EXPECT_EQ(bits, (CBitElemList{{2000, 1}}));
    // Map order: type byte first (1, 4, 8, 32), then the name.
    EXPECT_EQ(words, (CWordElemList{{5, 0xFFFF}, {9700, 1}, {9701, 2}, {10, 16320}, {11, 0}}));
    CSoftAddrMap empty;
    EXPECT_FALSE(master.SplitElemMap(&empty, words, bits));
    EXPECT_FALSE(master.SplitElemMap(nullptr, words, bits));

    // Watch values merge into the watch list's entries.
    CMonitElemBuffer watch;
    watch.WriteMonitBuf(&map, 0);
    replies({reply(1, 105, {6, 254, 1, 0x07, 0xD0, 0}),
             reply(1, 105, {7, 254, 5, 0, 5, 0xFF, 0xFE, 0x25, 0xE4, 0, 3, 0x25, 0xE5, 0, 4, 0, 10, 0x3F, 0xC0, 0, 11, 0, 0})});
    ASSERT_EQ(buffer.ReadWatchValues(&watch, master), 1);
    CSoftAddrMap values;
    watch.ReadMonitBuf(&values);
    auto value = [&](int type, const char* name) {
        structSoftAddr* r = values.Lookup(CSoftAddrMap::MakeKey(type, name));
        return r ? r->strValue + (r->nValid ? "" : "?") : std::string("missing");
    };
    EXPECT_EQ(value(softaddr::kBool, "M0"), "OFF");
    EXPECT_EQ(value(softaddr::kInt, "D5"), "-2");
    EXPECT_EQ(value(softaddr::kDWord, "C200"), "196612");
    EXPECT_EQ(value(softaddr::kReal, "D10"), "1.5");
    EXPECT_EQ(value(softaddr::kBool, "LM0"), "ON?"); // nothing came for it
}

TEST(MSerialMedium, PollIntervalAndSilenceByBaud)
{
    const std::pair<int, int> polls[] = {{1200, 160}, {2400, 100}, {4800, 80}, {9600, 60}, {19200, 50}, {115200, 50}};
    for (auto [baud, ms] : polls) EXPECT_EQ(CMSerial::PollIntervalForBaud(baud), ms) << baud;
    CMSerial medium;
    EXPECT_EQ(medium.Init(nullptr), 0);
    structMSerialInfo s;
    s.nBaudRate = 9600;
    medium.SetConfig(&s);
    EXPECT_EQ(medium.GetSilenceMs(), 5);
    EXPECT_EQ(medium.GetPollInterval(), 60); // closed: no carrier
    EXPECT_EQ(medium.CheckCarrier(), -1);
    EXPECT_EQ(medium.IsOpen(), 0);
    EXPECT_EQ(medium.Write(reinterpret_cast<const uint8_t*>("x"), 1), 0u);
}

// The time characters take on the line: a start bit, the data bits, a
// parity bit when there is parity, and one or two stop bits each.
TEST(MSerialMedium, TransmitTimeCountsEveryBitOfACharacter)
{
    struct Case {
        int baud, dataBits, parity, stopBits;
        size_t count;
        long long micros;
    };
    const Case cases[] = {
        {2400, 8, 0, 1, 255, 1'062'500}, // 123 words written: longer than a second
        {9600, 8, 2, 1, 8, 9'167},       // 11 bits a character, rounded up
        {19200, 7, 1, 2, 10, 5'730},
        {1200, 8, 0, 2, 1, 9'167},
        {9600, 8, 0, 0, 96, 100'000},    // stop bits other than 2: one
        {115200, 8, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baud);
        CMSerial medium;
        structMSerialInfo s;
        s.nBaudRate = c.baud;
        s.nDataBits = c.dataBits;
        s.nParity = c.parity;
        s.nStopBits = c.stopBits;
        medium.SetConfig(&s);
        EXPECT_EQ(medium.TransmitTime(c.count).count(), c.micros);
    }
    CMSerial unset;
    EXPECT_EQ(unset.TransmitTime(255).count(), 0);
    CServerMSerial server; // a socket has no line time
    structMSerialInfo s;
    server.SetConfig(&s);
    EXPECT_EQ(server.TransmitTime(255).count(), 0);
}

} // namespace
