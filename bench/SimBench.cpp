// Simulator throughput: basic instructions per second and the scan time of a
// 10 000-instruction program, on a headless engine with a manual clock.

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
