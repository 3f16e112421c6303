// The sheet's pages by model and its OK sequence: every shown page checked
// before any stores, the project's block written only by a whole OK.

#include "defs/XHWLexer.h"
#include "model/DCenter.h"
#include "model/ModCharacter.h"
#include "model/StringTable.h"
#include "sysblock/InFiPage.h"
#include "sysblock/SavePage.h"
#include "sysblock/SysBlockPages.h"
#include "sysblock/SysBlockRecords.h"
#include "sysblock/SysBlockSheet.h"
#include "sysblock/TimeSetpage.h"

#include <gtest/gtest.h>

namespace {

structModCharacter AllPages()
{
    structModCharacter f{};
    f.SupportsaveArea = f.SupportinputFilter = f.SupportinputPoint = f.SupportadvanceSetting = 1;
    f.SaveAreaMode = 1;
    f.FilterMode = 1;
    f.BatterySupport = 1;
    f.FormatForbid = 1;
    f.InputPoint0to17 = 1;
    f.SaveGroupNum = 2;
    return f;
}

std::vector<std::string> Captions(const std::vector<unsigned>& ids)
{
    std::vector<std::string> out;
    for (unsigned id : ids)
        out.push_back(g_fLoadString(id));
    return out;
}

template <class T> T& PageOf(CSysBlockSheet& sheet, unsigned id, size_t* index = nullptr)
{
    for (size_t i = 0; i < sheet.PageCount(); ++i)
        if (sheet.Page(i).CaptionId() == id) {
            if (index)
                *index = i;
            sheet.ShowPage(i);
            return dynamic_cast<T&>(sheet.Page(i));
        }
    throw std::runtime_error("no page");
}

} // namespace

TEST(SysBlockPages, TheModelsWordsChooseThePages)
{
    const structModCharacter none{};
    EXPECT_EQ(Captions(g_fSystemBlockPages(none, nullptr)), (std::vector<std::string>{"输出表", "设置时间", "通讯口"}));
    structModCharacter can{};
    for (uint16_t count : {uint16_t{0}, uint16_t{0xFFFF}}) {
        can.NumberOfCanPort = count;
        EXPECT_EQ(g_fSystemBlockPages(can, nullptr).size(), 3u) << count;
    }
    can.NumberOfCanPort = 2;
    EXPECT_EQ(Captions(g_fSystemBlockPages(can, nullptr)).back(), "Can口设置");
    EXPECT_EQ(Captions(g_fSystemBlockPages(AllPages(), nullptr)),
              (std::vector<std::string>{"保存范围", "输出表", "设置时间", "输入过滤器", "输入点", "高级设置", "通讯口"}));
}

// The built-in analog page is offered by what the model's hardware
// definition states, whatever the model's library is called.
TEST(SysBlockPages, TheBuiltInAnalogPageIsOfferedWhereTheDefinitionStatesTheChannels)
{
    auto channels = [](const std::string& inputs, const std::string& sensor) {
        return "<HARDWAREDEF><BuiltInAnalog><InputChannels>" + inputs +
               "</InputChannels><OutputChannels>2</OutputChannels><TemperatureChannels>2</TemperatureChannels>"
               "<TemperatureSensor>" +
               sensor + "</TemperatureSensor></BuiltInAnalog></HARDWAREDEF>";
    };
    struct structCase {
        std::string definition;
        bool offered;
    };
    const structCase cases[] = {
        {channels("6", "resistance"), true},
        {channels("0", "thermocouple"), true},
        {"<HARDWAREDEF><ModuleName>QX310KE</ModuleName></HARDWAREDEF>", false},
        {channels("six", "resistance"), false},
        {channels("-1", "resistance"), false},
        {channels("256", "resistance"), false},
        {channels("", "resistance"), false},
        {channels("6", "infrared"), false},
        {"<HARDWAREDEF><BuiltInAnalog><InputChannels>6</InputChannels></BuiltInAnalog></HARDWAREDEF>", false},
    };
    const structModCharacter none{};
    for (const structCase& c : cases) {
        CXHWLexer* hardware = new CXHWLexer;
        ASSERT_TRUE(hardware->CreateDocument());
        ASSERT_TRUE(hardware->LoadXML(c.definition));
        const std::vector<std::string> pages = Captions(g_fSystemBlockPages(none, hardware));
        hardware->ReleaseLexer();
        EXPECT_EQ(pages.back() == "模拟量及温控配置", c.offered) << c.definition;
        EXPECT_EQ(pages.size(), c.offered ? 4u : 3u) << c.definition;
    }
}

class SysBlockSheetTest : public ::testing::Test {
protected:
    void SetUp() override { centre.SetModCharacter(AllPages()); }
    structSysBlockInfo Stored()
    {
        structSysBlockInfo info;
        g_fLoadSysBlockInfo(*centre.GetSysBlockInfoPtr(), info);
        return info;
    }
    CDCenter centre;
};

TEST_F(SysBlockSheetTest, OkStoresEveryShownPageAndOnlyThose)
{
    structSysBlockInfo before;
    before.SaveArea.nValues[17] = 33; // D group 1 count
    before.InputFilter.byGroup1 = 4;
    g_fStoreSysBlockParts(*centre.GetSysBlockInfoPtr(), before, {SBPART_SAVEAREA, SBPART_INPUTFILTER});
    centre.SetModifyFlag(false);

    CSysBlockSheet sheet(centre);
    EXPECT_EQ(sheet.PageCount(), 6u);
    EXPECT_EQ(sheet.StartPage(3), 3u);  // the input filter item of the tree
    EXPECT_EQ(sheet.StartPage(6), 0u);  // the communication ports: another library's page
    auto& times = PageOf<CTimeSetpage>(sheet, 63351);
    times.SetText(CTimeSetpage::FIELD_WATCHDOG, "400");
    const CSysBlockSheet::structOkResult result = sheet.OnOK();
    ASSERT_TRUE(result.bStored);
    EXPECT_TRUE(centre.IsModified());
    const structSysBlockInfo after = Stored();
    EXPECT_EQ(after.Watchdog.wValue, 400);
    // Pages never shown keep their parts.
    EXPECT_EQ(after.SaveArea.nValues[17], 33);
    EXPECT_EQ(after.InputFilter.byGroup1, 4);
    std::string record;
    EXPECT_FALSE(centre.GetSysBlockInfoPtr()->GetRecord(g_fSysBlockRecordName(SBPART_RUNINPUT), record));
}

TEST_F(SysBlockSheetTest, ARefusingPageStopsOkAndNothingIsStored)
{
    CSysBlockSheet sheet(centre);
    size_t saveIndex = 0, filterIndex = 0;
    auto& save = PageOf<CSavePage>(sheet, 63348, &saveIndex);
    save.Defaults(); // passes
    auto& times = PageOf<CTimeSetpage>(sheet, 63351);
    times.SetText(CTimeSetpage::FIELD_CONSTSCAN, "900"); // above the watchdog
    auto& filter = PageOf<CInFiPage>(sheet, 63350, &filterIndex);
    filter.SetText(CInFiPage::FIELD_GROUP1, ""); // would fail too, but later in the order

    CSysBlockSheet::structOkResult result = sheet.OnOK();
    EXPECT_FALSE(result.bStored);
    EXPECT_EQ(sheet.Page(result.nPage).CaptionId(), 63351u);
    EXPECT_EQ(result.error.nStringId, 62698u);
    EXPECT_TRUE(sheet.Page(result.nPage).m_bError);
    EXPECT_FALSE(save.m_bError);
    // The retention page passed, yet nothing reached the block, and a Cancel keeps it so.
    EXPECT_TRUE(centre.GetSysBlockInfoPtr()->Records().empty());
    EXPECT_FALSE(centre.IsModified());

    times.SetText(CTimeSetpage::FIELD_CONSTSCAN, "0");
    result = sheet.OnOK();
    EXPECT_FALSE(result.bStored);
    EXPECT_EQ(result.nPage, filterIndex);
    EXPECT_FALSE(sheet.Page(saveIndex).m_bError);
    filter.SetText(CInFiPage::FIELD_GROUP1, "2");
    ASSERT_TRUE(sheet.OnOK().bStored);
    EXPECT_EQ(Stored().SaveArea.nValues[CSavePage::Field(CSavePage::CLASS_M, 0, 0)], 1280);
    EXPECT_EQ(Stored().InputFilter.byGroup1, 2);
    EXPECT_TRUE(centre.IsModified());
}

TEST_F(SysBlockSheetTest, KindOneOkKeepsGroupTwoAndTimersOfTheRecord)
{
    structSysBlockInfo before;
    for (int i = 0; i < 20; ++i)
        before.SaveArea.nValues[i] = static_cast<int16_t>(i + 1);
    g_fStoreSysBlockParts(*centre.GetSysBlockInfoPtr(), before, {SBPART_SAVEAREA});
    CSysBlockSheet sheet(centre);
    PageOf<CSavePage>(sheet, 63348).Defaults();
    ASSERT_TRUE(sheet.OnOK().bStored);
    const structSysBlockInfo after = Stored();
    EXPECT_EQ(after.SaveArea.nValues[0], 1280);
    for (int i : {2, 3, 6, 7, 10, 11, 12, 13, 14, 15, 18, 19})
        EXPECT_EQ(after.SaveArea.nValues[i], i + 1) << i;
}

TEST_F(SysBlockSheetTest, OkWithNothingShownMarksModifiedAndWritesNothing)
{
    CSysBlockSheet sheet(centre);
    ASSERT_TRUE(sheet.OnOK().bStored);
    EXPECT_TRUE(centre.IsModified());
    EXPECT_TRUE(centre.GetSysBlockInfoPtr()->Records().empty());
}
