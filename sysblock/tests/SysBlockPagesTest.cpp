// The pages' logic: what each loads, refuses and stores.

#include "sysblock/GaojishezhiPage.h"
#include "sysblock/InFiPage.h"
#include "sysblock/InPtPage.h"
#include "sysblock/OutTPage.h"
#include "sysblock/SavePage.h"
#include "sysblock/TimeSetpage.h"

#include <gtest/gtest.h>

namespace {

using C = CSavePage;

// Enters a range as text, so the numbers go through the page's own reading of its fields. Slot 0
// of a group is the first element and slot 1 the count: 1280 and 200 for M mean M1280 to M1479.
void SetRange(CSavePage& page, int cls, int group, int first, int count)
{
    page.SetText(C::Field(cls, group, 0), std::to_string(first));
    page.SetText(C::Field(cls, group, 1), std::to_string(count));
}

} // namespace

// Both totals are inclusive limits taken over several ranges. Beside 200 M elements the other
// default ranges take 120 bits, and beside the default 140 D words they take 40, so one more of
// either breaks its limit.
TEST(SavePage, KindOneDefaultsPassBothTotalsExactlyAndOneMoreFails)
{
    CSavePage page(1);
    page.Load(structSysBlockInfo{});
    page.Defaults();
    EXPECT_EQ(page.Text(C::Field(C::CLASS_M, 0, 0)), "1280");
    EXPECT_EQ(page.Text(C::Field(C::CLASS_D, 0, 1)), "140");
    EXPECT_EQ(page.Validate(), std::nullopt);
    // 321 bit elements.
    SetRange(page, C::CLASS_M, 0, 1280, 201);
    // An error holds the string id, the numbers for its text and the field at fault. A total
    // belongs to no single field, hence -1.
    EXPECT_EQ(page.Validate(), (structPageError{62829, {320}, -1}));
    EXPECT_EQ(page.Validate()->Text(), "位元件保存数量总共不能超过320个");
    // 181 words.
    SetRange(page, C::CLASS_M, 0, 1280, 200);
    // M is back at 200 by now, so the bit total holds and only the word total can refuse.
    SetRange(page, C::CLASS_D, 0, 5120, 141);
    EXPECT_EQ(page.Validate(), (structPageError{62830, {180}, -1}));
}

// The change of size lies inside the range, so the count has to be split there. Weighing all 20
// counters by their first element would give 20 words, and 151 D words would then pass.
TEST(SavePage, CountersAbove199CountTwoWords)
{
    CSavePage page(1);
    // C190 to C209: 10 counters at one word and 10 at two: 30 words; 150 + 30 = 180 passes.
    SetRange(page, C::CLASS_C, 0, 190, 20);
    SetRange(page, C::CLASS_D, 0, 0, 150);
    EXPECT_EQ(page.Validate(), std::nullopt);
    SetRange(page, C::CLASS_D, 0, 0, 151);
    EXPECT_EQ(page.Validate(), (structPageError{62830, {180}, -1}));
}

// The ids show which check answers first. Each number is held against its own range before first
// and count are taken together: a count of 2049 from 0 gives 62828, not 62737. Both checks come
// before the totals, since 2049 bits would also break kind 1's limit of 320.
TEST(SavePage, RangeChecksInTheirOrder)
{
    struct structCase {
        int kind, cls, group, first, count;
        structPageError expected;
    };
    const int mFirst = C::Field(C::CLASS_M, 0, 0);
    // 62737 carries the largest count that still fits after the first element: 2048 - 2040 = 8 for
    // M, 4096 - 4095 = 1 for D of kind 4, and 7 for kind 5's counters from 300, which therefore
    // end at 306. The empty error in the last row marks a range that must pass.
    for (const structCase& c : std::vector<structCase>{
             {1, C::CLASS_M, 0, 2040, 9, {62737, {8}, mFirst + 1}},
             {1, C::CLASS_M, 0, 2048, 0, {62828, {0, 2047}, mFirst}},
             {1, C::CLASS_M, 0, 0, 2049, {62828, {0, 2048}, mFirst + 1}},
             {2, C::CLASS_C, 1, 199, 1, {62828, {200, 255}, C::Field(C::CLASS_C, 1, 0)}},
             {5, C::CLASS_C, 1, 300, 8, {62737, {7}, C::Field(C::CLASS_C, 1, 1)}},
             {4, C::CLASS_D, 0, 4095, 2, {62737, {1}, C::Field(C::CLASS_D, 0, 1)}},
             {3, C::CLASS_D, 0, 7999, 1, {}}, // accepted beyond the spin range
         }) {
        CSavePage page(c.kind);
        if (c.kind == 2 || c.kind == 5) {
            SetRange(page, C::CLASS_C, 1, 200, 0);
        }
        SetRange(page, c.cls, c.group, c.first, c.count);
        if (c.expected.nStringId == 0)
            EXPECT_EQ(page.Validate(), std::nullopt) << c.kind;
        else
            EXPECT_EQ(page.Validate(), c.expected) << c.kind << " " << c.first;
    }
    CSavePage page(1);
    // Empty text is refused at its own field and not read as 0.
    page.SetText(C::Field(C::CLASS_S, 0, 1), "");
    EXPECT_EQ(page.Validate()->nField, C::Field(C::CLASS_S, 0, 1));
}

// Group index 1 is the second group. These kinds edit the first group of M, S, C and D alone, and
// Store writes into a record that already holds the rest, so it must leave those slots untouched.
TEST(SavePage, KindsOneThreeFourKeepGroupTwoAndTimersOfTheRecord)
{
    for (int kind : {1, 3, 4}) {
        structSysBlockInfo info;
        // Twenty different values, 7 to 26, make a write to a wrong slot visible. The first timer
        // slot holds 19, yet the page shows 0 for it because that field is disabled.
        for (int i = 0; i < 20; ++i)
            info.SaveArea.nValues[i] = static_cast<int16_t>(7 + i);
        CSavePage page(kind);
        page.Load(info);
        EXPECT_EQ(page.Text(C::Field(C::CLASS_T, 0, 0)), "0");
        EXPECT_FALSE(page.FieldEnabled(C::Field(C::CLASS_T, 0, 0)));
        EXPECT_FALSE(page.FieldEnabled(C::Field(C::CLASS_M, 1, 1)));
        page.Defaults();
        ASSERT_EQ(page.Validate(), std::nullopt) << kind;
        structSysBlockInfo stored = info;
        page.Store(stored);
        for (int cls : {C::CLASS_M, C::CLASS_S, C::CLASS_C, C::CLASS_T, C::CLASS_D})
            for (int f : {0, 1}) {
                EXPECT_EQ(stored.SaveArea.nValues[C::Field(cls, 1, f)], info.SaveArea.nValues[C::Field(cls, 1, f)]);
                // For timers the first group is kept as well, so all four of their slots stay as
                // they were.
                if (cls == C::CLASS_T) {
                    EXPECT_EQ(stored.SaveArea.nValues[C::Field(cls, 0, f)], info.SaveArea.nValues[C::Field(cls, 0, f)]);
                }
            }
        EXPECT_EQ(stored.SaveArea.nValues[C::Field(C::CLASS_D, 0, 1)], 140);
    }
    // Kinds 2 and 5 show, check and write every range.
    CSavePage page(2);
    page.Defaults();
    // Clearing this range sets its first element to 200 and not 0, because kind 2 accepts only 200
    // to 255 there and a cleared range still has to pass Validate.
    page.Clear(C::CLASS_C, 1);
    EXPECT_EQ(page.Text(C::Field(C::CLASS_C, 1, 0)), "200");
    EXPECT_EQ(page.Validate(), std::nullopt);
    structSysBlockInfo stored;
    page.Store(stored);
    EXPECT_EQ(stored.SaveArea.nValues[C::Field(C::CLASS_T, 1, 0)], 246);
    EXPECT_EQ(stored.SaveArea.nValues[C::Field(C::CLASS_C, 1, 0)], 200);
    // SpinRange answers through low and high, and returns false for a kind it has no limits for,
    // such as 7.
    int low = 0, high = 0;
    ASSERT_TRUE(CSavePage(3).SpinRange(C::Field(C::CLASS_D, 0, 1), low, high));
    EXPECT_EQ(high, 4000);
    ASSERT_TRUE(CSavePage(2).SpinRange(C::Field(C::CLASS_C, 1, 0), low, high));
    EXPECT_EQ(low, 200);
    EXPECT_FALSE(CSavePage(7).SpinRange(0, low, high));
}

// The output numbers are octal literals. The word is the number divided by 16, and the bits count
// down from the top: 0107 is 71, so word 4 and 0x8000 >> 7 = 0x0100. Loading the words again must
// give back the same single mark.
TEST(OutTPage, MarksBecomeTheOutputWordsBitByBit)
{
    struct structCase {
        int output, word;
        uint16_t value;
    };
    for (const structCase& c : std::vector<structCase>{{0, 0, 0x8000}, {0017, 0, 0x0001}, {0177, 7, 0x0001},
                                                       {0010, 0, 0x0080}, {0107, 4, 0x0100}}) {
        COutTPage page(2);
        page.Choose(COutTPage::CHOICE_MARKED);
        page.SetMarked(c.output, true);
        structSysBlockInfo info;
        page.Store(info);
        EXPECT_EQ(info.OutState.nMode, 2);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(info.OutState.wOutputs[k], k == c.word ? c.value : 0) << c.output << " word " << k;
        COutTPage back(2);
        back.Load(info);
        for (int o = 0; o < 128; ++o)
            EXPECT_EQ(back.Marked(o), o == c.output);
    }
}

// A hidden output is still part of the page's state. 055 is 45, so word 2 and 0x8000 >> 13 =
// 0x0004. Kind 3 does not show it, but its mark must survive, or OK would drop a mark the user
// never saw.
TEST(OutTPage, ModesAndHiddenOutputs)
{
    structSysBlockInfo info;
    info.OutState.nMode = 2;
    info.OutState.wOutputs[2] = 0x0004; // row 5 column 5: Y55
    COutTPage page(3);
    page.Load(info);
    EXPECT_FALSE(page.Visible(055));
    EXPECT_TRUE(page.Visible(037));
    EXPECT_TRUE(page.Marked(055));
    // Off, then back to marked: the marks stay on screen.
    page.Choose(COutTPage::CHOICE_OFF);
    EXPECT_FALSE(page.MarksEnabled());
    EXPECT_EQ(page.ExplanationId(), 62795u);
    // A copy takes this result, because storing the off choice sets the output words to zero.
    structSysBlockInfo off = info;
    page.Store(off);
    EXPECT_EQ(off.OutState.nMode, 1);
    EXPECT_EQ(off.OutState.wOutputs[2], 0);
    page.Choose(COutTPage::CHOICE_MARKED);
    // The record is fresh, so 0x0004 can only come from the marks the page kept while off was
    // chosen.
    structSysBlockInfo kept;
    page.Store(kept);
    EXPECT_EQ(kept.OutState.wOutputs[2], 0x0004);
    // An unknown stored mode: no choice, then mode 2 with the marks as shown.
    info.OutState.nMode = 5;
    COutTPage unknown(2);
    unknown.Load(info);
    EXPECT_EQ(unknown.Choice(), COutTPage::CHOICE_NONE);
    EXPECT_EQ(unknown.ExplanationId(), 0u);
    // Word 2 of info still holds 0x0004 here. The 0 found afterwards shows that marks are not
    // taken over from a record with an unknown mode.
    unknown.Store(info);
    EXPECT_EQ(info.OutState.nMode, 2);
    EXPECT_EQ(info.OutState.wOutputs[2], 0);
    EXPECT_FALSE(COutTPage(1).Visible(0100));
}

// Each step breaks one rule at a time, so the reported field is unambiguous. Equal times are
// allowed: 200 against 200 passes and 201 does not.
TEST(TimeSetpage, ConstantScanMayNotExceedTheWatchdog)
{
    CTimeSetpage page(true);
    page.Load(structSysBlockInfo{});
    page.SetText(CTimeSetpage::FIELD_POWERLOSS, "10");
    page.SetText(CTimeSetpage::FIELD_WATCHDOG, "200");
    page.SetText(CTimeSetpage::FIELD_CONSTSCAN, "200");
    EXPECT_EQ(page.Validate(), std::nullopt);
    page.SetText(CTimeSetpage::FIELD_CONSTSCAN, "201");
    EXPECT_EQ(page.Validate(), (structPageError{62698, {}, CTimeSetpage::FIELD_CONSTSCAN}));
    // The constant scan goes to 0 first, as its 201 would also exceed the new watchdog value of
    // 99.
    page.SetText(CTimeSetpage::FIELD_CONSTSCAN, "0");
    page.SetText(CTimeSetpage::FIELD_WATCHDOG, "99");
    EXPECT_EQ(page.Validate(), (structPageError{62884, {100, 1000}, CTimeSetpage::FIELD_WATCHDOG}));
    page.SetText(CTimeSetpage::FIELD_WATCHDOG, "abc");
    EXPECT_EQ(page.Validate()->nField, CTimeSetpage::FIELD_WATCHDOG);
    // This brings the watchdog back into range and leaves the power-loss time as the only value to
    // refuse.
    page.SetText(CTimeSetpage::FIELD_WATCHDOG, "300");
    page.SetText(CTimeSetpage::FIELD_POWERLOSS, "101");
    EXPECT_EQ(page.Validate(), (structPageError{62884, {10, 100}, CTimeSetpage::FIELD_POWERLOSS}));
}

// 555 lies outside 10 to 100, so checking it would block OK over a field that is not shown.
// Defaults must not replace it in the record either.
TEST(TimeSetpage, WithoutBatteryThePowerLossTimeIsNeitherCheckedNorWritten)
{
    structSysBlockInfo info;
    info.PowerLoss.wValue = 555; // out of the page's range, and kept
    CTimeSetpage page(false);
    page.Load(info);
    EXPECT_FALSE(page.PowerLossShown());
    page.Defaults();
    EXPECT_EQ(page.Validate(), std::nullopt);
    page.Store(info);
    EXPECT_EQ(info.PowerLoss.wValue, 555);
    EXPECT_EQ(info.Watchdog.wValue, 200);
    EXPECT_EQ(page.Parts().count(SBPART_POWERLOSS), 0u);
    // With a battery the stored time is shown as stored, for every model.
    info.PowerLoss.wValue = 45;
    CTimeSetpage battery(true);
    battery.Load(info);
    EXPECT_EQ(battery.Text(CTimeSetpage::FIELD_POWERLOSS), "45");
}

TEST(InFiPage, KindsOfFilter)
{
    structSysBlockInfo info;
    info.InputFilter.byGroup1 = 1;
    info.InputFilter.byGroup2 = 64;
    // Kind 1: a stored 1 is no entry; the list stays empty and OK refuses it.
    CInFiPage lists(1);
    lists.Load(info);
    EXPECT_EQ(lists.Text(CInFiPage::FIELD_GROUP1), "");
    EXPECT_EQ(lists.Text(CInFiPage::FIELD_GROUP2), "64");
    EXPECT_EQ(lists.Validate(), (structPageError{62991, {}, CInFiPage::FIELD_GROUP1}));
    lists.SetText(CInFiPage::FIELD_GROUP1, "16");
    EXPECT_EQ(lists.Validate(), std::nullopt);
    // Kind 2: "61" is out of range; group 2 becomes 0.
    CInFiPage edit(2);
    edit.Load(info);
    EXPECT_FALSE(edit.GroupUsed(CInFiPage::FIELD_GROUP2));
    edit.SetText(CInFiPage::FIELD_GROUP1, "61");
    EXPECT_EQ(edit.Validate(), (structPageError{62828, {0, 60}, CInFiPage::FIELD_GROUP1}));
    EXPECT_EQ(edit.Validate()->Text(), "请输入一个在0和60之间的整数");
    edit.SetText(CInFiPage::FIELD_GROUP1, "");
    // A missing value has its own id without numbers, while a number out of range gives 62828 with
    // the limits.
    EXPECT_EQ(edit.Validate(), (structPageError{62991, {}, CInFiPage::FIELD_GROUP1}));
    edit.SetText(CInFiPage::FIELD_GROUP1, "60");
    // The copy starts with 64 in group 2, so the 0 after Store was written by the page.
    structSysBlockInfo stored = info;
    edit.Store(stored);
    EXPECT_EQ(stored.InputFilter.byGroup1, 60);
    EXPECT_EQ(stored.InputFilter.byGroup2, 0);
    // Kind 3: the list ends at what the byte holds; group 2 becomes 0.
    CInFiPage one(3);
    EXPECT_EQ(one.Entries().back(), "128");
    one.Load(info);
    one.Defaults();
    stored = info;
    one.Store(stored);
    EXPECT_EQ(stored.InputFilter.byGroup1, 8);
    EXPECT_EQ(stored.InputFilter.byGroup2, 0);
    // Kind 4: a bad group 2 refuses the page before group 1 is written.
    CInFiPage two(4);
    two.Defaults();
    // 30 is acceptable for group 1, which leaves group 2 as the only cause of the refusal.
    two.SetText(CInFiPage::FIELD_GROUP1, "30");
    two.SetText(CInFiPage::FIELD_GROUP2, "99");
    EXPECT_EQ(two.Validate()->nField, CInFiPage::FIELD_GROUP2);
    // Another kind: nothing to store.
    CInFiPage other(9);
    EXPECT_TRUE(other.Parts().empty());
    stored = info;
    other.Store(stored);
    EXPECT_EQ(stored.InputFilter.byGroup1, 1);
}

// An entry's index is its bit number, while its name is octal: 0x0100 is bit 8, shown as X10. Of
// the two bits in 0x0003 the page picks bit 1. Store writes a single bit, 1 << 15 = 0x8000 for
// entry 15.
TEST(InPtPage, TheRunInputIsOneBitOfTheMask)
{
    structSysBlockInfo info;
    info.RunInput.wMask = 0x0100;
    CInPtPage sixteen(true);
    sixteen.Load(info);
    EXPECT_FALSE(sixteen.NoInput());
    EXPECT_EQ(sixteen.Entries()[sixteen.Selection()], "X10");
    info.RunInput.wMask = 0x0003;
    sixteen.Load(info);
    EXPECT_EQ(sixteen.Entries()[sixteen.Selection()], "X01");
    sixteen.Select(15);
    sixteen.Store(info);
    EXPECT_EQ(info.RunInput.wMask, 0x8000);
    // Entry 15 was selected before, but the no-input choice overrides it and the mask becomes 0.
    sixteen.SetNoInput(true);
    sixteen.Store(info);
    EXPECT_EQ(info.RunInput.wMask, 0);

    // This list ends at bit 5, so 0x0040, bit 6, matches no entry. The mask is not 0 either, so it
    // does not count as no input: the selection is -1 and Store keeps the mask until an entry is
    // picked.
    CInPtPage six(false);
    info.RunInput.wMask = 0x0040;
    six.Load(info);
    EXPECT_FALSE(six.NoInput());
    EXPECT_EQ(six.Selection(), -1);
    six.Store(info);
    EXPECT_EQ(info.RunInput.wMask, 0x0040);
    six.Select(5);
    // The name does not give the bit in this list: X35 stands at index 5 and is stored as 1 << 5 =
    // 0x0020.
    EXPECT_EQ(six.Entries()[5], "X35");
    six.Store(info);
    EXPECT_EQ(info.RunInput.wMask, 0x0020);
}

// 0x1F comes back as 0x1C: bits 0 and 1 are cleared, bits 2 to 4 are kept, and the second byte
// goes from 0x55 to 0.
TEST(GaojishezhiPage, SwitchesTheModelLacksAreWrittenAsZero)
{
    structSysBlockInfo info;
    info.Advanced.bySwitch = 0x1F;
    info.Advanced.bySecond = 0x55;
    CgaojishezhiPage page(false, true);
    page.Load(info);
    EXPECT_FALSE(page.Checked(CgaojishezhiPage::SWITCH_NO_BATTERY));
    EXPECT_TRUE(page.Checked(CgaojishezhiPage::SWITCH_NO_FORMAT));
    page.SetChecked(CgaojishezhiPage::SWITCH_NO_BATTERY, true); // not offered: no effect on OK
    page.Store(info);
    EXPECT_EQ(info.Advanced.bySwitch, 0x1C);
    EXPECT_EQ(info.Advanced.bySecond, 0);
    page.Defaults();
    page.Store(info);
    EXPECT_EQ(info.Advanced.bySwitch, 0);
}
