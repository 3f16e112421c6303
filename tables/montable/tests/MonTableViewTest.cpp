// The monitor table's rows without widgets: entry and checks, symbols,
// the watch list of the visible rows, the values and force markers read
// back, and the file of the element list.
#include "MonTestSupport.h"

#include "model/MonitElemBuffer.h"
#include "model/StringTable.h"

namespace {

using V = CMonTableView;
using CMonTableEntry = CMonTableFixture;

TEST_F(CMonTableEntry, AnElementIsStoredInCanonicalFormWithATypeItAllows)
{
    Row(1, "d0100");
    EXPECT_EQ(Cell(1, V::COL_ELEMENT), "D100");
    EXPECT_EQ(data.GetAt(0)->GetElement(), "D100");
    EXPECT_EQ(Cell(1, V::COL_TYPE), "WORD");
    EXPECT_EQ(Cell(1, V::COL_FORMAT), "十进制");
    EXPECT_EQ(Cell(1, V::COL_ERROR), "0");

    // A new element whose type is not in its list gets the list's first word.
    Row(2, "C199");
    EXPECT_EQ(Cell(2, V::COL_TYPE), "BOOL");
    EXPECT_EQ(Cell(2, V::COL_FORMAT), "二进制");
    view.Grid().SetCurrent(2, V::COL_TYPE);
    view.PrepareCurrentCell();
    EXPECT_EQ(view.Grid().ComboList(V::COL_TYPE), "BOOL|WORD|INT");

    // Switching a word row to BOOL forces binary.
    Type(1, V::COL_FORMAT, "十六进制");
    Type(1, V::COL_TYPE, "DWORD");
    EXPECT_EQ(Cell(1, V::COL_FORMAT), "十六进制");
    view.Grid().SetCurrent(3, 1);
    Row(3, "M0", "BOOL");
    Type(3, V::COL_FORMAT, "十进制");  // not in BOOL's list, yet the drop-down closed on it
    Type(3, V::COL_TYPE, "BOOL");
    EXPECT_EQ(Cell(3, V::COL_FORMAT), "二进制");
    EXPECT_EQ(data.GetAt(2)->GetDisplayType(), DISPLAY_BINARY);

    // An element the model does not have is kept, marked, with its type and format.
    Row(4, "D8000");
    EXPECT_EQ(Cell(4, V::COL_ERROR), "1");
    EXPECT_TRUE(view.Grid().CellStyle(4, V::COL_ELEMENT).bUnderline);
    EXPECT_EQ(view.Grid().CellStyle(4, V::COL_ELEMENT).clrText, V::k_nColorBad);
    Type(4, V::COL_ELEMENT, "D7999");
    EXPECT_EQ(Cell(4, V::COL_ERROR), "0");
    EXPECT_FALSE(view.Grid().CellStyle(4, V::COL_ELEMENT).bUnderline);

    // An empty element is valid and watched as a WORD.
    Row(5, "");
    EXPECT_EQ(Cell(5, V::COL_ERROR), "0");
    EXPECT_EQ(Cell(5, V::COL_TYPE), "WORD");
}

TEST_F(CMonTableEntry, NewValuesAreKeptInDecimalAndShownInTheRowsFormat)
{
    Row(1, "D0", "INT", "16#FFFF");
    EXPECT_EQ(Cell(1, V::COL_NEW), "-1");
    EXPECT_EQ(data.GetAt(0)->GetNewValue(), "-1");
    Type(1, V::COL_FORMAT, "二进制");
    EXPECT_EQ(Cell(1, V::COL_NEW), "2#1111111111111111");
    EXPECT_EQ(data.GetAt(0)->GetNewValue(), "-1");
    Type(1, V::COL_FORMAT, "十六进制");
    EXPECT_EQ(Cell(1, V::COL_NEW), "16#FFFF");

    // A value that does not fit stays as typed, marked, and is not converted.
    Type(1, V::COL_NEW, "40000");
    EXPECT_EQ(Cell(1, V::COL_NEW), "40000");
    EXPECT_EQ(Cell(1, V::COL_ERROR), "2");
    EXPECT_TRUE(view.Grid().CellStyle(1, V::COL_NEW).bUnderline);
    EXPECT_FALSE(view.Grid().CellStyle(1, V::COL_ELEMENT).bUnderline);

    // A read-only element takes no new value; a double click says why.
    Row(2, "SD0");
    EXPECT_FALSE(view.IsCellEditable(2, V::COL_NEW));
    EXPECT_FALSE(view.OnDoubleClick(2, V::COL_NEW));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(MessageAt(0), "SD0不可以被写入或强制");
    // BOOL rows choose ON or OFF.
    Row(3, "Y0", "BOOL");
    view.Grid().SetCurrent(3, V::COL_NEW);
    view.PrepareCurrentCell();
    EXPECT_EQ(view.Grid().ComboList(V::COL_NEW), "ON|OFF");
    view.OnDropDownPick(3, V::COL_NEW, "ON");
    EXPECT_EQ(data.GetAt(2)->GetNewValue(), "ON");
}

TEST_F(CMonTableEntry, ASymbolIsStoredAsItsAddressAndShownAsTheSettingSays)
{
    CGVTItem speed;
    speed.strName = "speed";
    speed.strAddress = "D10";
    globals.Add(speed);
    Row(1, "speed");
    EXPECT_EQ(data.GetAt(0)->GetElement(), "D10");
    EXPECT_EQ(Cell(1, V::COL_ELEMENT), "D10");
    bShowSymbol = true;
    Row(2, "speed");
    EXPECT_EQ(data.GetAt(1)->GetElement(), "D10");
    EXPECT_EQ(Cell(2, V::COL_ELEMENT), "speed");
    // Activation applies the setting to every row.
    view.OnActivate();
    EXPECT_EQ(Cell(1, V::COL_ELEMENT), "speed");
    bShowSymbol = false;
    view.OnActivate();
    EXPECT_EQ(Cell(2, V::COL_ELEMENT), "D10");
}

TEST_F(CMonTableEntry, EnterAndDownMoveOnAndAppendRows)
{
    Row(1, "D0");
    view.Grid().SetCurrent(1, V::COL_FORMAT);
    ASSERT_TRUE(view.OnKeyDown(0x0D));
    EXPECT_EQ(view.Grid().Col(), V::COL_NEW);
    ASSERT_TRUE(view.OnKeyDown(0x0D));  // column 5 of the last row: a new row
    EXPECT_EQ(view.Grid().Rows(), 3);
    EXPECT_EQ(view.Grid().Row(), 2);
    EXPECT_EQ(view.Grid().Col(), V::COL_ELEMENT);
    ASSERT_TRUE(view.OnKeyDown(0x28));
    EXPECT_EQ(view.Grid().Rows(), 4);
    EXPECT_EQ(data.GetCount(), 3);
}

// ---------------------------------------------------------------- watch list

TEST_F(CMonTableEntry, OnlyTheVisibleValidRowsAreWatchedInDecimalNumbering)
{
    CMonitElemBuffer buffer;
    bool changed = true;
    EXPECT_FALSE(view.FillMonitorBuffer(&buffer, changed));  // no element rows yet
    EXPECT_TRUE(changed);
    Row(1, "X10", "BOOL");
    Row(2, "D8000");  // invalid
    Row(3, "");       // empty
    Row(4, "D2", "REAL");
    Row(5, "Y0", "BOOL");
    view.Grid().SetVisibleRows(1, 4);
    EXPECT_FALSE(view.FillMonitorBuffer(nullptr, changed));
    ASSERT_TRUE(view.FillMonitorBuffer(&buffer, changed));
    EXPECT_FALSE(changed);
    CSoftAddrMap list;
    buffer.ReadMonitBuf(&list);
    std::vector<std::string> keys;
    for (const auto& [key, record] : list) keys.push_back(record->strName + "/" + std::to_string(record->nType));
    EXPECT_EQ(keys, (std::vector<std::string>{"X8/1", "D2/32"}));  // keys: type code first
    // Unchanged: nothing is sent again.
    EXPECT_FALSE(view.FillMonitorBuffer(&buffer, changed));
    // Scrolling while monitoring marks the list changed.
    view.SetMonitoringFlag(1);
    const int before = nWatchChanged;
    view.OnVisibleRowsChanged();
    EXPECT_EQ(nWatchChanged, before + 1);

    // Rows with no element rows left: still false and the flag stays.
    CElemMonData none;
    view.SetData(&none);
    view.FillGrid();
    changed = true;
    EXPECT_FALSE(view.FillMonitorBuffer(&buffer, changed));
    EXPECT_TRUE(changed);
}

TEST_F(CMonTableEntry, ValuesAndForceMarkersComeBackIntoTheVisibleRows)
{
    Row(1, "D0", "INT");
    Type(1, V::COL_FORMAT, "十六进制");
    Row(2, "X10", "BOOL");
    Row(3, "K4X0", "WORD");
    Row(4, "D2", "REAL");
    Row(5, "K1Y0", "WORD");
    view.SetMonitoringFlag(1);
    CSoftAddrMap values;
    const auto put = [&](const std::string& name, int type, const std::string& value) {
        structSoftAddr r;
        r.strName = name, r.nType = type, r.strValue = value, r.nValid = 1;
        values.AddElem(r);
    };
    put("D0", softaddr::kInt, "-2");
    put("X8", softaddr::kBool, "ON");
    put("K4X0", softaddr::kWord, "5");
    put("D2", softaddr::kReal, "1.5");
    // X10 (decimal X8) forced OFF; X1 of the group K4X0 forced.
    CSoftAddrMap forced;
    structSoftAddr x8{"X8", "OFF", softaddr::kBool};
    structSoftAddr x1{"X1", "ON", softaddr::kBool};
    forced.AddElem(x8);
    forced.AddElem(x1);
    // Every bit of K1Y0 forced: Y0 and Y2 on make 5.
    for (int bit = 0; bit < 4; ++bit) forced.AddElem({"Y" + std::to_string(bit), bit % 2 ? "OFF" : "ON", softaddr::kBool});
    link.table.InitForceTable(forced);
    put("K1Y0", softaddr::kWord, "0");

    view.ShowWatchValues(1, 5, values);
    EXPECT_EQ(Cell(1, V::COL_CURRENT), "16#fffe");
    EXPECT_EQ(view.ForceMarker(1), 0);
    EXPECT_EQ(Cell(2, V::COL_CURRENT), "OFF");  // the forced value
    EXPECT_EQ(view.ForceMarker(2), 1);
    EXPECT_EQ(Cell(3, V::COL_CURRENT), "5");    // part of the group forced: the monitored value
    EXPECT_EQ(view.ForceMarker(3), 3);
    EXPECT_EQ(Cell(4, V::COL_CURRENT), "1.5");
    EXPECT_EQ(data.GetAt(3)->GetCurValue(), "1.5");
    EXPECT_EQ(Cell(5, V::COL_CURRENT), "5");    // the whole group forced: its forced value
    EXPECT_EQ(view.ForceMarker(5), 4);

    // A row out of view keeps its last value; a value not yet read leaves the cell.
    CSoftAddrMap later;
    view.ShowWatchValues(2, 3, later);
    EXPECT_EQ(Cell(1, V::COL_CURRENT), "16#fffe");
    // Monitoring off: the markers go, the values stay.
    view.SetMonitoringFlag(0);
    EXPECT_EQ(view.ForceMarker(2), 0);
    EXPECT_EQ(Cell(2, V::COL_CURRENT), "OFF");
}

TEST_F(CMonTableEntry, TheElementListRoundTripsThroughItsFile)
{
    Row(1, "D0", "INT", "-5");
    Row(2, "Y7", "BOOL", "ON");
    Row(3, "D9000");
    data.GetAt(0)->SetCurValue("12");
    const std::string bytes = data.SaveToBytes();
    CElemMonData back;
    ASSERT_TRUE(back.LoadFromBytes(bytes));
    EXPECT_EQ(back.GetElemMonArray(), data.GetElemMonArray());
    // A damaged file leaves what was there.
    std::string error;
    EXPECT_FALSE(back.LoadFromBytes(bytes.substr(0, bytes.size() - 9), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(back.GetCount(), 3);
}

} // namespace
