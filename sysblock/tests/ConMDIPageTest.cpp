// The inverter list page: filling from the project's linked-device table, the
// checks of OK in their order, the COM1-first write, the row limits, and the
// sheet's OK reaching the table.

#include "model/DCenter.h"
#include "model/LinkedData.h"
#include "model/ModCharacter.h"
#include "sysblock/ConMDIPage.h"
#include "sysblock/SysBlockOwnPages.h"
#include "sysblock/SysBlockSheet.h"

#include <gtest/gtest.h>

namespace {

struct structRow {
    const char* station;
    const char* series;
    const char* port;
};

class ConMDIPageTest : public ::testing::Test {
protected:
    void Fill(std::initializer_list<structRow> rows)
    {
        page.Load({});
        page.Grid().SetRows(1 + static_cast<int>(rows.size()));
        int r = 1;
        for (const structRow& row : rows) {
            page.Grid().SetText(r, 1, row.station);
            page.Grid().SetText(r, 2, row.series);
            page.Grid().SetText(r, 3, row.port);
            ++r;
        }
    }
    std::vector<std::tuple<int, std::string, int>> Stored() const
    {
        std::vector<std::tuple<int, std::string, int>> out;
        for (const structLinkedDevice& d : linked.Devices())
            out.emplace_back(d.nStation, d.strModel, d.nPort);
        return out;
    }

    CLinkedData linked;
    CconMDIPage page{&linked};
};

TEST_F(ConMDIPageTest, EmptyListOpensWithFiveRowsAndStoresNothing)
{
    linked.Devices().push_back({"", "ZJQ", 2, 9});
    page.Load({});
    for (int c = 1; c <= 3; ++c)
        page.Grid().SetText(1, c, "");
    EXPECT_FALSE(page.Validate());
    structSysBlockInfo none;
    page.Store(none);
    EXPECT_TRUE(linked.Devices().empty());
    page.Load({});
    EXPECT_EQ(page.Grid().Rows(), 1 + CconMDIPage::k_nEmptyRows);
    EXPECT_EQ(page.Grid().Titles(), "|站号|型号|连接的串口");
}

TEST_F(ConMDIPageTest, WritesComOneFirstAndReopensInThatOrder)
{
    Fill({{"5", "VQ3100", "COM2"}, {"5", "VQ3200", "COM1"}, {"", "", ""}, {"7", "ZJQ", "COM2"}});
    ASSERT_FALSE(page.Validate());
    structSysBlockInfo info;
    page.Store(info);
    using T = std::tuple<int, std::string, int>;
    EXPECT_EQ(Stored(), (std::vector<T>{{5, "VQ3200", 1}, {5, "VQ3100", 2}, {7, "ZJQ", 2}}));
    page.Load({});
    ASSERT_EQ(page.Grid().Rows(), 4);
    EXPECT_EQ(page.Grid().Text(1, 1) + page.Grid().Text(1, 2) + page.Grid().Text(1, 3), "5VQ3200COM1");
    EXPECT_EQ(page.Grid().Text(3, 1) + page.Grid().Text(3, 2) + page.Grid().Text(3, 3), "7ZJQCOM2");
}

TEST_F(ConMDIPageTest, RefusesEachFaultAtItsCell)
{
    struct structCase {
        std::initializer_list<structRow> rows;
        structPageError expected;
    };
    auto err = [](unsigned id, std::vector<int> args, int row, int col) {
        structPageError e;
        e.nStringId = id;
        e.args = std::move(args);
        e.nRow = row;
        e.nField = col;
        return e;
    };
    const structCase cases[] = {
        {{{"", "", "COM1"}}, err(63248, {1}, 1, 1)},
        {{{"1", "VQ3100", "COM1"}, {"0", "VQ3100", "COM1"}}, err(63250, {2, 1, 247}, 2, 1)},
        {{{"248", "VQ3100", "COM1"}}, err(63250, {1, 1, 247}, 1, 1)},
        {{{"abc", "VQ3100", "COM1"}}, err(63250, {1, 1, 247}, 1, 1)},
        {{{"3", "", "COM1"}}, err(63249, {1}, 1, 2)},
        {{{"3", "ZJQ", ""}}, err(63261, {1}, 1, 3)},
        {{{"12", "ZJQ", "COM1"}, {"12", "VQ3100", "COM1"}}, err(63262, {1, 2}, 2, 1)},
        // The same stored station written differently is still a repeat.
        {{{"3", "ZJQ", "COM1"}, {"3.7", "ZJQ", "COM1"}}, err(63262, {1, 2}, 2, 1)},
        {{{"05", "ZJQ", "COM2"}, {" 5 ", "ZJQ", "COM2"}}, err(63262, {1, 2}, 2, 1)},
    };
    for (const structCase& c : cases) {
        Fill(c.rows);
        const std::optional<structPageError> error = page.Validate();
        ASSERT_TRUE(error) << c.expected.Text();
        EXPECT_EQ(*error, c.expected) << error->Text();
    }
    Fill({{"12", "ZJQ", "COM1"}, {"12", "ZJQ", "COM2"}, {"3.7", "VQ3100", "COM1"}});
    EXPECT_FALSE(page.Validate());
    structSysBlockInfo info;
    page.Store(info);
    EXPECT_EQ(std::get<0>(Stored()[1]), 3);
}

TEST_F(ConMDIPageTest, ThirtyPerPort)
{
    page.Load({});
    page.Grid().SetRows(61);
    for (int r = 1; r <= 60; ++r) {
        page.Grid().SetText(r, 1, std::to_string((r - 1) % 30 + 1));
        page.Grid().SetText(r, 2, "VQ3100");
        page.Grid().SetText(r, 3, r <= 30 ? "COM1" : "COM2");
    }
    EXPECT_FALSE(page.Validate());
    page.Grid().SetText(31, 1, "31");
    page.Grid().SetText(31, 3, "COM1");
    const std::optional<structPageError> error = page.Validate();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->nStringId, 62806u);
    EXPECT_EQ(error->args, std::vector<int>{30});

    // A table read from a file with more than the page lets one add is shown
    // whole, and OK refuses it rather than dropping inverters.
    linked.Devices().clear();
    for (int i = 1; i <= 31; ++i)
        linked.Devices().push_back({"", "ZJQ", 1, i});
    page.Load({});
    EXPECT_EQ(page.Grid().Rows(), 32);
    EXPECT_EQ(page.Validate()->nStringId, 62806u);
}

TEST_F(ConMDIPageTest, RowLimitAndRowCommands)
{
    page.Load({});
    while (page.Grid().Rows() < CconMDIPage::k_nMaxRows - 1)
        ASSERT_FALSE(page.AddRow());
    page.Grid().SetCurrent(0, 1);
    ASSERT_FALSE(page.InsertRow()); // the 61st row, before row 1
    EXPECT_EQ(page.Grid().Rows(), 61);
    ASSERT_TRUE(page.AddRow());
    EXPECT_EQ(page.AddRow()->nStringId, 63251u);
    EXPECT_EQ(page.InsertRow()->nStringId, 63251u);

    page.Grid().SetText(3, 1, "3");
    page.Grid().Select(4, 1, 2, 3); // selected upwards
    page.DeleteRows();
    EXPECT_EQ(page.Grid().Rows(), 58);
    page.Grid().SetText(1, 1, "1");
    page.Grid().SetText(2, 2, "ZJQ");
    page.Grid().Select(0, 1, 2, 3);
    page.ClearSelection();
    EXPECT_EQ(page.Grid().Text(0, 1), "站号");
    EXPECT_EQ(page.Grid().Text(1, 1) + page.Grid().Text(2, 2), "");

    page.Grid().SetCurrent(57, 3);
    ASSERT_FALSE(page.DownArrow());
    EXPECT_EQ(page.Grid().Rows(), 59);
    EXPECT_EQ(page.Grid().Row(), 58);
    EXPECT_EQ(page.Grid().Col(), 3);
}

TEST(ConMDISheetTest, SheetOkWritesTheProjectTable)
{
    g_fRegisterSysBlockOwnPages();
    CDCenter centre;
    structModCharacter f{};
    f.MDIConfigSupport = 1;
    centre.SetModCharacter(f);
    centre.GetLinkedData()->Devices().push_back({"泵", "ZJQ", 2, 7});
    CSysBlockSheet sheet(centre);
    for (size_t i = 0; i < sheet.PageCount(); ++i) {
        if (sheet.Page(i).CaptionId() != k_nIdsPageInverters)
            continue;
        sheet.ShowPage(i);
        auto& page = dynamic_cast<CconMDIPage&>(sheet.Page(i));
        ASSERT_EQ(page.Grid().Text(1, 1), "7");
        page.Grid().SetRows(3);
        page.Grid().SetText(2, 1, "7");
        page.Grid().SetText(2, 2, "VQ3100");
        page.Grid().SetText(2, 3, "COM2");
        CSysBlockSheet::structOkResult refused = sheet.OnOK();
        EXPECT_FALSE(refused.bStored);
        EXPECT_EQ(refused.error.nStringId, 63262u);
        EXPECT_EQ(centre.GetLinkedData()->Devices().size(), 1u);
        page.Grid().SetText(2, 3, "COM1");
        EXPECT_TRUE(sheet.OnOK().bStored);
        ASSERT_EQ(centre.GetLinkedData()->Devices().size(), 2u);
        EXPECT_EQ(centre.GetLinkedData()->Devices()[0].nPort, 1);
        EXPECT_EQ(centre.GetLinkedData()->Devices()[1].strName, "泵");
        return;
    }
    FAIL() << "no inverter page";
}

} // namespace
