// Simulator throughput: basic and data instructions per second and the scan
// time of a 10 000-instruction program, on a headless engine with a manual
// clock.

#include "SimHarness.h"

#include <benchmark/benchmark.h>

using namespace simtest;

namespace {

std::vector<std::string> BasicMix(int instructions)
{
    std::vector<std::string> lines;
    for (int i = 0; lines.size() + 3 <= static_cast<size_t>(instructions); ++i) {
        lines.push_back("LD X" + std::to_string(i % 64));
        lines.push_back("AND M" + std::to_string(i % 1024));
        lines.push_back("OUT Y" + std::to_string(i % 64));
    }
    lines.push_back("FEND");
    return lines;
}

void BM_BasicInstructions(benchmark::State& state)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code(BasicMix(10000))));
    plc.Run();
    const uint64_t before = plc.engine->executed;
    for (auto _ : state)
        plc.engine->run_deal();
    state.counters["instructions/s"] = benchmark::Counter(static_cast<double>(plc.engine->executed - before),
                                                          benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BasicInstructions);

// 2 000 data instructions of one kind under one always-on contact.
std::vector<std::string> DataRun(const std::string& kind)
{
    std::vector<std::string> lines{"LD SM0"};
    for (int i = 0; i < 2000; ++i) {
        const std::string a = "D" + std::to_string(i % 1000);
        const std::string b = "D" + std::to_string(1000 + i % 1000);
        if (kind == "MOV")
            lines.push_back("MOV " + a + " " + b);
        else if (kind == "ADD")
            lines.push_back("ADD " + a + " K7 " + b);
        else if (kind == "CMP")
            lines.push_back("CMP " + a + " " + b + " M" + std::to_string(3 * (i % 500)));
        else
            lines.push_back("AND0 " + a + " " + b);
    }
    lines.push_back("FEND");
    return lines;
}

// Data instruction rate: "time/instruction" is the time of one instruction.
void BM_DataInstructions(benchmark::State& state, const std::string& kind)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code(DataRun(kind))));
    plc.Run();
    if (plc.Env().run_state != 3)
        state.SkipWithError("the engine refused the program");
    const uint64_t before = plc.engine->executed;
    for (auto _ : state)
        plc.engine->run_deal();
    const auto executed = static_cast<double>(plc.engine->executed - before);
    state.counters["instructions/s"] = benchmark::Counter(executed, benchmark::Counter::kIsRate);
    state.counters["time/instruction"] =
        benchmark::Counter(executed, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_DataInstructions, MOV, std::string("MOV"));
BENCHMARK_CAPTURE(BM_DataInstructions, ADD, std::string("ADD"));
BENCHMARK_CAPTURE(BM_DataInstructions, CMP, std::string("CMP"));
BENCHMARK_CAPTURE(BM_DataInstructions, CompareContact, std::string("AND="));

void BM_ScanOf10000Instructions(benchmark::State& state)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code(BasicMix(10000))));
    plc.Run();
    for (auto _ : state)
        plc.Pass();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScanOf10000Instructions);

} // namespace

BENCHMARK_MAIN();
