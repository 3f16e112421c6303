// The module dialogs' logic over authored definitions: the frame (fields,
// modes, channel walks, OK) through the analog dialog, and each member's
// own rules.

#include "ModuleFixture.h"

#include "sysblock/modules/ModuleDlgFactory.h"
#include "sysblock/modules/MoniADDASet.h"
#include "sysblock/modules/MoniJNVSet.h"

#include <gtest/gtest.h>

using namespace modtest;

using ModuleDlgTest = CModuleTest;

TEST_F(ModuleDlgTest, AnalogDialogOpensOnTheRecordsChannels)
{
    // A fresh record carries 3 in BFMModeIn, the closing input mode that Analog() defines, so the
    // combo opens on the entry whose id is 3 rather than on its first entry.
    auto dlg = Open("QX310-5AM");
    EXPECT_EQ(dlg->Title(), "QX310-5AM 配置");
    EXPECT_EQ(dlg->Control(1350).strText, "输入通道_1");
    EXPECT_EQ(dlg->Control(1376).strText, "输出通道_1");
    EXPECT_TRUE(dlg->Control(1045).bEnabled);
    EXPECT_EQ(dlg->Control(1045).nSelected, 0); // "自动"
    // A fresh record's channels are closed: their fields are disabled and empty.
    EXPECT_EQ(dlg->Control(1338).items[dlg->Control(1338).nSelected].second, "关闭");
    EXPECT_FALSE(dlg->Control(1339).bEnabled);
    // 1053 steps back and 1054 steps forward through the inputs. The dialog opens on the first of
    // three, so there is nothing to go back to.
    EXPECT_FALSE(dlg->Control(1053).bEnabled);
    EXPECT_TRUE(dlg->Control(1054).bEnabled);
}

TEST_F(ModuleDlgTest, OpeningAModeWritesItsDefaultsAndTheSampleCountOnlyIntoAnEmptyField)
{
    auto dlg = Open("QX310-5AM");
    Choose(*dlg, 1338, 0);
    // 8 is the SampleCount of the definition, and 0 and 10000 are its LowPoint and HighPoint.
    EXPECT_EQ(Texts(*dlg, {1059, 1339, 1341}), (std::vector<std::string>{"8", "0", "10000"}));
    EXPECT_TRUE(dlg->Control(1339).bEnabled);
    // Typed since the dialog last wrote it: the count stays, zero and maximum do not.
    Type(*dlg, {{1059, "16"}});
    Type(*dlg, {{1339, "5"}});
    Choose(*dlg, 1338, 1);
    EXPECT_EQ(Texts(*dlg, {1059, 1339, 1341}), (std::vector<std::string>{"16", "0", "10000"}));
    // The output mode of id 2 starts its scale at -500.
    Choose(*dlg, 1340, 2);
    EXPECT_EQ(Texts(*dlg, {1342, 1343}), (std::vector<std::string>{"-500", "10000"}));
    // Returning to id 0 replaces the -500 again: the output scale is rewritten on a mode change,
    // not merely filled in when empty.
    Choose(*dlg, 1340, 0);
    EXPECT_EQ(Texts(*dlg, {1342, 1343}), (std::vector<std::string>{"0", "10000"}));
}

TEST_F(ModuleDlgTest, OkStoresFieldsAsTheirWholeNumbersAndEmptyFieldsAsUnconfigured)
{
    record = Record(*reader, "QX310-5AM");
    // The members of a BFMNode are the register id, the value, the attribute and Used. With Used
    // at 1 the field opens showing 120.
    record.BFMErrorState = {51, 120, 1, 1};
    CMoniADDASet dlg(&record, reader.get(), hardware.get());
    // Open and OnOK return an optional error, so false means success here and in the other tests.
    ASSERT_FALSE(dlg.Open());
    EXPECT_EQ(dlg.Control(1052).strText, "120");
    Type(dlg, {{1052, ""}});
    Type(dlg, {{1056, " 12 "}});
    // The stored value is not the list index: index 2 ends up as value 1 with Used set.
    dlg.Control(1045).nSelected = 2; // "高速"
    Choose(dlg, 1338, 0);
    // The fraction is cut off, not rounded, so 300.9 is stored as 300.
    Type(dlg, {{1373, "300.9"}});
    ASSERT_FALSE(dlg.OnOK());
    const SpecModal& out = *dlg.Record();
    EXPECT_EQ(out.BFMErrorState, (BFMNode{51, 120, 1, 0})); // unconfigured, the old value kept
    // The blanks around 12 are dropped, and OK also rewrites the field with the number it stored.
    EXPECT_EQ(out.BFMIdentify.Value, 12);
    EXPECT_EQ(out.BFMIdentify.Used, 1);
    EXPECT_EQ(dlg.Control(1056).strText, "12");
    EXPECT_EQ((std::pair{out.BFMTransSpeed.Used, out.BFMTransSpeed.Value}), (std::pair<uint8_t, int16_t>{1, 1}));
    const SpecChannel& in = out.Channels[0];
    EXPECT_EQ(in.BFMModeIn.Value, 0);
    EXPECT_EQ((std::vector<int>{in.BFMAvgCount.Value, in.BFMX0.Value, in.BFMX1.Value, in.BFMAvgValue.Value}),
              (std::vector<int>{8, 0, 10000, 300}));
    EXPECT_EQ(in.BFMCurValue.Used, 0);
    // The original record is the caller's: untouched until it takes the copy.
    EXPECT_EQ(record.Channels[0].BFMModeIn.Value, 3);
}

TEST_F(ModuleDlgTest, FieldTestsRefuseWithTheirMessageAndField)
{
    struct structCase {
        int field;
        std::string text;
        structPageError error;
    };
    // The two arguments of 62884 are the limits shown in the message. The D-area fields end at
    // 7999 because the fixture's hardware definition does.
    const structCase cases[] = {
        {1059, "4097", Refusal(62884, 1059, {1, 4096})},
        {1059, "", Refusal(63209, 1059)},
        {1339, "1e3", Refusal(62884, 1339, {-10000, 10000})}, // what is checked is what is stored
        {1339, "", Refusal(63210, 1339)},
        {1341, "-1", Refusal(62883, 1341)},                   // below the zero point (0)
        {1373, "8000", Refusal(62884, 1373, {0, 7999})},
        {1374, "0x10", Refusal(62884, 1374, {0, 7999})},
    };
    for (const structCase& c : cases) {
        // Each case gets a new dialog. Choosing mode 0 first fills in valid defaults, so the field
        // typed afterwards is the one that can be refused.
        auto dlg = Open("QX310-5AM");
        Choose(*dlg, 1338, 0);
        Type(*dlg, {{c.field, c.text}});
        EXPECT_EQ(dlg->OnOK(), c.error) << c.field << " " << c.text;
    }
    // Maximum equal to the zero point passes.
    auto dlg = Open("QX310-5AM");
    Choose(*dlg, 1338, 0);
    Type(*dlg, {{1339, "700"}});
    Type(*dlg, {{1341, "700"}});
    EXPECT_FALSE(dlg->OnOK());
}

TEST_F(ModuleDlgTest, AClosedChannelStoresOnlyItsMode)
{
    record = Record(*reader, "QX310-5AM");
    SpecChannel& in = record.Channels[0];
    // The channel is open before the dialog sees the record, so its stored 5 is shown even though
    // no mode has been chosen yet.
    in.BFMModeIn.Value = 0;
    in.BFMX0 = {32, 5, 2, 1};
    in.BFMAvgCount = {8, 4, 2, 1};
    CMoniADDASet dlg(&record, reader.get(), hardware.get());
    ASSERT_FALSE(dlg.Open());
    EXPECT_EQ(dlg.Control(1339).strText, "5");
    Choose(dlg, 1338, 3);
    Type(dlg, {{1339, "garbage"}}); // disabled and not tested
    ASSERT_FALSE(dlg.OnOK());
    const SpecChannel& out = dlg.Record()->Channels[0];
    EXPECT_EQ(out.BFMModeIn.Value, 3);
    // `in` still refers to the test's record, which the dialog does not change, so it supplies the
    // expected ID. Closing clears Used and keeps the old value 5; the typed text is not converted.
    EXPECT_EQ(out.BFMX0, (BFMNode{in.BFMX0.ID, 5, 2, 0}));
    EXPECT_EQ(out.BFMAvgCount.Used, 0);
}

TEST_F(ModuleDlgTest, NavigationStoresTheShownChannelAndStaysOnAFailedTest)
{
    auto dlg = Open("QX310-5AM");
    Choose(*dlg, 1338, 0);
    Type(*dlg, {{1339, "100"}});
    // Stepping forward tests the shown channel, stores it into the dialog's own record and then
    // shows the next one.
    EXPECT_FALSE(dlg->OnButton(1054));
    EXPECT_EQ(dlg->Control(1350).strText, "输入通道_2");
    EXPECT_TRUE(dlg->Control(1053).bEnabled);
    EXPECT_EQ(dlg->Record()->Channels[0].BFMX0.Value, 100);
    Choose(*dlg, 1338, 1);
    Type(*dlg, {{1341, ""}});
    // Channel 2 is open and its maximum is empty, so the step is refused and the label must not
    // move on.
    EXPECT_EQ(dlg->OnButton(1054), Refusal(63211, 1341));
    EXPECT_EQ(dlg->Control(1350).strText, "输入通道_2");
    Type(*dlg, {{1341, "9000"}});
    EXPECT_FALSE(dlg->OnButton(1054));
    // Analog() lists three inputs before its two outputs, and this walk ends at the third input.
    EXPECT_FALSE(dlg->Control(1054).bEnabled); // the last input
    // Back on channel 1 its stored values show again.
    EXPECT_FALSE(dlg->OnButton(1053));
    // The second step back leaves channel 2, which is tested again on the way; it passes because
    // 9000 was typed above. Channel 3 is still closed and needs no values.
    EXPECT_FALSE(dlg->OnButton(1053));
    EXPECT_EQ(Texts(*dlg, {1339, 1341}), (std::vector<std::string>{"100", "10000"}));
    EXPECT_EQ(dlg->Control(1338).items[dlg->Control(1338).nSelected].first, 0);
}

TEST_F(ModuleDlgTest, AnOutputModuleLeavesTheInputAreaAndTheSpeedAlone)
{
    record = Record(*reader, "QX310-2DA");
    // A configured speed, so that any write from the disabled combo would show up in the
    // comparison at the end.
    record.BFMTransSpeed = {50, 1, 2, 1};
    CMoniADDASet dlg(&record, reader.get(), hardware.get());
    ASSERT_FALSE(dlg.Open());
    EXPECT_FALSE(dlg.Control(1045).bEnabled);
    EXPECT_FALSE(dlg.Control(1338).bEnabled);
    EXPECT_TRUE(dlg.Control(1340).bEnabled);
    // Changing the selection of a disabled combo must have no effect on OK.
    dlg.Control(1045).nSelected = 0;
    ASSERT_FALSE(dlg.OnOK());
    EXPECT_EQ(dlg.Record()->BFMTransSpeed, record.BFMTransSpeed);
}

TEST_F(ModuleDlgTest, ADialogThatCouldNotLoadRefusesOk)
{
    record = Record(*reader, "QX310-5AM");
    // No reader: the lookups fail.
    CMoniADDASet noReader(&record, nullptr, hardware.get());
    // Field -1 names no control: the refusal concerns the whole dialog.
    EXPECT_EQ(noReader.Open(), Refusal(62880, -1));
    EXPECT_FALSE(noReader.Control(1338).bEnabled);
    EXPECT_EQ(noReader.OnOK(), Refusal(62880, -1));
    EXPECT_EQ(*noReader.Record(), record);
    // A module the definitions do not know.
    SpecModal unknown = record;
    unknown.Name = "QX310-9XX";
    CMoniADDASet notDefined(&unknown, reader.get(), hardware.get());
    EXPECT_EQ(notDefined.Open(), Refusal(62880, -1));
    EXPECT_TRUE(notDefined.OnOK());
    // No hardware reader, no record.
    CMoniADDASet noHardware(&record, reader.get(), nullptr);
    // With no hardware reader, Open reports no error and OnOK is what refuses. An empty result
    // from Open therefore does not prove that the dialog loaded; IsLoaded() tells that. A null
    // record behaves the same way.
    EXPECT_FALSE(noHardware.Open());
    EXPECT_TRUE(noHardware.OnOK());
    CMoniADDASet none(nullptr, reader.get(), hardware.get());
    EXPECT_FALSE(none.Open());
    EXPECT_TRUE(none.OnOK());
    EXPECT_EQ(none.Record(), nullptr);
}

TEST_F(ModuleDlgTest, EveryModuleTypeHasItsDialogButTheBuiltInOne)
{
    // Each pair is a module name and the id of a control its dialog must have.
    const std::pair<const char*, int> kinds[] = {{"QX310-5AM", 1045}, {"QX310-2DA", 1045}, {"QX310-4TC", 1378},
                                                 {"QX310-4FV", 1427}, {"QX310-2HC", 1469}, {"QX310-1WT", 1549},
                                                 {"QX320-JNV", 1510}, {"QX310-4LC", 1431}};
    for (const auto& [name, control] : kinds) {
        auto dlg = Open(name);
        EXPECT_TRUE(dlg->HasControl(control)) << name;
    }
    // The built-in module has a page of its own, so the factory returns null for it, as it does
    // for an unknown type such as 42. Callers have to check the result.
    SpecModal inner = Record(*reader, "KE-Inner");
    EXPECT_EQ(g_fCreateModuleDlg(inner, reader.get(), hardware.get()), nullptr);
    inner.ModuleType = 42;
    EXPECT_EQ(g_fCreateModuleDlg(inner, reader.get(), hardware.get()), nullptr);
}

TEST(PageDecimal, TakesDecimalNumbersOnly)
{
    EXPECT_EQ(g_fPageDecimal(" 12 "), 12);
    // Truncation goes toward zero, so -7.9 gives -7 and not -8.
    EXPECT_EQ(g_fPageDecimal("-7.9"), -7);
    EXPECT_EQ(g_fPageDecimal("+3"), 3);
    // The ten-digit number is refused although it would fit a 32-bit int, so length or size is
    // limited as well as the form.
    for (const char* bad : {"", "1e3", "0x10", "12a", ".5", "-", "1234567890"})
        EXPECT_FALSE(g_fPageDecimal(bad)) << bad;
}
