// The built-in analog module of every shipped model, as its own library
// states it: the system-block sheet offers the page of the module for the
// models that carry one, and the page lays the record's channels out as the
// model has them, in both languages' definitions.

#include "defs/LexerCreater.h"
#include "defs/ThreadLanguage.h"
#include "model/DCenter.h"
#include "model/SysBlockData.h"
#include "sysblock/SysBlockInfo.h"
#include "sysblock/SysBlockPages.h"
#include "sysblock/SysBlockRecords.h"
#include "sysblock/SysBlockSheet.h"
#include "model/StringIds.h"
#include "sysblock/modules/InnerADPTDAPage.h"
#include "sysblock/modules/ModulesPageRegistration.h"
#include "tests/support/ShippedModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

struct structExpected {
    bool offered; // the sheet offers the page "模拟量及温控配置"
    unsigned inputs, outputs, temperatures;
    bool thermocouples;
};

// QX310KC carries the module too ("KE-Inner" is among its special modules),
// but is offered no page for it.
const std::map<std::string, structExpected> k_expected = {
    {"QX310KA", {true, 6, 2, 2, false}},  {"QX310KB", {false, 0, 0, 0, false}},
    {"QX310KC", {false, 0, 0, 0, false}}, {"QX310KAT", {true, 0, 2, 8, true}},
    {"QX310KAN", {true, 8, 2, 0, false}}, {"QXNR", {false, 0, 0, 0, false}},
};

class ThreadLanguage {
public:
    explicit ThreadLanguage(unsigned short lang) { defs::g_fSetThreadLangID(lang); }
    ~ThreadLanguage() { defs::g_fSetThreadLangID(0); }
};

void CheckPage(const std::string& library, IHWLexer* hardware, const structExpected& e)
{
    CInnerADPTDAPage page(library, hardware);
    structSysBlockInfo info;
    page.Load(info);
    ASSERT_TRUE(page.Model());
    const CInnerADModel& m = *page.Model();
    ASSERT_TRUE(m.IsLoaded());
    EXPECT_EQ(m.Channels().nInputs, e.inputs);
    EXPECT_EQ(m.Channels().nOutputs, e.outputs);
    EXPECT_EQ(m.Channels().nTemperatures, e.temperatures);
    EXPECT_EQ(m.Channels().bThermocouples, e.thermocouples);
    EXPECT_EQ(m.TempHigh(), e.thermocouples ? 12000 : 6000);
    // The areas of the kinds the model has are the ones open to editing.
    EXPECT_EQ(m.Control(1045).bEnabled, e.inputs > 0);
    EXPECT_EQ(m.Control(1338).bEnabled, e.inputs > 0);
    EXPECT_EQ(m.Control(1340).bEnabled, e.outputs > 0);
    EXPECT_EQ(m.Control(1344).bEnabled, e.temperatures > 0);
    EXPECT_EQ(m.Control(1546).bEnabled, e.temperatures > 0);
    if (e.temperatures > 0) {
        // Thermocouples take the module definition's input modes, resistance
        // thermometers the page's own list.
        const auto& modes = m.Control(1344).items;
        if (e.thermocouples) {
            EXPECT_EQ(modes, m.Control(1338).items);
            ASSERT_EQ(modes.size(), 15u);
            EXPECT_EQ(modes.back().first, 14); // closed
            EXPECT_EQ(m.Sections()[2].nClosed, 14);
        } else {
            ASSERT_EQ(modes.size(), 7u);
            EXPECT_EQ(modes.front().second, "Pt100型，摄氏度");
        }
    }
    // Each channel the page shows in an area is a channel of that kind in the
    // module's definition: its mode has a buffer memory of its own.
    ASSERT_EQ(m.Sections().size(), 3u);
    for (const CModuleDlg::structSection& section : m.Sections()) {
        for (size_t k = 0; k < section.nCount; ++k) {
            const SpecChannel& channel = m.Record()->Channels.at(section.nFirst + k);
            const BFMNode& mode = section.bOutput ? channel.BFMModeOut : channel.BFMModeIn;
            EXPECT_NE(mode.ID, BFMNode::k_nNoArea) << "record channel " << section.nFirst + k;
            if (section.nComboId != 1344) { // the analog inputs and outputs
                EXPECT_EQ(channel.IsInCh, section.bOutput ? 0 : 1) << "record channel " << section.nFirst + k;
            }
        }
    }
}

// The page of a new project takes OK as it opens, and what it stores is what
// it opens with the next time.
void CheckFreshPageTakesOk(const std::string& library, IHWLexer* hardware)
{
    structSysBlockInfo info;
    {
        CInnerADPTDAPage page(library, hardware);
        page.Load(info);
        const std::optional<structPageError> refusal = page.Validate();
        ASSERT_FALSE(refusal) << "string " << refusal->nStringId << ", field " << refusal->nField;
        page.Store(info);
    }
    ASSERT_TRUE(info.SpecModals.Lookup(CInnerADPTDAPage::k_nAddress));
    CInnerADPTDAPage again(library, hardware);
    again.Load(info);
    EXPECT_FALSE(again.Validate());
}

} // namespace

TEST(ShippedBuiltInAnalog, EachModelsLibrarySaysWhetherAndHowItCarriesTheModule)
{
    g_fRegisterSpecialModules();
    shipped::g_fForEachShippedModel(k_expected, [](const shipped::structShippedModel& model,
                                                   const structExpected& e) {
        const std::string library = std::string(TARVIK_CONFIG_DIR) + "/" + model.library + ".so";
        for (unsigned short lang : {defs::k_nLangIdEnglish, defs::k_nLangIdChinese}) {
            SCOPED_TRACE(lang);
            ThreadLanguage language(lang);
            ILexerCreater creater;
            IHWLexer* hardware = nullptr;
            IInstLexer* instructions = nullptr;
            ASSERT_EQ(creater.CreateVKRLexer(library, hardware, instructions), 1) << creater.LastError();
            instructions->ReleaseLexer();
            structModCharacter features{};
            hardware->GetModCharacter(&features);
            const std::vector<unsigned> pages = g_fSystemBlockPages(features, hardware);
            EXPECT_EQ(std::count(pages.begin(), pages.end(), k_nIdsPageBuiltInAnalog), e.offered ? 1 : 0);
            if (e.offered) {
                CheckPage(library, hardware, e);
                CheckFreshPageTakesOk(library, hardware);
            }
            hardware->ReleaseLexer();
        }
    });
}

// A QX310KAT project stored when its built-in thermocouple inputs listed T
// before N (its special-module map without a revision) opens in the sheet
// with each input on the type it was set to.
TEST(ShippedBuiltInAnalog, AnEarlierProjectsThermocoupleInputsKeepTheirTypesInTheSheet)
{
    g_fRegisterSpecialModules();
    const std::string library = std::string(TARVIK_CONFIG_DIR) + "/QX310KAT.so";
    ThreadLanguage language(defs::k_nLangIdChinese);
    ILexerCreater creater;
    IHWLexer* hardware = nullptr;
    IInstLexer* instructions = nullptr;
    ASSERT_EQ(creater.CreateVKRLexer(library, hardware, instructions), 1) << creater.LastError();
    CDCenter centre;
    centre.SetHardwareFile(library, hardware);
    centre.SetLexer(hardware, instructions, nullptr);
    structModCharacter features{};
    hardware->GetModCharacter(&features);
    centre.SetModCharacter(features);

    // The built-in module as the earlier sheet stored it: the first four
    // temperature inputs on T (6, 7) and N (8, 9), in Celsius and Fahrenheit.
    std::unique_ptr<ISpecModalLexer, void (*)(ISpecModalLexer*)> reader(
        creater.CreateSpecModalLexer(library.c_str()), [](ISpecModalLexer* r) { r->ReleaseLexer(); });
    ASSERT_TRUE(reader);
    auto record = std::make_unique<SpecModal>(CInnerADPTDAPage::k_strModule, CInnerADPTDAPage::k_nChannels);
    ASSERT_EQ(reader->GetModuleDefine(record.get()), 1);
    for (int k = 0; k < 4; ++k) {
        SpecChannel& channel = record->Channels[2 + k];
        channel.BFMModeIn.Value = static_cast<int16_t>(6 + k);
        for (auto [node, value] : {std::pair{&SpecChannel::BFMAvgCount, 8}, std::pair{&SpecChannel::BFMX0, 0},
                                   std::pair{&SpecChannel::BFMX1, 12000}, std::pair{&SpecChannel::BFMY0, 0},
                                   std::pair{&SpecChannel::BFMY1, 12000}}) {
            (channel.*node).Value = static_cast<int16_t>(value);
            (channel.*node).Used = 1;
        }
    }
    CSpecModalsMap map;
    map.SetAt(CInnerADPTDAPage::k_nAddress, std::move(record));
    centre.GetSysBlockInfoPtr()->SetRecord(k_strSpecModulesRecord, map.Serialise());

    {
        // Opened as the project tree's item of the page opens it.
        const std::vector<unsigned> items = g_fSystemBlockPages(features, hardware);
        const auto item = std::find(items.begin(), items.end(), k_nIdsPageBuiltInAnalog);
        ASSERT_NE(item, items.end());
        CSysBlockSheet sheet(centre);
        const size_t builtIn = sheet.StartPage(static_cast<int>(item - items.begin()));
        ASSERT_EQ(sheet.Page(builtIn).CaptionId(), k_nIdsPageBuiltInAnalog);
        sheet.ShowPage(builtIn);
        const CInnerADModel* model = static_cast<CInnerADPTDAPage&>(sheet.Page(builtIn)).Model();
        ASSERT_TRUE(model && model->Record());
        const structModuleControl& mode = model->Control(1344);
        ASSERT_GE(mode.nSelected, 0);
        EXPECT_EQ(mode.items[static_cast<size_t>(mode.nSelected)].second, "T型，摄氏度");
        std::vector<int> modes;
        for (int k = 0; k < 4; ++k)
            modes.push_back(model->Record()->Channels[2 + k].BFMModeIn.Value);
        EXPECT_EQ(modes, (std::vector<int>{8, 9, 6, 7}));
        ASSERT_TRUE(sheet.OnOK().bStored);
    }
    // Stored again, with its revision: it opens as stored.
    structSysBlockInfo info;
    g_fLoadSysBlockInfo(*centre.GetSysBlockInfoPtr(), info, hardware);
    ASSERT_TRUE(info.SpecModals.Lookup(CInnerADPTDAPage::k_nAddress));
    EXPECT_EQ(info.SpecModals.Lookup(CInnerADPTDAPage::k_nAddress)->Channels[2].BFMModeIn.Value, 8);
    instructions->ReleaseLexer();
    hardware->ReleaseLexer();
}
