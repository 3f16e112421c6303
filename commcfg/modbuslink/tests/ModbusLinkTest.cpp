// The Modbus link instructions: the page's cells, the lines dialog's cells,
// the refusals (and the stored value shown again), and the project record.

#include "commcfg/modbuslink/MODMOVLinkPage.h"
#include "commcfg/modbuslink/MOVLINKSet.h"
#include "model/SysBlockData.h"
#include "platform/Prompter.h"
#include "tables/grid/tests/RangeHWLexer.h"
#include "platform/tests/ShownPrompts.h"

#include <gtest/gtest.h>

namespace {

// Drives the page and the dialog logic without widgets: edits enter through OnAfterEdit as if
// typed, and the scripted prompter records messages. The lexer's limits are set by hand, so the
// range messages have known numbers. A grid row in these tests is always one more than the map key
// checked afterwards.
class ModbusLinkTest : public ::testing::Test {
protected:
    ModbusLinkTest()
    {
        hardware.limits["D"] = {0, 7999};
        hardware.limits["M"] = {0, 1023};
    }
    CSysBlockData block;
    CRangeHWLexer hardware;
    platform::CScriptedPrompter prompter;
    structSysBlockInfo unused;
};

} // namespace

TEST_F(ModbusLinkTest, ThePageTakesNamesKindsAndStartRegisters)
{
    CMODMOVLinkPage page(&block, &hardware);
    page.Table().SetPrompter(&prompter);
    page.Load(unused);
    ASSERT_EQ(page.Grid().Rows(), 33);
    EXPECT_EQ(page.Grid().Text(32, 0), "31");
    struct Case { int col; const char* text; const char* shown; const char* message; };
    // The cases run in order on one row and build on each other: a refused entry must bring back
    // what an earlier case stored, as "D8000" brings back "D100".
    const Case cases[] = {
        {CMODMOVLinkPage::COL_NAME, " 读写AB12 ", "读写AB12", nullptr}, // 8 bytes
        {CMODMOVLinkPage::COL_NAME, "读写AB123", "读写AB12", "指令名称非法，最长不能超过8个字符！"},
        {CMODMOVLinkPage::COL_START, "d100", "D100", nullptr},
        {CMODMOVLinkPage::COL_START, "D", "D100", "无效的元件地址，请输入有效的元件地址"},
        {CMODMOVLinkPage::COL_START, "M100", "D100",
         "M100元件的过滤范围输入错误，D元件的上下限分别为0和7999，请重新输入。"},
        {CMODMOVLinkPage::COL_START, "D8000", "D100",
         "D8000元件的过滤范围输入错误，D元件的上下限分别为0和7999，请重新输入。"},
        {CMODMOVLinkPage::COL_KIND, "MODLINK", "MODLINK", nullptr},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count of prompts belongs to this edit alone.
        prompter.Clear();
        page.Table().OnAfterEdit(3, c.col, c.text);
        // The cell shows what is stored, a refused entry included.
        EXPECT_EQ(page.Grid().Text(3, c.col), c.shown) << c.text;
        if (c.message) {
            ASSERT_EQ(prompter.Prompts().size(), 1u) << c.text;
            EXPECT_EQ(g_fPromptAt(prompter, 0).text, c.message);
            EXPECT_EQ(page.Grid().Row(), 3);
            EXPECT_EQ(page.Grid().Col(), c.col);
        } else {
            EXPECT_TRUE(prompter.Prompts().empty()) << c.text;
        }
    }
    // Row 3 was edited, hence key 2.
    const CMODBUSInstItem& item = page.Map().at(2);
    EXPECT_EQ(item.byIndex, 2);
    EXPECT_EQ(item.strName, "读写AB12");
    EXPECT_EQ(item.wStart, 100);
    EXPECT_EQ(item.byKind, CMODBUSInstItem::k_nMODLINK);
    EXPECT_EQ(page.Grid().Text(3, CMODMOVLinkPage::COL_SETTINGS), "设置—>");
    // A refused name still makes the row's instruction.
    page.Table().OnAfterEdit(5, CMODMOVLinkPage::COL_NAME, "123456789");
    // Nine bytes are refused, but the entry at key 4 is already made; its kind is 0, which shows
    // as an empty cell.
    EXPECT_TRUE(page.Map().count(4));
    EXPECT_EQ(page.SettingsItem(5), nullptr); // no kind: nothing to open
    // Edits stay in the page until Store, so the block has no record yet.
    EXPECT_TRUE(block.Records().empty());
    page.Store(unused);
    CMODMOVLinkPage again(&block, &hardware);
    again.Load(unused);
    // Equality covers all fields and lines, so this checks the writer and the reader together.
    EXPECT_EQ(again.Map(), page.Map());
    EXPECT_EQ(again.Grid().Text(3, CMODMOVLinkPage::COL_START), "D100");
}

TEST_F(ModbusLinkTest, TheLinesOfAModlinkInstruction)
{
    CMODBUSInstItem item;
    item.byKind = CMODBUSInstItem::k_nMODLINK;
    CMOVLINKSet dialog(item, &hardware);
    dialog.Table().SetPrompter(&prompter);
    EXPECT_EQ(dialog.Title(), "MODLINK");
    EXPECT_EQ(dialog.Grid().Cols(), 7);
    struct Case { int col; const char* text; const char* shown; std::optional<std::string> message; };
    // Order matters here too: "256" falls back to 0 because no station has been stored yet. An
    // unknown function text keeps the old one and, unlike a bad number, gives no message.
    const Case cases[] = {
        {5, "8", "8", std::nullopt}, // the first edit makes the line: M0, station 0, D0
        {1, "m1023", "M1023", std::nullopt},
        {1, "M1024", "M1023", "M1024元件的过滤范围输入错误，M元件的上下限分别为0和1023，请重新输入。"},
        {2, "256", "0", "请输入一个取值范围在【0～255】之间的数"},
        {2, "255", "255", std::nullopt},
        {3, "写保持寄存器", "写保持寄存器", std::nullopt},
        {3, "anything", "写保持寄存器", std::nullopt},
        {4, "65536", "0", "请输入一个取值范围在【0～65535】之间的数"},
        {4, "40001", "40001", std::nullopt},
        {6, "Y5", "D0", "Y5元件的过滤范围输入错误，D元件的上下限分别为0和7999，请重新输入。"},
        {6, "d7999", "D7999", std::nullopt},
    };
    for (const Case& c : cases) {
        prompter.Clear();
        dialog.Table().OnAfterEdit(6, c.col, c.text);
        EXPECT_EQ(dialog.Grid().Text(6, c.col), c.shown) << c.text;
        if (c.message) {
            ASSERT_EQ(prompter.Prompts().size(), 1u) << c.text;
            EXPECT_EQ(g_fPromptAt(prompter, 0).text, *c.message);
        } else {
            EXPECT_TRUE(prompter.Prompts().empty()) << c.text;
        }
    }
    const structMODLINKLine& line = dialog.Copy().ModLines.at(5);
    // In field order: index 5 from row 6, stop bit, station, function code 65 for "写保持寄存器", slave
    // start, count and local register.
    EXPECT_EQ(line, (structMODLINKLine{5, 1023, 255, 65, 40001, 8, 7999}));
    EXPECT_TRUE(item.ModLines.empty()); // the caller's instruction is untouched
    dialog.DeleteRow(6);
    EXPECT_TRUE(dialog.Copy().ModLines.empty());
    EXPECT_EQ(dialog.Grid().Text(6, 2), "");
}

TEST_F(ModbusLinkTest, TheLinesOfAnMvlinkInstruction)
{
    CMODBUSInstItem item;
    item.byKind = CMODBUSInstItem::k_nMVLINK;
    // Key 0 is grid row 1, and operation 5 is the "启动" expected below.
    item.MvLines[0] = structMVLINKLine{0, 7, 3, 5, 200, 201};
    CMOVLINKSet dialog(item, &hardware);
    dialog.Table().SetPrompter(&prompter);
    EXPECT_EQ(dialog.Title(), "MVLINK");
    EXPECT_EQ(dialog.Grid().Text(1, 3), "启动");
    EXPECT_EQ(dialog.Grid().Text(1, 4), "D200");
    // Stations end at 31 for this kind, where a MODLINK line takes up to 255.
    dialog.Table().OnAfterEdit(1, 2, "32");
    EXPECT_EQ(g_fLastPrompt(prompter).text, "请输入一个取值范围在【0～31】之间的数");
    EXPECT_EQ(dialog.Grid().Text(1, 2), "3");
    dialog.Table().OnAfterEdit(1, 3, "READ");
    EXPECT_EQ(dialog.Copy().MvLines.at(0).byOperation, 1);
    dialog.Table().OnAfterEdit(1, 3, "WRITE");
    EXPECT_EQ(dialog.Copy().MvLines.at(0).byOperation, 2);
    // WRITE was stored as code 2, and the cell shows the listed text of that code.
    EXPECT_EQ(dialog.Grid().Text(1, 3), "读电压");
}

TEST_F(ModbusLinkTest, DeleteTakesTheInstructionWithItsLines)
{
    CMODBUSInstMap map;
    map[0].strName = "A";
    map[0].byKind = CMODBUSInstItem::k_nMVLINK;
    map[0].MvLines[4] = structMVLINKLine{0, 1, 2, 3, 4, 5};
    map[31].byIndex = 31;
    // The kind cell stays empty, but the settings text appears all the same, since it depends on
    // the instruction's presence and not on its kind.
    map[31].byKind = 7; // a kind of no text
    map[31].ModLines[31] = structMODLINKLine{31, 1, 2, 3, 4, 5, 6};
    block.SetRecord(k_strModbusInstRecord, g_fModbusInstBytes(map));
    CMODMOVLinkPage page(&block, &hardware);
    page.Load(unused);
    EXPECT_EQ(page.Grid().Text(1, CMODMOVLinkPage::COL_KIND), "MVLINK");
    EXPECT_EQ(page.Grid().Text(32, CMODMOVLinkPage::COL_KIND), "");
    EXPECT_EQ(page.Grid().Text(32, CMODMOVLinkPage::COL_SETTINGS), "设置—>");
    CMODBUSInstItem* item = page.SettingsItem(1);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->byKind, CMODBUSInstItem::k_nMVLINK);
    // The command carries no row, so the current one decides what is deleted.
    page.Grid().SetCurrent(1, 2);
    EXPECT_TRUE(page.Table().OnCommand(k_nCmdEditClear));
    EXPECT_FALSE(page.Map().count(0));
    EXPECT_EQ(page.Grid().Text(1, CMODMOVLinkPage::COL_NAME), "");
    page.Store(unused);
    std::string bytes;
    ASSERT_TRUE(block.GetRecord(k_strModbusInstRecord, bytes));
    CMODBUSInstMap stored;
    ASSERT_TRUE(g_fReadModbusInst(bytes, stored));
    // Only the instruction at key 31 is left, and it must come back equal, its kind 7 and its line
    // included.
    EXPECT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.at(31), map.at(31));

    // A damaged record is refused and changes nothing.
    std::string badKey = g_fModbusInstBytes(map);
    // Bytes 0 to 1 are the layout, 2 to 3 the count, and byte 4 is the low byte of the first key.
    // It turns key 0 into 32, one beyond the last row.
    badKey[4] = 32;
    // One byte short, one byte too many, and a key out of range: each takes a different way out of
    // the reader. The short one loses half of the final MVLINK line count.
    for (const std::string& bad : {bytes.substr(0, bytes.size() - 1), bytes + "x", badKey}) {
        // Starts out filled, so a reader that cleared or partly filled the map before failing
        // would be noticed.
        CMODBUSInstMap kept = map;
        EXPECT_FALSE(g_fReadModbusInst(bad, kept));
        EXPECT_EQ(kept, map);
    }
}
