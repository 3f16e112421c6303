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
    // call stands in a subroutine that nothing calls.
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

// A subroutine's variables in the order given, with the addresses the list gives them.
CLVTList Locals(std::initializer_list<CLVTItem> items)
{
    CLVTList list;
    for (const CLVTItem& item : items)
        list.Add(item);
    EXPECT_EQ(list.ReAssignAddress(), "");
    return list;
}

TEST_F(CompileRunTest, ASubroutineWorksOnItsParametersByNameAndGivesItsOutputsBack)
{
    // The kinds mixed in list order: the call passes the values in this
    // order, the PLC puts them in the slots of the inputs, then the in-outs,
    // then the outputs; the temporary comes after them.
    CLVTList locals = Locals({Param("done", LVT_OUT, 1), Param("scratch", LVT_TEMP, 2), Param("run", LVT_IN, 1),
                              Param("total", LVT_INOUT, 2), Param("step", LVT_IN, 2), Param("result", LVT_OUT, 2),
                              Param("big", LVT_IN, 8)});
    std::vector<std::string> addresses;
    for (const CLVTItem& item : locals.Items())
        addresses.push_back(item.strAddress);
    EXPECT_EQ(addresses, (std::vector<std::string>{"LM1", "V5", "LM0", "V3", "V0", "V4", "V1"}));

    CUnitsDriver d(env);
    d.Unit(k_nProgMain, 0, "MAIN", {"LD SM0", "CALL SUB Y0 X0 D0 D1 D2 65538"});
    d.Unit(k_nProgSubroutine, 2, "SUB",
           {"LD #run", "OUT #done", "LD SM0", "ADD #step #total #total", "MOV #step #scratch", "INC #scratch",
            "MOV #scratch #result", "DMOV #big D30"},
           &locals);
    const std::string code = d.Finish(true);
    ASSERT_TRUE(CompileCodes().empty()) << CompileCodes().front() << " " << CompileMessages().front().argument;
    simtest::CSimHarness plc;
    plc.BeginWithProgram(simtest::ProgramBlock(code));
    plc.Run();
    // Two scans with other inputs: each gives what the body computes from them.
    struct structScan {
        uint8_t run;
        uint16_t total, step;
        uint8_t done;
        uint16_t totalAfter, result;
    };
    for (const structScan& scan : {structScan{1, 10, 3, 1, 13, 4}, structScan{0, 13, 7, 0, 20, 8}}) {
        plc.in.inputs[0] = scan.run;
        plc.Elems().Set_D(0, scan.total);
        plc.Elems().Set_D(1, scan.step);
        plc.Pass();
        ASSERT_EQ(plc.Elems().Get_SD(20), 0) << "the engine refused the program or the call";
        EXPECT_EQ(plc.Elems().Get_Y(0), scan.done) << "run " << int(scan.run);
        EXPECT_EQ(plc.Elems().Get_D(0), scan.totalAfter);
        EXPECT_EQ(plc.Elems().Get_D(2), scan.result);
        EXPECT_EQ(plc.Elems().Get_D(1), scan.step) << "an input is not written back";
        // The 32-bit constant arrived as two words, the high one first.
        EXPECT_EQ(plc.Elems().Get_D(30), 1);
        EXPECT_EQ(plc.Elems().Get_D(31), 2);
    }
}

TEST_F(CompileRunTest, ANestedCallKeepsTheValuesOfEachLevel)
{
    // OUTER's step lies in V0 of its level, INNER's own input in V0 of the
    // next: INNER changing its V0 leaves OUTER's step as it was.
    CLVTList outer = Locals({Param("step", LVT_IN, 2), Param("result", LVT_OUT, 2), Param("scratch", LVT_TEMP, 2)});
    CLVTList inner = Locals({Param("a", LVT_IN, 2), Param("b", LVT_OUT, 2)});
    CUnitsDriver d(env);
    d.Unit(k_nProgMain, 0, "MAIN", {"LD SM0", "CALL OUTER D1 D2"});
    d.Unit(k_nProgSubroutine, 2, "OUTER",
           {"LD SM0", "MOV #step #scratch", "CALL INNER #scratch #result", "ADD #step #result #result"}, &outer);
    d.Unit(k_nProgSubroutine, 3, "INNER", {"LD SM0", "INC #a", "ADD #a #a #b"}, &inner);
    const std::string code = d.Finish(true);
    ASSERT_TRUE(CompileCodes().empty()) << CompileCodes().front() << " " << CompileMessages().front().argument;
    simtest::CSimHarness plc;
    plc.BeginWithProgram(simtest::ProgramBlock(code));
    plc.Run();
    for (uint16_t step : {5, 11}) {
        plc.Elems().Set_D(1, step);
        plc.Pass();
        ASSERT_EQ(plc.Elems().Get_SD(20), 0);
        // result = 2 (step + 1) from INNER, plus OUTER's own step.
        EXPECT_EQ(plc.Elems().Get_D(2), 2 * (step + 1) + step) << "step " << step;
    }
}

} // namespace
