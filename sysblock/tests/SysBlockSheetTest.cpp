// The sheet's OK sequence: every shown page checked before any stores, the
// project's block written only by a whole OK.

#include "model/DCenter.h"
#include "model/ModCharacter.h"
#include "model/StringIds.h"
#include "sysblock/InFiPage.h"
#include "sysblock/SavePage.h"
#include "sysblock/SysBlockOwnPages.h"
#include "sysblock/SysBlockRecords.h"
#include "sysblock/SysBlockSheet.h"
#include "sysblock/TimeSetpage.h"

#include <gtest/gtest.h>

namespace {

// SaveAreaMode 1 gives the retention page of kind 1, which the group two test below relies on. The
// empty braces give the features not set here a defined value.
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

// Finds a page by its caption and also shows it, which makes it take part in OnOK; a test must not
// call this for a page meant to stay unseen. An unknown caption throws, and so does the reference
// cast if the page is of another type.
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

class SysBlockSheetTest : public ::testing::Test {
protected:
    // Runs before each test, so the registration is repeated within one process. Pages and model
    // must both be in place before a test builds its sheet.
    void SetUp() override
    {
        g_fRegisterSysBlockOwnPages();
        centre.SetModCharacter(AllPages());
    }
    // Reads the project's block anew on each call, so it shows what OnOK wrote and not what a page
    // holds. Parts without a record come back as defaults.
    structSysBlockInfo Stored()
    {
        structSysBlockInfo info;
        g_fLoadSysBlockInfo(*centre.GetSysBlockInfoPtr(), info);
        return info;
    }
    // Each test gets a new fixture object and so a new centre; the checks for an empty block
    // depend on that.
    CDCenter centre;
};

TEST_F(SysBlockSheetTest, OkStoresEveryShownPageAndOnlyThose)
{
    structSysBlockInfo before;
    before.SaveArea.nValues[17] = 33; // D group 1 count
    before.InputFilter.byGroup1 = 4;
    g_fStoreSysBlockParts(*centre.GetSysBlockInfoPtr(), before, {SBPART_SAVEAREA, SBPART_INPUTFILTER});
    // Cleared after the preparation, so that the flag seen later must come from OnOK.
    centre.SetModifyFlag(false);

    CSysBlockSheet sheet(centre);
    EXPECT_EQ(sheet.PageCount(), 6u);
    EXPECT_EQ(sheet.StartPage(3), 3u);  // the input filter item of the tree
    EXPECT_EQ(sheet.StartPage(6), 0u);  // beyond the pages offered here
    auto& times = PageOf<CTimeSetpage>(sheet, k_nIdsPageSetTime);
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
    // The run input page was offered but not shown, so not even a record with default values may
    // appear.
    EXPECT_FALSE(centre.GetSysBlockInfoPtr()->GetRecord(g_fSysBlockRecordName(SBPART_RUNINPUT), record));
}

// Two pages are wrong at once. OnOK reports the first in page order, and the second only once the
// first is corrected.
TEST_F(SysBlockSheetTest, ARefusingPageStopsOkAndNothingIsStored)
{
    CSysBlockSheet sheet(centre);
    size_t saveIndex = 0, filterIndex = 0;
    auto& save = PageOf<CSavePage>(sheet, k_nIdsPageSaveArea, &saveIndex);
    save.Defaults(); // passes
    auto& times = PageOf<CTimeSetpage>(sheet, k_nIdsPageSetTime);
    times.SetText(CTimeSetpage::FIELD_CONSTSCAN, "900"); // above the watchdog
    auto& filter = PageOf<CInFiPage>(sheet, k_nIdsPageInputFilter, &filterIndex);
    filter.SetText(CInFiPage::FIELD_GROUP1, ""); // would fail too, but later in the order

    CSysBlockSheet::structOkResult result = sheet.OnOK();
    EXPECT_FALSE(result.bStored);
    EXPECT_EQ(sheet.Page(result.nPage).CaptionId(), k_nIdsPageSetTime);
    EXPECT_EQ(result.error.nStringId, 62698u);
    // Only the page that refused carries the error mark. The filter page is wrong too, but OnOK
    // stopped before it.
    EXPECT_TRUE(sheet.Page(result.nPage).m_bError);
    EXPECT_FALSE(save.m_bError);
    // The retention page passed, yet nothing reached the block, and a Cancel keeps it so.
    EXPECT_TRUE(centre.GetSysBlockInfoPtr()->Records().empty());
    EXPECT_FALSE(centre.IsModified());

    // With 0 the time page passes, so the second OK gets as far as the filter page and still
    // stores nothing.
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
    PageOf<CSavePage>(sheet, k_nIdsPageSaveArea).Defaults();
    ASSERT_TRUE(sheet.OnOK().bStored);
    const structSysBlockInfo after = Stored();
    EXPECT_EQ(after.SaveArea.nValues[0], 1280);
    // These are the second groups of M, S, C and D, and with 12 to 15 all four timer slots. Each
    // class takes four slots in a row, so D starts at 16 and its second group is 18 and 19.
    for (int i : {2, 3, 6, 7, 10, 11, 12, 13, 14, 15, 18, 19})
        EXPECT_EQ(after.SaveArea.nValues[i], i + 1) << i;
}

// An OK without any shown page still counts as stored and sets the modified flag, although no
// record is created.
TEST_F(SysBlockSheetTest, OkWithNothingShownMarksModifiedAndWritesNothing)
{
    CSysBlockSheet sheet(centre);
    ASSERT_TRUE(sheet.OnOK().bStored);
    EXPECT_TRUE(centre.IsModified());
    EXPECT_TRUE(centre.GetSysBlockInfoPtr()->Records().empty());
}
