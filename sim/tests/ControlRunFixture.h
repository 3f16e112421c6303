#pragma once
// Program-control cases compiled by the real compiler and executed by the
// engine over several scans: program units with their parameters, inputs
// from the host record, element values read back from the engine.

#include "DataRunFixture.h"

#include "model/VarTable.h"

#include <memory>

namespace simtest {

struct structUnit {
    int kind;
    int number;
    std::string name;
    std::vector<std::string> lines;
    std::vector<CLVTItem> params; // the unit's IN, OUT and IN_OUT variables, in table order
};

class CControlRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.Load(ShippedModel()));
        CErrorCenter::ClearAllMessage();
    }
    void TearDown() override { CErrorCenter::ClearAllMessage(); }

    // Compiles the units (the main unit first) without a message.
    std::string Compile(const std::vector<structUnit>& units)
    {
        CUnitsDriver d(env);
        std::vector<std::unique_ptr<CLVTList>> locals;
        for (const structUnit& unit : units) {
            CLVTList* list = nullptr;
            if (!unit.params.empty()) {
                locals.push_back(std::make_unique<CLVTList>());
                for (const CLVTItem& item : unit.params)
                    locals.back()->Add(item);
                list = locals.back().get();
            }
            d.Unit(unit.kind, unit.number, unit.name, unit.lines, list);
        }
        std::string code = d.Finish(true);
        const std::vector<std::string> codes = CompileCodes();
        EXPECT_TRUE(codes.empty()) << ::testing::PrintToString(codes);
        return code;
    }
    // A main unit alone.
    std::string CompileMain(const std::vector<std::string>& lines) { return Compile({{k_nProgMain, 0, "MAIN", lines, {}}}); }

    // Stores the program and passes STOP->RUN; no RUN scan yet.
    void Start(const std::string& code)
    {
        ASSERT_FALSE(code.empty());
        plc.BeginWithProgram(ProgramBlock(code));
        plc.Run();
        ASSERT_EQ(plc.Env().run_state, 3) << "the engine refused the program";
    }

    double Get(const std::string& element) { return CElementRef(plc.Elems(), element).Get(); }
    void Set(const std::string& element, double v) { CElementRef(plc.Elems(), element).Set(v); }
    void Input(unsigned x, bool on) { plc.in.inputs[x] = on ? 1 : 0; }
    void Scan(int count = 1) { plc.Pass(count); }
    uint16_t RunError() { return plc.Elems().Get_SD(20); }

    CModelEnv env;
    CSimHarness plc;
};

} // namespace simtest
