// UCode writer and decoder throughput over a program of about 32 KB (16 000
// words), compiled once with the shipped model's readers.

#include "compiler/Lexer.h"
#include "compiler/UCodeDecoder.h"
#include "compiler/UCodeStream.h"
#include "defs/LexerCreater.h"
#include "model/DCenter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct Model {
    CDCenter dc;
    IHWLexer* hw = nullptr;
    IInstLexer* inst = nullptr;
    Model()
    {
        ILexerCreater creater;
        std::string library = std::string(TARVIK_CONFIG_DIR) + "/QX310KA.so";
        if (creater.CreateVKRLexer(library, hw, inst)) {
            dc.SetHardwareFile(library, hw);
            dc.SetLexer(hw, inst, nullptr);
        }
    }
    ~Model()
    {
        if (inst)
            inst->ReleaseLexer();
        if (hw)
            hw->ReleaseLexer();
    }
};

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

void BM_WriteUCode(benchmark::State& state)
{
    Model model;
    if (!model.inst) {
        state.SkipWithError("model library not found");
        return;
    }
    CLexer lexer(0, &model.dc);
    CompileProgram(lexer, 16000);
    size_t bytes = 0;
    for (auto _ : state) {
        CUCodeStream stream(true);
        for (structCommand* command : lexer.GetCommands())
            stream.WriteCommand(command);
        stream.WriteEndMark();
        bytes = stream.GetData().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WriteUCode)->Unit(benchmark::kMillisecond);

void BM_DecodeUCode(benchmark::State& state)
{
    Model model;
    if (!model.inst) {
        state.SkipWithError("model library not found");
        return;
    }
    CLexer lexer(0, &model.dc);
    CompileProgram(lexer, 16000);
    CUCodeStream writer(true);
    for (structCommand* command : lexer.GetCommands())
        writer.WriteCommand(command);
    writer.WriteEndMark();
    const std::string image = writer.GetData();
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

BENCHMARK_MAIN();
