// The local variable pane: its column titles in the UI's language, one row per
// variable, and the grid's edits back in the list.
#include "docview/LTableView.h"
#include "model/VarTable.h"

#include <QHeaderView>

#include <gtest/gtest.h>

namespace {

TEST(LTableView, ColumnsCarryTheTitlesOfTheTableAndOneRowPerVariable)
{
    // columnCount also counts hidden columns, so the title list below has to include the column
    // that is then checked to be hidden.
    CLTableView view;
    std::vector<std::string> titles;
    for (int c = 0; c < view.columnCount(); ++c) titles.push_back(view.horizontalHeaderItem(c)->text().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"变量地址", "变量名称", "变量类型", "数据类型", "注释", "错误码"}));
    EXPECT_TRUE(view.isColumnHidden(CLTableView::k_nColCheck));
    EXPECT_FALSE(view.isColumnHidden(CLTableView::k_nColComment));

    CLVTList list;
    // The fields run name, address, comment, then the two type codes; the checks below expect
    // LVT_IN to show as IN and data type 3 as INT.
    list.Items().push_back(CLVTItem{"Speed", "D100", "速度", LVT_IN, 3, 0});
    view.SetLVTList(&list);
    // A fatal check, because item(0, ...) gives null without a row and the lines below dereference
    // it.
    ASSERT_EQ(view.rowCount(), 1);
    EXPECT_EQ(view.item(0, CLTableView::k_nColAddress)->text().toStdString(), "D100");
    EXPECT_EQ(view.item(0, CLTableView::k_nColName)->text().toStdString(), "Speed");
    EXPECT_EQ(view.item(0, CLTableView::k_nColIOType)->text().toStdString(), "IN");
    EXPECT_EQ(view.item(0, CLTableView::k_nColDataType)->text().toStdString(), "INT");
    EXPECT_EQ(view.item(0, CLTableView::k_nColComment)->text().toStdString(), "速度");

    view.item(0, CLTableView::k_nColName)->setText("Rate");
    view.item(0, CLTableView::k_nColComment)->setText("转速");
    // The cell edits are read back by this call; the address was not edited and must come through
    // the round trip as D100.
    view.GridToList();
    EXPECT_EQ(list.Items()[0].strName, "Rate");
    EXPECT_EQ(list.Items()[0].strAddress, "D100");
    EXPECT_EQ(list.Items()[0].strComment, "转速");
}

} // namespace
