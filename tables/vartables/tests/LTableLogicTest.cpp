// The local variable pane's logic over a real list: program kinds, the
// 64-variable limit, Enter's order of columns, the data-type choice that
// reassigns the addresses, copy without the variable-type column.
#include "model/StringTable.h"
#include "model/VarTable.h"
#include "platform/Prompter.h"
#include "tables/grid/GridClipCodec.h"
#include "tables/grid/GridClipboard.h"
#include "tables/vartables/GTableView.h"
#include "tables/vartables/LTableLogic.h"
#include "platform/tests/ShownPrompts.h"

#include <gtest/gtest.h>

namespace {

class CLTable : public ::testing::Test {
protected:
    CLVTList list;
    platform::CScriptedPrompter prompter;
    CGridMemoryClipboard clipboard;
    CLTableLogic pane;

    void SetUp() override
    {
        for (const char* name : {"a", "b", "c"}) {
            CLVTItem item;
            item.strName = name;
            item.nIOType = LVT_IN;
            list.Add(item);
        }
        list.Items()[1].nIOType = LVT_OUT;
        list.Items()[2].nIOType = LVT_INOUT;
        pane.SetLVTList(&list);
        pane.SetPrompter(&prompter);
        pane.SetClipboard(&clipboard);
        pane.SetUp();
    }
    std::vector<std::string> Column(int col)
    {
        std::vector<std::string> out;
        for (int r = 1; r < pane.Grid().Rows(); ++r) out.push_back(pane.Grid().Text(r, col));
        return out;
    }
};

TEST_F(CLTable, OnlySubroutinesKeepParameters)
{
    pane.SetProgramKind(1);
    EXPECT_EQ(Column(2), (std::vector<std::string>{"IN", "OUT", "IN_OUT"}));
    for (int kind : {0, 2, 3}) {
        list.Items()[0].nIOType = LVT_IN;
        pane.FillGrid();
        pane.SetProgramKind(kind);
        EXPECT_EQ(Column(2), (std::vector<std::string>{"TEMP", "TEMP", "TEMP"})) << kind;
        EXPECT_EQ(list.Items()[0].nIOType, LVT_TEMP);
    }
}

TEST_F(CLTable, TheSixtyFifthLineIsRefused)
{
    while (list.GetCount() < 64) ASSERT_TRUE(pane.OnAddLine());
    EXPECT_EQ(pane.Grid().Rows(), 65);
    EXPECT_FALSE(pane.OnAddLine());
    EXPECT_EQ(list.GetCount(), 64);
    ASSERT_EQ(prompter.MessageTexts().size(), 1u);
    EXPECT_EQ(g_fMessageAt(prompter, 0), g_fLoadString(62294));
    // Down on the last row asks the same.
    pane.Grid().SetCurrent(64, 1);
    pane.OnKeyDown(k_nKeyDown);
    EXPECT_EQ(list.GetCount(), 64);
    EXPECT_EQ(prompter.MessageTexts().size(), 2u);
    // So does a paste that needs a 65th row.
    CGridCellList cells{{1, 1, "x", ""}, {1, 2, "y", ""}};
    std::string bytes;
    ASSERT_TRUE(CGridClipCodec::Encode(cells, bytes));
    clipboard.data = {{pane.GetClipFormat(), bytes}};
    pane.Grid().SetCurrent(64, 1);
    pane.OnEditPaste();
    EXPECT_EQ(list.GetCount(), 64);
    EXPECT_EQ(prompter.MessageTexts().size(), 3u);
    EXPECT_NE(list.Items()[63].strName, "x");
}

TEST_F(CLTable, EnterGoesNameDataTypeCommentNextName)
{
    pane.Grid().SetCurrent(1, 1);
    pane.OnKeyDown(k_nKeyReturn);
    EXPECT_EQ(pane.Grid().Col(), 3);
    pane.OnKeyDown(k_nKeyReturn);
    EXPECT_EQ(pane.Grid().Col(), 4);
    pane.OnKeyDown(k_nKeyReturn);
    EXPECT_EQ(pane.Grid().Row(), 2);
    EXPECT_EQ(pane.Grid().Col(), 1);
    pane.Grid().SetCurrent(3, 4);
    pane.OnKeyDown(k_nKeyReturn);
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(pane.Grid().Row(), 4);
    // Read only: nothing moves, nothing opens.
    pane.m_bReadOnly = true;
    EXPECT_FALSE(pane.OnKeyDown(k_nKeyReturn));
    EXPECT_FALSE(pane.IsCommandEnabled(k_nCmdAddLines));
}

TEST_F(CLTable, ChoosingADataTypeReassignsAndShowsAddresses)
{
    std::vector<int> calls;
    pane.m_fnReAssignAddress = [&calls](CLVTList& l, int row) {
        calls.push_back(row);
        for (size_t i = 0; i < l.Items().size(); ++i)
            l.Items()[i].strAddress = l.Items()[i].nDataType ? "LM" + std::to_string(i * 32) : "";
        return std::string();
    };
    pane.OnDataTypeChosen(1, "DWORD");
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_EQ(list.Items()[0].nDataType, 8);
    EXPECT_EQ(pane.Grid().Text(1, 0), "LM0");
    EXPECT_EQ(pane.Grid().Text(1, 3), "DWORD");
    pane.OnEditUndo();
    EXPECT_EQ(list.Items()[0].nDataType, 0);
    // The list's own assignment: a bit in LM, a double word in two V words.
    pane.m_fnReAssignAddress = {};
    pane.OnDataTypeChosen(1, "BOOL");
    pane.OnDataTypeChosen(2, "DWORD");
    pane.OnDataTypeChosen(3, "");
    EXPECT_EQ(Column(0), (std::vector<std::string>{"LM0", "V0", ""}));
    EXPECT_EQ(list.Items()[2].nDataType, 0);
}

TEST_F(CLTable, ASubroutineChoosesTheVariableTypeAndTheSlotsFollow)
{
    // A main program shows the type and offers no choice.
    EXPECT_FALSE(pane.CanOpenEditor(1, 2));
    pane.OnAfterEdit(1, 2, "OUT");
    EXPECT_EQ(list.Items()[0].nIOType, LVT_IN);

    pane.SetProgramKind(1);
    EXPECT_TRUE(pane.CanOpenEditor(1, 2));
    EXPECT_EQ(pane.Grid().Choices(2), (std::vector<std::string>{"IN", "IN_OUT", "OUT", "TEMP"}));
    for (int row : {1, 2, 3}) pane.OnDataTypeChosen(row, "WORD");
    EXPECT_EQ(Column(0), (std::vector<std::string>{"V0", "V2", "V1"}));  // a IN, c IN_OUT, b OUT
    // a becomes an output: c's in-out slot comes first now.
    pane.OnAfterEdit(1, 2, "OUT");
    EXPECT_EQ(list.Items()[0].nIOType, LVT_OUT);
    EXPECT_EQ(Column(2), (std::vector<std::string>{"OUT", "OUT", "IN_OUT"}));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"V1", "V2", "V0"}));
    // A TEMP comes after every parameter.
    pane.OnAfterEdit(3, 2, "TEMP");
    EXPECT_EQ(Column(0), (std::vector<std::string>{"V0", "V1", "V2"}));
    pane.OnEditUndo();
    EXPECT_EQ(list.Items()[2].nIOType, LVT_INOUT);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"V1", "V2", "V0"}));
    // A text that is no type changes nothing.
    pane.OnAfterEdit(2, 2, "BOTH");
    EXPECT_EQ(list.Items()[1].nIOType, LVT_OUT);

    // The 17th parameter is refused; the row keeps its type.
    while (list.GetCount() < 20) ASSERT_TRUE(pane.OnAddLine());
    for (int row = 4; row <= 16; ++row) pane.OnAfterEdit(row, 2, "IN");
    EXPECT_EQ(prompter.MessageTexts().size(), 0u);
    pane.OnAfterEdit(17, 2, "IN");
    EXPECT_EQ(list.Items()[16].nIOType, LVT_TEMP);
    EXPECT_EQ(pane.Grid().Text(17, 2), "TEMP");
    ASSERT_EQ(prompter.MessageTexts().size(), 1u);
    EXPECT_EQ(g_fMessageAt(prompter, 0), g_fLoadString(62295));
    // A parameter may change its kind at the limit.
    pane.OnAfterEdit(16, 2, "OUT");
    EXPECT_EQ(list.Items()[15].nIOType, LVT_OUT);
}

TEST_F(CLTable, TheLocalAreaHoldsSixtyFourWordsAndTheListSaysWhenItIsFull)
{
    // 32 double words fill V0-V63; the 33rd has no room, nor a word after it,
    // while the bits have an area of their own.
    while (list.GetCount() < 35) ASSERT_TRUE(pane.OnAddLine());
    for (int row = 1; row <= 32; ++row) pane.OnDataTypeChosen(row, "DWORD");
    EXPECT_TRUE(prompter.MessageTexts().empty());
    EXPECT_EQ(pane.Grid().Text(32, 0), "V62");
    pane.OnDataTypeChosen(33, "DINT");
    pane.OnDataTypeChosen(34, "WORD");
    pane.OnDataTypeChosen(35, "BOOL");
    EXPECT_EQ(pane.Grid().Text(33, 0), "");
    EXPECT_EQ(pane.Grid().Text(34, 0), "");
    EXPECT_EQ(pane.Grid().Text(35, 0), "LM0");
    ASSERT_FALSE(prompter.MessageTexts().empty());
    EXPECT_EQ(g_fMessageAt(prompter, 0), "局部变量区已满，部分变量没有分配地址");
    // Two double words less: everything has its place again.
    pane.OnDataTypeChosen(1, "");
    pane.OnDataTypeChosen(2, "");
    EXPECT_EQ(pane.Grid().Text(33, 0), "V60");
    EXPECT_EQ(pane.Grid().Text(34, 0), "V62");
}

TEST_F(CLTable, ADoubleWordNeedsTwoFreeWordsOfTheLocalArea)
{
    // 63 words fill V0-V62: one word is left, too little for a double word.
    while (list.GetCount() < 64) ASSERT_TRUE(pane.OnAddLine());
    for (int row = 1; row <= 63; ++row) pane.OnDataTypeChosen(row, "WORD");
    EXPECT_EQ(pane.Grid().Text(63, 0), "V62");
    EXPECT_TRUE(prompter.MessageTexts().empty());
    pane.OnDataTypeChosen(64, "DWORD");
    EXPECT_EQ(pane.Grid().Text(64, 0), "");
    ASSERT_EQ(prompter.MessageTexts().size(), 1u);
    EXPECT_EQ(g_fMessageAt(prompter, 0), "局部变量区已满，部分变量没有分配地址");
    // A word fits in the last one.
    pane.OnDataTypeChosen(64, "WORD");
    EXPECT_EQ(pane.Grid().Text(64, 0), "V63");
    EXPECT_EQ(prompter.MessageTexts().size(), 1u);
}

TEST_F(CLTable, AnEmptyListGetsARowToTypeInAndTheMenuOfTheTables)
{
    CLVTList empty;
    CLTableLogic fresh;
    fresh.SetLVTList(&empty);
    fresh.SetUp();
    EXPECT_EQ(fresh.Grid().Rows(), 2);
    ASSERT_EQ(empty.GetCount(), 1);
    EXPECT_EQ(fresh.Grid().Text(1, 2), "TEMP");
    EXPECT_EQ(fresh.UndoHistory().GetUndoCount(), 0);

    std::vector<std::string> captions;
    for (const auto& [id, caption] : pane.ContextMenuCommands())
        if (id != 0) captions.push_back(caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"剪切(&T)", "复制(&C)", "粘贴(&V)", "序列填充", "全选(&A)", "删除(&D)",
                                                  "插入行(&I)", "删除行(&L)", "添加行(&B)"}));
    EXPECT_FALSE(pane.IsCommandEnabled(k_nCmdSequenceFill));
    EXPECT_TRUE(pane.IsCommandEnabled(k_nCmdInsertRow));
}

TEST_F(CLTable, NameAndCommentChecksAndDuplicates)
{
    pane.OnAfterEdit(2, 1, "A");
    EXPECT_EQ(list.Items()[0].nCheckResult & 1, 1);
    EXPECT_EQ(list.Items()[1].nCheckResult & 1, 1);
    pane.OnAfterEdit(2, 1, "1x");
    EXPECT_EQ(list.Items()[0].nCheckResult, 0);
    EXPECT_EQ(list.Items()[1].nCheckResult, 0x2);
    pane.OnAfterEdit(3, 4, std::string(41, 'c'));
    EXPECT_EQ(list.Items()[2].nCheckResult, 0x10);
    // The address and variable-type columns do not take edits.
    pane.OnAfterEdit(1, 2, "OUT");
    pane.OnAfterEdit(1, 0, "D0");
    EXPECT_EQ(list.Items()[0].nIOType, LVT_IN);
}

TEST_F(CLTable, ATitleClickClearsTheSelectionAndDoesNotSort)
{
    pane.OnAfterEdit(1, 1, "z");
    const auto commands = pane.UndoHistory().GetUndoCount();
    pane.Grid().Select(1, 1, 2, 1);
    pane.OnLeftButtonDown(0, 1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"z", "b", "c"}));
    EXPECT_EQ(pane.UndoHistory().GetUndoCount(), commands);
    int top, bottom, left, right;
    pane.Grid().GetSelection(top, bottom, left, right);
    EXPECT_EQ(top, bottom);
}

TEST_F(CLTable, CopyLeavesOutTheVariableTypeColumn)
{
    pane.Grid().Select(1, 1, 1, 4);
    pane.OnEditCopy();
    CGridCellList cells;
    ASSERT_TRUE(CGridClipCodec::Decode(clipboard.data.at(pane.GetClipFormat()), cells));
    for (const auto& cell : cells) EXPECT_NE(cell.nCol, 2);
    EXPECT_EQ(cells.size(), 3u);
}

TEST_F(CLTable, DeletingKeepsTheLastVariableEmptied)
{
    pane.Grid().Select(1, 1, 3, 4);
    pane.OnDeleteRows();
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.Items()[0].strName, "");
    pane.OnEditUndo();
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"a", "b", "c"}));
}

} // namespace

TEST_F(CLTable, TheEditorsCaretCommandsMoveThePanesCell)
{
    struct structCase {
        int command, fromRow, fromCol, row, col;
    };
    const structCase cases[] = {
        {k_nCmdCaretUp, 2, 3, 1, 3},     {k_nCmdCaretUp, 1, 3, 1, 3},      {k_nCmdCaretLeft, 2, 3, 2, 2},
        {k_nCmdCaretLeft, 2, 1, 2, 1},   {k_nCmdCaretRight, 2, 3, 2, 4},   {k_nCmdCaretRight, 2, 4, 2, 4},
        {k_nCmdCaretHome, 2, 4, 2, 1},   {k_nCmdCaretHome2, 3, 3, 3, 1},   {k_nCmdCaretEnd, 1, 1, 1, 4},
        {k_nCmdCaretEnd2, 2, 2, 2, 4},   {k_nCmdCaretNextRow, 1, 3, 2, 3},
    };
    for (const structCase& c : cases) {
        pane.Grid().SetCurrent(c.fromRow, c.fromCol);
        ASSERT_TRUE(pane.IsOwnCommand(c.command));
        EXPECT_TRUE(pane.IsCommandEnabled(c.command));
        ASSERT_TRUE(pane.OnCommand(c.command));
        EXPECT_EQ(pane.Grid().Row(), c.row) << c.command;
        EXPECT_EQ(pane.Grid().Col(), c.col) << c.command;
    }
    EXPECT_EQ(list.Items().size(), 3u);

    // Next row on the last row adds a variable, keeping the column, and one undo removes it.
    pane.Grid().SetCurrent(3, 4);
    pane.OnCommand(k_nCmdCaretNextRow);
    EXPECT_EQ(list.Items().size(), 4u);
    EXPECT_EQ(pane.Grid().Row(), 4);
    EXPECT_EQ(pane.Grid().Col(), 4);
    pane.OnEditUndo();
    EXPECT_EQ(list.Items().size(), 3u);

    // Read only (a protected program): the caret still moves, no variable is added.
    pane.m_bReadOnly = true;
    pane.Grid().SetCurrent(3, 1);
    EXPECT_TRUE(pane.IsCommandEnabled(k_nCmdCaretNextRow));
    pane.OnCommand(k_nCmdCaretNextRow);
    EXPECT_EQ(list.Items().size(), 3u);
    EXPECT_EQ(pane.Grid().Row(), 3);
    pane.OnCommand(k_nCmdCaretUp);
    EXPECT_EQ(pane.Grid().Row(), 2);
    EXPECT_FALSE(pane.IsCommandEnabled(k_nCmdAddLines));
}
