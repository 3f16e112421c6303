// The power budget over the tool's own power table, in both languages.
#include "defs/AmpcapLexer.h"
#include "defs/LexerCreater.h"
#include "power/PowerBudget.h"
#include "power/PowerTable.h"
#include "power/PowerTexts.h"
#include "platform/tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Q = CPowerBudget::EnumQuantity;

struct CReaderRelease {
    void operator()(IAmpcapLexer* reader) const { reader->ReleaseLexer(); }
};
using ReaderPtr = std::unique_ptr<IAmpcapLexer, CReaderRelease>;

class PowerBudgetTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(reader); }
    void Place(int first, int count, const char* code)
    {
        for (int a = first; a < first + count; ++a)
            ASSERT_TRUE(budget.SetModule(a, code)) << a;
    }
    std::vector<bool> Over() const
    {
        return {budget.IsOver(Q::QUANTITY_5V), budget.IsOver(Q::QUANTITY_24V), budget.IsOver(Q::QUANTITY_COM),
                budget.IsOver(Q::QUANTITY_POWER)};
    }
    ReaderPtr reader{g_fCreatePowerTableReader(true)};
    CPowerBudget budget{reader.get()};
};

} // namespace

TEST_F(PowerBudgetTest, QX320MainModuleCarriesNineModulesAndTheTenthOverloadsOnlyCOM)
{
    EXPECT_EQ(budget.SeriesList(), (std::vector<std::string>{"QX320Series", "QX380Series", "QX310Series"}));
    ASSERT_TRUE(budget.ChooseSeries("QX320Series"));
    EXPECT_EQ(budget.MainModules(), (std::vector<std::string>{"3123KJ", "W-2521KM"}));
    EXPECT_EQ(budget.ExtendModules(), (std::vector<std::string>{"1919PA", "2727PD"}));
    budget.ChooseMainModule("3123KJ");
    ASSERT_TRUE(budget.ResultsShown());
    Place(0, 9, "1919PA");
    EXPECT_EQ(Over(), (std::vector<bool>{false, false, false, false}));
    Place(9, 1, "1919PA"); // 500 mA each: 5 V and 24 V (750, 580) pass, COM (460) does not
    EXPECT_EQ(Over(), (std::vector<bool>{false, false, true, false}));
    Place(10, 20, "1919PA"); // power has no capacity on QX320 and is never marked
    EXPECT_FALSE(budget.IsOver(Q::QUANTITY_POWER));
    EXPECT_TRUE(budget.IsOver(Q::QUANTITY_5V));
}

TEST_F(PowerBudgetTest, ASelfPoweredModuleSuppliesTheModulesAfterItAndKeepsEarlierMarks)
{
    budget.ChooseSeries("QX320Series");
    budget.ChooseMainModule("W-2521KM"); // 950, 330, 999999 mA
    Place(0, 7, "1919PA");               // 350 mA > 330 on 24 V
    ASSERT_EQ(Over(), (std::vector<bool>{false, true, false, false}));
    ASSERT_TRUE(budget.SetModule(7, "2727PD"));
    EXPECT_TRUE(budget.Row(7).IsActive());
    EXPECT_TRUE(budget.IsOver(Q::QUANTITY_24V)); // the earlier mark stays
    // After it the modules draw on 880, 575 and 510 mA: ten pass, eleven
    // overload COM, which the main module could have carried.
    Place(8, 10, "1919PA");
    EXPECT_EQ(Over(), (std::vector<bool>{false, true, false, false}));
    Place(18, 1, "1919PA");
    EXPECT_EQ(Over(), (std::vector<bool>{false, true, true, false}));
}

TEST_F(PowerBudgetTest, PowerCountsFiveAndTwentyFourVoltCurrentsButNotCOM)
{
    budget.ChooseSeries("QX310Series");
    budget.ChooseMainModule("2117KJ"); // 700, 260, 520 mA, 8440 mW
    Place(0, 5, "1919PA");            // 5 x (5 x 70 + 24 x 50) = 7750 mW
    Place(5, 3, "XWF");               // COM 250 + 510 = 760 > 520; no power
    EXPECT_EQ(Over(), (std::vector<bool>{false, false, true, false}));
    Place(8, 1, "1919PA"); // 9300 mW > 8440 and 300 mA > 260 on 24 V
    EXPECT_EQ(Over(), (std::vector<bool>{false, true, true, true}));
    // Removing a module recomputes at once.
    ASSERT_TRUE(budget.SetModule(8, ""));
    EXPECT_EQ(Over(), (std::vector<bool>{false, false, true, false}));
}

TEST_F(PowerBudgetTest, AnotherSeriesEmptiesTheGridAndHidesTheResults)
{
    budget.ChooseSeries("QX320Series");
    budget.ChooseMainModule("3123KJ");
    Place(0, 2, "1919PA");
    EXPECT_FALSE(budget.ChooseSeries("QX320Series")); // the same series keeps everything
    EXPECT_EQ(budget.Row(1).strCode, "1919PA");
    EXPECT_TRUE(budget.ResultsShown());
    EXPECT_TRUE(budget.ChooseSeries("QX310Series"));
    EXPECT_EQ(budget.Row(0).strCode, "");
    EXPECT_EQ(budget.MainModule(), "");
    EXPECT_FALSE(budget.ResultsShown());
    EXPECT_FALSE(budget.SetModule(32, "1919PA"));
    EXPECT_FALSE(budget.SetModule(-1, "1919PA"));
}

TEST_F(PowerBudgetTest, AnUnknownModuleShowsAndCountsNothing)
{
    budget.ChooseSeries("QX310Series");
    budget.ChooseMainModule("2117KJ");
    ASSERT_TRUE(budget.SetModule(0, "1919PA"));
    ASSERT_TRUE(budget.SetModule(0, "NOPE")); // typed over a known module
    EXPECT_EQ(budget.Row(0).strCode, "NOPE");
    EXPECT_FALSE(budget.Row(0).bKnown);
    EXPECT_EQ(budget.Row(0).n5V, 0); // no stale currents beside a module that is not counted
    Place(1, 8, "NOPE");
    EXPECT_EQ(Over(), (std::vector<bool>{false, false, false, false}));
}

TEST(PowerBudgetLimits, ASumEqualToTheCapacityPassesAndOneMoreIsOver)
{
    // Three modules fill every quantity of the main module to the milliamp
    // (and the power to the milliwatt); the self-powered module's supply too.
    const char* table = R"(<?xml version="1.0" encoding="UTF-8"?>
<Modules>
  <TestSeries cn-name="TestSeries">
    <MainModule>
      <PRE_MAIN><GND_5V>300</GND_5V><GND_24V>150</GND_24V><COM_24V>75</COM_24V><Power>5100</Power></PRE_MAIN>
    </MainModule>
    <ExtendModule>
      <PRE_E><GND_5V>100</GND_5V><GND_24V>50</GND_24V><COM_24V>25</COM_24V></PRE_E>
      <PRE_SUPPLY><GND_5V>-200</GND_5V><GND_24V>-100</GND_24V><COM_24V>-50</COM_24V></PRE_SUPPLY>
    </ExtendModule>
  </TestSeries>
</Modules>)";
    ReaderPtr reader(ILexerCreater().CreateAmpcapLexer(table));
    ASSERT_TRUE(reader);
    CPowerBudget budget(reader.get());
    budget.ChooseSeries("TestSeries");
    budget.ChooseMainModule("MAIN");
    auto over = [&] {
        return std::vector<bool>{budget.IsOver(Q::QUANTITY_5V), budget.IsOver(Q::QUANTITY_24V),
                                 budget.IsOver(Q::QUANTITY_COM), budget.IsOver(Q::QUANTITY_POWER)};
    };
    for (int a = 0; a < 3; ++a)
        ASSERT_TRUE(budget.SetModule(a, "E"));
    ASSERT_TRUE(budget.ResultsShown());
    EXPECT_EQ(over(), (std::vector<bool>{false, false, false, false})); // 300, 150, 75 mA and 5100 mW
    ASSERT_TRUE(budget.SetModule(3, "E"));
    EXPECT_EQ(over(), (std::vector<bool>{true, true, true, true}));

    // Behind a self-powered module two modules draw exactly its supply.
    ASSERT_TRUE(budget.SetModule(3, "SUPPLY"));
    ASSERT_TRUE(budget.SetModule(4, "E"));
    ASSERT_TRUE(budget.SetModule(5, "E"));
    EXPECT_EQ(over(), (std::vector<bool>{false, false, false, false}));
    ASSERT_TRUE(budget.SetModule(6, "E"));
    EXPECT_EQ(over(), (std::vector<bool>{true, true, true, false})); // power is not tested behind it
}

TEST(PowerTable, TheChineseTableNamesTheSeriesInChinese)
{
    ReaderPtr reader(g_fCreatePowerTableReader(false));
    ASSERT_TRUE(reader);
    CPowerBudget budget(reader.get());
    EXPECT_EQ(budget.SeriesList(), (std::vector<std::string>{"QX320系列", "QX380系列", "QX310系列"}));
    budget.ChooseSeries("QX310系列");
    budget.ChooseMainModule("4735KP");
    budget.SetModule(0, "XWF");
    EXPECT_TRUE(budget.ResultsShown());
    EXPECT_FALSE(budget.IsOver(CPowerBudget::QUANTITY_COM)); // COM capacity 0 is not tested
}

TEST(PowerTable, WithoutATableEveryListIsEmpty)
{
    CPowerBudget budget(nullptr);
    EXPECT_TRUE(budget.SeriesList().empty());
    EXPECT_TRUE(budget.ChooseSeries("QX320Series"));
    EXPECT_TRUE(budget.MainModules().empty());
    budget.ChooseMainModule("3123KJ");
    EXPECT_FALSE(budget.ResultsShown());
}

TEST(PowerTexts, TheLanguageIsTheIDEsStoredUILanguage)
{
    CTestTempDir dir;
    platform::CRegistry registry(dir.File("registry"));
    EXPECT_FALSE(g_fPowerUsesEnglish(registry)); // nothing stored: Chinese
    registry.SetDWORD("Software\\Halvex\\Tarvik\\Settings", "Language", 1033);
    EXPECT_TRUE(g_fPowerUsesEnglish(registry));
    registry.SetDWORD("Software\\Halvex\\Tarvik\\Settings", "Language", 2052);
    EXPECT_FALSE(g_fPowerUsesEnglish(registry));
    EXPECT_STREQ(g_fPowerTexts(true).szTitle, "Check power supply capacity");
    EXPECT_STREQ(g_fPowerTexts(false).szNoTable, "读取PLC模块信息失败");
}
