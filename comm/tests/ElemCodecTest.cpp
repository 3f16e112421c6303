// The element encoding: names, types and values to bytes and reply records
// back to element records.
#include <gtest/gtest.h>

#include "comm/CommAlert.h"
#include "comm/ProtocolBase.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The buffer starts empty, so the result holds the bytes of this one name and nothing else.
Bytes name(const std::string& n, int type)
{
    Bytes out;
    CProtocolBase::EncodeName(n, type, out);
    return out;
}

// The first byte carries the form in its high four bits and the type in the low four. D10Z1 as INT
// gives 35 = 0x23: form 2, type 3, then class 9, the number 10 high byte first, group 0 and index
// 1. Plain names take 4 bytes, the other forms 6. An unknown class keeps form, type and group but
// gets class and number 0.
TEST(ElemCodec, NameParts)
{
    struct Case { const char* name; int type; Bytes bytes; };
    const Case cases[] = {
        {"D10Z1", softaddr::kInt, {35, 9, 0, 10, 0, 1}},
        {"K4X0", softaddr::kWord, {18, 1, 0, 0, 4, 0}},
        {"Z3", softaddr::kWord, {2, 11, 0, 3}},
        {"M100", softaddr::kBool, {1, 3, 0, 100}},
        {"SD10Z1", softaddr::kWord, {34, 12, 0, 10, 0, 1}},
        {"K2M8Z3", softaddr::kWord, {50, 3, 0, 8, 2, 3}},
        {"LM5", softaddr::kBool, {1, 4, 0, 5}},
        {"SM300", softaddr::kBool, {1, 5, 0x01, 0x2C}},
        {"R1000", softaddr::kDInt, {5, 15, 0x03, 0xE8}},
        {"D200", softaddr::kReal, {6, 9, 0, 200}},
        {"C3", softaddr::kDWord, {4, 8, 0, 3}},
        {"T7", 99, {1, 7, 0, 7}},              // an unknown type goes as BOOL
        {"Q12", softaddr::kWord, {2, 0, 0, 0}}, // no such class
        {"K4D0", softaddr::kWord, {18, 0, 0, 0, 4, 0}}, // D has no bit groups
        {"MX10", softaddr::kBool, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(name(c.name, c.type), c.bytes) << c.name;
        // NameSize has to agree with the encoder even for names without a class, as both decide
        // between 4 and 6 bytes.
        EXPECT_EQ(CProtocolBase::NameSize(c.name), c.bytes.size()) << c.name;
    }
}

// Values go high byte first, which 305419896 = 0x12345678 shows as 12 34 56 78. Negative numbers
// are two's complement in the width of the type, and REAL is the IEEE single: 1.5 is 0x3FC00000.
// BOOL compares the text exactly, so lower-case "on" encodes as 0.
TEST(ElemCodec, Values)
{
    struct Case { const char* text; int type; Bytes bytes; };
    const Case cases[] = {
        {"-1", softaddr::kInt, {0xFF, 0xFF}},         {"1.5", softaddr::kReal, {0x3F, 0xC0, 0, 0}},
        {"ON", softaddr::kBool, {1}},                 {"OFF", softaddr::kBool, {0}},
        {"on", softaddr::kBool, {0}},                 {"65534", softaddr::kWord, {0xFF, 0xFE}},
        {"-2", softaddr::kDInt, {0xFF, 0xFF, 0xFF, 0xFE}}, {"4294967295", softaddr::kDWord, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"305419896", softaddr::kDWord, {0x12, 0x34, 0x56, 0x78}},
    };
    for (const Case& c : cases) {
        Bytes out;
        CProtocolBase::EncodeValue(c.text, c.type, out);
        EXPECT_EQ(out, c.bytes) << c.text;
    }
}

// A list is a count byte followed by the names, each with its value when the flag is true. M100 ON
// gives count 1, four name bytes and one value byte. The second call reuses the buffer and gets 11
// bytes, so the builder replaces old content instead of appending.
TEST(ElemCodec, ForceListOfOneAndUnforceListWithoutValues)
{
    CSoftAddrMap map;
    map.AddElem({"M100", "ON", softaddr::kBool});
    Bytes list;
    ASSERT_TRUE(CProtocolBase::BuildElemList(map, true, list));
    EXPECT_EQ(list, (Bytes{1, 1, 3, 0, 100, 1}));

    map.AddElem({"D10Z1", "7", softaddr::kInt});
    ASSERT_TRUE(CProtocolBase::BuildElemList(map, false, list));
    EXPECT_EQ(list.size(), 1u + 4 + 6);
    EXPECT_EQ(list[0], 2);

    // The literal is split because a hex escape takes every hex digit that follows: unsplit, D and
    // 1 would become part of it.
    map.SetAt("\x02" "D1", nullptr); // an entry without record
    EXPECT_FALSE(CProtocolBase::BuildElemList(map, true, list));
}

// The count has to fit in one byte, so 255 is the largest list and 256 is refused rather than
// wrapped to 0. The overload for pointers lets one element repeat, which is enough to test the
// limit.
TEST(ElemCodec, ListsOfMoreThan255ElementsAreRefused)
{
    std::vector<structSoftAddr> records(256, {"M1", "ON", softaddr::kBool});
    std::vector<const structSoftAddr*> pointers;
    for (auto& r : records) pointers.push_back(&r);
    Bytes list;
    EXPECT_FALSE(CProtocolBase::BuildElemList(pointers, true, list));
    pointers.pop_back();
    ASSERT_TRUE(CProtocolBase::BuildElemList(pointers, true, list));
    EXPECT_EQ(list[0], 255);
}

// Collects alerts without a link or a worker. The sink captures the fixture and is therefore
// removed in TearDown.
class Records : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_fSetCommAlertSink([this](unsigned id, const std::string&) { alerts.push_back(id); });
    }
    void TearDown() override { g_fSetCommAlertSink({}); }
    std::vector<unsigned> alerts;
};

// Covers the four forms and six types in one reply. The same bytes 255, 254 read as 65534 for WORD
// and as -2 for INT, so the type in the record decides. The first frame ends after 9 bytes: the
// count, the 6 bytes of D0 and the first 2 of D1. Decoding frame by frame would fail there.
TEST_F(Records, DecodesEveryFormAndTypeAcrossFrames)
{
    Bytes data{7,
               2, 9, 0, 0, 255, 254,           // D0 WORD 65534
               3, 9, 0, 1, 255, 254,           // D1 INT -2
               1, 3, 0, 100, 1,                // M100 ON
               18, 2, 0, 8, 4, 0, 0x12, 0x34,  // K4Y8 WORD
               37, 9, 0, 10, 0, 1, 0xFF, 0xFF, 0xFF, 0xFE, // D10Z1 DINT -2
               54, 3, 0, 0, 2, 3, 0x3F, 0xC0, 0, 0,        // K2M0Z3 REAL 1.5
               4, 15, 0, 5, 0xFF, 0xFF, 0xFF, 0xFF};       // R5 DWORD
    // Cut across a record boundary: the frames are joined first.
    std::vector<Bytes> frames{Bytes(data.begin(), data.begin() + 9), Bytes(data.begin() + 9, data.end())};
    CSoftAddrMap map;
    // With true as the last argument, elements missing from the map are added; it starts empty
    // here.
    ASSERT_EQ(CProtocolBase::ReadElemRecords(frames, map, true), 1);
    struct Want { int type; const char* name; const char* value; };
    const Want wants[] = {{softaddr::kWord, "D0", "65534"},   {softaddr::kInt, "D1", "-2"},
                          {softaddr::kBool, "M100", "ON"},    {softaddr::kWord, "K4Y8", "4660"},
                          {softaddr::kDInt, "D10Z1", "-2"},   {softaddr::kReal, "K2M0Z3", "1.5"},
                          {softaddr::kDWord, "R5", "4294967295"}};
    EXPECT_EQ(map.GetCount(), 7);
    for (const Want& w : wants) {
        // The key joins type and name, so a record decoded with the wrong type would not be found.
        structSoftAddr* r = map.Lookup(CSoftAddrMap::MakeKey(w.type, w.name));
        ASSERT_TRUE(r) << w.name;
        EXPECT_EQ(r->strValue, w.value) << w.name;
        EXPECT_EQ(r->nValid, 1);
        EXPECT_EQ(r->nType, w.type);
    }
    EXPECT_TRUE(alerts.empty());
}

// A single byte 0 is a valid answer, so the result is 1 and no alert is raised.
TEST_F(Records, OneByteFirstFrameMeansNothingToRead)
{
    CSoftAddrMap map;
    EXPECT_EQ(CProtocolBase::ReadElemRecords({{0}}, map, true), 1);
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_TRUE(alerts.empty());
}

// Every row begins with an intact D0 = 1 and goes wrong after it. Decoding stops at the damage
// with result 2 and one alert, and D0 stays in the map. In the first row D1 has one of its two
// value bytes; in the last, the count says 3 and one record follows.
TEST_F(Records, DamagedRecordsKeepWhatCameBeforeAndAlert)
{
    const std::vector<Bytes> damaged[] = {
        {{2, 2, 9, 0, 0, 0, 1, 2, 9, 0, 1, 0}}, // second value cut short
        {{2, 2, 9, 0, 0, 0, 1, 0x42, 9, 0, 1}},  // form 4
        {{2, 2, 9, 0, 0, 0, 1, 0x07, 9, 0, 1}},  // type code 7
        {{3, 2, 9, 0, 0, 0, 1}},                 // count promises more
    };
    for (const auto& frames : damaged) {
        alerts.clear();
        CSoftAddrMap map;
        EXPECT_EQ(CProtocolBase::ReadElemRecords(frames, map, true), 2);
        ASSERT_EQ(map.GetCount(), 1);
        EXPECT_EQ(map.Lookup(CSoftAddrMap::MakeKey(softaddr::kWord, "D0"))->strValue, "1");
        EXPECT_EQ(alerts, (std::vector<unsigned>{comm_alert::kSeriousError}));
    }
}

// With false as the last argument, D0 takes the value 7, while D1 = 8 from the same reply is
// passed over because the map has no record for it.
TEST_F(Records, ExistingRecordsOnlyTakeTheirValues)
{
    CSoftAddrMap map;
    map.AddElem({"D0", "", softaddr::kWord});
    ASSERT_EQ(CProtocolBase::ReadElemRecords({{2, 2, 9, 0, 0, 0, 7, 2, 9, 0, 1, 0, 8}}, map, false), 1);
    EXPECT_EQ(map.GetCount(), 1);
    EXPECT_EQ(map.Lookup(CSoftAddrMap::MakeKey(softaddr::kWord, "D0"))->strValue, "7");
}

} // namespace
