// The interrupt priorities page and the event chooser, over a shipped
// model's hardware definition.

#include "defs/XHWLexer.h"
#include "sysblock/IntListSet.h"
#include "sysblock/IntPage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class IntPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Events 0-37 as the models number them; 8 and 9 are COM2's frame
        // events, 38 and 39 are not in use; pulse end (18, 19), power failure
        // (29) and the port events (30-37) are high by default.
        std::string xml = "<HARDWAREDEF><IntTable>";
        for (int id = 0; id < 40; ++id) {
            const bool high = id == 18 || id == 19 || (id >= 29 && id <= 37);
            xml += "<Int id=\"" + std::to_string(id) + "\"><InUse>" + (id >= 38 ? "0" : "1") +
                   "</InUse><Priority>" + (high ? "1" : "0") + "</Priority><Description>event " +
                   std::to_string(id) + "</Description></Int>";
        }
        xml += "</IntTable></HARDWAREDEF>";
        ASSERT_EQ(lexer->CreateDocument(), 1);
        ASSERT_EQ(lexer->LoadXML(xml), 1);
    }
    void TearDown() override { lexer->ReleaseLexer(); }
    std::vector<int> Numbers(const CIntListSet& chooser, CIntListSet::EnumList list) const
    {
        std::vector<int> out;
        for (const CIntListSet::structRow& row : chooser.Rows(list))
            out.push_back(row.nData);
        return out;
    }
    static bool Has(const std::vector<int>& v, int n) { return std::find(v.begin(), v.end(), n) != v.end(); }

    CXHWLexer* lexer = new CXHWLexer;
    IHWLexer* hardware = lexer;
};

} // namespace

TEST_F(IntPageTest, DefaultsGiveHighToPulseEndPowerFailAndPortEvents)
{
    CintPage page(hardware);
    page.Load(std::vector<uint8_t>(40, 0));
    page.Defaults();
    const CGridModel& grid = page.Grid();
    ASSERT_EQ(grid.Rows(), 1 + 38);
    for (int r = 1; r < grid.Rows(); ++r) {
        const int n = std::stoi(grid.Text(r, CintPage::COL_NUMBER));
        EXPECT_NE(n, 38);
        EXPECT_NE(n, 39);
        const bool high = n == 18 || n == 19 || (n >= 29 && n <= 37);
        EXPECT_EQ(grid.Text(r, CintPage::COL_PRIORITY), high ? "高" : "低") << n;
    }
    EXPECT_FALSE(page.Table().IsCellEditable(1, CintPage::COL_NUMBER));
    EXPECT_TRUE(page.Table().IsCellEditable(1, CintPage::COL_PRIORITY));

    // A shorter record: rows only below its size; default rows beyond it are skipped on OK.
    std::vector<uint8_t> shortList(20, 0);
    page.Load(shortList);
    EXPECT_EQ(page.Grid().Rows(), 1 + 20);
    EXPECT_EQ(page.Grid().Text(20, CintPage::COL_EVENT), "event 19");
    page.Defaults();
    page.Store(shortList);
    EXPECT_EQ(shortList.size(), 20u);
    EXPECT_EQ(shortList[18], 1);
    EXPECT_EQ(shortList[17], 0);
}

TEST_F(IntPageTest, ChooserHidesHeldEventsAndTheirPartners)
{
    const std::vector<structIntProgram> programs = {{"INT_A", 3}, {"INT_B", -1}, {"INT_C", 99}};
    CIntListSet forB(hardware, false, programs, -1);
    std::vector<int> free = Numbers(forB, CIntListSet::LIST_FREE);
    EXPECT_FALSE(Has(free, 3));
    EXPECT_FALSE(Has(free, 13));
    EXPECT_TRUE(Has(free, 12));
    EXPECT_EQ(free.front(), -1);
    EXPECT_EQ(Numbers(forB, CIntListSet::LIST_ASSIGNED), std::vector<int>{3});
    EXPECT_EQ(forB.Rows(CIntListSet::LIST_ASSIGNED)[0].texts[0], "INT_A");

    CIntListSet forA(hardware, false, programs, 3);
    free = Numbers(forA, CIntListSet::LIST_FREE);
    EXPECT_TRUE(Has(free, 13));
    EXPECT_FALSE(Has(free, 3));

    forA.ClickFree(0);
    EXPECT_EQ(forA.Current(), -1);
    EXPECT_EQ(forA.Rows(CIntListSet::LIST_FREE)[0].texts[1], "未设置");
    forA.ClickFree(1);
    EXPECT_EQ(forA.Current(), free[1]);
    forA.ClickFree(-1);
    EXPECT_EQ(forA.Current(), -1);

    forA.ClickHeader(CIntListSet::LIST_FREE, 1);
    EXPECT_TRUE(forA.Ascending(CIntListSet::LIST_FREE));
    forA.ClickHeader(CIntListSet::LIST_FREE, 0);
    EXPECT_EQ(Numbers(forA, CIntListSet::LIST_FREE).back(), -1);
    forA.ClickHeader(CIntListSet::LIST_FREE, 0);
    EXPECT_EQ(Numbers(forA, CIntListSet::LIST_FREE), free);

    CIntListSet none(nullptr, false, programs, 5);
    EXPECT_TRUE(none.Rows(CIntListSet::LIST_FREE).empty());
    EXPECT_EQ(none.Current(), 5);
}

TEST_F(IntPageTest, PartnersFollowTheModelOfEachOpening)
{
    const std::vector<structIntProgram> programs = {{"INT_A", 21}};
    EXPECT_TRUE(Has(Numbers(CIntListSet(hardware, false, programs, -1), CIntListSet::LIST_FREE), 29));
    EXPECT_FALSE(Has(Numbers(CIntListSet(hardware, true, programs, -1), CIntListSet::LIST_FREE), 29));
    EXPECT_TRUE(Has(Numbers(CIntListSet(hardware, false, programs, -1), CIntListSet::LIST_FREE), 29));
    EXPECT_EQ(g_fIntPartners(true).at(28), 20);
    EXPECT_EQ(g_fIntPartners(false).count(28), 0u);
}
