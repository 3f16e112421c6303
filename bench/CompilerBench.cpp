// Line verifier and whole-text check throughput of the IL lexer, on the
// shipped model's readers and a generated 16 000-line program.

#include "BenchModel.h"
#include "compiler/Lexer.h"
#include "defs/LexerCreater.h"
#include "model/DCenter.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using Model = BenchModel;

std::vector<std::string> Program(size_t lines)
{
    static const char* pattern[] = {"LD X0", "AND M300", "OUT Y1", "MOV 100 D0", "DMOV D10 D20",
                                    "LD>= D0 D1", "ANI K4M0", "ADD D0 5 D2", "SET S3", "RST T5"};
    std::vector<std::string> text;
    for (size_t i = 0; i < lines; ++i)
        text.emplace_back(pattern[i % std::size(pattern)]);
    return text;
}

void BM_VerifyLine(benchmark::State& state)
{
    Model model;
    if (!model.inst) {
        state.SkipWithError("model library not found");
        return;
    }
    CLexer lexer(0, &model.dc);
    structCheckResult result;
    for (auto _ : state)
        benchmark::DoNotOptimize(lexer.ExecuteVerify("MOV D0 D100", &result, 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VerifyLine);

void BM_CheckWholeText(benchmark::State& state)
{
    Model model;
    if (!model.inst) {
        state.SkipWithError("model library not found");
        return;
    }
    const std::vector<std::string> program = Program(16000);
    for (auto _ : state) {
        CLexer lexer(0, &model.dc);
        structCheckResult result;
        for (const std::string& line : program)
            benchmark::DoNotOptimize(lexer.ExecuteVerify(line.c_str(), &result, 2));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(program.size()));
    state.SetLabel("lines");
}
BENCHMARK(BM_CheckWholeText)->Unit(benchmark::kMillisecond);

} // namespace
