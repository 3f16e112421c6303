// Compiled UCode runs on the simulator engine: the compiler's records and
// the engine's reading of them agree.

#include "SimHarness.h"
#include "UnitsEnv.h"

#include <gtest/gtest.h>

namespace {

class CompileRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.Load(ShippedModel()));
        CErrorCenter::ClearAllMessage();
    }
    void TearDown() override { CErrorCenter::ClearAllMessage(); }
    // The program of the units, in the engine's (big-endian) order.
    std::string Compile(const std::vector<std::string>& main, const std::vector<std::string>& sub = {},
                        CLVTList* params = nullptr)
    {
        CUnitsDriver d(env);
        d.Unit(k_nProgMain, 0, "MAIN", main);
        if (!sub.empty())
            d.Unit(k_nProgSubroutine, 2, "SUB", sub, params);
        std::string code = d.Finish(true);
        auto codes = CompileCodes();
        EXPECT_TRUE(codes.empty()) << codes.front();
        return code;
    }
    CModelEnv env;
};

TEST_F(CompileRunTest, BitLogicTimersCountersAndEdgesGiveTheExpectedElements)
{
    const std::string code = Compile({
        "LD X0", "OUT Y0",                   // short form
        "LD X1", "SET M2000",                // M without a phase: long form
        "LD M2000", "OUT Y1",
        "LD X0", "OUT M300", "LD M300", "ANI X2", "OUT Y2", // M phase 1
        "LD X3", "TON T0 10", "LD T0", "OUT Y3",
        "LD X4", "EU", "CTU C0 3", "LD C0", "OUT Y4",
        "LD X0", "MPS", "AND X1", "OUT Y5", "MPP", "ANI X1", "OUT Y6",
    });
    simtest::CSimHarness plc;
    plc.BeginWithProgram(simtest::ProgramBlock(code));
    plc.in.inputs[0] = 1;
    plc.in.inputs[3] = 1;
    plc.Run();
    plc.Pass();
    ASSERT_EQ(plc.Elems().Get_SD(20), 0) << "the engine refused the program";
    EXPECT_EQ(plc.Elems().Get_Y(0), 1);
    EXPECT_EQ(plc.Elems().Get_Y(1), 0);
    EXPECT_EQ(plc.Elems().Get_Y(2), 1);
    EXPECT_EQ(plc.Elems().Get_Y(5), 0);
    EXPECT_EQ(plc.Elems().Get_Y(6), 1);

    // M2000 stays set after X1 goes off again.
    plc.in.inputs[1] = 1;
    plc.Pass();
    plc.in.inputs[1] = 0;
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_Y(1), 1);

    // Three rising edges of X4 reach the counter's set value.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(plc.Elems().Get_Y(4), 0) << "after " << i << " edges";
        plc.in.inputs[4] = 1;
        plc.Pass();
        plc.in.inputs[4] = 0;
        plc.Pass();
    }
    EXPECT_EQ(plc.Elems().Get_C_CV16(0), 3);
    EXPECT_EQ(plc.Elems().Get_Y(4), 1);

    // The 100 ms timer reaches 10 after a second of passes.
    for (int i = 0; i < 1100 && !plc.Elems().Get_Y(3); ++i)
        plc.Pass();
    EXPECT_EQ(plc.Elems().Get_TV(0), 10);
    EXPECT_EQ(plc.Elems().Get_Y(3), 1);
}

TEST_F(CompileRunTest, CallRecordsHaveTheLengthTheEngineReads)
{
    // The engine's program check steps over every record, the CALL's by its
    // counts and parameter types; one wrong length refuses the program. The
    // engine does not run CALL itself, so the call stands in a subroutine
    // that nothing calls.
    CLVTList params;
    params.Add(Param("in", LVT_IN, 16));    // a double word with its pad word
    params.Add(Param("both", LVT_INOUT, 4));
    params.Add(Param("out", LVT_OUT, 4));
    params.Add(Param("k", LVT_IN, 32));     // a REAL constant: 4 bytes
    CUnitsDriver d(env);
    d.Unit(k_nProgMain, 0, "MAIN", {"LD X0", "OUT Y0"});
    d.Unit(k_nProgSubroutine, 2, "CALLER", {"LD X7", "CALL SUB D10 D2 D4 5"});
    d.Unit(k_nProgSubroutine, 3, "SUB", {"LD X1", "OUT Y1"}, &params);
    const std::string code = d.Finish(true);
    ASSERT_TRUE(CompileCodes().empty()) << CompileCodes().front();
    simtest::CSimHarness plc;
    plc.BeginWithProgram(simtest::ProgramBlock(code));
    plc.in.inputs[0] = 1;
    plc.Run();
    plc.Pass();
    EXPECT_EQ(plc.Env().run_state, 3);
    EXPECT_EQ(plc.Elems().Get_SD(20), 0);
    EXPECT_EQ(plc.Elems().Get_Y(0), 1);
}

TEST_F(CompileRunTest, SystemBitContactsUseTheEngineShortForm)
{
    const std::string code = Compile({"LD X0", "OUT Y0", "LD SM300", "OUT Y1", "LDI SM10", "OUT Y2"});
    simtest::CSimHarness plc;
    plc.BeginWithProgram(simtest::ProgramBlock(code));
    plc.Run();
    plc.Pass();
    ASSERT_EQ(plc.Elems().Get_SD(20), 0);
    EXPECT_EQ(plc.Elems().Get_Y(2), plc.Elems().Get_SM(10) ? 0 : 1);
    EXPECT_EQ(plc.Elems().Get_Y(1), plc.Elems().Get_SM(300));
}

} // namespace
