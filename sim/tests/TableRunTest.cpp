// Tables, sums and checksums, compiled and executed.

#include "DataRunFixture.h"

namespace simtest {
namespace {

class TableRunTest : public CDataRunTest {};
class SumRunTest : public CDataRunTest {};
class ChecksumRunTest : public CDataRunTest {};

TEST_P(TableRunTest, Executes) { RunCase(GetParam()); }
TEST_P(SumRunTest, Executes) { RunCase(GetParam()); }
TEST_P(ChecksumRunTest, Executes) { RunCase(GetParam()); }

// The Modbus request 01 03 00 00 00 01, one byte a word.
const std::vector<structElementValue> k_request = {{"D0", 0x01}, {"D1", 0x03}, {"D2", 0x00},
                                                   {"D3", 0x00}, {"D4", 0x00}, {"D5", 0x01}};

std::vector<structElementValue> With(std::vector<structElementValue> values, const structElementValue& more)
{
    values.push_back(more);
    return values;
}

INSTANTIATE_TEST_SUITE_P(Tables, TableRunTest, ::testing::Values(
    // The third entry fills the table; the next push stores nothing.
    structDataCase{"PushFillsTheTable", {"PUSH D100 D0 3", "PUSH D101 D0 3"},
                   {{"D0", 2}, {"D1", 11}, {"D2", 12}, {"D100", 13}, {"D101", 14}},
                   {{"D0", 3}, {"D1", 11}, {"D2", 12}, {"D3", 13}, {"D4", 0}, {"SM181", 1}}},
    structDataCase{"PushIntoEmpty", {"PUSH 5 D0 3"}, {{"SM181", 1}}, {{"D0", 1}, {"D1", 5}, {"SM181", 0}}},
    structDataCase{"PushCountAboveSize", {"PUSH 5 D0 3"}, {{"D0", 4}}, {{"D0", 4}, {"SM181", 1}}, 70},
    structDataCase{"PushBadSize", {"PUSH 5 D0 D50"}, {{"D50", 0}}, {{"D0", 0}}, 70},
    structDataCase{"FifoTakesTheOldest", {"FIFO D0 D10 3"}, {{"D0", 2}, {"D1", 11}, {"D2", 12}},
                   {{"D10", 11}, {"D0", 1}, {"D1", 12}, {"D2", 0}, {"D3", 0}, {"SM180", 0}}},
    structDataCase{"FifoOfTheLastEntry", {"FIFO D0 D10 3"}, {{"D0", 1}, {"D1", 11}},
                   {{"D10", 11}, {"D0", 0}, {"SM180", 1}}},
    structDataCase{"FifoFromEmpty", {"FIFO D0 D10 3"}, {{"D10", 9}}, {{"D10", 9}, {"SM180", 1}}},
    structDataCase{"FifoBadCount", {"FIFO D0 D10 3"}, {{"D0", -1}, {"D10", 9}}, {{"D10", 9}}, 70},
    structDataCase{"LifoTakesTheNewest", {"LIFO D0 D10 3"}, {{"D0", 2}, {"D1", 11}, {"D2", 12}},
                   {{"D10", 12}, {"D0", 1}, {"D1", 11}, {"D2", 12}, {"SM180", 0}}},
    structDataCase{"LifoOfTheLastEntry", {"LIFO D0 D10 3"}, {{"D0", 1}, {"D1", 11}}, {{"D10", 11}, {"SM180", 1}}},
    // A table that runs past the area moves what lies inside, then 65.
    structDataCase{"FifoPastTheArea", {"FIFO D7997 D10 4"}, {{"D7997", 2}, {"D7998", 11}, {"D7999", 12}},
                   {{"D10", 11}, {"D7997", 1}, {"D7998", 12}}, 65}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Sums, SumRunTest, ::testing::Values(
    structDataCase{"SumOf255Largest", {"FMOV 32767 D0 255", "SUM D0 255 D1000"}, {},
                   {{"D1000L", 255.0 * 32767}, {"SM180", 0}, {"SM181", 0}, {"SM182", 0}}},
    structDataCase{"SumCountTooLarge", {"SUM D0 D999 D1000"}, {{"D999", 256}, {"D1000", 3}}, {{"D1000", 3}}, 64},
    structDataCase{"SumSignedToZero", {"SUM D0 2 D10"}, {{"D0", -5}, {"D1", 5}, {"D10", 3}}, {{"D10L", 0}, {"SM180", 1}}},
    structDataCase{"DsumOverflow", {"DSUM D0 2 D10"}, {{"D0L", 2147483647}, {"D2L", 1}},
                   {{"D10L", -2147483648.0}, {"SM181", 1}, {"SM182", 0}}},
    structDataCase{"DsumNegativeOverflow", {"DSUM D0 2 D10"}, {{"D0L", -2147483647}, {"D2L", -3}},
                   {{"D10L", 2147483646}, {"SM181", 0}, {"SM182", 1}}},
    structDataCase{"Rsum", {"RSUM D0 3 D10"}, {{"D0R", 1.5}, {"D2R", 2.25}, {"D4R", -0.75}}, {{"D10R", 3}}},
    structDataCase{"RsumOverflow", {"RSUM D0 2 D10"}, {{"D0R", 3e38}, {"D2R", 3e38}, {"D10R", 7}},
                   {{"D10R", 7}, {"SM181", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Checksums, ChecksumRunTest, ::testing::Values(
    // The Modbus RTU CRC: bytes 0x84, 0x0A on the line.
    structDataCase{"Crc16OfAModbusRequest", {"CRC16 D0 6 D10"}, With(k_request, {"D10", -1}), {{"D10", 0x0A84}}},
    structDataCase{"CcittOfAModbusRequest", {"CCITT D0 6 D10"}, With(k_request, {"D10", -1}),
                   {{"D10", static_cast<int16_t>(0xB543)}}},
    structDataCase{"LrcOfTwoBytes", {"LRC D0 2 D10"}, {{"D0", 0x01}, {"D1", 0x03}}, {{"D10", 0xFC}}},
    structDataCase{"OnlyTheLowByteCounts", {"LRC D0 2 D10"}, {{"D0", 0x7701}, {"D1", 0x0103}}, {{"D10", 0xFC}}},
    structDataCase{"ZeroBytesLeaveTheResult", {"CRC16 D0 0 D10"}, {{"D10", 1234}}, {{"D10", 1234}}},
    structDataCase{"BytesPastTheArea", {"CRC16 D7998 4 D10"}, {{"D10", 1234}}, {{"D10", 1234}}, 65}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace simtest
