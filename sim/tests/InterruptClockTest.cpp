// Timed interrupts, the user-interrupt queues, clock sources and the
// simulated clock.

#include "SimHarness.h"

#include <gtest/gtest.h>

using namespace simtest;

namespace {

// Main program enables interrupts; routine 26 inverts Y0 on every run.
const std::vector<std::string> k_timed = {"LD SM0", "EI", "FEND", "INTR 26", "LD SM0", "ALT Y0", "IRET"};

} // namespace

TEST(TimedInterrupt, FirstOnThe11thTickThenEvery10)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code(k_timed)));
    plc.Run();
    // The STOP->RUN initialisation cleared them; the first scan sets them
    // (as a program would) and executes EI.
    plc.Elems().Set_SM(66, 1);
    plc.Elems().Set_SD(66, 10);
    plc.Pass();
    ASSERT_EQ(plc.Env().intr_enabled, 1);
    const uint32_t enabledAt = plc.Env().ms_count - 1; // the pass's own tick came after EI
    std::vector<uint32_t> queuedAt;
    uint8_t y = 0;
    int runs = 0;
    for (int i = 0; i < 40; ++i) {
        if (plc.Env().uiq2.count > 0)
            queuedAt.push_back(plc.Env().ms_count - enabledAt);
        plc.Pass();
        if (plc.Elems().Get_Y(0) != y) {
            y = plc.Elems().Get_Y(0);
            ++runs;
        }
    }
    EXPECT_EQ(queuedAt, (std::vector<uint32_t>{11, 21, 31}));
    EXPECT_EQ(runs, 3); // each request ran its routine once, in the next scan
    // The fourth, queued by the last pass's tick, waits for the next scan.
    EXPECT_EQ(plc.Env().uiq2.count, 1);
}

// A model that numbers its timed interrupts from 36 (the QXNW series, whose
// events 20 to 35 are the edges of X10-X17) runs routine 36 on the timer, not 26.
TEST(TimedInterrupt, TheModelsOwnEventNumberIsRaised)
{
    for (const int base : {26, 36}) {
        CSimHarness plc;
        plc.queryer.timedBase = base == 26 ? -1 : base;
        plc.BeginWithProgram(ProgramBlock(Code({"LD SM0", "EI", "FEND", "INTR 26", "LD SM0", "ALT Y0", "IRET",
                                                "INTR 36", "LD SM0", "ALT Y1", "IRET"})));
        plc.Run();
        plc.Elems().Set_SM(66, 1);
        plc.Elems().Set_SD(66, 10);
        int runs26 = 0, runs36 = 0;
        uint8_t y0 = 0, y1 = 0;
        for (int i = 0; i < 40; ++i) {
            plc.Pass();
            if (plc.Elems().Get_Y(0) != y0) y0 = plc.Elems().Get_Y(0), ++runs26;
            if (plc.Elems().Get_Y(1) != y1) y1 = plc.Elems().Get_Y(1), ++runs36;
        }
        EXPECT_EQ(runs26 > 0, base == 26) << base;
        EXPECT_EQ(runs36 > 0, base == 36) << base;
    }
}

TEST(TimedInterrupt, NothingQueuedWhileDisabled)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code({"FEND", "INTR 26", "LD SM0", "ALT Y0", "IRET"})));
    plc.Run();
    plc.Elems().Set_SM(66, 1);
    plc.Elems().Set_SD(66, 5);
    plc.Pass(30);
    EXPECT_EQ(plc.Elems().Get_Y(0), 0);
}

TEST(InterruptQueue, NinthRequestIsRefusedAndFurtherOnesIgnored)
{
    CSimHarness plc;
    plc.Begin();
    plc.Env().intr_enabled = 1;
    std::vector<int> answers;
    for (int i = 0; i < 10; ++i)
        answers.push_back(plc.Env().add_intr(26));
    EXPECT_EQ(answers, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 67, 0}));
    EXPECT_EQ(plc.Env().uiq2.count, 8);
    // The next wait-loop pass clears the overflow, and a full queue answers 67 again.
    plc.engine->inter_task_manage();
    EXPECT_EQ(plc.Env().add_intr(26), 67);
    // Sources outside the table are not queued.
    plc.Env().ResetQueue2();
    EXPECT_EQ(plc.Env().add_intr(40), 0);
    EXPECT_EQ(plc.Env().add_intr(255), 0);
    EXPECT_EQ(plc.Env().uiq2.count, 0);
}

TEST(InterruptQueue, PriorityChoosesTheQueue)
{
    CSimHarness plc;
    plc.Begin();
    plc.Env().intr_enabled = 1;
    plc.Env().intr_entry[3].prio = 1;
    plc.Env().add_intr(3);
    plc.Env().add_intr(4);
    EXPECT_EQ(plc.Env().uiq1.count, 1);
    EXPECT_EQ(plc.Env().uiq2.count, 1);
}

TEST(InterruptQueue, RequestRunsBeforeTheNextInstruction)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code({"LD SM0", "EI", "LD M10", "OUT Y0", "FEND", "INTR 5", "LD SM0",
                                            "SET M10", "IRET"})));
    plc.Run();
    plc.Pass();
    ASSERT_EQ(plc.Env().intr_enabled, 1);
    // Queued from the host before the scan: it runs after the first
    // instruction, so the same scan's LD M10 already sees its result.
    plc.host.beforeInputs = [&] { plc.Env().add_intr(5); };
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_M(10), 1);
    EXPECT_EQ(plc.Elems().Get_Y(0), 1);
}

TEST(InterruptQueue, SourceWithoutRoutineIsDroppedAndTheNextRuns)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code({"LD SM0", "EI", "NOP", "NOP", "FEND", "INTR 6", "LD SM0",
                                            "ALT Y0", "IRET"})));
    plc.Run();
    plc.Pass();
    plc.host.beforeInputs = [&] {
        plc.Env().add_intr(7); // no routine
        plc.Env().add_intr(6);
        plc.host.beforeInputs = nullptr;
    };
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_Y(0), 1);
    EXPECT_EQ(plc.Env().uiq2.count, 0);
}

TEST(InterruptQueue, ARoutineRunsOnlyWhereItHasItsLocalLevel)
{
    // Levels 0..7 have local elements: a request met at level 7 would run
    // at 8 and is refused; one met at level 6 runs at 7 with its V words.
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code({"LD SM0", "FEND", "INTR 5", "LD SM0", "MOV K9 V0", "MOV V0 D0", "IRET"})));
    plc.Run();
    plc.Env().intr_enabled = 1;
    ASSERT_EQ(plc.Env().add_intr(5), 0);
    plc.Env().intr_level = 7;
    EXPECT_EQ(plc.engine->ui_queue_man(plc.Env().uiq2), sim::RUNERR_NESTING);
    EXPECT_EQ(plc.Elems().Get_D(0), 0);
    EXPECT_EQ(plc.Env().uiq2.count, 1);
    plc.Env().intr_level = 6;
    EXPECT_EQ(plc.engine->ui_queue_man(plc.Env().uiq2), 0);
    EXPECT_EQ(plc.Elems().Get_D(0), 9);
    EXPECT_EQ(plc.Elems().Get_V(7, 0), 9);
    EXPECT_EQ(plc.Env().intr_level, 6);
    plc.Env().intr_level = 0;
}

TEST(ClockSources, FastSourcesToggleEvery5And50And500ms)
{
    CSimHarness plc;
    plc.Begin();
    plc.Run();
    std::array<std::vector<uint32_t>, 3> toggles;
    std::array<uint8_t, 3> last{};
    for (int i = 0; i < 1200; ++i) {
        plc.Pass();
        for (unsigned s = 0; s < 3; ++s) {
            const uint8_t v = plc.Elems().clock_src[s];
            if (v != last[s])
                toggles[s].push_back(plc.Env().ms_count);
            last[s] = v;
        }
    }
    const uint32_t period[3] = {5, 50, 500};
    for (unsigned s = 0; s < 3; ++s) {
        ASSERT_GE(toggles[s].size(), 2u) << s;
        for (size_t i = 1; i < toggles[s].size(); ++i)
            EXPECT_EQ(toggles[s][i] - toggles[s][i - 1], period[s]) << "source " << s << " toggle " << i;
    }
}

TEST(ClockSources, SlowSourcesToggleEvery30sAnd30min)
{
    CSimHarness plc;
    // A program with WDT keeps 999 ms passes from the watchdog.
    plc.BeginWithProgram(ProgramBlock(Code({"LD SM0", "WDT", "FEND"})));
    plc.Run();
    plc.host.beforeInputs = [&] { plc.clock->Advance(998); };
    std::array<std::vector<uint32_t>, 2> toggles;
    std::array<uint8_t, 2> last{};
    for (int i = 0; i < 3700; ++i) {
        plc.Pass();
        for (unsigned s = 0; s < 2; ++s) {
            const uint8_t v = plc.Elems().clock_src[3 + s];
            if (v != last[s])
                toggles[s].push_back(plc.Env().ms_count);
            last[s] = v;
        }
    }
    ASSERT_EQ(plc.Elems().Get_SD(20), 0);
    ASSERT_GE(toggles[0].size(), 3u);
    ASSERT_GE(toggles[1].size(), 2u);
    // The mark is taken at the pass that toggles; with 999 ms passes the
    // next toggle is the first pass at least the period later.
    for (size_t i = 1; i < toggles[0].size(); ++i)
        EXPECT_EQ(toggles[0][i] - toggles[0][i - 1], 31u * 999u);
    EXPECT_EQ(toggles[1][1] - toggles[1][0], 1802u * 999u);
}

TEST(ClockSources, ProgramSeesTheValueTakenAtScanStart)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code({"LD SM10", "OUT Y0", "FEND"})));
    plc.Run();
    int differed = 0;
    for (int i = 0; i < 40; ++i) {
        const uint8_t before = plc.Elems().clock_src[0];
        plc.Pass();
        EXPECT_EQ(plc.Elems().Get_Y(0), before);
        EXPECT_EQ(plc.Elems().Get_SM(10), before);
        differed += plc.Elems().clock_src[0] != before;
    }
    EXPECT_GT(differed, 0);
}

TEST(SimulatedClock, ShowsTheSetTimeAndWeekday)
{
    CSimHarness plc;
    plc.engine->SetLocalTimeSource([] { return int64_t{1700000000}; });
    plc.Begin();
    ASSERT_TRUE(plc.engine->SetClock(2012, 2, 29, 13, 45, 10));
    EXPECT_FALSE(plc.engine->SetClock(2011, 2, 29, 0, 0, 0));
    EXPECT_FALSE(plc.engine->SetClock(2012, 13, 1, 0, 0, 0));
    plc.Run();
    plc.Pass(1000);
    EXPECT_EQ(plc.Elems().Get_SD(100), 2012);
    EXPECT_EQ(plc.Elems().Get_SD(101), 2);
    EXPECT_EQ(plc.Elems().Get_SD(102), 29);
    EXPECT_EQ(plc.Elems().Get_SD(103), 13);
    EXPECT_EQ(plc.Elems().Get_SD(106), 3); // a Wednesday
}

TEST(SimulatedClock, YearOutsideItsRangeResetsWithinASecond)
{
    CSimHarness plc;
    plc.engine->SetLocalTimeSource([] { return int64_t{1700000000}; });
    plc.Begin();
    ASSERT_TRUE(plc.engine->SetClock(2100, 1, 1, 0, 0, 0));
    plc.Run();
    plc.Pass(1000);
    EXPECT_EQ(plc.Elems().Get_SD(100), 2000);
    EXPECT_EQ(plc.Elems().Get_SD(101), 1);
    EXPECT_EQ(plc.Elems().Get_SD(102), 1);
    EXPECT_EQ(plc.Elems().Get_SD(103), 0);
}
