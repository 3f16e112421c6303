// The Modbus master on pseudo-terminal pairs, through the library's facade:
// libmodbus as an independent slave for functions 3 and 16, and a scripted
// PLC for the private functions (element lists, watch lists, files).
#include <gtest/gtest.h>
#include <termios.h>

#include <map>
#include <thread>

#include "../../platform/tests/TestTempDir.h"
#include "ModbusSlave.h"
#include "comm/Comm.h"
#include "comm/CommAlert.h"
#include "comm/ElemCmdResult.h"
#include "comm/ModbusProtocol.h"
#include "comm/SerialTermios.h"
#include "comm/XThread.h"
#include "model/MonitElemBuffer.h"
#include "platform/AtomicFile.h"
#include "platform/MessagePort.h"
#include "platform/tests/LastOf.h"

namespace {

using Bytes = std::vector<uint8_t>;
using platform::CRecordingTarget;

// A PLC that speaks the private functions, with bit and word memory by
// Modbus address, a registered watch list, files by code and a force table.
struct structFakeModbusPLC {
    std::map<uint16_t, uint8_t> bits;
    std::map<uint16_t, uint16_t> words;
    std::vector<uint16_t> watchBits, watchWords;
    uint8_t unit = 0;
    std::map<uint8_t, Bytes> files;      // downloaded, by code
    std::map<uint8_t, Bytes> pending;    // pieces of a download not yet closed
    Bytes upload;                        // what an upload reads
    Bytes info;                          // the information words
    std::vector<Bytes> forced;           // data of force requests
    bool firstWatchPiece = true;

    static void put16(Bytes& out, uint16_t v)
    {
        out.push_back(static_cast<uint8_t>(v >> 8));
        out.push_back(static_cast<uint8_t>(v & 0xFF));
    }
    static uint16_t at16(const Bytes& d, size_t i) { return static_cast<uint16_t>((d[i] << 8) | d[i + 1]); }

    std::optional<Bytes> Answer(const mbtest::structRequest& r)
    {
        if (!r.bCrcOk || r.data.empty()) return std::nullopt;
        const Bytes& d = r.data;
        auto frame = [&](Bytes data) { return mbtest::Frame(r.nStation, r.nFunction, data); };
        switch (r.nFunction) {
        case 104: case 107: case 109: { // long write: watch registration or a file
            uint8_t code = d[0], seq = d[1];
            if (code == 6 || code == 7) {
                auto& list = code == 6 ? watchBits : watchWords;
                size_t at = 4;
                if (firstWatchPiece) {
                    list.clear();
                    unit = d[2];
                    at = 5;
                }
                for (; at + 1 < d.size(); at += 2) list.push_back(at16(d, at));
                firstWatchPiece = seq == 254;
            } else {
                Bytes& file = pending[code];
                file.insert(file.end(), d.begin() + 2, d.end());
                if (seq == 254) files[code] = std::move(file), pending.erase(code);
            }
            return frame({code, seq});
        }
        case 105: case 108: { // long read
            uint8_t code = d[0], seq = d[1];
            Bytes payload;
            if (code == 6 || code == 7) {
                const auto& list = code == 6 ? watchBits : watchWords;
                payload.push_back(static_cast<uint8_t>(list.size()));
                for (uint16_t a : list) {
                    put16(payload, a);
                    if (code == 6) payload.push_back(bits[a]);
                    else put16(payload, words[a]);
                }
                Bytes data{code, 254};
                data.insert(data.end(), payload.begin(), payload.end());
                return frame(data);
            }
            size_t from = (seq - 1) * 240u;
            size_t to = std::min(upload.size(), from + 240);
            Bytes data{code, static_cast<uint8_t>(to >= upload.size() ? 254 : seq)};
            if (from < upload.size()) data.insert(data.end(), upload.begin() + static_cast<long>(from), upload.begin() + static_cast<long>(to));
            return frame(data);
        }
        case 102: case 103: { // element writes without sub-command
            size_t n = d[0];
            size_t step = r.nFunction == 102 ? 3 : 4;
            for (size_t i = 0; i < n && 1 + (i + 1) * step <= d.size(); ++i) {
                size_t at = 1 + i * step;
                if (r.nFunction == 102) bits[at16(d, at)] = d[at + 2];
                else words[at16(d, at)] = at16(d, at + 2);
            }
            return frame({d[0]});
        }
        case 106: {
            uint8_t sub = d[0];
            if (sub == 16) {
                Bytes data{16};
                data.insert(data.end(), info.begin(), info.end());
                return frame(data);
            }
            if (sub == 17 || sub == 49) return frame({sub, 1});
            if (sub == 5 || sub == 6) forced.push_back(d);
            return frame({sub});
        }
        default: return std::nullopt;
        }
    }
};

class ModbusLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
        CComm::Destroy();
        CComm::SetTimings(structCommTimings{});
        CComm::m_nPLCVersion = 1;
        g_fSetCommAlertSink([this](unsigned id, const std::string&) { ++alerts; (void)id; });
        settings.nBaudRate = 19200;
        settings.nParity = 0; // a pty carries 8 data bits without parity
        settings.nRetry = 2;
        settings.nTimeOut = 150;
        EnumProtocalType modbus = PROTOCAL_MODBUS;
        CComm::SetProtocal(&modbus);
    }
    void TearDown() override
    {
        CComm::Destroy();
        g_fSetCommAlertSink({});
        CComm::m_nPLCVersion = 0;
        platform::CMessagePort::Instance().ProcessPending();
    }
    CModbusProtocol* master() { return CComm::GetCommThread()->GetModbus(); }
    bool open(const std::string& device)
    {
        master()->GetSerial()->SetDeviceName(device);
        return CComm::OpenModbusSerialPort(&settings) == 1;
    }
    uint64_t attempts() { return master()->AttemptCount(); }
    size_t waitForMessages(CRecordingTarget& window, uint32_t message, size_t n)
    {
        for (int i = 0; i < 2000 && window.Count(message) < n; ++i) platform::CMessagePort::Instance().WaitAndProcess(5);
        return window.Count(message);
    }
    // The result of the n-th WM_USER+203 record; frees the record and its maps.
    int elemResult(CRecordingTarget& window, size_t n)
    {
        if (waitForMessages(window, comm_msg::kElemCmdResult, n) < n) return -1;
        std::vector<CRecordingTarget::Record> records;
        for (const auto& r : window.Records())
            if (r.message == comm_msg::kElemCmdResult) records.push_back(r);
        auto* record = reinterpret_cast<structElemCmdResult*>(records[n - 1].lParam);
        int result = record->nResult;
        g_fFreeElemCmdResult(record, reinterpret_cast<CSoftAddrMap*>(records[n - 1].wParam));
        return result;
    }
    static std::unique_ptr<CSoftAddrMap> mapOf(std::initializer_list<std::tuple<const char*, const char*, int>> items)
    {
        auto map = std::make_unique<CSoftAddrMap>();
        for (auto [name, value, type] : items) {
            structSoftAddr r;
            r.strName = name;
            r.strValue = value;
            r.nType = type;
            map->AddElem(r);
        }
        return map;
    }

    structMSerialInfo settings;
    std::atomic<int> alerts{0};
    CTestTempDir dir;
};

TEST_F(ModbusLine, RegistersRoundTripAgainstLibmodbus)
{
    mbtest::CLibModbusSlave slave;
    ASSERT_TRUE(slave.Valid());
    ASSERT_TRUE(open(slave.SlavePath()));
    std::vector<uint16_t> out{1, 2, 0x1234, 0xFFFF, 0};
    ASSERT_EQ(CComm::WrtMultiWord("D100", 5, &out, EXECUTE_WAIT, LEVEL_URGENT), 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(slave.Register(100 + i), out[i]) << i;
    slave.SetRegister(8005, 77); // SD5
    std::vector<uint16_t> in(5, 9);
    ASSERT_EQ(CComm::RdMultiWord("D100", 5, &in, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(in, out);
    std::vector<uint16_t> one(1);
    ASSERT_EQ(CComm::RdMultiWord("SD5", 1, &one, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(one[0], 77);
    // 123 words is the most one request carries.
    std::vector<uint16_t> many(123);
    for (size_t i = 0; i < many.size(); ++i) many[i] = static_cast<uint16_t>(i * 3);
    ASSERT_EQ(CComm::WrtMultiWord("D1000", 123, &many, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(slave.Register(1122), 366);
}

TEST_F(ModbusLine, TheLineIsSetForEightDataBitsWithoutParity)
{
    mbtest::CScriptedModbusSlave slave;
    ASSERT_TRUE(slave.Valid());
    ASSERT_TRUE(open(slave.SlavePath()));
    termios io{};
    ASSERT_EQ(::tcgetattr(slave.SlaveFd(), &io), 0);
    EXPECT_EQ(io.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(io.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(io.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(cfgetospeed(&io), static_cast<speed_t>(B19200));
    // The usual Modbus line (8 data bits, even parity, one stop bit) maps as it should.
    structMSerialInfo even;
    termios e{};
    ASSERT_TRUE(g_fSerialToTermios(CMSerial::LineSettings(even), e));
    EXPECT_EQ(e.c_cflag & (PARENB | PARODD | CSTOPB), static_cast<tcflag_t>(PARENB));
    EXPECT_EQ(cfgetospeed(&e), static_cast<speed_t>(B9600));
}

TEST_F(ModbusLine, AnExceptionReplyIsRetriedAndFails)
{
    mbtest::CLibModbusSlave slave(1, 10000);
    ASSERT_TRUE(slave.Valid());
    ASSERT_TRUE(open(slave.SlavePath()));
    std::vector<uint16_t> words(2);
    uint64_t before = attempts();
    // R5 is register 13005, beyond the slave's table: exception 2 (illegal data address).
    EXPECT_EQ(master()->Buffer()->HasReplies(), false);
    EXPECT_EQ(CComm::RdMultiWord("R5", 2, &words, EXECUTE_WAIT, LEVEL_URGENT), 2);
    EXPECT_EQ(attempts() - before, 4u); // the record's two retries make a retry limit of 3: four tries
    EXPECT_EQ(slave.Indications(), 4);
    // Directly: the master's result is the exception code.
    int result = -1;
    CComm::GetCommThread()->BetweenCommands([&] {
        result = master()->ReadHoldingRegisters("R5", 2);
        return 1;
    });
    EXPECT_EQ(result, 2);
    EXPECT_FALSE(master()->Buffer()->HasReplies());
}

TEST_F(ModbusLine, NoAnswerTimesOutAfterTheRetries)
{
    mbtest::CLibModbusSlave slave(7); // answers station 7 only; the master asks station 1
    ASSERT_TRUE(slave.Valid());
    ASSERT_TRUE(open(slave.SlavePath()));
    EXPECT_EQ(master()->GetRetryLimit(), 3); // the record's retry count + 1
    std::vector<uint16_t> words(2);
    uint64_t before = attempts();
    EXPECT_EQ(CComm::RdMultiWord("D0", 2, &words, EXECUTE_WAIT, LEVEL_URGENT), comm_result::kTimeout);
    EXPECT_EQ(attempts() - before, 4u); // tried up to the retry limit + 1 times
    EXPECT_EQ(slave.Indications(), 0);
    // New settings, with a shorter reply time-out: a request is tried the retry count + 2 times,
    // by function 3 as by the private functions.
    struct Case {
        int retries;
        uint64_t tries;
    };
    for (const Case c : {Case{0, 2}, Case{3, 5}}) {
        SCOPED_TRACE(c.retries);
        settings.nRetry = c.retries;
        settings.nTimeOut = 60;
        CComm::SetCommunicatModbusCfg(&settings, 0);
        EXPECT_EQ(master()->GetRetryLimit(), c.retries + 1);
        EXPECT_EQ(master()->GetTimeout(), 60);
        before = attempts();
        structPLCInfo info;
        EXPECT_EQ(CComm::GetVKRInfo(&info, EXECUTE_WAIT, LEVEL_URGENT), comm_result::kTimeout);
        EXPECT_EQ(attempts() - before, c.tries);
        before = attempts();
        EXPECT_EQ(CComm::RdMultiWord("D0", 2, &words, EXECUTE_WAIT, LEVEL_URGENT), comm_result::kTimeout);
        EXPECT_EQ(attempts() - before, c.tries);
    }
}

// A PLC that answers only after the master has stopped waiting: its late
// reply comes while the next request is out, and must not pass for that
// request's answer, whose values are other ones.
TEST_F(ModbusLine, AReplyThatComesAfterTheTimeOutIsNeverTakenForALaterRequest)
{
    mbtest::CLibModbusSlave slave;
    ASSERT_TRUE(slave.Valid());
    settings.nRetry = 0; // two tries
    settings.nTimeOut = 600;
    ASSERT_TRUE(open(slave.SlavePath()));
    const std::map<std::string, std::vector<uint16_t>> blocks = {
        {"D0", {11, 12}}, {"D100", {21, 22}}, {"D200", {31, 32}}, {"D300", {41, 42}}};
    for (const auto& [start, values] : blocks) {
        uint16_t address = 0;
        ASSERT_TRUE(CModbusProtocol::ElemToAddr(start, false, address));
        for (size_t i = 0; i < values.size(); ++i) slave.SetRegister(address + static_cast<int>(i), values[i]);
    }
    // A read gives its own values, or fails and leaves the caller's words as they were.
    const auto readIsRight = [&](const std::string& start) {
        SCOPED_TRACE(start);
        std::vector<uint16_t> words{7, 7};
        const int result = CComm::RdMultiWord(start, 2, &words, EXECUTE_WAIT, LEVEL_URGENT);
        const std::vector<uint16_t> untouched{7, 7};
        EXPECT_EQ(words, result == comm_result::kSuccess ? blocks.at(start) : untouched);
        return result == comm_result::kSuccess;
    };
    // Every reply comes half a time-out after the master gave it up (at 610 ms),
    // when the next request has gone out (70 ms after that).
    slave.Line().SetReplyDelay(900);
    readIsRight("D0");
    readIsRight("D100");
    // A reply so late that it misses the second try as well (which the PLC
    // answers only after it, as a line carries one reply after the other)
    // comes while the next read is out. The read it belongs to may still
    // take it; the next one gets its own values.
    slave.Line().SetReplyDelay(0);
    slave.Line().QueueReplyDelays({1650});
    readIsRight("D200");
    EXPECT_TRUE(readIsRight("D300"));
}

// A long reply on a slow line takes longer than the reply time-out to arrive;
// it is read whole, for it never pauses for that long.
TEST_F(ModbusLine, ALongReplyOnASlowLineIsReadWhole)
{
    for (const mbtest::structSlowRead c : mbtest::k_SlowReads) {
        SCOPED_TRACE(c.nBaud);
        mbtest::CLibModbusSlave slave;
        ASSERT_TRUE(slave.Valid());
        const std::vector<uint16_t> values = slave.FillRegisters(500, c.nWords);
        slave.Line().SetBaud(c.nBaud);
        settings.nBaudRate = c.nBaud;
        settings.nTimeOut = 1000; // the whole reply takes more than a second
        ASSERT_TRUE(open(slave.SlavePath()));
        std::vector<uint16_t> words(c.nWords, 7);
        ASSERT_EQ(CComm::RdMultiWord("D500", c.nWords, &words, EXECUTE_WAIT, LEVEL_URGENT), comm_result::kSuccess);
        EXPECT_EQ(words, values);
        EXPECT_EQ(CComm::CloseModbusSerialPort(), 1);
    }
}

// The same for a private function, whose reply ends by its CRC and the
// silence after it: a piece of 240 bytes of an upload at 1200 baud.
TEST_F(ModbusLine, ALongUploadPieceOnASlowLineIsReadWhole)
{
    mbtest::CScriptedModbusSlave slave;
    structFakeModbusPLC plc;
    slave.SetHandler([&](const mbtest::structRequest& r) { return plc.Answer(r); });
    slave.Line().SetBaud(1200);
    settings.nBaudRate = 1200;
    settings.nTimeOut = 1000;
    ASSERT_TRUE(open(slave.SlavePath()));
    for (int i = 0; i < 240; ++i) plc.upload.push_back(static_cast<uint8_t>(i * 13 + 5));
    std::string target = dir.File("slow.bin");
    CRecordingTarget window;
    ASSERT_EQ(CComm::Upload(target, 33, window.Id(), EXECUTE_WAIT, LEVEL_NORMAL), 1);
    std::string back;
    ASSERT_TRUE(platform::g_fReadWholeFile(target, back));
    EXPECT_EQ(Bytes(back.begin(), back.end()), plc.upload);
}

// A request that takes longer on the line than the reply time-out: the
// wait for the reply begins once the request has been sent, so the first
// try gets its answer and the slave carries the write out once.
TEST_F(ModbusLine, AWriteLongerOnTheLineThanTheTimeOutSucceedsOnTheFirstTry)
{
    mbtest::CLibModbusSlave slave;
    ASSERT_TRUE(slave.Valid());
    slave.Line().SetBaud(2400); // the 255 bytes of 123 words take 1.06 s
    settings.nBaudRate = 2400;
    settings.nTimeOut = 1000;
    settings.nRetry = 3;
    ASSERT_TRUE(open(slave.SlavePath()));
    std::vector<uint16_t> words(123);
    for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<uint16_t>(0x0101 * i + 7);
    ASSERT_EQ(CComm::WrtMultiWord("D1000", 123, &words, EXECUTE_WAIT, LEVEL_URGENT), comm_result::kSuccess);
    EXPECT_EQ(slave.Indications(), 1);
    for (size_t i = 0; i < words.size(); ++i) ASSERT_EQ(slave.Register(1000 + static_cast<int>(i)), words[i]) << i;
}

// The same for a piece of a file download: the first piece, of 246 bytes,
// takes longer on the line than the wait for its reply, and is sent once.
TEST_F(ModbusLine, ADownloadPieceLongerOnTheLineThanTheTimeOutGoesOnce)
{
    mbtest::CScriptedModbusSlave slave;
    structFakeModbusPLC plc;
    slave.SetHandler([&](const mbtest::structRequest& r) { return plc.Answer(r); });
    slave.Line().SetBaud(4800); // 512 ms for the first piece; its reply is awaited for 320 ms
    settings.nBaudRate = 4800;
    settings.nTimeOut = 300;
    ASSERT_TRUE(open(slave.SlavePath()));
    std::string content(241, '\0'); // the last piece, of one byte, waits the long time
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 11 + 1);
    std::string path = dir.File("PLCAPP.UCD");
    ASSERT_TRUE(platform::g_fWriteFileAtomic(path, content));
    CRecordingTarget window;
    ASSERT_EQ(CComm::Download(path, 93, window.Id(), EXECUTE_WAIT, LEVEL_NORMAL), comm_result::kSuccess);
    EXPECT_EQ(plc.files[93], Bytes(content.begin(), content.end()));
    std::vector<int> sequences;
    for (const auto& r : slave.Requests()) sequences.push_back(r.data.size() >= 2 ? r.data[1] : -1);
    EXPECT_EQ(sequences, (std::vector<int>{1, 254}));
}

// After an attempt that got no reply, or part of one, the next request
// waits until the line has been quiet for the time-out. A whole reply that
// was refused needs no such wait: the slave has answered, nothing more of
// it is on its way.
TEST_F(ModbusLine, OnlyAnAttemptWithoutAWholeReplyMakesTheNextRequestWaitForQuiet)
{
    using Handler = mbtest::CScriptedModbusSlave::Handler;
    const Bytes good = mbtest::Frame(1, 3, {4, 0, 1, 0, 2});
    struct Case {
        const char* what;
        Handler answer;
        int result;
        uint64_t quietWaits; // over the failed read and a good one after it
    };
    const Case cases[] = {
        {"an exception", [](const mbtest::structRequest& r) -> std::optional<Bytes> {
             return mbtest::Frame(r.nStation, r.nFunction | 0x80, {2});
         }, comm_result::kFailed, 0},
        {"a whole frame with a bad CRC", [](const mbtest::structRequest& r) -> std::optional<Bytes> {
             return mbtest::Frame(r.nStation, r.nFunction, {4, 0, 1, 0, 2}, true);
         }, comm_result::kFailed, 0},
        {"another station's reply", [](const mbtest::structRequest& r) -> std::optional<Bytes> {
             return mbtest::Frame(r.nStation + 1, r.nFunction, {4, 0, 1, 0, 2});
         }, comm_result::kFailed, 0},
        {"no reply", [](const mbtest::structRequest&) -> std::optional<Bytes> { return std::nullopt; },
         comm_result::kTimeout, 2},
        {"a reply cut short", [good](const mbtest::structRequest&) -> std::optional<Bytes> {
             return Bytes(good.begin(), good.begin() + 5);
         }, comm_result::kFailed, 2},
        {"a reply with bytes beyond its length", [good](const mbtest::structRequest&) -> std::optional<Bytes> {
             Bytes longer = mbtest::Frame(1, 3, {4, 0, 1, 0, 2}, true);
             longer.insert(longer.end(), {0x55, 0x55, 0x55});
             return longer;
         }, comm_result::kFailed, 2},
    };
    settings.nRetry = 0; // two tries
    settings.nTimeOut = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mbtest::CScriptedModbusSlave slave;
        ASSERT_TRUE(slave.Valid());
        slave.SetHandler(c.answer);
        ASSERT_TRUE(open(slave.SlavePath()));
        const uint64_t before = master()->QuietWaitCount();
        std::vector<uint16_t> words{7, 7};
        EXPECT_EQ(CComm::RdMultiWord("D0", 2, &words, EXECUTE_WAIT, LEVEL_URGENT), c.result);
        EXPECT_EQ(slave.Requests().size(), 2u);
        slave.SetHandler([good](const mbtest::structRequest&) -> std::optional<Bytes> { return good; });
        ASSERT_EQ(CComm::RdMultiWord("D0", 2, &words, EXECUTE_WAIT, LEVEL_URGENT), comm_result::kSuccess);
        EXPECT_EQ(words, (std::vector<uint16_t>{1, 2}));
        EXPECT_EQ(master()->QuietWaitCount() - before, c.quietWaits);
        EXPECT_EQ(CComm::CloseModbusSerialPort(), 1);
    }
}

TEST_F(ModbusLine, ACrcErrorFailsEveryAttempt)
{
    mbtest::CScriptedModbusSlave slave;
    ASSERT_TRUE(slave.Valid());
    slave.SetHandler([](const mbtest::structRequest& r) -> std::optional<Bytes> {
        return mbtest::Frame(r.nStation, r.nFunction, {4, 0, 1, 0, 2}, true);
    });
    ASSERT_TRUE(open(slave.SlavePath()));
    int result = -1;
    CComm::GetCommThread()->BetweenCommands([&] {
        result = master()->ReadHoldingRegisters("D0", 2);
        return 1;
    });
    EXPECT_EQ(result, modbus::kBadCRC);
    ASSERT_EQ(slave.Requests().size(), 4u);
    for (const auto& r : slave.Requests()) EXPECT_EQ(r.raw, mbtest::Frame(1, 3, {0, 0, 0, 2}));
    std::vector<uint16_t> words(2);
    EXPECT_EQ(CComm::RdMultiWord("D0", 2, &words, EXECUTE_WAIT, LEVEL_URGENT), comm_result::kFailed);
}

TEST_F(ModbusLine, ARegisterReplyWithFewerWordsThanAskedFails)
{
    mbtest::CScriptedModbusSlave slave;
    ASSERT_TRUE(slave.Valid());
    // A good frame that carries one word where three were asked for.
    slave.SetHandler([](const mbtest::structRequest& r) -> std::optional<Bytes> {
        return mbtest::Frame(r.nStation, r.nFunction, {2, 0x12, 0x34});
    });
    ASSERT_TRUE(open(slave.SlavePath()));
    std::vector<uint16_t> words{7, 7, 7};
    EXPECT_EQ(CComm::RdMultiWord("D0", 3, &words, EXECUTE_WAIT, LEVEL_URGENT), comm_result::kFailed);
    EXPECT_EQ(words, (std::vector<uint16_t>{7, 7, 7})); // nothing half-read reaches the caller
    EXPECT_FALSE(master()->Buffer()->HasReplies());
}

TEST_F(ModbusLine, WatchRegistrationAndReadThroughTheFacade)
{
    mbtest::CScriptedModbusSlave slave;
    structFakeModbusPLC plc;
    slave.SetHandler([&](const mbtest::structRequest& r) { return plc.Answer(r); });
    ASSERT_TRUE(open(slave.SlavePath()));
    auto watch = std::make_shared<CMonitElemBuffer>();
    watch->WriteMonitBuf(mapOf({{"M3", "", softaddr::kBool}, {"X1", "", softaddr::kBool},
                                {"D10", "", softaddr::kWord}, {"D11", "", softaddr::kInt},
                                {"C200", "", softaddr::kDWord}, {"LM0", "", softaddr::kBool}})
                             .get(),
                         0);
    CRecordingTarget window;
    ASSERT_EQ(CComm::WriteWatchElem(4, k_nProgSubroutine, watch, window.Id(), EXECUTE_WAIT, LEVEL_NORMAL), 1);
    EXPECT_EQ(plc.unit, 4);
    EXPECT_EQ(plc.watchBits, (std::vector<uint16_t>{2003, 1201})); // map order: M3 before X1? keys sort by name
    EXPECT_EQ(plc.watchWords, (std::vector<uint16_t>{10, 11, 9700, 9701}));
    plc.bits = {{2003, 1}, {1201, 0}};
    plc.words = {{10, 65535}, {11, 65535}, {9700, 1}, {9701, 2}};
    ASSERT_EQ(CComm::ReadWatchElemValue(watch, window.Id(), EXECUTE_WAIT, LEVEL_NORMAL), 1);
    CSoftAddrMap values;
    watch->ReadMonitBuf(&values);
    auto value = [&](int type, const char* name) {
        structSoftAddr* r = values.Lookup(CSoftAddrMap::MakeKey(type, name));
        return r ? r->strValue : std::string("missing");
    };
    EXPECT_EQ(value(softaddr::kBool, "M3"), "ON");
    EXPECT_EQ(value(softaddr::kBool, "X1"), "OFF");
    EXPECT_EQ(value(softaddr::kWord, "D10"), "65535");
    EXPECT_EQ(value(softaddr::kInt, "D11"), "-1");
    EXPECT_EQ(value(softaddr::kDWord, "C200"), "65538");
    // The registration always reports (72); a good read reports nothing.
    ASSERT_EQ(waitForMessages(window, comm_msg::kWatchResult, 1), 1u);
    EXPECT_EQ(window.Records()[0].lParam, 72);
    // Requests: function 104 for version 1; the reads with 105, sub-codes 6 then 7.
    std::vector<std::pair<int, int>> seen;
    for (const auto& r : slave.Requests()) seen.push_back({r.nFunction, r.data[0]});
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{104, 6}, {104, 7}, {105, 6}, {105, 7}}));
}

TEST_F(ModbusLine, ElementWritesAndForcesThroughTheFacade)
{
    mbtest::CScriptedModbusSlave slave;
    structFakeModbusPLC plc;
    slave.SetHandler([&](const mbtest::structRequest& r) { return plc.Answer(r); });
    ASSERT_TRUE(open(slave.SlavePath()));
    CRecordingTarget window;
    EXPECT_EQ(CComm::WriteElemValue(mapOf({{"M5", "ON", softaddr::kBool}, {"D7", "1234", softaddr::kWord},
                                           {"D20", "-2", softaddr::kDInt}}),
                                    window.Id(), nullptr, EXECUTE_POST, LEVEL_NORMAL),
              0);
    EXPECT_EQ(elemResult(window, 1), 1);
    EXPECT_EQ(plc.bits[2005], 1);
    EXPECT_EQ(plc.words[7], 1234);
    EXPECT_EQ(plc.words[20], 0xFFFF);
    EXPECT_EQ(plc.words[21], 0xFFFE);

    CComm::m_nPLCVersion = 0; // private requests then use 153
    EXPECT_EQ(CComm::Force(mapOf({{"Y2", "ON", softaddr::kBool}}), window.Id(), nullptr, EXECUTE_POST,
                           LEVEL_URGENT),
              0);
    EXPECT_EQ(elemResult(window, 2), 1);
    ASSERT_FALSE(slave.Requests().empty());
    EXPECT_EQ(g_fLastOf(slave.Requests()).data, (Bytes{153, 1, 0, 2, 1}));

    // An element without a Modbus address fails the command before anything is sent.
    size_t sent = slave.Requests().size();
    EXPECT_EQ(CComm::WriteElemValue(mapOf({{"M6", "ON", softaddr::kBool}, {"LM0", "ON", softaddr::kBool}}),
                                    window.Id(), nullptr, EXECUTE_POST, LEVEL_NORMAL),
              0);
    EXPECT_EQ(elemResult(window, 3), 2);
    EXPECT_EQ(slave.Requests().size(), sent);
    // An empty map is a failure over Modbus.
    EXPECT_EQ(CComm::Unforce(std::make_unique<CSoftAddrMap>(), window.Id(), nullptr, EXECUTE_POST, LEVEL_URGENT), 0);
    EXPECT_EQ(elemResult(window, 4), 2);
}

TEST_F(ModbusLine, FileDownloadInPiecesAndUpload)
{
    mbtest::CScriptedModbusSlave slave;
    structFakeModbusPLC plc;
    slave.SetHandler([&](const mbtest::structRequest& r) { return plc.Answer(r); });
    ASSERT_TRUE(open(slave.SlavePath()));
    std::string content(500, '\0');
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + 3);
    std::string path = dir.File("PLCAPP.UCD");
    ASSERT_TRUE(platform::g_fWriteFileAtomic(path, content));
    CRecordingTarget window;
    ASSERT_EQ(CComm::Download(path, 93, window.Id(), EXECUTE_POST, LEVEL_NORMAL), 0);
    ASSERT_EQ(waitForMessages(window, comm_msg::kTransferResult, 1), 1u);
    EXPECT_EQ(window.Records()[0].wParam, 1u);
    EXPECT_EQ(window.Records()[0].lParam, 93);
    EXPECT_EQ(plc.files[93], Bytes(content.begin(), content.end()));
    std::vector<std::pair<int, size_t>> pieces;
    for (const auto& r : slave.Requests()) pieces.push_back({r.data[1], r.data.size() - 2});
    EXPECT_EQ(pieces, (std::vector<std::pair<int, size_t>>{{1, 240}, {2, 240}, {254, 20}}));

    // A code the transfer filter refuses and an empty file send nothing and fail.
    slave.ClearRequests();
    EXPECT_EQ(CComm::Download(path, 156, window.Id(), EXECUTE_WAIT, LEVEL_NORMAL), 2);
    std::string empty = dir.File("empty");
    ASSERT_TRUE(platform::g_fWriteFileAtomic(empty, ""));
    EXPECT_EQ(CComm::Download(empty, 93, window.Id(), EXECUTE_WAIT, LEVEL_NORMAL), 2);
    EXPECT_TRUE(slave.Requests().empty());

    plc.upload.assign(content.begin(), content.begin() + 300);
    std::string target = dir.File("up.bin");
    ASSERT_TRUE(platform::g_fWriteFileAtomic(target, std::string(1000, 'x')));
    EXPECT_EQ(CComm::Upload(target, 33, window.Id(), EXECUTE_WAIT, LEVEL_NORMAL), 1);
    std::string back;
    ASSERT_TRUE(platform::g_fReadWholeFile(target, back));
    EXPECT_EQ(back, content.substr(0, 300));
    EXPECT_EQ(g_fLastOf(slave.Requests()).data, (Bytes{93, 2})); // 33 goes as 93
}

TEST_F(ModbusLine, FacadeResultCodes)
{
    mbtest::CScriptedModbusSlave slave;
    structFakeModbusPLC plc;
    plc.info = Bytes(58, 0);
    plc.info[0] = 0;
    plc.info[1] = 17;  // product code 17
    plc.info[2] = 0x0B;
    plc.info[3] = 0xB8; // firmware 3000
    slave.SetHandler([&](const mbtest::structRequest& r) { return plc.Answer(r); });
    ASSERT_TRUE(open(slave.SlavePath()));
    structPLCInfo info;
    EXPECT_EQ(CComm::GetVKRInfo(&info, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(info.ProductCode(), 17);
    EXPECT_EQ(CComm::m_nPLCVersion.load(), 2);
    EnumPLCState state = PLC_STOP;
    EXPECT_EQ(CComm::GetVKRState(&state, 0, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(state, PLC_RUN);
    EXPECT_EQ(g_fLastOf(slave.Requests()).data, (Bytes{49})); // version 2
    EXPECT_EQ(CComm::SingleCommand(84, 0, EXECUTE_WAIT, LEVEL_URGENT), 1);
    EXPECT_EQ(g_fLastOf(slave.Requests()).data, (Bytes{3}));

    size_t sent = slave.Requests().size();
    EXPECT_EQ(CComm::SingleCommand(157, 0, EXECUTE_WAIT, LEVEL_URGENT), 2); // no Modbus form
    EXPECT_EQ(CComm::ClearStorageCard(1, EXECUTE_WAIT, LEVEL_URGENT), 2);
    EXPECT_EQ(CComm::SettingSerialBaud(9600, EXECUTE_WAIT, LEVEL_URGENT), 2);
    CSoftAddrMap map;
    EXPECT_EQ(CComm::ReadElemValue(&map, 0, EXECUTE_WAIT, LEVEL_URGENT), 2);
    EXPECT_EQ(CComm::CheckPassword(151, "x", EXECUTE_WAIT, LEVEL_URGENT), 2);
    std::vector<uint16_t> words(2);
    EXPECT_EQ(CComm::WrtMultiWord("D0", 3, &words, EXECUTE_WAIT, LEVEL_URGENT), 2); // fewer words than counted
    std::vector<uint16_t> tooMany(124);
    EXPECT_EQ(CComm::WrtMultiWord("D0", 124, &tooMany, EXECUTE_WAIT, LEVEL_URGENT), 2); // no request that long
    EXPECT_EQ(CComm::RdMultiWord("LM5", 1, &words, EXECUTE_WAIT, LEVEL_URGENT), 2);   // no Modbus address
    EXPECT_EQ(slave.Requests().size(), sent);
    EXPECT_EQ(CComm::GetVKRInfo(nullptr, EXECUTE_WAIT, LEVEL_URGENT), comm_result::kRefused);

    // A password the PLC refuses (an exception reply) gives 5.
    slave.SetHandler([](const mbtest::structRequest& r) -> std::optional<Bytes> {
        return mbtest::Frame(r.nStation, r.nFunction | 0x80, {4});
    });
    EXPECT_EQ(CComm::CheckPassword(64, "1234", EXECUTE_WAIT, LEVEL_URGENT), comm_result::kPasswordRefused);
    EXPECT_EQ(g_fLastOf(slave.Requests()).data, (Bytes{64, '1', '2', '3', '4'}));

    // With the port closed, commands find the link not open.
    EXPECT_EQ(CComm::CloseModbusSerialPort(), 1);
    master()->GetSerial()->SetDeviceName(dir.File("no-such-device"));
    EXPECT_EQ(CComm::GetVKRState(&state, 0, EXECUTE_WAIT, LEVEL_URGENT), comm_result::kNotOpen);
    EXPECT_EQ(CComm::OpenModbusSerialPort(&settings), 0);
    EXPECT_EQ(CComm::OpenModbusSerialPort(nullptr), 0);
}

} // namespace
