// Element maps, the watch buffer and the force table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "model/ForceTable.h"
#include "model/MonitElemBuffer.h"
#include "model/SoftAddr.h"

namespace {

TEST(SoftAddr, KeysCarryTheTypeAndCopiesAreDeep)
{
    CSoftAddrMap map;
    map.AddElem({"D100", "5", softaddr::kInt});
    map.AddElem({"D100", "6", softaddr::kWord});
    EXPECT_EQ(map.GetCount(), 2);
    std::string key = CSoftAddrMap::MakeKey(softaddr::kInt, "D100");
    EXPECT_EQ(key, std::string("\x04" "D100"));
    CSoftAddrMap copy = map;
    copy.Lookup(key)->strValue = "9";
    EXPECT_EQ(map.Lookup(key)->strValue, "5");
}

TEST(SoftAddr, OctalAndDecimalNumbersOfXAndY)
{
    struct Case { const char* octal; const char* decimal; };
    const Case cases[] = {{"X10", "X8"}, {"Y17", "Y15"}, {"K4X20", "K4X16"}, {"X10Z1", "X8Z1"},
                          {"K2Y10Z3", "K2Y8Z3"}, {"M10", "M10"}, {"D17", "D17"}, {"X0", "X0"}};
    for (const Case& c : cases) {
        std::string out;
        ASSERT_TRUE(g_fChangeAddrBase(c.octal, true, out)) << c.octal;
        EXPECT_EQ(out, c.decimal);
        ASSERT_TRUE(g_fChangeAddrBase(c.decimal, false, out));
        EXPECT_EQ(out, c.octal);
    }
    std::string out;
    EXPECT_FALSE(g_fChangeAddrBase("X18", true, out));

    CSoftAddrMap map;
    map.AddElem({"X10", "ON", softaddr::kBool});
    CSoftAddrMap decimal;
    ASSERT_TRUE(map.OctToDec(decimal));
    ASSERT_TRUE(decimal.Lookup(CSoftAddrMap::MakeKey(softaddr::kBool, "X8")));
    map.AddElem({"Y9", "ON", softaddr::kBool});
    EXPECT_FALSE(map.OctToDec(decimal));
}

TEST(SoftAddr, RealTextsReadBackToTheSameValue)
{
    EXPECT_EQ(TransFloatToString(1.5f), "1.5");
    EXPECT_EQ(TransFloatToString(0.1f), "0.1");
    EXPECT_EQ(TransFloatToString(-2.0f), "-2");
    for (float f : {3.14159265f, 1e-30f, -3.4e38f, 123456.789f, 16777217.0f})
        EXPECT_EQ(std::strtof(TransFloatToString(f).c_str(), nullptr), f) << TransFloatToString(f);
}

TEST(MonitElemBuffer, ListThenValuesOfTheListOnly)
{
    CMonitElemBuffer buffer;
    CSoftAddrMap list;
    list.AddElem({"D0", "", softaddr::kWord});
    list.AddElem({"M1", "", softaddr::kBool, 0, 0, 1});
    ASSERT_EQ(buffer.WriteMonitBuf(&list, 0), 1);
    CSoftAddrMap values;
    values.AddElem({"D0", "12", softaddr::kWord, 0, 0, 1});
    values.AddElem({"D9", "3", softaddr::kWord, 0, 0, 1}); // not watched
    ASSERT_EQ(buffer.WriteMonitBuf(&values, 1), 1);
    CSoftAddrMap out;
    ASSERT_EQ(buffer.ReadMonitBuf(&out), 1);
    EXPECT_EQ(out.GetCount(), 2);
    EXPECT_EQ(out.Lookup(CSoftAddrMap::MakeKey(softaddr::kWord, "D0"))->strValue, "12");
    EXPECT_EQ(out.Lookup(CSoftAddrMap::MakeKey(softaddr::kWord, "D0"))->nValid, 1);
    EXPECT_EQ(out.Lookup(CSoftAddrMap::MakeKey(softaddr::kBool, "M1"))->nValid, 0); // a new list is not valid yet
    EXPECT_EQ(buffer.WriteMonitBuf(nullptr, 1), 0);
    EXPECT_EQ(buffer.WriteMonitBuf(&values, 2), 0);
    buffer.ClearBuffer();
    EXPECT_EQ(buffer.GetCount(), 0);
}

TEST(MonitElemBuffer, ConcurrentWritersAndReadersSeeWholeMaps)
{
    CMonitElemBuffer buffer;
    CSoftAddrMap a, b;
    for (int i = 0; i < 50; ++i) a.AddElem({"D" + std::to_string(i), "", softaddr::kWord});
    for (int i = 0; i < 20; ++i) b.AddElem({"M" + std::to_string(i), "", softaddr::kBool});
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) buffer.WriteMonitBuf(i % 2 ? &a : &b, 0);
    });
    int torn = 0;
    for (int i = 0; i < 2000; ++i) {
        CSoftAddrMap out;
        buffer.ReadMonitBuf(&out);
        if (out.GetCount() != 0 && out.GetCount() != 50 && out.GetCount() != 20) ++torn;
    }
    writer.join();
    EXPECT_EQ(torn, 0);
}

TEST(ForceTable, CountsLimitsAndReleases)
{
    CForceTable table;
    CSoftAddrMap forced;
    forced.AddElem({"M1", "ON", softaddr::kBool});
    forced.AddElem({"D5", "7", softaddr::kInt});
    table.InitForceTable(forced);
    EXPECT_EQ(table.GetForcedBitCount(), 1);
    EXPECT_EQ(table.GetForcedDataCount(), 1);
    std::string value;
    ASSERT_TRUE(table.GetForcedResult({"D5", "", softaddr::kWord}, &value)); // by name, whatever the type
    EXPECT_EQ(value, "7");

    CSoftAddrMap again;
    again.AddElem({"D5", "9", softaddr::kWord});
    again.AddElem({"D6", "1", softaddr::kWord});
    int bits = -1, words = -1;
    table.GetIncreaseCount(again, bits, words);
    EXPECT_EQ(bits, 0);
    EXPECT_EQ(words, 1);
    table.AddForceAddr(again);
    EXPECT_EQ(table.GetForcedDataCount(), 2); // D5 re-forced, not doubled
    ASSERT_TRUE(table.GetForcedResult({"D5", "", softaddr::kInt}, &value));
    EXPECT_EQ(value, "9");

    for (int i = 10; table.GetForcedDataCount() < CForceTable::kMaxWords; ++i) {
        CSoftAddrMap one;
        one.AddElem({"D" + std::to_string(i), "0", softaddr::kWord});
        table.AddForceAddr(one);
    }
    EXPECT_FALSE(table.CanForce({"D999", "1", softaddr::kWord}));
    EXPECT_TRUE(table.CanForce({"D5", "1", softaddr::kWord}));
    EXPECT_TRUE(table.CanForce({"M2", "ON", softaddr::kBool}));

    table.RemoveForceAddr(again);
    EXPECT_FALSE(table.CanUnforce({"D5", "", softaddr::kWord}));
    EXPECT_TRUE(table.CanUnforce({"M1", "", softaddr::kBool}));
    table.ClearAll();
    EXPECT_EQ(table.GetForcedBitCount(), 0);
}

} // namespace
