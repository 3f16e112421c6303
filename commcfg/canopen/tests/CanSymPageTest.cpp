// The symbol page: the list, typed addresses, the reset, and the global
// variables the accepted sheet adds to the project.

#include "commcfg/canopen/tests/CanOpenPagesFixture.h"
#include "platform/tests/ShownPrompts.h"

namespace {

class SymbolPage : public CanOpenPagesFixture {
protected:
    // Two slaves, each with one 8-bit transmit object and one 8-bit receive object.
    CCanSymPage& Page()
    {
        AddEds("dev.eds", DeviceEds("Device", {"6000,1,5,ro,1,In 1", "6200,1,5,rw,1,Out 1"}));
        Open();
        sheet->Network().AddSlave(TreeItem("dev.eds"));
        sheet->Network().AddSlave(TreeItem("dev.eds"));
        sheet->Symbols().OnSetActive();
        return sheet->Symbols();
    }
    void Reset(int start)
    {
        sheet->Symbols().StartText() = std::to_string(start);
        prompter.Push(platform::EnumPromptAnswer::Ok);
        ASSERT_TRUE(sheet->Symbols().ResetAddresses());
    }
    std::string GvtPath() { return (folder / "project.gvt").string(); }
};

TEST_F(SymbolPage, TheListShowsReceivedThenSentObjects)
{
    CCanSymPage& page = Page();
    const CGridModel& g = page.SymbolGrid().Grid();
    ASSERT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.Text(1, 0), "1");
    EXPECT_EQ(g.Text(1, 1), "发送");
    EXPECT_EQ(g.Text(1, 2), "Device");
    EXPECT_EQ(g.Text(1, 3), "In 1");
    EXPECT_EQ(g.Text(1, 4), "8 ");
    EXPECT_EQ(g.Text(2, 0), "2");
    EXPECT_EQ(g.Text(3, 1), "接收");
    EXPECT_EQ(g.Text(3, 3), "Out 1");
    Reset(200);
    EXPECT_EQ(g.Text(1, 5), "D200");
    EXPECT_EQ(g.Text(2, 5), "D201");
    EXPECT_EQ(g.Text(3, 5), "D202");
    // Cancelling the question changes nothing.
    sheet->Symbols().StartText() = "300";
    prompter.Push(platform::EnumPromptAnswer::Cancel);
    EXPECT_FALSE(page.ResetAddresses());
    EXPECT_EQ(g.Text(1, 5), "D200");
}

TEST_F(SymbolPage, TheStartEditMovesOnlyTheReceiveStart)
{
    CCanSymPage& page = Page();
    Reset(100);
    uint16_t txStart = sheet->Sheet().WorkingCopy().txMap.start;
    EXPECT_EQ(txStart, 102);
    page.OnStartChanged("150");
    EXPECT_EQ(sheet->Sheet().WorkingCopy().rxMap.start, 150);
    EXPECT_EQ(sheet->Sheet().WorkingCopy().txMap.start, txStart);
    EXPECT_EQ(page.SymbolGrid().Grid().Text(1, 5), "D100");
}

TEST_F(SymbolPage, TypedAddressesAreCheckedOnTheModel)
{
    CCanSymPage& page = Page();
    uint16_t a = 0;
    EXPECT_TRUE(page.ParseAccessAddress("d120", false, a));
    EXPECT_EQ(a, 120);
    EXPECT_TRUE(page.ParseAccessAddress("D7999", false, a));
    EXPECT_FALSE(page.ParseAccessAddress("D7999", true, a));   // its second word is past the area
    EXPECT_TRUE(page.ParseAccessAddress("D7998", true, a));
    for (const char* bad : {"D12a", "M100", "", "D", "D70000", "D-1", "D4294967416"})
        EXPECT_FALSE(page.ParseAccessAddress(bad, false, a)) << bad;
    // Through the grid's edit: stored in the PDO and the map.
    page.SymbolGrid().OnAfterEdit(1, 5, "d120");
    EXPECT_EQ(page.SymbolGrid().Grid().Text(1, 5), "D120");
    EXPECT_EQ(sheet->Sheet().FindSlave(1)->txPdo[0].accessAddress[0], 120);
    EXPECT_EQ(sheet->Sheet().WorkingCopy().rxMap.address[0], 120);
    prompter.Clear();
    page.SymbolGrid().OnAfterEdit(1, 5, "D12a");
    EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{"元件地址D12a输入错误，操作取消"}));
    EXPECT_EQ(page.SymbolGrid().Grid().Text(1, 5), "D120");
    EXPECT_FALSE(page.SymbolGrid().IsCellEditable(1, 4));
}

TEST_F(SymbolPage, AThirtyTwoBitObjectChecksItsSecondWord)
{
    AddEds("dev.eds", DeviceEds("Device", {}, true, true, "0x61000120"));
    Open();
    sheet->Network().AddSlave(TreeItem("dev.eds"));
    CCanSymPage& page = sheet->Symbols();
    page.OnSetActive();
    ASSERT_EQ(page.SymbolGrid().Grid().Text(1, 4), "32 ");
    lexer.ranges["D"] = {0, 120};
    prompter.Clear();
    EXPECT_FALSE(page.OnAddressEdited(1, "D120", ""));
    EXPECT_EQ(prompter.MessageTexts().size(), 1u);
    lexer.ranges["D"] = {0, 121};
    EXPECT_TRUE(page.OnAddressEdited(1, "D120", ""));
    EXPECT_EQ(page.SymbolGrid().Grid().Text(1, 5), "D120");
}

TEST_F(SymbolPage, OkWithAnUnsetAddressPointsAtItsRow)
{
    CCanSymPage& page = Page();
    Reset(100);
    page.StoreAccessAddress(2, k_nNoAccessAddress);
    page.FillSymbolGrid();
    EXPECT_EQ(page.SymbolGrid().Grid().Text(2, 5), "");
    int failedPage = 0, row = 0;
    prompter.Clear();
    EXPECT_FALSE(sheet->Ok(failedPage, row));
    EXPECT_EQ(failedPage, CCanOpenMasterSheet::PAGE_SYMBOLS);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{"元件存取地址配置错误，请重新配置!"}));
    EXPECT_TRUE(config.slaves.empty());
}

TEST_F(SymbolPage, GlobalsAreAddedOnceAndOnlyWhenTheSheetIsAccepted)
{
    ASSERT_TRUE(centre.SaveGVTTable(GvtPath()));
    CCanSymPage& page = Page();
    Reset(100);
    // Cancel: nothing reaches the project.
    page.RequestGlobals();
    sheet->Cancel();
    EXPECT_EQ(centre.GetGVTList()->GetCount(), 0);

    Page();
    Reset(100);
    sheet->Symbols().RequestGlobals();
    sheet->Symbols().RequestGlobals();
    int failedPage = 0, row = 0;
    prompter.Clear();
    ASSERT_TRUE(sheet->Ok(failedPage, row));
    EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{"BFM区对应的D元件已经加入全局变量表!"}));
    const auto& items = centre.GetGVTList()->Items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].strName, "");
    EXPECT_EQ(items[0].strAddress, "D100");
    EXPECT_EQ(items[1].strAddress, "D101");
    EXPECT_EQ(items[0].nTableID, 0);
    EXPECT_EQ(items[0].strComment, "1_发送_Device_In 1_8 ");
    // The saved file holds them.
    CDCenter reread;
    reread.LoadAll(GvtPath(), "", "", "");
    ASSERT_EQ(reread.GetGVTList()->GetCount(), 4);
    EXPECT_EQ(reread.GetGVTList()->Items()[1].strAddress, "D101");
}

TEST_F(SymbolPage, LongCommentsAndTwiceUsedAddressesAreMarked)
{
    ASSERT_TRUE(centre.SaveGVTTable(GvtPath()));
    AddEds("dev.eds", DeviceEds("A product name long enough to pass forty bytes", {"6000,1,5,ro,1,In 1"}));
    Open();
    sheet->Network().AddSlave(TreeItem("dev.eds"));
    CCanSymPage& page = sheet->Symbols();
    page.OnSetActive();
    Reset(100);
    page.OnAddressEdited(2, "D100", "");
    page.RequestGlobals();
    int failedPage = 0, row = 0;
    // Overlapping addresses stop the sheet; a fresh assignment lets it through.
    EXPECT_FALSE(sheet->Ok(failedPage, row));
    Reset(100);
    ASSERT_TRUE(sheet->Ok(failedPage, row));
    const auto& items = centre.GetGVTList()->Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].nCheckResult & 0x40);
}

TEST_F(SymbolPage, AFailedSaveIsReportedNotAnnounced)
{
    CCanSymPage& page = Page();
    Reset(100);
    page.RequestGlobals();
    // No project file to save into.
    ASSERT_FALSE(centre.SaveGVTTable((folder / "no such folder" / "x.gvt").string()));
    int failedPage = 0, row = 0;
    prompter.Clear();
    ASSERT_TRUE(sheet->Ok(failedPage, row));
    ASSERT_EQ(prompter.MessageTexts().size(), 1u);
    EXPECT_EQ(g_fMessageAt(prompter, 0).find("BFM区"), std::string::npos);
    EXPECT_EQ(centre.GetGVTList()->GetCount(), 4);
}

} // namespace
