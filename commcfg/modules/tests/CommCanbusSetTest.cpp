// The CANBUS module dialog's logic: a new module's values, the filter
// notations, the tables' cells (refused ones make no item), the buffer that
// must fit the D area, and its announcement.

#include "commcfg/modules/CommCanbusSet.h"
#include "commcfg/modules/CommModals.h"
#include "platform/Prompter.h"
#include "tables/grid/tests/RangeHWLexer.h"
#include "platform/tests/ShownPrompts.h"

#include <gtest/gtest.h>

namespace {

class CommCanbusSetTest : public ::testing::Test {
protected:
    CommCanbusSetTest()
    {
        hardware.limits["D"] = {0, 7999};
        hardware.limits["M"] = {0, 1023};
    }
    CRangeHWLexer hardware;
    platform::CScriptedPrompter prompter;
};

} // namespace

TEST_F(CommCanbusSetTest, ANewModuleShowsItsDefaults)
{
    CCommCANBUS module;
    CCommCanbusSet dialog(module, &hardware);
    EXPECT_EQ(dialog.nFrameType, 0); // "CAN2.0B"
    EXPECT_EQ(dialog.strBaud, "125");
    EXPECT_EQ(dialog.nTransfer, 0);
    EXPECT_EQ(dialog.nFilterMode, 0);
    EXPECT_EQ(dialog.strMask, "0x0");
    EXPECT_EQ(dialog.strFilterID, "0x0");
    EXPECT_EQ(dialog.nFrameIdInPacket, 1);
    EXPECT_EQ(dialog.strStation, "2");
    EXPECT_EQ(dialog.strFirstD, "5000");
    EXPECT_TRUE(dialog.TablesEnabled());
    EXPECT_FALSE(dialog.FilterFieldsEnabled());
    dialog.nFilterMode = 2;
    EXPECT_TRUE(dialog.FrameIdColumnShown());
    EXPECT_FALSE(dialog.FilterFieldsEnabled());
    dialog.nTransfer = 1;
    EXPECT_FALSE(dialog.TablesEnabled());
}

TEST_F(CommCanbusSetTest, FilterNotations)
{
    for (const char* text : {"0X1F", "0x1f", "31", " 31 "})
        EXPECT_EQ(CCommCanbusSet::ParseFilter(text), 31u) << text;
    EXPECT_EQ(CCommCanbusSet::ParseFilter("0xFFFFFFFF"), 0xFFFFFFFFu);
    for (const char* text : {"1F", "0x", "", "-1", "4294967296", "0x1G", "12345678901"})
        EXPECT_EQ(CCommCanbusSet::ParseFilter(text), std::nullopt) << text;
    CCommCANBUS module;
    CCommCanbusSet dialog(module, &hardware);
    dialog.strMask = "1F";
    EXPECT_EQ(dialog.OnOK(), (structPageError{63411, {}, CCommCanbusSet::FIELD_MASK}));
    dialog.strMask = "0X1F";
    dialog.strFilterID = "zz";
    EXPECT_EQ(dialog.OnOK(), (structPageError{63411, {}, CCommCanbusSet::FIELD_FILTERID}));
    EXPECT_EQ(module.m_dwFilterMask, 0u);
    dialog.strFilterID = "0x10";
    ASSERT_FALSE(dialog.OnOK());
    EXPECT_EQ(module.m_dwFilterMask, 31u);
    EXPECT_EQ(module.m_dwFilterID, 16u);
}

TEST_F(CommCanbusSetTest, TableCellsAndTheirRefusals)
{
    CCommCANBUS module;
    CCommCanbusSet dialog(module, &hardware);
    CLinkTable& receive = dialog.ReceiveTable();
    CLinkTable& send = dialog.SendTable();
    receive.SetPrompter(&prompter);
    send.SetPrompter(&prompter);
    EXPECT_EQ(receive.Grid().Rows(), 32);
    EXPECT_EQ(receive.Grid().Text(31, 0), "31");
    // A count in an empty row makes the item with frame ID 0, D0 and M0.
    receive.OnAfterEdit(2, 3, "12");
    EXPECT_EQ(receive.Grid().Text(2, 1), "0x0");
    EXPECT_EQ(receive.Grid().Text(2, 2), "D0");
    EXPECT_EQ(receive.Grid().Text(2, 4), "M0");
    receive.OnAfterEdit(2, 2, "d100");
    EXPECT_EQ(dialog.Copy().m_Receive.at(1).wD, 100);
    struct Case { int row, col; const char* text; const char* message; };
    const Case cases[] = {
        {2, 2, "D", "无效的元件地址，请输入有效的元件地址"},
        {2, 2, "Y5", "Y5元件的过滤范围输入错误，D元件的上下限分别为0和7999，请重新输入。"},
        {2, 3, "256", "请输入一个取值范围在【0～255】之间的数"},
        {2, 1, "1F", "无效的元件地址，请输入有效的元件地址"},
        {6, 2, "X1", "X1元件的过滤范围输入错误，D元件的上下限分别为0和7999，请重新输入。"},
    };
    for (const Case& c : cases) {
        prompter.Clear();
        receive.OnAfterEdit(c.row, c.col, c.text);
        ASSERT_EQ(prompter.Prompts().size(), 1u) << c.text;
        EXPECT_EQ(g_fPromptAt(prompter, 0).text, c.message);
        EXPECT_EQ(receive.Grid().Row(), c.row);
    }
    EXPECT_EQ(receive.Grid().Text(2, 2), "D100"); // the stored value again
    EXPECT_EQ(dialog.Copy().m_Receive.size(), 1u); // the refused row 6 made no item
    receive.OnAfterEdit(2, 1, "0x18FF");
    EXPECT_EQ(dialog.Copy().m_Receive.at(1).dwFrameID, 0x18FFu);

    // The send table's M element is held to the 8 bits it is kept in.
    prompter.Clear();
    send.OnAfterEdit(5, 3, "M256");
    EXPECT_EQ(g_fLastPrompt(prompter).text, "M256元件的过滤范围输入错误，M元件的上下限分别为0和255，请重新输入。");
    send.OnAfterEdit(5, 3, "M255");
    EXPECT_EQ(dialog.Copy().m_Send.at(4).byM, 255);
    dialog.DeleteRow(false, 5);
    EXPECT_TRUE(dialog.Copy().m_Send.empty());
    EXPECT_EQ(send.Grid().Text(5, 1), "");
    send.OnAfterEdit(5, 1, "D7");
    send.Grid().SetCurrent(5, 1);
    EXPECT_TRUE(send.OnCommand(k_nCmdEditClear));
    EXPECT_TRUE(dialog.Copy().m_Send.empty());
    EXPECT_TRUE(module.m_Receive.empty()); // nothing before OK
}

TEST_F(CommCanbusSetTest, TheWholeBufferMustFitTheDArea)
{
    CCommCANBUS module;
    CCommCanbusSet dialog(module, &hardware);
    dialog.ReceiveTable().OnAfterEdit(1, 3, "1");
    dialog.ReceiveTable().OnAfterEdit(2, 3, "1");
    dialog.SendTable().OnAfterEdit(1, 2, "1");
    // The notice names D first to D first + 13 + 7 × 3, both ends included:
    // D5000 to D5034, and those 35 words are what is kept.
    std::string announcement;
    ASSERT_FALSE(dialog.OnOK(&announcement));
    EXPECT_EQ(announcement, "元件D5000--D5034将作为Canbus通信模块的通信缓冲区被使用!");
    EXPECT_EQ(module.m_Receive.size(), 2u);
    dialog.strFirstD = "7966"; // D7966 to D8000
    structPageError refusal{62843, {0, 7965}, CCommCanbusSet::FIELD_FIRSTD};
    refusal.texts = {"", "D"};
    EXPECT_EQ(dialog.OnOK(), refusal);
    dialog.strFirstD = "7965"; // D7965 to D7999, the last D of the model
    EXPECT_FALSE(dialog.OnOK(&announcement));
    EXPECT_EQ(module.m_wFirstD, 7965);
    EXPECT_EQ(announcement, "元件D7965--D7999将作为Canbus通信模块的通信缓冲区被使用!");
    dialog.strBaud = "1001";
    EXPECT_EQ(dialog.OnOK(), (structPageError{62884, {1, 1000}, CCommCanbusSet::FIELD_BAUD}));
    dialog.strBaud = "250k";
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(module.m_wBaud, 250);

    // The module, its tables included, comes back from the project's record.
    CCommModals list;
    list.push_back(g_fCloneCommModal(module));
    CCommModals back;
    ASSERT_TRUE(g_fReadCommModals(g_fCommModalsBytes(list), back));
    ASSERT_EQ(back.size(), 1u);
    const auto* canbus = dynamic_cast<const CCommCANBUS*>(back[0].get());
    ASSERT_TRUE(canbus);
    EXPECT_EQ(canbus->m_Receive, module.m_Receive);
    EXPECT_EQ(canbus->m_Send, module.m_Send);
    EXPECT_EQ(canbus->m_wBaud, 250);
}
