// Line verifier and whole-text check throughput of the IL lexer, on the
// shipped model's readers and a generated 16 000-line program; the UCode
// writer and decoder over a program of about 32 KB.

#include "BenchModel.h"
#include "compiler/Lexer.h"
#include "compiler/UCodeDecoder.h"
#include "compiler/UCodeStream.h"
#include "defs/LexerCreater.h"
#include "model/DCenter.h"

#include <benchmark/benchmark.h>

#include <list>
#include <string>
#include <vector>

namespace {

using Model = BenchModel;

// False (the benchmark skipped) when the model library is not there.
bool HasModel(benchmark::State& state, const Model& model)
{
    if (model.inst)
        return true;
    state.SkipWithError("model library not found");
    return false;
}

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
    if (!HasModel(state, model))
        return;
    CLexer lexer(0, &model.dc);
    structCheckResult result;
    for (auto _ : state)
        benchmark::DoNotOptimize(lexer.ExecuteVerify("MOV D0 D100", &result, 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VerifyLine);

// The editor's check of one line for the common instructions, one line a run.
constexpr const char* k_arrCommonLines[] = {"LD X0",      "ANI M300",    "OUT Y1",       "SET M10",
                                            "TON T5 100", "MOV 100 D0",  "DMOV D10 D20", "LD>= D0 D1",
                                            "ADD D0 5 D2", "SUB D0 D1 D2", "INC D5",      "RST C3"};

void BM_VerifyCommonLine(benchmark::State& state)
{
    Model model;
    if (!HasModel(state, model))
        return;
    const char* line = k_arrCommonLines[state.range(0)];
    CLexer lexer(0, &model.dc);
    structCheckResult result;
    if (!lexer.ExecuteVerify(line, &result, 0)) {
        state.SkipWithError("the line does not verify");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(lexer.ExecuteVerify(line, &result, 0));
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(line);
}
BENCHMARK(BM_VerifyCommonLine)->DenseRange(0, static_cast<int>(std::size(k_arrCommonLines)) - 1);

void BM_CheckWholeText(benchmark::State& state)
{
    Model model;
    if (!HasModel(state, model))
        return;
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

// Lines of the usual record kinds until the program has about `words` words.
void CompileProgram(CLexer& lexer, int words)
{
    static const char* pattern[] = {"LD X0", "AND M300", "OUT Y1", "MOV 100 D0", "DMOV D10 D20",
                                    "LD>= D0 D1", "ANI M2000", "ADD D0 5 D2", "SET S3", "RST T5"};
    CUCodeStream probe(true);
    for (size_t i = 0; probe.GetWordCount() < words; ++i) {
        lexer.CompileLine(pattern[i % std::size(pattern)]);
        probe.WriteCommand(lexer.GetCommands().back());
    }
}

std::string WriteProgram(const CLexer& lexer)
{
    CUCodeStream stream(true);
    for (structCommand* command : lexer.GetCommands())
        stream.WriteCommand(command);
    stream.WriteEndMark();
    return stream.GetData();
}

// UCode writer and decoder over a program of about 32 KB (16 000 words).
void BM_WriteUCode(benchmark::State& state)
{
    Model model;
    if (!HasModel(state, model))
        return;
    CLexer lexer(0, &model.dc);
    CompileProgram(lexer, 16000);
    size_t bytes = 0; // of the program written
    for (auto _ : state) {
        bytes = WriteProgram(lexer).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WriteUCode)->Unit(benchmark::kMillisecond);

void BM_DecodeUCode(benchmark::State& state)
{
    Model model;
    if (!HasModel(state, model))
        return;
    CLexer lexer(0, &model.dc);
    CompileProgram(lexer, 16000);
    const std::string image = WriteProgram(lexer);
    for (auto _ : state) {
        CUCodeStream stream(true);
        stream.SetData(image);
        CUCodeDecoder decoder(stream, model.inst);
        std::list<structCommand*> commands;
        const int result = decoder.ReadCommands(commands);
        std::string lines;
        for (const structCommand* command : commands)
            lines += CUCodeDecoder::FormatLine(*command);
        CUCodeDecoder::FreeCommands(commands);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(image.size()));
}
BENCHMARK(BM_DecodeUCode)->Unit(benchmark::kMillisecond);

} // namespace
