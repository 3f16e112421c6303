// A project whose special modules were stored before the temperature
// modules named each sensor in both scales (no revision record beside its
// map) opens with every channel on the sensor it was set to, a closed
// channel closed, in the dialogs of the shipped definitions; a map the sheet
// stores now carries its revision and opens as it was stored.

#include "ModuleFixture.h"

#include "defs/LexerCreater.h"
#include "defs/ThreadLanguage.h"
#include "model/SysBlockData.h"
#include "sysblock/ModuleModesRevision.h"
#include "sysblock/SysBlockRecords.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace modtest;

namespace {

// The hardware and special-module readers of a shipped model, in Chinese.
struct structShippedModel {
    explicit structShippedModel(const std::string& model)
    {
        const std::string library = std::string(TARVIK_CONFIG_DIR) + "/" + model + ".so";
        defs::g_fSetThreadLangID(defs::k_nLangIdChinese);
        ILexerCreater creater;
        IHWLexer* hw = nullptr;
        IInstLexer* instructions = nullptr;
        if (creater.CreateVKRLexer(library, hw, instructions)) {
            instructions->ReleaseLexer();
            hardware.reset(hw);
        }
        reader.reset(g_fCreateSpecModalReader(library));
        defs::g_fSetThreadLangID(0);
    }
    HardwarePtr hardware;
    SpecReaderPtr reader;
};

struct structCase {
    const char* model;
    const char* module;
    std::vector<int16_t> stored;     // each channel's mode as an earlier project stored it
    std::vector<int16_t> read;       // as the project opens now
    std::string shown;               // the first channel's mode in the module's dialog
    std::vector<std::string> closed; // what the user is told was closed
};

// The modes of the channels that hold one (the input channels).
std::vector<int16_t> Modes(const SpecModal& record)
{
    std::vector<int16_t> modes;
    for (const SpecChannel& channel : record.Channels)
        if (channel.IsInCh)
            modes.push_back(channel.BFMModeIn.Value);
    return modes;
}

void SetModes(SpecModal& record, const std::vector<int16_t>& modes)
{
    size_t k = 0;
    for (SpecChannel& channel : record.Channels)
        if (channel.IsInCh && k < modes.size())
            channel.BFMModeIn.Value = modes[k++];
}

// A block holding one module at address `address`, with or without the
// revision record beside the map.
CSysBlockData Block(const SpecModal& record, uint16_t address, bool withRevision)
{
    CSpecModalsMap map;
    map.SetAt(address, std::make_unique<SpecModal>(record));
    CSysBlockData block;
    block.SetRecord(k_strSpecModulesRecord, map.Serialise());
    if (withRevision)
        block.SetRecord(k_strModuleModesRecord, g_fModuleModesRevisionBytes());
    return block;
}

// What the earlier lists named: K, J, E, closed; Pt100, Pt1000, Cu50, closed;
// and QX310KAT's built-in inputs T before N.
const std::vector<structCase> k_cases = {
    {"QX310KA", "QX310-2TC", {1, 3}, {2, 14}, "J型，摄氏度", {}},
    {"QX310KA", "QX310-4TC", {2, 0, 1, 3}, {4, 0, 2, 14}, "E型，摄氏度", {}},
    {"QX310KA", "QX310-2PT", {2, 3}, {4, 6}, "Cu50型，摄氏度", {}},
    {"QX310KA", "QX310-4PT", {0, 1, 2, 1}, {0, 6, 4, 6}, "Pt100型，摄氏度",
     {"地址3的QX310-4PT，输入通道2：原设为Pt1000，现在的模块不再提供此类型，已关闭",
      "地址3的QX310-4PT，输入通道4：原设为Pt1000，现在的模块不再提供此类型，已关闭"}},
    {"QX310KAT", "KE-Inner", {6, 7, 8, 9, 0, 13, 14, 3}, {8, 9, 6, 7, 0, 13, 14, 3}, "", {}},
    // The resistance thermometers and analog inputs of QX310KA's built-in
    // module kept their ids.
    {"QX310KA", "KE-Inner", {0, 1, 2, 5, 6, 6, 3, 6}, {0, 1, 2, 5, 6, 6, 3, 6}, "", {}},
};

// Calls check(case, model, record) for each case, the record being the
// case's module with its channels as the earlier project stored them.
template <class Check> void ForEachStoredModule(Check check)
{
    for (const structCase& c : k_cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.module);
        structShippedModel model(c.model);
        ASSERT_TRUE(model.hardware && model.reader);
        SpecModal record = Record(*model.reader, c.module);
        ASSERT_EQ(Modes(record).size(), c.stored.size());
        SetModes(record, c.stored);
        check(c, model, record);
    }
}

} // namespace

TEST(ModuleModesRevision, AnEarlierProjectOpensWithEachChannelOnTheSensorItWasSetTo)
{
    ForEachStoredModule([](const structCase& c, structShippedModel& model, const SpecModal& record) {
        structSysBlockInfo info;
        const std::set<EnumSysBlockPart> found =
            g_fLoadSysBlockInfo(Block(record, 3, false), info, model.hardware.get());
        ASSERT_TRUE(found.count(SBPART_SPECMODULES));
        const SpecModal* opened = info.SpecModals.Lookup(3);
        ASSERT_TRUE(opened);
        EXPECT_EQ(Modes(*opened), c.read);
        EXPECT_EQ(info.ModuleModesClosed, c.closed);
        if (c.shown.empty())
            return;
        std::unique_ptr<CModuleDlg> dlg = g_fCreateModuleDlg(*opened, model.reader.get(), model.hardware.get());
        ASSERT_TRUE(dlg);
        ASSERT_FALSE(dlg->Open());
        const structModuleControl& mode = dlg->Control(1338);
        ASSERT_GE(mode.nSelected, 0);
        EXPECT_EQ(mode.items[static_cast<size_t>(mode.nSelected)].second, c.shown);
    });
}

TEST(ModuleModesRevision, AMapStoredWithItsRevisionOpensAsItWasStored)
{
    ForEachStoredModule([](const structCase& c, structShippedModel& model, const SpecModal& record) {
        structSysBlockInfo info;
        g_fLoadSysBlockInfo(Block(record, 3, true), info, model.hardware.get());
        ASSERT_TRUE(info.SpecModals.Lookup(3));
        EXPECT_EQ(Modes(*info.SpecModals.Lookup(3)), c.stored);

        // An earlier project opened and stored: the ids move once, and the
        // map goes with its revision.
        CSysBlockData block = Block(record, 3, false);
        structSysBlockInfo upgraded;
        g_fLoadSysBlockInfo(block, upgraded, model.hardware.get());
        g_fStoreSysBlockParts(block, upgraded, {SBPART_SPECMODULES});
        std::string revision;
        ASSERT_TRUE(block.GetRecord(k_strModuleModesRecord, revision));
        uint16_t number = 0;
        ASSERT_TRUE(g_fReadModuleModesRevision(revision, number));
        EXPECT_EQ(number, k_nModuleModesRevision);
        structSysBlockInfo reopened;
        g_fLoadSysBlockInfo(block, reopened, model.hardware.get());
        ASSERT_TRUE(reopened.SpecModals.Lookup(3));
        EXPECT_EQ(Modes(*reopened.SpecModals.Lookup(3)), c.read);
        EXPECT_TRUE(reopened.ModuleModesClosed.empty()); // a stored map has nothing more to tell
    });
}

TEST(ModuleModesRevision, ARevisionRecordIsOneNumber)
{
    uint16_t revision = 7;
    EXPECT_TRUE(g_fReadModuleModesRevision(g_fModuleModesRevisionBytes(), revision));
    EXPECT_EQ(revision, 2);
    for (const std::string& bad : {std::string(), std::string("\x02"), std::string("\x02\x00\x00", 3),
                                   std::string("\x00\x00", 2)}) {
        revision = 7;
        EXPECT_FALSE(g_fReadModuleModesRevision(bad, revision)) << bad.size();
        EXPECT_EQ(revision, 7);
    }
    // A record that is no revision counts as none: the map is read as an earlier one.
    structShippedModel model("QX310KA");
    ASSERT_TRUE(model.hardware && model.reader);
    SpecModal record = Record(*model.reader, "QX310-2TC");
    SetModes(record, {1, 3});
    CSysBlockData block = Block(record, 0, false);
    block.SetRecord(k_strModuleModesRecord, "\x02");
    structSysBlockInfo info;
    g_fLoadSysBlockInfo(block, info, model.hardware.get());
    ASSERT_TRUE(info.SpecModals.Lookup(0));
    EXPECT_EQ(Modes(*info.SpecModals.Lookup(0)), (std::vector<int16_t>{2, 14}));
}
