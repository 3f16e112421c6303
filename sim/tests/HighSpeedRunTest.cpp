// High-speed counters, compare commands and input edge interrupts,
// compiled and run over several scans with pulse counts from the host.

#include "ControlRunFixture.h"

namespace simtest {
namespace {

class HighSpeedRunTest : public CControlRunTest {
protected:
    // The pulse count of input n in the next scans (0 afterwards: set again).
    void Pulses(unsigned n, uint32_t count) { plc.in.hs_count[n] = count; }
    int32_t Value(unsigned counter) { return static_cast<int32_t>(plc.Elems().Get_C_HCD32(counter - 236)); }
    // HCNT of a counter with a preset, in the engine's layout.
    static std::vector<std::string> Hcnt(unsigned counter, unsigned preset)
    {
        return {".word 0xF0E8", ".word 0x1400", ".word " + std::to_string(counter), ".word 0",
                ".word 0x0002", ".word " + std::to_string(preset >> 16), ".word " + std::to_string(preset & 0xFFFF)};
    }
    static std::vector<std::string> Join(std::vector<std::vector<std::string>> parts)
    {
        std::vector<std::string> all;
        for (auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }
};

TEST_F(HighSpeedRunTest, ASingleCounterReachesItsPresetWithinABatch)
{
    Start(CompileMain({"LD SM0", "HCNT C236 100"}));
    Input(0, true);
    Scan();
    plc.Elems().Set_C_HCD32(0, 95);
    Pulses(0, 10);
    Scan();
    EXPECT_EQ(Value(236), 105);
    EXPECT_EQ(Get("C236"), 1);
    // A batch that stops short of the preset leaves the contact alone.
    plc.Elems().Set_C(236, 0);
    plc.Elems().Set_C_HCD32(0, 80);
    Pulses(0, 10);
    Scan();
    EXPECT_EQ(Value(236), 90);
    EXPECT_EQ(Get("C236"), 0);
    // Counting down (SM236) through the preset clears it.
    plc.Elems().Set_C(236, 1);
    plc.Elems().Set_C_HCD32(0, 105);
    Set("SM236", 1);
    Scan();
    EXPECT_EQ(Value(236), 95);
    EXPECT_EQ(Get("C236"), 0);
    // No pulses are counted while the input reads 0.
    Input(0, false);
    Scan();
    EXPECT_EQ(Value(236), 95);
}

TEST_F(HighSpeedRunTest, TheResetInputHoldsTheCounterAtZero)
{
    Start(CompileMain({"LD SM0", "HCNT C242 100"}));
    Input(0, true);
    Input(2, true);
    Pulses(0, 7);
    Scan(3);
    EXPECT_EQ(Value(242), 0);
    Input(2, false);
    Scan(2);
    EXPECT_EQ(Value(242), 14);
}

TEST_F(HighSpeedRunTest, AStartInputStartsTheCounterOnce)
{
    Start(CompileMain({"LD SM0", "HCNT C244 100"}));
    Input(0, true);
    Pulses(0, 5);
    Scan(2);
    EXPECT_EQ(Value(244), 0) << "not started while X6 is off";
    Input(6, true);
    Scan(); // the start input is seen at the start of this scan
    Scan();
    const int32_t started = Value(244);
    EXPECT_GT(started, 0);
    Input(6, false);
    Scan(2);
    EXPECT_EQ(Value(244), started + 10) << "keeps counting after X6 went off";
}

TEST_F(HighSpeedRunTest, AnABCounterCountsBPulsesWhileAIsOn)
{
    Start(CompileMain({"LD SM0", "HCNT C251 1000"}));
    Pulses(0, 9); // A pulses never count
    Pulses(1, 4);
    Scan();
    EXPECT_EQ(Value(251), 0) << "A is off";
    Input(0, true);
    Input(1, true);
    Scan();
    EXPECT_EQ(Value(251), 4);
    EXPECT_EQ(Get("SM251"), 0);
    Input(1, false);
    Scan(2);
    EXPECT_EQ(Value(251), -4);
    EXPECT_EQ(Get("SM251"), 1);
}

TEST_F(HighSpeedRunTest, CompareCommandsSetAndResetTheirTargets)
{
    Start(CompileMain({"LD SM0", "HCNT C236 1000", "DHSCS 100 C236 Y3", "DHSCR 150 C236 M3", "DHSZ 10 20 C236 M10"}));
    Set("M3", 1);
    Input(0, true);
    Scan();
    Pulses(0, 15);
    Scan();
    EXPECT_EQ(Get("M10"), 0);
    EXPECT_EQ(Get("M11"), 1) << "15 lies in the zone 10..20";
    EXPECT_EQ(Get("M12"), 0);
    Scan(6); // 105: the set value 100 was reached within the batch
    EXPECT_EQ(Value(236), 105);
    EXPECT_EQ(Get("Y3"), 1);
    EXPECT_EQ(Get("M12"), 1);
    EXPECT_EQ(Get("M3"), 1);
    Scan(3); // 150
    EXPECT_EQ(Get("M3"), 0);
}

TEST_F(HighSpeedRunTest, ASeventhCompareCommandIsIgnored)
{
    Start(CompileMain({"LD SM0", "HCNT C236 1000", "DHSCS 10 C236 M0", "DHSCS 10 C236 M1", "DHSCS 10 C236 M2",
                       "DHSCS 10 C236 M3", "DHSCS 10 C236 M4", "DHSCS 10 C236 M5", "DHSCS 10 C236 M6"}));
    Input(0, true);
    Scan();
    Pulses(0, 10);
    Scan();
    for (int m = 0; m < 6; ++m)
        EXPECT_EQ(Get("M" + std::to_string(m)), 1) << m;
    EXPECT_EQ(Get("M6"), 0);
}

TEST_F(HighSpeedRunTest, ADhscsWithAnInterruptTargetQueuesOnlyWithSM65)
{
    // DHSCS 50 C236 with the interrupt source 20 as its target; the
    // routine counts in D0.
    std::vector<std::string> lines = Join({{"LD SM0"}, Hcnt(236, 1000), {
                                   ".word 0xF0DF",
                                   ".word 0x0002", ".word 0x0000", ".word 0x0032", // K50, 32 bits
                                   ".word 0x1400", ".word 0x00EC", ".word 0x0000", // C236
                                   ".word 0x2900", ".word 20",                     // interrupt 20
                                   ".word 1", "EI", "FEND", ".word 0xF002", ".word 20", "LD SM0", "INC D0", "IRET"}});
    Start(Code(lines));
    Input(0, true);
    Scan();
    Pulses(0, 60);
    Scan(3);
    EXPECT_EQ(Get("D0"), 0) << "SM65 is 0";
    Set("SM65", 1);
    plc.Elems().Set_C_HCD32(0, 0);
    Scan(3);
    EXPECT_EQ(Get("D0"), 1);
}

TEST_F(HighSpeedRunTest, AnInterruptSourceBeyondTheTableIsRefused)
{
    std::vector<std::string> lines{"LD SM0", ".word 0xF0DF", ".word 0x0002", ".word 0x0000", ".word 0x0032",
                                   ".word 0x1400", ".word 0x00EC", ".word 0x0000", ".word 0x2900", ".word 200",
                                   ".word 1", "FEND"};
    Start(Code(lines));
    Scan();
    EXPECT_EQ(RunError(), 65);
    EXPECT_EQ(plc.Env().motion.command[0].id, 0);
}

TEST_F(HighSpeedRunTest, ATableCompareStepsThroughItsRows)
{
    Start(CompileMain({"LD SM0", "HCNT C236 1000", "DHST D0 2 C236"}));
    // Rows: at 10 set Y4, at 20 reset Y4.
    for (auto [e, v] : std::vector<std::pair<const char*, int>>{{"D1", 10}, {"D2", 4}, {"D3", 1}, {"D5", 20}, {"D6", 4}, {"D7", 0}})
        Set(e, v);
    Input(0, true);
    Scan();
    EXPECT_EQ(Get("SD184"), 1);
    Pulses(0, 10);
    Scan();
    EXPECT_EQ(Get("Y4"), 1);
    EXPECT_EQ(Get("SD184"), 2);
    Scan();
    EXPECT_EQ(Get("Y4"), 0);
    EXPECT_EQ(Get("SM185"), 1) << "the last row was passed";
    EXPECT_EQ(Get("SD184"), 1);
}

TEST_F(HighSpeedRunTest, AnEdgeInterruptNeedsItsEnableRelay)
{
    // A routine for the rising edge of X3 (source 3).
    Start(Code({"LD SM0", "EI", "FEND", ".word 0xF002", ".word 3", "LD SM0", "INC D0", "IRET",
                ".word 0xF002", ".word 13", "LD SM0", "INC D1", "IRET"}));
    Scan();
    Input(3, true);
    plc.engine->Input_Intr(3, 1);
    Scan();
    EXPECT_EQ(Get("D0"), 0) << "SM43 is 0";
    EXPECT_EQ(Get("SM93"), 1) << "the input latch follows the edge";
    Set("SM43", 1);
    Scan(); // the enable relay counts from the next scan on
    plc.engine->Input_Intr(3, 1);
    plc.engine->Input_Intr(3, 0); // the falling edge has no routine armed: the first arming of X3 won
    Scan();
    EXPECT_EQ(Get("D0"), 1);
    EXPECT_EQ(Get("D1"), 0);
    plc.engine->Input_Intr(200, 1); // not an input
    Scan();
    EXPECT_EQ(Get("D0"), 1);
}

TEST_F(HighSpeedRunTest, SpeedMeasurementCountsAWindow)
{
    Start(CompileMain({"LD SM0", "SPD X2 10 D10"}));
    Input(2, true);
    Pulses(2, 3);
    Scan(30);
    EXPECT_GT(Get("D10"), 0) << "pulses of a completed window";
    EXPECT_LE(Get("D12"), 10);
}

} // namespace
} // namespace simtest
