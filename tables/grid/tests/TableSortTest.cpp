// Sorting by a column title and the mouse rules of the view.
#include "tables/grid/tests/TestTable.h"

#include <gtest/gtest.h>

namespace {

TEST(TableSort, TwoSortsAlternateAndAddressesSortByNumber)
{
    CTestTable table(4);
    table.FillColumn(1, {"D10", "D9", "M0", "D100"});
    table.FillColumn(2, {"a", "b", "c", "d"});
    table.SortTable(1);
    EXPECT_TRUE(table.IsSortAscending());
    EXPECT_EQ(table.Column(1), (std::vector<std::string>{"D9", "D10", "D100", "M0"}));
    EXPECT_EQ(table.Column(2), (std::vector<std::string>{"b", "a", "d", "c"}));  // whole rows move
    table.SortTable(2);
    EXPECT_FALSE(table.IsSortAscending());
    EXPECT_EQ(table.Column(2), (std::vector<std::string>{"d", "c", "b", "a"}));
    EXPECT_EQ(table.nStored, 2);
    EXPECT_EQ(table.Grid().Text(1, 0), " 1 ");
    EXPECT_EQ(std::make_pair(table.Grid().Row(), table.Grid().Col()), std::make_pair(0, 0));
}

TEST(TableSort, EmptyTailRowsStayAtTheEnd)
{
    CTestTable table(5);
    table.bAddressSort = false;
    table.FillColumn(1, {"c", "a", "b"});
    table.SortTable(1);
    EXPECT_EQ(table.Column(1), (std::vector<std::string>{"a", "b", "c", "", ""}));
}

TEST(TableSort, ASortEmptiesBothUndoListsEvenWhenNothingMoves)
{
    CTestTable table(3);
    table.FillColumn(1, {"D5"});
    table.FillColumn(2, {"x", "y", "z"});
    table.Grid().SetCurrent(2, 2);
    table.OnBeforeEdit(2, 2);
    table.OnAfterEdit(2, 2, "y2");
    table.OnBeforeEdit(3, 2);
    table.OnAfterEdit(3, 2, "z2");
    table.OnEditUndo();
    ASSERT_TRUE(table.UndoHistory().CanUndo());
    ASSERT_TRUE(table.UndoHistory().CanRedo());
    table.SortTable(1);
    EXPECT_EQ(table.Column(1), (std::vector<std::string>{"D5", "", ""}));
    EXPECT_EQ(table.Column(2), (std::vector<std::string>{"x", "y2", "z"}));
    EXPECT_FALSE(table.UndoHistory().CanUndo());
    EXPECT_FALSE(table.UndoHistory().CanRedo());
}

TEST(TableMouse, TitleSortsRowHeaderSelectsRowsAndNothingWhileLocked)
{
    CTestTable table(4);
    table.FillColumn(1, {"D3", "D1", "D2", "D0"});
    table.OnLeftButtonDown(0, 1);
    EXPECT_EQ(table.Column(1), (std::vector<std::string>{"D0", "D1", "D2", "D3"}));
    table.Grid().SetCurrent(2, 1);
    table.OnLeftButtonDown(3, 0);
    EXPECT_EQ(table.Grid().SelectionMode(), GRID_SELECT_ROWS);
    int top, bottom, left, right;
    table.GetSelection(top, bottom, left, right);
    EXPECT_EQ((std::vector<int>{top, bottom, left, right}), (std::vector<int>{2, 3, 1, 4}));
    // A right click inside the selected rows keeps them; outside moves there.
    table.OnRightButtonUp(2, 0);
    table.GetSelection(top, bottom, left, right);
    EXPECT_EQ(bottom, 3);
    table.OnRightButtonUp(4, 2);
    table.GetSelection(top, bottom, left, right);
    EXPECT_EQ((std::vector<int>{top, bottom, left, right}), (std::vector<int>{4, 4, 2, 2}));

    table.bCanEdit = false;
    table.OnLeftButtonDown(0, 1);
    EXPECT_TRUE(table.IsSortAscending());  // no second sort
    EXPECT_EQ(table.Column(1), (std::vector<std::string>{"D0", "D1", "D2", "D3"}));
}

} // namespace
