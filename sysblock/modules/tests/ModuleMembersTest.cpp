// The members of the module dialog family over authored definitions:
// temperature, frequency/voltage, counter, weighing, GPRS and temperature
// control modules, and the built-in analog page.

#include "ModuleFixture.h"

#include "sysblock/modules/InnerADPTDAPage.h"
#include "sysblock/modules/ModuleDlgFactory.h"

#include <gtest/gtest.h>

using namespace modtest;

using ModuleMembersTest = CModuleTest;

TEST_F(ModuleMembersTest, ThermocoupleCalibrationAndSampleCount)
{
    auto dlg = Open("QX310-4TC");
    EXPECT_EQ(dlg->Control(1350).strText, "通道_1");
    // The sample count is filled in only when its field is empty, so it is cleared to see the
    // definition's 8 appear.
    dlg->Control(1059).strText = "";
    Choose(*dlg, 1338, 0);
    // Both calibration pairs start at the definition's LowPoint 0 and HighPoint 12000.
    EXPECT_EQ(Texts(*dlg, {1059, 1378, 1379, 1340, 1342}),
              (std::vector<std::string>{"8", "0", "12000", "0", "12000"}));
    struct structCase {
        std::vector<std::pair<int, std::string>> texts;
        std::optional<structPageError> error;
    };
    // The first two cases differ in 1342 alone. Mapping 100..1000 onto itself passes, while a span
    // of 100 against 900 gives a line nine times as steep and is refused. Equal ends, such as 500
    // and 500, are refused too: each pair has to rise.
    const structCase cases[] = {
        {{{1378, "100"}, {1379, "1000"}, {1340, "100"}, {1342, "1000"}}, std::nullopt},
        {{{1378, "100"}, {1379, "1000"}, {1340, "100"}, {1342, "200"}}, Refusal(62845, 1378)},
        {{{1378, "500"}, {1379, "500"}}, Refusal(62892, 1378)},
        {{{1340, "900"}, {1342, "800"}}, Refusal(62893, 1340)},
        {{{1059, "257"}}, Refusal(62884, 1059, {1, 256})},
        {{{1379, "13001"}}, Refusal(62884, 1379, {-1000, 13000})},
        {{{1340, ""}}, Refusal(62890, 1340)},
    };
    for (const structCase& c : cases) {
        auto d = Open("QX310-4TC");
        Choose(*d, 1338, 0);
        Type(*d, c.texts);
        EXPECT_EQ(d->OnOK(), c.error) << c.texts[0].first;
    }
    auto ok = Open("QX310-4TC");
    Choose(*ok, 1338, 1);
    Type(*ok, {{1378, "100"}, {1379, "1000"}, {1340, "100"}, {1342, "1000"}});
    ASSERT_FALSE(ok->OnOK());
    // 1378 and 1379 are stored in BFMX0 and BFMX1, and 1340 and 1342 in BFMY0 and BFMY1.
    const SpecChannel& c = ok->Record()->Channels[0];
    EXPECT_EQ((std::vector<int>{c.BFMModeIn.Value, c.BFMX0.Value, c.BFMX1.Value, c.BFMY0.Value, c.BFMY1.Value}),
              (std::vector<int>{1, 100, 1000, 100, 1000}));
}

TEST_F(ModuleMembersTest, ThermocoupleOverTemperatureFieldFollowsTheErrorStateCount)
{
    // One error BFM: the field is off and OK leaves the node unconfigured.
    record = Record(*reader, "QX310-4TC");
    // The node is configured with 77, yet with a single error state the field must stay empty, and
    // OK must clear Used.
    record.BFMOverflow = {52, 77, 1, 1};
    auto one = Open(record);
    EXPECT_FALSE(one->Control(1058).bEnabled);
    EXPECT_EQ(one->Control(1058).strText, "");
    ASSERT_FALSE(one->OnOK());
    EXPECT_EQ(one->Record()->BFMOverflow.Used, 0);
    // Two: it shows and stores, and a definition's error text names it.
    auto two2 = SpecReaderPtr(Reader(Document({[] {
        structModule m = Thermo(2);
        m.extra = "<Error2Text>超温</Error2Text>";
        return m;
    }()})));
    // The record is read again from the second definition, since the error state count comes from
    // there.
    record = Record(*two2, "QX310-4TC");
    record.BFMOverflow = {52, 77, 1, 1};
    CModuleDlg* dlg = nullptr;
    // two2 is declared before this dialog and so is destroyed after it, which keeps the reader
    // alive for as long as the dialog uses it.
    auto two = g_fCreateModuleDlg(record, two2.get(), hardware.get());
    dlg = two.get();
    ASSERT_FALSE(dlg->Open());
    EXPECT_TRUE(dlg->Control(1058).bEnabled);
    EXPECT_EQ(dlg->Control(1058).strText, "77");
    EXPECT_EQ(dlg->Control(1058).strLabel, "超温");
    Type(*dlg, {{1058, "78"}});
    ASSERT_FALSE(dlg->OnOK());
    EXPECT_EQ(dlg->Record()->BFMOverflow, (BFMNode{52, 78, 1, 1}));
}

TEST_F(ModuleMembersTest, FrequencyBandsAndTheirDefaults)
{
    auto dlg = Open("QX310-4FV");
    Choose(*dlg, 1338, 0);
    // 0 and 2000 are the definition's scale. The other four are the dialog's own band defaults, as
    // Frequency() does not state them.
    EXPECT_EQ(Texts(*dlg, {1339, 1341, 1058, 1059, 1427, 1428}),
              (std::vector<std::string>{"0", "2000", "40", "65", "149", "313"}));
    // All six are written on every change to a measuring mode.
    Choose(*dlg, 1338, 3);
    Type(*dlg, {{1058, "45"}});
    Choose(*dlg, 1338, 0);
    EXPECT_EQ(dlg->Control(1058).strText, "40");
    // The upper end of a band must be greater than the lower one, so 50 and 50 are refused at the
    // upper field.
    Type(*dlg, {{1058, "50"}, {1059, "50"}});
    EXPECT_EQ(dlg->OnOK(), Refusal(63313, 1059));
    Type(*dlg, {{1059, "66"}});
    // 66 is above 50 but outside the band's limits of 40 to 65, so this time the refusal is about
    // the range.
    EXPECT_EQ(dlg->OnOK(), Refusal(62884, 1059, {40, 65}));
    Type(*dlg, {{1058, "49"}, {1059, "50"}, {1427, "300"}, {1428, "300"}});
    EXPECT_EQ(dlg->OnOK(), Refusal(63314, 1428));
    // One more than the lower end is enough. 1429 is optional and is stored in BFMCurValue.
    Type(*dlg, {{1428, "301"}, {1429, "10"}});
    ASSERT_FALSE(dlg->OnOK());
    const SpecChannel& c = dlg->Record()->Channels[0];
    // The first band goes to BFMF0 and BFMF1, the second to BFMY0 and BFMY1.
    EXPECT_EQ((std::vector<int>{c.BFMF0.Value, c.BFMF1.Value, c.BFMY0.Value, c.BFMY1.Value, c.BFMCurValue.Value}),
              (std::vector<int>{49, 50, 300, 301, 10}));
    // This dialog leaves the sample count unconfigured, although the definition carries one.
    EXPECT_EQ(c.BFMAvgCount.Used, 0);
    // Inputs only: the output channel after them is not walked.
    EXPECT_FALSE(dlg->OnButton(1054));
    EXPECT_FALSE(dlg->Control(1054).bEnabled);
    EXPECT_EQ(dlg->Control(1350).strText, "输入通道_2");
}

TEST_F(ModuleMembersTest, CounterValuesTakeTwoRegisters)
{
    auto dlg = Open("QX310-2HC");
    EXPECT_EQ(dlg->Control(1350).strText, "计数通道_1");
    EXPECT_TRUE(dlg->Control(1465).bEnabled);
    // A counter value takes the typed register and the next one, so the last start allowed is 7999
    // - 1 = 7998.
    Type(*dlg, {{1465, "100"}, {1467, "7999"}});
    EXPECT_EQ(dlg->OnOK(), Refusal(62884, 1467, {0, 7998}));
    // 1469 takes a single register and may therefore be 7999, the end of the area.
    Type(*dlg, {{1467, ""}, {1469, "7999"}});
    ASSERT_FALSE(dlg->OnOK());
    const SpecChannel& c = dlg->Record()->Channels[0];
    // The H node gets the typed address 100 and the L node gets 101, the one after it.
    EXPECT_EQ((std::pair{c.BFMPresetValueH.Value, c.BFMPresetValueL.Value}), (std::pair<int16_t, int16_t>{100, 101}));
    EXPECT_EQ(c.BFMPresetValueH.Used + c.BFMPresetValueL.Used, 2);
    // An emptied field switches off both registers of its pair, not just the first.
    EXPECT_EQ(c.BFMMaxValueH.Used + c.BFMMaxValueL.Used, 0);
    EXPECT_EQ(dlg->Record()->BFMHCCmd.Value, 7999);
    // Emptied: both registers unconfigured.
    auto again = Open(*dlg->Record());
    EXPECT_EQ(again->Control(1465).strText, "100");
    Type(*again, {{1465, ""}});
    ASSERT_FALSE(again->OnOK());
    EXPECT_EQ(again->Record()->Channels[0].BFMPresetValueL.Used, 0);
    EXPECT_EQ(again->Record()->Channels[0].BFMPresetValueH.Used, 0);
}

TEST_F(ModuleMembersTest, WeighingDefaultsFillOnlyEmptyFields)
{
    auto dlg = Open("QX310-1WT");
    // Controls that the dialog family shares but this module has no use for are hidden.
    EXPECT_FALSE(dlg->Control(1303).bVisible);
    Choose(*dlg, 1338, 0);
    // These defaults belong to the weighing dialog itself: 30000 is not the HighPoint of the
    // definition, which is 2000 here. The last three fields have no default and stay empty.
    EXPECT_EQ(Texts(*dlg, {1548, 1549, 1550, 1551, 1555, 1556, 1375, 1552, 1547, 1553, 1061}),
              (std::vector<std::string>{"20", "30000", "1", "2", "0", "1", "1", "3", "", "", ""}));
    Type(*dlg, {{1551, "6"}});
    EXPECT_EQ(dlg->OnOK(), Refusal(62884, 1551, {0, 5}));
    // 1061 also takes two registers: 100 goes to BFMF0 and 101 to BFMF1.
    Type(*dlg, {{1551, "4"}, {1061, "100"}});
    ASSERT_FALSE(dlg->OnOK());
    const SpecChannel& c = dlg->Record()->Channels[0];
    EXPECT_EQ((std::pair{c.BFMF0.Value, c.BFMF1.Value}), (std::pair<int16_t, int16_t>{100, 101}));
    EXPECT_EQ(c.BFMY0.Value, 4);
    EXPECT_EQ(c.BFMX0.Value, 30000);
    // A stored channel keeps its values across another mode change.
    auto again = Open(*dlg->Record());
    // Closing and reopening the channel keeps the stored 4, because the fields are not empty. The
    // frequency dialog, in contrast, overwrites its fields on the same change.
    Choose(*again, 1338, 3);
    Choose(*again, 1338, 0);
    EXPECT_EQ(again->Control(1551).strText, "4");
    // All fields emptied: the mode only.
    for (const auto& rule : again->Sections()[0].fields)
        again->Control(rule.nId).strText = "";
    // No field of this module is required, so an open channel with nothing filled in passes OK.
    ASSERT_FALSE(again->OnOK());
    EXPECT_EQ(again->Record()->Channels[0].BFMX0.Used, 0);
    EXPECT_EQ(again->Record()->Channels[0].BFMF1.Used, 0);
}

TEST_F(ModuleMembersTest, GprsBlockAndLoopback)
{
    auto dlg = Open("QX320-JNV");
    EXPECT_EQ(dlg->Control(1045).nSelected, 0);
    Type(*dlg, {{1510, "200"}, {1513, "190"}});
    // The derived texts are worked out when the field is left, and Type does not report that. The
    // end address is 200 + 190 - 1 = 389, and the last buffer number is 1010 + 190 - 1 = 1199.
    dlg->OnFieldLeft(1513);
    EXPECT_EQ(Texts(*dlg, {1512, 63400}), (std::vector<std::string>{"389", "#1199"}));
    Type(*dlg, {{1513, "191"}});
    EXPECT_EQ(dlg->OnOK(), Refusal(62884, 1513, {1, 190}));
    // The limit on the start depends on the count: 7999 - 190 = 7809, so 7810 is one too many.
    Type(*dlg, {{1513, "190"}, {1510, "7810"}});
    EXPECT_EQ(dlg->OnOK(), Refusal(62884, 1510, {0, 7809}));
    Type(*dlg, {{1510, "7809"}, {1498, "5"}});
    dlg->Control(1045).nSelected = 1; // "否"
    ASSERT_FALSE(dlg->OnOK());
    const SpecModal& out = *dlg->Record();
    EXPECT_EQ((std::pair{out.BFMSaveSet.Value, out.BFMSaveSet.Used}), (std::pair<int16_t, uint8_t>{1, 1}));
    // The block's start is kept in BFMReserve15, and its length in the channel's ContinuousCount
    // rather than in a node.
    EXPECT_EQ(out.Channels[0].BFMReserve15.Value, 7809);
    EXPECT_EQ(out.Channels[0].ContinuousCount, 190);
    EXPECT_EQ(out.Channels[0].BFMReserve5.Value, 5);
    // A start without a count leaves the block unconfigured.
    auto again = Open(out);
    // Opening a stored record works out the end address again: 7809 + 190 - 1 = 7998.
    EXPECT_EQ(Texts(*again, {1510, 1513, 1512}), (std::vector<std::string>{"7809", "190", "7998"}));
    Type(*again, {{1513, ""}});
    again->OnFieldLeft(1513);
    // Without a count the end address keeps its last text, while the buffer number is worked out
    // with a count of 0: 1010 + 0 - 1 = 1009.
    EXPECT_EQ(again->Control(1512).strText, "7998");
    EXPECT_EQ(again->Control(63400).strText, "#1009");
    again->Control(1045).nSelected = 0;
    ASSERT_FALSE(again->OnOK());
    // The start 7809 is still in its field, but a block needs both start and count to be
    // configured.
    EXPECT_EQ(again->Record()->Channels[0].BFMReserve15.Used, 0);
    EXPECT_EQ(again->Record()->BFMSaveSet.Value, 0);
}

TEST_F(ModuleMembersTest, TemperatureControlMapsRegistersWithoutRequiredFields)
{
    record = Record(*reader, "QX310-4LC");
    // A configured value on the second channel, to show that moving to that channel loads its own
    // fields.
    record.Channels[1].BFMX0 = {104, 9, 2, 1};
    auto dlg = Open(record);
    EXPECT_TRUE(dlg->Control(1433).bEnabled);
    Type(*dlg, {{1433, "10"}, {1431, "20"}});
    // The step stores channel 1 although nearly all its fields are empty, since this dialog
    // requires none.
    EXPECT_FALSE(dlg->OnButton(1054));
    EXPECT_EQ(dlg->Control(1436).strText, "9");
    Type(*dlg, {{1436, ""}});
    ASSERT_FALSE(dlg->OnOK());
    // 1433 belongs to the channel and is stored in BFMAvgCount of channel 1, whereas 1431 belongs
    // to the whole module and goes to BFMTransSpeed.
    EXPECT_EQ(dlg->Record()->Channels[0].BFMAvgCount.Value, 10);
    // Emptying the field clears Used and leaves the old 9 in place.
    EXPECT_EQ(dlg->Record()->Channels[1].BFMX0, (BFMNode{104, 9, 2, 0}));
    EXPECT_EQ(dlg->Record()->BFMTransSpeed.Value, 20);
}

// ------------------------------------------------------------ built-in page

namespace {

// The channels of the three kinds of built-in module: six inputs, two
// outputs and two resistance thermometers; eight inputs and two outputs; two
// outputs and eight thermocouples.
const std::string k_sixInputsTwoRtd = BuiltInAnalog(6, 2, 2, "resistance");
// No temperature channels are stated, so the sensor name has nothing to apply to.
const std::string k_eightInputs = BuiltInAnalog(8, 2, 0, "resistance");
const std::string k_eightThermocouples = BuiltInAnalog(0, 2, 8, "thermocouple");

// Adds the built-in page to the dialog fixture. Page() combines a hardware definition, which
// states the channels, with a module document, which supplies the record and its modes.
class InnerPageTest : public ModuleMembersTest {
protected:
    // The page of a model whose definition states these built-in channels.
    CInnerADPTDAPage Page(const std::string& builtIn, const std::string& xml = AllModules())
    {
        // The page gets a raw pointer, so the fixture keeps the definition alive. A later
        // push_back may move the smart pointers, but the lexers they own stay where they are.
        m_models.push_back(Hardware(7999, builtIn));
        // The XML is captured by value because the page may ask for its reader after Page() has
        // returned.
        return CInnerADPTDAPage("/cfg/model.so", m_models.back().get(),
                                [xml](const std::string&) { return Reader(xml); });
    }

private:
    std::vector<HardwarePtr> m_models;
};

} // namespace

TEST_F(InnerPageTest, TheModelsChannelLayout)
{
    structSysBlockInfo info;
    // The block is still empty, so the page has to create the built-in module itself.
    CInnerADPTDAPage ka = Page(k_sixInputsTwoRtd);
    ka.Load(info);
    CInnerADModel& m = *ka.Model();
    ASSERT_TRUE(m.IsLoaded());
    EXPECT_TRUE(m.Control(1045).bEnabled);
    EXPECT_TRUE(m.Control(1546).bEnabled);
    EXPECT_EQ(m.Control(1351).strText, "PT通道_1");
    // Inner() lists two input modes, so these seven entries come from the page's own list for
    // resistance sensors.
    EXPECT_EQ(m.Control(1344).items.size(), 7u);
    EXPECT_EQ(m.Control(1344).items[0].second, "Pt100型，摄氏度");
    Choose(m, 1344, 0);
    // The temperature range defaults to 0..6000 for a resistance sensor, not to the 0..2000 of the
    // module definition.
    EXPECT_EQ(Texts(m, {1544, 1545, 1345, 1346, 1061}), (std::vector<std::string>{"0", "6000", "0", "6000", "8"}));
    Type(m, {{1544, "-1001"}});
    EXPECT_EQ(ka.Validate(), Refusal(62884, 1544, {-1000, 7000}));
    Type(m, {{1544, "0"}, {1345, "1000"}, {1346, "1100"}});
    EXPECT_EQ(ka.Validate(), Refusal(62845, 1544));
    // Calibrated at the temperature points 0 and 6000: 6000 reads as 7200.
    Type(m, {{1345, "0"}, {1346, "5000"}});
    EXPECT_EQ(ka.Validate(), Refusal(62845, 1544));
    Type(m, {{1345, "0"}, {1346, "6000"}, {1061, ""}});
    EXPECT_EQ(ka.Validate(), Refusal(63209, 1061));
    Type(m, {{1061, "8"}, {1546, "8000"}});
    EXPECT_EQ(ka.Validate(), Refusal(62884, 1546, {0, 7999}));
    Type(m, {{1546, "300"}});
    EXPECT_FALSE(ka.Validate());
    // The page made the module from the definitions and stores it at 16.
    ka.Store(info);
    // 16 is the map key under which the built-in module is stored.
    const SpecModal* stored = info.SpecModals.Lookup(16);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Name, "KE-Inner");
    // Index 8 is the first temperature channel, after six inputs and two outputs.
    EXPECT_EQ(stored->Channels[8].BFMModeIn.Value, 0);
    EXPECT_EQ(stored->BFMOverflow, (BFMNode{52, 300, 2, 1}));

    // No inputs, eight thermocouples with the module definition's modes.
    structModule katModule = Inner();
    // The two outputs come first here, so the thermocouples start at index 2.
    katModule.channels = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    const std::string katXml = Document({katModule});
    CInnerADPTDAPage kat = Page(k_eightThermocouples, katXml);
    structSysBlockInfo katInfo;
    auto katReader = SpecReaderPtr(Reader(katXml));
    // This time the module is already in the map, so Load takes the stored record, including the
    // speed set on the next line.
    katInfo.SpecModals.SetAt(16, std::make_unique<SpecModal>(Record(*katReader, "KE-Inner")));
    katInfo.SpecModals.Lookup(16)->BFMTransSpeed = {50, 1, 2, 1};
    kat.Load(katInfo);
    CInnerADModel& t = *kat.Model();
    EXPECT_FALSE(t.Control(1045).bEnabled);
    EXPECT_FALSE(t.Control(1338).bEnabled);
    EXPECT_TRUE(t.Control(1344).bEnabled);
    EXPECT_EQ(t.Control(1344).items.back().first, 14);
    Choose(t, 1344, 0);
    EXPECT_EQ(t.Control(1545).strText, "12000");
    // The speed combo is disabled because the model has no analog inputs, so this selection must
    // not reach the stored node.
    t.Control(1045).nSelected = 0;
    EXPECT_FALSE(kat.Validate());
    kat.Store(katInfo);
    EXPECT_EQ(katInfo.SpecModals.Lookup(16)->BFMTransSpeed, (BFMNode{50, 1, 2, 1}));
    EXPECT_EQ(katInfo.SpecModals.Lookup(16)->Channels[2].BFMX1.Value, 12000);

    // No temperature channels: the over-temperature field is off and its
    // emptiness is written.
    CInnerADPTDAPage kan = Page(k_eightInputs);
    // `info` still holds the module that the first page stored, with register 300 configured for
    // over-temperature.
    kan.Load(info);
    EXPECT_FALSE(kan.Model()->Control(1546).bEnabled);
    EXPECT_FALSE(kan.Model()->Control(1344).bEnabled);
    // Unlike the disabled speed combo, this disabled field is written: its empty text clears Used
    // on OK.
    kan.Model()->Control(1546).strText = "";
    EXPECT_FALSE(kan.Validate());
    kan.Store(info);
    EXPECT_EQ(info.SpecModals.Lookup(16)->BFMOverflow.Used, 0);
}

TEST_F(InnerPageTest, AModelWhoseDefinitionStatesNoChannelsHasNoneToEdit)
{
    // The first definition has no channel statement at all. The second names an unknown sensor,
    // which voids the whole statement, its six inputs and two outputs included.
    for (const std::string& definition : {std::string(), BuiltInAnalog(6, 2, 2, "infrared")}) {
        structSysBlockInfo info;
        CInnerADPTDAPage page = Page(definition);
        page.Load(info);
        CInnerADModel& m = *page.Model();
        // The module itself still loads from its definition; what is missing is channels to edit.
        ASSERT_TRUE(m.IsLoaded()) << definition;
        for (int id : {1045, 1338, 1340, 1344, 1546})
            EXPECT_FALSE(m.Control(id).bEnabled) << definition << " " << id;
        EXPECT_EQ(m.TempHigh(), 6000);
    }
}

TEST_F(InnerPageTest, WithoutTheBuiltInDefinitionThePageStoresNothing)
{
    structSysBlockInfo info;
    // The document defines an analog module but not KE-Inner, so the page has nothing to build its
    // record from.
    CInnerADPTDAPage page = Page(k_sixInputsTwoRtd, Document({Analog()}));
    page.Load(info);
    ASSERT_TRUE(page.Model());
    EXPECT_FALSE(page.Model()->IsLoaded());
    // Validate reports no error, so a page that could not load does not hold up the others, and
    // Store then leaves the map as it was.
    EXPECT_FALSE(page.Validate());
    page.Store(info);
    EXPECT_TRUE(info.SpecModals.IsEmpty());
    // No reader at all: the same.
    CInnerADPTDAPage none("/cfg/QX310KA.so", hardware.get(), [](const std::string&) { return nullptr; });
    none.Load(info);
    EXPECT_FALSE(none.Validate());
    none.Store(info);
    EXPECT_TRUE(info.SpecModals.IsEmpty());
}
