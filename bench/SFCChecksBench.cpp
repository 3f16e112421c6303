// SFC chart checks on a chart of selection diamonds one below the other.
// Every diamond doubles the paths through the chart, so the time per element
// stays flat only when the structure walk takes each element once per network.

#include "BenchModel.h"
#include "compiler/Grafcomp.h"
#include "compiler/tests/SFCCharts.h"
#include "model/ErrorCenter.h"
#include "model/LDGridNotation.h"
#include "model/SFCData.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BuildConnections(benchmark::State& state)
{
    CSFCElemMap map;
    if (!g_fParseSFCGrid(g_fSelectionDiamonds(static_cast<int>(state.range(0))), map)) {
        state.SkipWithError("bad chart");
        return;
    }
    CGrafcomp converter(0, nullptr);
    for (auto _ : state) converter.BuildConnections(&map);
    state.SetComplexityN(map.GetCount());
    state.SetItemsProcessed(state.iterations() * map.GetCount());
}

void BM_CheckSFC(benchmark::State& state)
{
    BenchModel model;
    CSFCData data;
    if (!model.hw || !g_fParseSFCGrid(g_fSelectionDiamonds(static_cast<int>(state.range(0))), *data.GetSFCMap())) {
        state.SkipWithError("no model or bad chart");
        return;
    }
    CGrafcomp converter(0, &model.dc);
    for (auto _ : state) {
        if (!converter.CheckSFC(&data)) {
            state.SkipWithError("the chart did not pass");
            CErrorCenter::ClearAllMessage();
            break;
        }
    }
    state.SetComplexityN(data.GetSFCMap()->GetCount());
}

BENCHMARK(BM_BuildConnections)->RangeMultiplier(2)->Range(8, 256)->Complexity();
BENCHMARK(BM_CheckSFC)->Arg(30)->Unit(benchmark::kMillisecond);

} // namespace
