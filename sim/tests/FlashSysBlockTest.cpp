// The flash image at start-up, the default blocks and the system block.

#include "SimHarness.h"

#include "sim/DefaultBlocks.h"
#include "sim/FlashBlock.h"
#include "sim/ModelLayout.h"

#include <gtest/gtest.h>

using namespace simtest;

namespace {

// A system block of the given layout with extra records (big-endian words).
std::string SystemBlock(std::vector<uint16_t> words, uint16_t layout = 1)
{
    std::string payload;
    for (uint16_t w : words) {
        payload.push_back(static_cast<char>(w >> 8));
        payload.push_back(static_cast<char>(w));
    }
    return sim::g_fMakeBlock(1, layout, payload);
}

} // namespace

TEST(DefaultBlocks, SizesByModelAndTheyVerify)
{
    EXPECT_EQ(sim::CDefaultBlocks::SystemBlock('A').size(), 212u);
    EXPECT_EQ(sim::CDefaultBlocks::SystemBlock('B').size(), 152u);
    EXPECT_EQ(sim::CDefaultBlocks::SystemBlock('C').size(), 216u);
    struct structCase {
        uint16_t model;
        size_t program, system, source;
    };
    for (const structCase& c : {structCase{10, 34, 212, 0}, structCase{20, 32, 152, 28}, structCase{110, 34, 212, 0},
                                structCase{201, 34, 216, 28}}) {
        sim::CDefaultBlocks blocks;
        blocks.Select(c.model);
        EXPECT_EQ(blocks.Block(1).size(), c.program) << c.model;
        EXPECT_EQ(blocks.Block(2).size(), c.system) << c.model;
        EXPECT_EQ(blocks.Block(31).size(), c.source) << c.model;
        for (uint16_t n : {1, 2, 4, 8, 16, 31}) {
            const std::string& b = blocks.Block(n);
            if (b.empty())
                continue;
            EXPECT_TRUE(sim::g_fBlockIntact(reinterpret_cast<const uint8_t*>(b.data()), b.size())) << n;
        }
        EXPECT_EQ(blocks.Block(8).size(), 28u);
    }
}

TEST(DefaultBlocks, DefaultSystemBlocksPassTheStartUpCheck)
{
    for (int model : {10, 20, 110, 201}) {
        CSimHarness plc(model, 1);
        plc.Begin();
        EXPECT_EQ(plc.engine->FileVerify(2), 1) << model;
        EXPECT_EQ(plc.engine->FileVerify(1), 1) << model;
        plc.Run();
        EXPECT_EQ(plc.Env().run_state, 3) << model;
    }
}

// A model whose definition states its factory system block starts from that
// block, not from the built-in one of its layout.
TEST(DefaultBlocks, TheModelsOwnFactorySystemBlockReplacesTheBuiltInOne)
{
    CSimHarness plc(10, 1);
    const std::string records("\x00\x03\x00\x7B\x00\x07\x00\x08", 8); // SD34 = 123; load the data block
    plc.queryer.sysRecords = records;
    plc.Begin();
    const std::string stored(reinterpret_cast<const char*>(plc.buffers.flash.block2), 24 + records.size() + 4);
    ASSERT_TRUE(sim::g_fBlockIntact(plc.buffers.flash.block2, stored.size()));
    EXPECT_EQ(stored.substr(24, records.size()), records);
    plc.Run();
    EXPECT_EQ(plc.Elems().Get_SD(34), 123);
    EXPECT_EQ(plc.Env().sys_opt, 0x08);
}

TEST(ModelLayout, AProductCodeRunsWithItsSeriesLayoutAndIsReportedUnchanged)
{
    // The series is what the model's definition states (0: none) and
    // decides the layout, whatever the product code; without one the engine
    // goes by the product code when it knows that as a layout. The model's
    // name plays no part.
    struct structCase {
        int code;
        int series;
        const char* model;
        uint16_t layout;
        char systemLayout;
    };
    for (const structCase& c : std::vector<structCase>{{108, 10, "QX310KA", 10, 'A'},
                                                       {17, 10, "QX310KB", 10, 'A'},
                                                       {111, 10, "qx310ket", 10, 'A'},
                                                       {110, 10, "QX310KEN", 10, 'A'},
                                                       {112, 10, "QXNR-4410KG", 10, 'A'},
                                                       {110, 0, "QX308", 110, 'A'},
                                                       {20, 10, "QX310KA", 10, 'A'},
                                                       {20, 0, "QX310KA", 20, 'B'},
                                                       {201, 20, "QX320S", 20, 'B'},
                                                       {205, 201, "QX320S", 201, 'C'},
                                                       {205, 0, "QX320S", 10, 'A'},
                                                       {150, 110, "QX308R", 110, 'A'},
                                                       {150, 110, "ZX100", 110, 'A'},
                                                       {999, 0, "ZX100", 10, 'A'},
                                                       {999, 150, "ZX100", 10, 'A'},
                                                       {0, 0, "", 10, 'A'}}) {
        EXPECT_EQ(sim::g_fLayoutCode(c.code, c.series), c.layout) << c.code << " " << c.series;
        CSimHarness plc(c.code, 1);
        plc.queryer.seriesCode = c.series > 0 ? c.series : -1;
        plc.Begin(c.model);
        EXPECT_EQ(plc.Elems().Get_SD(0), c.code) << c.model;
        EXPECT_EQ(plc.Elems().LayoutCode(), c.layout) << c.code << " " << c.series;
        // The factory system block of the layout is the one written and walked.
        const std::string expected = sim::CDefaultBlocks::SystemBlock(c.systemLayout);
        const uint8_t* stored = plc.buffers.flash.block2;
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored),
                              sim::g_fBlockLength(stored, plc.buffers.flash.capacity[1])),
                  expected)
            << c.model;
        plc.Run();
        EXPECT_EQ(plc.Env().run_state, 3) << c.model;
        EXPECT_EQ(plc.Elems().Get_SD(0), c.code) << c.model;
    }
}

TEST(FlashImage, DamagedProgramIsReplacedAndRunIsRefused)
{
    CSimHarness plc(10, 0);
    std::string block = ProgramBlock(Code({"LD X0", "OUT Y0", "FEND"}));
    block[25] = static_cast<char>(block[25] ^ 0x01);
    // Every other block intact.
    sim::CDefaultBlocks defaults;
    defaults.Select(10);
    for (uint16_t n : {2, 4, 8, 16})
        plc.buffers.Store(n, defaults.Block(n));
    plc.buffers.Store(1, block);
    plc.Begin();
    const std::vector<uint8_t>& stored = *plc.buffers.Buffer(1);
    EXPECT_EQ(std::string(stored.begin(), stored.begin() + 34), defaults.Block(1));
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_SD(3), 40);
    EXPECT_EQ(plc.Elems().Get_SM(3), 1);
    plc.Run();
    plc.Pass(3);
    EXPECT_EQ(plc.Env().run_state, 1);
    EXPECT_EQ(plc.engine->scan_count, 0);
    // Clear-errors lets it run.
    plc.engine->ClearErrors();
    plc.Command(sim::HOSTCMD_STOP);
    plc.Pass();
    plc.Run();
    plc.Pass();
    EXPECT_EQ(plc.Env().run_state, 3);
    EXPECT_EQ(plc.Elems().Get_SD(3), 0);
}

TEST(FlashImage, EachDamagedBlockGetsItsOwnDefaultAndDiagnostic)
{
    struct structCase {
        uint16_t block;
        uint16_t sd3;
    };
    for (const structCase& c : {structCase{2, 41}, structCase{8, 42}, structCase{4, 45}}) {
        CSimHarness plc(10, 0);
        sim::CDefaultBlocks defaults;
        defaults.Select(10);
        for (uint16_t n : {1, 2, 4, 8, 16})
            plc.buffers.Store(n, defaults.Block(n));
        plc.buffers.Store(c.block, "\xAA\xAA garbage");
        plc.Begin();
        const std::vector<uint8_t>& stored = *plc.buffers.Buffer(c.block);
        const std::string& expected = defaults.Block(c.block);
        EXPECT_EQ(std::string(stored.begin(), stored.begin() + expected.size()), expected) << c.block;
        plc.Pass();
        EXPECT_EQ(plc.Elems().Get_SD(3), c.sd3) << c.block;
    }
}

TEST(FlashImage, LengthWordBeyondTheBufferIsDamageNotARead)
{
    CSimHarness plc(10, 0);
    sim::CDefaultBlocks defaults;
    defaults.Select(10);
    for (uint16_t n : {1, 2, 4, 8, 16})
        plc.buffers.Store(n, defaults.Block(n));
    // A "system block" whose length word points far past its 8 KiB buffer.
    std::string big = defaults.Block(2);
    sim::g_fWriteBE16(reinterpret_cast<uint8_t*>(big.data()) + 22, 0xFFFF);
    plc.buffers.Store(2, big);
    plc.Begin();
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_SD(3), 41);
    // A write of a block larger than the buffer is refused and changes nothing.
    std::string huge = sim::g_fMakeBlock(1, 1, std::string(9000, '\0'));
    EXPECT_FALSE(plc.engine->flash_write(2, reinterpret_cast<const uint8_t*>(huge.data()), huge.size()));
    EXPECT_EQ(plc.engine->FileVerify(2), 1);
    // A length word larger than the bytes given is refused too.
    std::string shortBlock = defaults.Block(2).substr(0, 100);
    EXPECT_FALSE(plc.engine->flash_write(2, reinterpret_cast<const uint8_t*>(shortBlock.data()), shortBlock.size()));
}

struct structRecordCase {
    const char* name;
    int model;
    std::vector<uint16_t> records;
    unsigned sd;
    uint16_t expectedSd;
};

class SystemRecords : public ::testing::TestWithParam<structRecordCase> {};

TEST_P(SystemRecords, SetTheirRegisters)
{
    const structRecordCase& c = GetParam();
    CSimHarness plc(c.model, 1);
    plc.Begin();
    plc.buffers.Store(2, SystemBlock(c.records));
    plc.engine->SysBlock().Parse();
    EXPECT_EQ(plc.Elems().Get_SD(c.sd), c.expectedSd);
}

INSTANTIATE_TEST_SUITE_P(
    Records, SystemRecords,
    ::testing::Values(
        structRecordCase{"LayoutAWatchdog50", 10, {5, 50}, 5, 10},
        structRecordCase{"LayoutBWatchdog50", 20, {5, 50}, 5, 50},
        structRecordCase{"LayoutBWatchdog5", 20, {5, 5}, 5, 10},
        structRecordCase{"LayoutBWatchdog500", 20, {5, 500}, 5, 100},
        structRecordCase{"LayoutCWatchdog70", 201, {5, 70}, 5, 70},
        structRecordCase{"Record3", 10, {3, 321}, 34, 321},
        structRecordCase{"Record6HighByte", 10, {6, 0x1234, 0}, 35, 0x12},
        structRecordCase{"Record8", 10, {8, 0x0100}, 9, 8},
        structRecordCase{"FillerInLayoutB", 20, {0xFFFF, 3, 77}, 34, 77},
        structRecordCase{"TypeOfNoKnownSizeStopsTheWalk", 20, {3, 11, 0x40, 0, 4, 9}, 34, 11},
        structRecordCase{"NothingAfterATypeOfNoKnownSize", 20, {3, 11, 0x40, 0, 4, 9}, 33, 0},
        structRecordCase{"LayoutCEndsAtType11", 201, {3, 12, 11, 0, 4, 9}, 33, 0},
        structRecordCase{"RecordPastTheEndIsNotApplied", 10, {3, 13, 4}, 33, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SystemBlock, Record8SetsItsRelay)
{
    CSimHarness plc(10, 1);
    plc.Begin();
    plc.buffers.Store(2, SystemBlock({8, 0x0100}));
    plc.engine->SysBlock().Parse();
    EXPECT_EQ(plc.Elems().Get_SM(9), 1);
}

TEST(SystemBlock, ConstantScanRecord)
{
    CSimHarness plc(10, 1);
    plc.Begin();
    plc.buffers.Store(2, SystemBlock({4, 30}));
    plc.engine->SysBlock().Parse();
    EXPECT_EQ(plc.Elems().Get_SD(33), 30);
    EXPECT_EQ(plc.Elems().Get_SM(8), 1);
}

TEST(SystemBlock, OutputPatternInStopAppliesAtOnce)
{
    CSimHarness plc(10, 1);
    plc.Begin();
    plc.Pass();
    ASSERT_EQ(plc.Env().run_state, 1);
    plc.buffers.Store(2, SystemBlock({2, 2, 0x8100, 0, 0, 0, 0, 0, 0, 0}));
    plc.engine->SysBlock().Parse();
    EXPECT_EQ(plc.Elems().Get_Y(0), 1);
    EXPECT_EQ(plc.Elems().Get_Y(7), 1);
    EXPECT_EQ(plc.Elems().Get_Y(1), 0);
    EXPECT_EQ(plc.Elems().Get_Y(8), 0);
}

TEST(SystemBlock, OptionBitsByLayout)
{
    {
        CSimHarness plc(10, 1);
        plc.Begin();
        plc.buffers.Store(2, SystemBlock({7, 0x0C}));
        plc.engine->SysBlock().Parse();
        EXPECT_EQ(plc.Env().sys_opt, 0x0C);
    }
    {
        CSimHarness plc(201, 1);
        plc.Begin();
        plc.buffers.Store(2, SystemBlock({7, 0x1D}));
        plc.engine->SysBlock().Parse();
        EXPECT_EQ(plc.Env().sys_opt, 0x20 | 0x04 | 0x08 | 0x10);
        EXPECT_EQ(plc.Elems().Get_SM(7), 1);
    }
}

TEST(SystemBlock, KeepOptionKeepsElementsOverStopToRun)
{
    CSimHarness plc(10, 1);
    plc.Begin();
    plc.buffers.Store(2, SystemBlock({7, 0x04}));
    plc.Pass();
    plc.Elems().Set_D(5, 99);
    plc.Elems().Set_M(3, 1);
    plc.Run();
    EXPECT_EQ(plc.Elems().Get_D(5), 99);
    EXPECT_EQ(plc.Elems().Get_M(3), 1);
    // Without the option they start from zero.
    plc.buffers.Store(2, SystemBlock({7, 0x00}));
    plc.Command(sim::HOSTCMD_STOP);
    plc.Pass(2);
    plc.Run();
    EXPECT_EQ(plc.Elems().Get_D(5), 0);
    EXPECT_EQ(plc.Elems().Get_M(3), 0);
}

TEST(SystemBlock, InterruptPrioritiesAndCommunicationTable)
{
    CSimHarness plc(10, 1);
    plc.Begin();
    plc.buffers.Store(2, SystemBlock({13, 3, 0x0001, 0x0100, 14, 1, 0x0003, 0x0002, 1, 0xBEEF}));
    // The communication table is filled by the first walk after attachment
    // (at start-up the default block filled it with no entries).
    plc.engine->SysBlock().Parse();
    EXPECT_EQ(plc.engine->SysBlock().comm_table[0].kind, 0);
    plc.engine->SysBlock().Attach(plc.engine.get());
    plc.engine->SysBlock().Parse();
    EXPECT_EQ(plc.Env().intr_entry[0].prio, 0);
    EXPECT_EQ(plc.Env().intr_entry[1].prio, 1);
    EXPECT_EQ(plc.Env().intr_entry[2].prio, 1);
    EXPECT_EQ(plc.engine->SysBlock().comm_table[0].kind, (2 + 16) * 512 + 3);
    EXPECT_EQ(plc.engine->SysBlock().comm_table[0].length, 1);
}

namespace {

// Starts the engine, stores a system block of these records and walks it
// once: the report the host got of that walk, which left records unapplied.
sim::structSysBlockReport WalkOnce(CSimHarness& plc, const std::vector<uint16_t>& records)
{
    plc.Begin();
    plc.host.reports.clear();
    plc.buffers.Store(2, SystemBlock(records));
    EXPECT_FALSE(plc.engine->SysBlock().Parse());
    EXPECT_EQ(plc.host.reports.size(), 1u);
    return plc.host.reports.empty() ? sim::structSysBlockReport{} : plc.host.reports.back();
}

} // namespace

// A record the simulated model's layout has no use for (or holds more than
// the engine reads) is stepped over by its size: the records after it are
// applied, and the walk's report, handed to the host, names it.
TEST(SystemBlock, ARecordTheLayoutDoesNotApplyIsSteppedOverAndReported)
{
    using Report = sim::structSysBlockReport;
    struct structCase {
        const char* name;
        int model;
        std::vector<uint16_t> records;
        uint16_t skippedType;
        Report::EnumSkip why;
    };
    const std::vector<uint16_t> port2{16, 0x2000, 1, 500, 3, 0, 0, 0, 0};
    std::vector<uint16_t> afterPort2 = port2;
    afterPort2.insert(afterPort2.end(), {3, 321, 4, 30});
    for (const structCase& c : std::vector<structCase>{
             {"port 2 in layout A", 10, afterPort2, 16, Report::SKIP_NOT_USED},
             {"communication table in layout B", 20, {14, 1, 0x0003, 0x0002, 1, 0xBEEF, 3, 321, 4, 30}, 14,
              Report::SKIP_NOT_USED},
             {"filler in layout A", 10, {0xFFFF, 3, 321, 4, 30}, 0xFFFF, Report::SKIP_NOT_USED},
             {"nine words of record 11", 10, {11, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 3, 321, 4, 30}, 11,
              Report::SKIP_TOO_LONG}}) {
        SCOPED_TRACE(c.name);
        CSimHarness plc(c.model, 1);
        const Report report = WalkOnce(plc, c.records);
        EXPECT_EQ(plc.Elems().Get_SD(34), 321) << c.name;
        EXPECT_EQ(plc.Elems().Get_SD(33), 30) << c.name;
        EXPECT_TRUE(plc.engine->SysBlock().record11.empty()) << c.name;
        ASSERT_EQ(report.skipped.size(), 1u) << c.name;
        EXPECT_EQ(report.skipped[0].wType, c.skippedType) << c.name;
        EXPECT_EQ(report.skipped[0].nOffset, 24u) << c.name;
        EXPECT_EQ(report.skipped[0].eWhy, c.why) << c.name;
        ASSERT_EQ(report.applied.size(), 2u) << c.name;
        EXPECT_EQ(report.applied[0].wType, 3) << c.name;
        EXPECT_EQ(report.applied[1].wType, 4) << c.name;
        EXPECT_EQ(report.eStop, Report::STOP_NONE) << c.name;
        const std::string text = report.Text();
        EXPECT_NE(text.find("applied records 3, 4"), std::string::npos) << text;
        EXPECT_NE(text.find("record " + std::to_string(c.skippedType) + " at byte 24 not applied"), std::string::npos)
            << text;
    }
    // The communication table of layout B stays empty: the record was not applied.
    CSimHarness plc(20, 1);
    plc.Begin();
    plc.engine->SysBlock().Attach(plc.engine.get());
    plc.buffers.Store(2, SystemBlock({14, 1, 0x0003, 0x0002, 1, 0xBEEF}));
    plc.engine->SysBlock().Parse();
    EXPECT_EQ(plc.engine->SysBlock().comm_table[0].kind, 0);
}

// Where the size of the next record cannot be told the walk stops; the
// report says what was applied before and which bytes were not read.
TEST(SystemBlock, AWalkThatCannotGoOnReportsTheBytesItDidNotRead)
{
    using Report = sim::structSysBlockReport;
    struct structCase {
        const char* name;
        std::vector<uint16_t> records;
        Report::EnumStop stop;
        uint16_t stopType;
        uint32_t unread;
        const char* says;
    };
    for (const structCase& c : std::vector<structCase>{
             {"type of no known size", {3, 321, 0x40, 0, 4, 30}, Report::STOP_UNKNOWN_SIZE, 0x40, 8,
              "the 8 bytes from byte 28 on not read (record type 64 has no known size)"},
             {"record past the end", {3, 321, 13, 5, 0}, Report::STOP_PAST_END, 13, 6,
              "the 6 bytes from byte 28 on not read (record 13 runs past the end of the block)"},
             {"communication entry past the end", {3, 321, 14, 2, 1, 2, 1, 7}, Report::STOP_PAST_END, 14, 12,
              "the 12 bytes from byte 28 on not read (record 14 runs past the end of the block)"}}) {
        SCOPED_TRACE(c.name);
        CSimHarness plc(10, 1);
        const Report report = WalkOnce(plc, c.records);
        EXPECT_EQ(plc.Elems().Get_SD(34), 321) << c.name;
        EXPECT_EQ(plc.Elems().Get_SD(33), 0) << c.name;
        EXPECT_EQ(report.eStop, c.stop) << c.name;
        EXPECT_EQ(report.wStopType, c.stopType) << c.name;
        EXPECT_EQ(report.nStopOffset, 28u) << c.name;
        EXPECT_EQ(report.nUnread, c.unread) << c.name;
        ASSERT_EQ(report.applied.size(), 1u) << c.name;
        const std::string text = report.Text();
        EXPECT_NE(text.find("applied record 3;"), std::string::npos) << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
    }
}

// A block whose every record was applied reports nothing: the factory
// blocks of every layout (layout C's walk ends at its record 11).
TEST(SystemBlock, AWholeBlockLeavesNothingToReport)
{
    for (int model : {10, 20, 110, 201}) {
        CSimHarness plc(model, 1);
        plc.Begin();
        ASSERT_FALSE(plc.host.reports.empty()) << model;
        EXPECT_TRUE(plc.host.reports.back().Complete()) << model;
        EXPECT_EQ(plc.host.reports.back().Text(), "") << model;
        EXPECT_TRUE(plc.engine->SysBlock().Parse()) << model;
    }
    CSimHarness plc(201, 1);
    plc.Begin();
    plc.buffers.Store(2, SystemBlock({3, 12, 11, 0, 0x40, 9}));
    EXPECT_TRUE(plc.engine->SysBlock().Parse());
    EXPECT_EQ(plc.Elems().Get_SD(34), 12);
}
