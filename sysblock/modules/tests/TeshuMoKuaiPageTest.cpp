// The special modules page over authored definitions: placing, replacing
// and removing modules by address, and what it keeps of the map.

#include "ModuleFixture.h"

#include "platform/Prompter.h"
#include "sysblock/modules/TeshuMoKuaiPage.h"

#include <gtest/gtest.h>

using namespace modtest;

namespace {

class TeshuMoKuaiPageTest : public ::testing::Test {
protected:
    CTeshuMoKuaiPage MakePage(int maxModules, bool withReader = true)
    {
        const std::string xml = AllModules();
        SpecReaderMaker maker;
        if (withReader)
            maker = [xml](const std::string& path) { return path == "/cfg/QX310KA.so" ? Reader(xml) : nullptr; };
        return CTeshuMoKuaiPage("/cfg/QX310KA.so", maxModules, hardware.get(), maker);
    }
    std::string Row(const CTeshuMoKuaiPage& page, int r) const
    {
        const CGridModel& g = page.Grid();
        return g.Text(r, 0) + "|" + g.Text(r, 1) + "|" + g.Text(r, 2);
    }

    HardwarePtr hardware = Hardware();
    platform::CScriptedPrompter prompter;
    structSysBlockInfo info;
};

} // namespace

TEST_F(TeshuMoKuaiPageTest, PlacingAModuleMakesItsRecordFromTheDefinitions)
{
    CTeshuMoKuaiPage page = MakePage(4);
    page.Load(info);
    ASSERT_EQ(page.Grid().Rows(), 5);
    EXPECT_EQ(page.Grid().Titles(), "地址|模块类型|模块属性");
    EXPECT_EQ(page.Grid().ComboList(CTeshuMoKuaiPage::COL_TYPE),
              "QX310-5AM|QX310-2DA|QX310-4TC|QX310-4FV|QX310-2HC|QX310-1WT|QX320-JNV|QX310-4LC");
    EXPECT_EQ(Row(page, 1), "0||");
    page.Table().OnAfterEdit(2, CTeshuMoKuaiPage::COL_TYPE, "QX310-5AM");
    EXPECT_EQ(Row(page, 2), "1|QX310-5AM|设置—>");
    const SpecModal* record = page.Map().Lookup(1);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Channels.size(), 5u);
    EXPECT_EQ(record->BFMConfirm1.Value, 4369);
    EXPECT_EQ(record->BFMConfirm1.Used, 1);
    EXPECT_EQ(record->BFMConfirm2.Value, 4369);
    EXPECT_EQ(page.ModuleOfRow(2), record);
    EXPECT_EQ(page.ModuleOfRow(1), nullptr);
    // Another module replaces it.
    page.ChooseModule(2, "QX310-4TC");
    EXPECT_EQ(page.Map().Lookup(1)->ModuleType, 3);
    page.Store(info);
    EXPECT_EQ(info.SpecModals.Lookup(1)->Name, "QX310-4TC");
}

TEST_F(TeshuMoKuaiPageTest, AModuleThatCannotBeReadKeepsWhatTheRowHeld)
{
    CTeshuMoKuaiPage page = MakePage(4);
    page.Table().SetPrompter(&prompter);
    page.Load(info);
    page.ChooseModule(1, "QX310-5AM");
    SpecModal edited = *page.ModuleOfRow(1);
    edited.BFMIdentify = {54, 300, 0, 1};
    page.AssignModule(1, edited);
    // An unknown name: the message, and the module with its settings stays.
    page.ChooseModule(1, "QX310-9XX");
    EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{"初始化[QX310-9XX]模块信息失败"}));
    EXPECT_EQ(Row(page, 1), "0|QX310-5AM|设置—>");
    EXPECT_EQ(*page.Map().Lookup(0), edited);
    // The module the row already holds keeps its settings too.
    page.ChooseModule(1, "QX310-5AM");
    EXPECT_EQ(*page.Map().Lookup(0), edited);
    // An unknown module on an empty row leaves it empty.
    page.ChooseModule(3, "nothing");
    EXPECT_EQ(Row(page, 3), "2||");
    EXPECT_EQ(page.Map().Lookup(2), nullptr);
}

TEST_F(TeshuMoKuaiPageTest, DeleteRemovesInTheModuleColumnOnly)
{
    CTeshuMoKuaiPage page = MakePage(4);
    page.Load(info);
    page.ChooseModule(1, "QX310-5AM");
    page.Table().Grid().SetCurrent(1, CTeshuMoKuaiPage::COL_PROPERTY);
    page.Table().OnCommand(k_nCmdEditClear);
    EXPECT_TRUE(page.Map().Lookup(0));
    page.Table().Grid().SetCurrent(1, CTeshuMoKuaiPage::COL_TYPE);
    page.Table().OnCommand(k_nCmdEditClear);
    EXPECT_EQ(page.Map().Lookup(0), nullptr);
    EXPECT_EQ(Row(page, 1), "0||");
    // Nothing else is editable.
    EXPECT_FALSE(page.Table().IsCellEditable(1, CTeshuMoKuaiPage::COL_ADDRESS));
    EXPECT_FALSE(page.Table().IsCellEditable(1, CTeshuMoKuaiPage::COL_PROPERTY));
    EXPECT_FALSE(page.Table().IsCellEditable(0, CTeshuMoKuaiPage::COL_TYPE));
}

TEST_F(TeshuMoKuaiPageTest, TheBuiltInModuleAndModulesBeyondTheGridSurvive)
{
    auto reader = SpecReaderPtr(Reader(AllModules()));
    info.SpecModals.SetAt(16, std::make_unique<SpecModal>(Record(*reader, "KE-Inner")));
    info.SpecModals.SetAt(1, std::make_unique<SpecModal>(Record(*reader, "QX310-2DA")));
    info.SpecModals.SetAt(6, std::make_unique<SpecModal>(Record(*reader, "QX310-4FV")));
    const CSpecModalsMap before = info.SpecModals;
    CTeshuMoKuaiPage page = MakePage(4);
    page.Load(info);
    EXPECT_EQ(Row(page, 2), "1|QX310-2DA|设置—>");
    page.ChooseModule(1, "QX310-5AM");
    page.ChooseModule(1, "");
    page.Store(info);
    EXPECT_EQ(info.SpecModals, before);

    // Without modules allowed the grid is its header.
    CTeshuMoKuaiPage none = MakePage(0);
    none.Load(info);
    EXPECT_EQ(none.Grid().Rows(), 1);
    none.ChooseModule(1, "QX310-5AM");
    none.Store(info);
    EXPECT_EQ(info.SpecModals, before);
}

TEST_F(TeshuMoKuaiPageTest, WithoutAReaderRecordsShowButNothingIsPlaced)
{
    auto reader = SpecReaderPtr(Reader(AllModules()));
    info.SpecModals.SetAt(0, std::make_unique<SpecModal>(Record(*reader, "QX310-2DA")));
    CTeshuMoKuaiPage page = MakePage(4, false);
    page.Load(info);
    EXPECT_EQ(page.Grid().ComboList(CTeshuMoKuaiPage::COL_TYPE), "");
    EXPECT_EQ(Row(page, 1), "0|QX310-2DA|设置—>");
    EXPECT_TRUE(page.ModuleOfRow(1));
    page.ChooseModule(2, "QX310-5AM");
    page.ChooseModule(1, "");
    EXPECT_EQ(page.Map(), info.SpecModals);
}
