// The special-module map: deep copies, its byte form, and its place in the
// project's system block (a record of the project's own, never in the image).

#include "ModuleFixture.h"

#include "model/SysBlockData.h"
#include "sysblock/SysBlockRecords.h"

#include <gtest/gtest.h>

using namespace modtest;

namespace {

CSpecModalsMap TwoModules()
{
    auto reader = SpecReaderPtr(Reader(AllModules()));
    CSpecModalsMap map;
    SpecModal analog = Record(*reader, "QX310-5AM");
    analog.Channels[1].BFMX0 = {34, -500, 2, 1};
    analog.Channels[2].ContinuousCount = 190;
    map.SetAt(0, std::make_unique<SpecModal>(analog));
    map.SetAt(16, std::make_unique<SpecModal>(Record(*reader, "KE-Inner")));
    return map;
}

} // namespace

TEST(SpecModalsMap, CopiesOwnTheirRecordsAndTheByteFormReadsBack)
{
    const CSpecModalsMap map = TwoModules();
    CSpecModalsMap copy = map;
    copy.Lookup(0)->Name = "changed";
    EXPECT_EQ(map.Lookup(0)->Name, "QX310-5AM");

    CSpecModalsMap back;
    ASSERT_TRUE(back.Parse(map.Serialise()));
    EXPECT_EQ(back, map);
    EXPECT_EQ(back.Lookup(0)->Channels[1].BFMX0.Value, -500);
}

TEST(SpecModalsMap, DamagedBytesAreRefusedAndTheMapKept)
{
    const std::string good = TwoModules().Serialise();
    std::string repeated = good;
    // The second module's address (after the first module) made equal to the first's.
    CSpecModalsMap one;
    one.SetAt(0, std::make_unique<SpecModal>(*TwoModules().Lookup(0)));
    const std::string first = one.Serialise();
    repeated[first.size()] = 0; // the second address' low byte: 16 -> 0
    const std::string cases[] = {good.substr(0, good.size() - 1), good + "x", good.substr(0, 1), repeated,
                                 std::string("\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\xff\xff\xff", 16)};
    for (const std::string& bad : cases) {
        CSpecModalsMap map = TwoModules();
        std::string error;
        EXPECT_FALSE(map.Parse(bad, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(map, TwoModules());
    }
}

TEST(SpecModalsMap, TheSystemBlockKeepsTheMapInTheProjectFileOutsideTheImage)
{
    structSysBlockInfo info;
    info.SpecModals = TwoModules();
    info.Watchdog.wValue = 300;
    CSysBlockData block;
    g_fStoreSysBlockParts(block, info, {SBPART_SPECMODULES, SBPART_WATCHDOG});
    std::string image;
    ASSERT_TRUE(block.BuildVKRFile(image));
    CSysBlockData watchdogOnly;
    g_fStoreSysBlockParts(watchdogOnly, info, {SBPART_WATCHDOG});
    std::string plain;
    ASSERT_TRUE(watchdogOnly.BuildVKRFile(plain));
    EXPECT_EQ(image, plain);

    // A later store of other parts keeps the map.
    info.ConstScan.wValue = 7;
    g_fStoreSysBlockParts(block, info, {SBPART_CONSTSCAN});
    CSysBlockData reread;
    ASSERT_TRUE(reread.LoadFromBytes(block.SaveToBytes()));
    structSysBlockInfo loaded;
    const std::set<EnumSysBlockPart> found = g_fLoadSysBlockInfo(reread, loaded);
    EXPECT_TRUE(found.count(SBPART_SPECMODULES));
    EXPECT_EQ(loaded, info);

    // An uploaded image replaces the block and carries no modules.
    ASSERT_TRUE(reread.LoadVKRBytes(image));
    structSysBlockInfo uploaded;
    EXPECT_FALSE(g_fLoadSysBlockInfo(reread, uploaded).count(SBPART_SPECMODULES));
    EXPECT_TRUE(uploaded.SpecModals.IsEmpty());
}

TEST(SpecModalsMap, ADamagedMapInTheProjectIsKeptAsideWhenThePageStores)
{
    CSysBlockData block;
    block.SetRecord(k_strSpecModulesRecord, "\x05");
    // A project record that happens to look like PLC records is not read as them.
    block.SetRecord("~Other", std::string("\x00\x03\x01\x2c", 4));
    structSysBlockInfo info;
    EXPECT_FALSE(g_fLoadSysBlockInfo(block, info).count(SBPART_SPECMODULES));
    EXPECT_TRUE(info.SpecModals.IsEmpty());
    info.SpecModals = TwoModules();
    g_fStoreSysBlockParts(block, info, {SBPART_SPECMODULES});
    std::string kept;
    ASSERT_TRUE(block.GetRecord(std::string(k_strSpecModulesRecord) + " (damaged)", kept));
    EXPECT_EQ(kept, "\x05");
    structSysBlockInfo loaded;
    const std::set<EnumSysBlockPart> found = g_fLoadSysBlockInfo(block, loaded);
    EXPECT_TRUE(found.count(SBPART_SPECMODULES));
    EXPECT_FALSE(found.count(SBPART_WATCHDOG));
    EXPECT_EQ(loaded.SpecModals, TwoModules());
    ASSERT_TRUE(block.GetRecord("~Other", kept));
    EXPECT_EQ(kept.size(), 4u);
}
