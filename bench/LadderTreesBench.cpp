// Ladder networks into trees: the time per element should stay flat as a
// network grows wide (many branches on one connector, many output branches
// on one condition) or a ladder holds many networks, since every walk is
// linear in the network's size. The connection pass over a ladder whose
// every network holds a bridge stays flat per network too.

#include "compiler/Grafcomp.h"
#include "model/LDData.h"
#include "model/LDGridNotation.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// One condition with n contacts in parallel, then a coil.
std::string WideNetwork(int n)
{
    std::string grid = "[X0]| (Y0)\n";
    for (int i = 1; i < n; ++i) grid += "[X" + std::to_string(i) + "]|\n";
    return grid;
}

// n networks of a contact in series with a parallel pair and a coil.
std::string ManyNetworks(int n)
{
    std::string grid;
    for (int i = 0; i < n; ++i) grid += "[X0]| [X1]| (Y0)\n.     [X2]\n";
    return grid;
}

// One condition with n output branches, each a contact and a coil.
std::string ManyOutputs(int n)
{
    std::string grid = "[X0]| [X1] (Y1)\n";
    for (int i = 2; i <= n; ++i) grid += std::string(i < n ? ".|" : ". ") + "    [X" + std::to_string(i) + "] (Y" + std::to_string(i) + ")\n";
    return grid;
}

// n networks, each with X4 joining the middles of its two branches.
std::string ManyBridgedNetworks(int n)
{
    std::string grid;
    for (int i = 0; i < n; ++i) grid += "[X0]| [X1] [X5]| (Y0)\n.    [X4]| .|\n[X2] [X3] [X6]\n";
    return grid;
}

void Run(benchmark::State& state, const std::string& grid)
{
    CLDData ld;
    if (!g_fParseLDGrid(grid, ld)) {
        state.SkipWithError("bad grid");
        return;
    }
    CGrafcomp converter(0, nullptr);
    for (auto _ : state) {
        TreeList trees;
        benchmark::DoNotOptimize(converter.BuildLadderTrees(&ld, trees, nullptr));
    }
    state.SetComplexityN(static_cast<int64_t>(ld.GetElemMap().size() + ld.GetVLineMap().size()));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ld.GetElemMap().size()));
}

void BM_WideNetwork(benchmark::State& state) { Run(state, WideNetwork(static_cast<int>(state.range(0)))); }
void BM_ManyNetworks(benchmark::State& state) { Run(state, ManyNetworks(static_cast<int>(state.range(0)))); }
void BM_ManyOutputs(benchmark::State& state) { Run(state, ManyOutputs(static_cast<int>(state.range(0)))); }

void BM_ManyBridgedNetworks(benchmark::State& state)
{
    CLDData ld;
    const int networks = static_cast<int>(state.range(0));
    if (!g_fParseLDGrid(ManyBridgedNetworks(networks), ld)) {
        state.SkipWithError("bad grid");
        return;
    }
    for (auto _ : state) {
        ld.SetAllCommsConn();
        if (ld.GetConvergeConnector()->GetNumOfTailList() != networks) {
            state.SkipWithError("a bridge was missed");
            return;
        }
    }
    state.SetComplexityN(networks);
    state.SetItemsProcessed(state.iterations() * networks);
}

BENCHMARK(BM_WideNetwork)->RangeMultiplier(4)->Range(16, 16384)->Complexity();
BENCHMARK(BM_ManyNetworks)->RangeMultiplier(4)->Range(16, 16384)->Complexity();
BENCHMARK(BM_ManyOutputs)->RangeMultiplier(4)->Range(16, 16384)->Complexity();
BENCHMARK(BM_ManyBridgedNetworks)->RangeMultiplier(4)->Range(16, 16384)->Complexity();

} // namespace
