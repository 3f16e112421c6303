// Writing and forcing from the monitor table against a recording link and
// a real force table: the limits of the PLC's force table and of one
// command, the messages of a single row, the rows a selection leaves out.
#include "MonTestSupport.h"

#include "model/StringTable.h"

namespace {

using V = CMonTableView;
using CMonTableOnline = CMonTableFixture;

TEST_F(CMonTableOnline, TheOnlineCommandsNeedMonitoring)
{
    Row(1, "D0", "INT", "5");
    for (int id : {k_nCmdMonWriteSelected, k_nCmdMonWriteAll, k_nCmdMonForce, k_nCmdMonUnforce, k_nCmdMonUnforceAll,
                   k_nCmdMonReadForces})
        EXPECT_FALSE(view.IsCommandEnabled(id)) << id;
    view.OnCommand(k_nCmdMonWriteAll);
    EXPECT_TRUE(link.calls.empty());
    view.OnActivate();  // the frame monitors
    EXPECT_EQ(view.MonitoringFlag(), 1);
    EXPECT_TRUE(view.IsCommandEnabled(k_nCmdMonForce));
    view.OnCommand(k_nCmdMonUnforceAll);
    view.OnCommand(k_nCmdMonReadForces);
    EXPECT_EQ(link.nUnforceAll, 1);
    EXPECT_EQ(link.nForceTableShown, 1);
}

TEST_F(CMonTableOnline, AWriteSendsTheValidRowsInDecimalNumbering)
{
    Row(1, "D0", "INT", "16#FF");
    Row(2, "Y10", "BOOL", "ON");
    Row(3, "D1", "INT", "99999");  // invalid
    Row(4, "D2");                  // no value
    Row(5, "D4", "REAL", "1.5");
    view.SetMonitoringFlag(1);
    SelectRows(1, 5);
    view.OnCommand(k_nCmdMonWriteSelected);
    EXPECT_TRUE(Messages().empty());
    ASSERT_EQ(link.calls.size(), 1u);
    EXPECT_EQ(link.calls[0].strKind, "write");
    EXPECT_EQ(link.LastNames(), (std::vector<std::string>{"Y8=ON", "D0=255", "D4=1.5"}));
    EXPECT_EQ(link.calls[0].rejected.GetCount(), 2);

    // One row with a value that does not fit: its message, nothing sent.
    view.Grid().SetCurrent(3, 1);
    view.OnCommand(k_nCmdMonWriteSelected);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(MessageAt(0), "新数值99999输入错误，操作取消");
    // One row without a value.
    view.Grid().SetCurrent(4, 1);
    view.OnCommand(k_nCmdMonWriteSelected);
    EXPECT_EQ(LastMessage(), "新数值输入错误，操作取消");
    EXPECT_EQ(link.calls.size(), 1u);
}

TEST_F(CMonTableOnline, NothingToWriteAndTooMuchAtOnceAreRefused)
{
    Row(1, "D0", "INT", "99999");
    Row(2, "");
    view.SetMonitoringFlag(1);
    view.OnCommand(k_nCmdMonWriteAll);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(MessageAt(0), "不能写入，请检查");
    EXPECT_TRUE(link.calls.empty());

    // 255 elements go in one command, 300 in none.
    for (int row = 1; row <= 300; ++row) Row(row, "D" + std::to_string(row), "INT", "1");
    SelectRows(1, 255);
    view.OnCommand(k_nCmdMonWriteSelected);
    ASSERT_EQ(link.calls.size(), 1u);
    EXPECT_EQ(link.calls[0].elements.GetCount(), 255);
    view.OnCommand(k_nCmdMonWriteAll);
    EXPECT_EQ(link.calls.size(), 1u);
    EXPECT_EQ(LastMessage(), "批量强制或者写入时，一次最多操作255个元件");
}

TEST_F(CMonTableOnline, ForcingKeepsToTheForceTablesRoom)
{
    // 120 bits forced already (decimal M numbers), 9 new ones asked for.
    CSoftAddrMap forced;
    for (int i = 0; i < 120; ++i) forced.AddElem({"M" + std::to_string(1000 + i), "ON", softaddr::kBool});
    link.table.InitForceTable(forced);
    for (int row = 1; row <= 9; ++row) Row(row, "M" + std::to_string(row), "BOOL", "ON");
    view.SetMonitoringFlag(1);
    SelectRows(1, 9);
    view.OnCommand(k_nCmdMonForce);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(MessageAt(0), "位元件最多能够强制128个（还可强制8个），操作取消");
    EXPECT_TRUE(link.calls.empty());
    // Eight fit, at the urgent level of a force.
    SelectRows(1, 8);
    view.OnCommand(k_nCmdMonForce);
    ASSERT_EQ(link.calls.size(), 1u);
    EXPECT_EQ(link.calls[0].strKind, "force");
    EXPECT_EQ(link.calls[0].elements.GetCount(), 8);
}

TEST_F(CMonTableOnline, TheForceChecksAndUnforceUseOneNumbering)
{
    // Y10 (octal) is Y8 in the force table. Forcing it again adds nothing, so it fits.
    CSoftAddrMap forced;
    for (int i = 0; i < 127; ++i) forced.AddElem({"M" + std::to_string(i), "ON", softaddr::kBool});
    forced.AddElem({"Y8", "OFF", softaddr::kBool});
    link.table.InitForceTable(forced);
    Row(1, "Y10", "BOOL", "ON");
    Row(2, "D0", "INT", "3");
    view.SetMonitoringFlag(1);
    view.Grid().SetCurrent(1, 1);
    view.OnCommand(k_nCmdMonForce);
    EXPECT_TRUE(Messages().empty());
    ASSERT_EQ(link.calls.size(), 1u);
    EXPECT_EQ(link.LastNames(), std::vector<std::string>{"Y8=ON"});

    // A bit group cannot be forced: its own message.
    Row(3, "K4Y0", "WORD", "1");
    view.Grid().SetCurrent(3, 1);
    view.OnCommand(k_nCmdMonForce);
    EXPECT_EQ(LastMessage(), "元件K4Y0不能被强制，操作取消");

    // Unforce takes the forced rows only.
    SelectRows(1, 2);
    view.OnCommand(k_nCmdMonUnforce);
    ASSERT_EQ(link.calls.size(), 2u);
    EXPECT_EQ(link.calls[1].strKind, "unforce");
    EXPECT_EQ(link.calls[1].elements.GetCount(), 1);
    EXPECT_EQ(link.calls[1].rejected.GetCount(), 1);
    view.Grid().SetCurrent(2, 1);
    view.OnCommand(k_nCmdMonUnforce);
    EXPECT_EQ(LastMessage(), "不能取消强制，请检查");
}

} // namespace
