// The download image of an IL project of about 16k steps (bit logic, TON,
// MOV, compares, ADD, DMOV, SET) built by the compile job, and the two
// stages of its program part apart: reading the IL into the SFC model with
// the model checks, and compiling the lines into UCode. The sizes in between
// show how the cost grows with the program.

#include "BenchModel.h"
#include "compiler/Compiler.h"
#include "compiler/Grafcomp.h"
#include "compiler/Lexer.h"
#include "compiler/UCodeStream.h"
#include "model/ErrorCenter.h"
#include "model/FileProp.h"
#include "model/ILData.h"
#include "model/SFCData.h"
#include "model/VarTable.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A few rungs of the usual kinds; the element numbers move with the rung
// group so that the program does not repeat one line over and over.
std::vector<std::string> RungGroup(unsigned n)
{
    const std::string m = std::to_string(n % 1500);
    const std::string d = std::to_string((n * 4) % 7000);
    const std::string t = std::to_string(n % 200);
    return {
        "LD X" + std::to_string((n % 8) + 10 * ((n / 8) % 8)),
        "AND M" + m,
        "OUT Y" + std::to_string(n % 8),
        "LD M" + std::to_string((n + 7) % 1500),
        "TON T" + t + " 100",
        "LD X" + std::to_string(n % 8),
        "MOV " + std::to_string(n % 30000) + " D" + d,
        "LD>= D" + d + " D" + std::to_string((n * 4 + 1) % 7000),
        "ANI M" + std::to_string((n + 3) % 1500),
        "DMOV D" + std::to_string((n * 4 + 2) % 7000) + " D" + std::to_string((n * 4 + 10) % 7000),
        "LD X" + std::to_string(n % 8 + 20),
        "OR M" + std::to_string((n + 11) % 1500),
        "ADD D" + d + " 5 D" + std::to_string((n * 4 + 3) % 7000),
        "LD T" + t,
        "SET M" + std::to_string(1500 + n % 500),
    };
}

// Lines until the compiled program has about `steps` words.
std::string ProgramText(const BenchModel& model, int steps)
{
    CLexer lexer(0, const_cast<CDCenter*>(&model.dc));
    CUCodeStream probe(true);
    std::string text;
    for (unsigned n = 0; probe.GetWordCount() < steps; ++n) {
        for (const std::string& line : RungGroup(n)) {
            lexer.ClearCommands();
            if (!lexer.CompileLine(line))
                return {};
            probe.WriteCommand(lexer.GetCommands().back());
            text += line;
            text += '\n';
        }
    }
    lexer.ClearCommands();
    CErrorCenter::ClearAllMessage();
    return text;
}

// A project folder with the main program, removed with the object. It is
// made in memory where the system offers it: the image files are synced
// when written, and the disk's sync time is not the compiler's.
struct BenchProject {
    std::string folder;
    FilePropList files;
    BenchProject(BenchModel& model, const std::string& text)
    {
        std::error_code ignored;
        const std::string parent = std::filesystem::is_directory("/dev/shm", ignored) ? "/dev/shm" : "/tmp";
        std::string name = parent + "/tarvik-image-bench-XXXXXX";
        if (!mkdtemp(name.data()))
            return;
        folder = name;
        CILData unit;
        unit.SetText(text);
        structFileProp main;
        main.FileType = k_nFileIL;
        main.ProgType = k_nProgMain;
        main.POUID = 0;
        main.Caption = "MAIN";
        main.FileName = folder + "/MAIN.il";
        if (!unit.SaveFile(main.FileName)) {
            folder.clear();
            return;
        }
        files.push_back(main);
        model.dc.SetProjectPath(folder + "/Bench.tvp");
    }
    ~BenchProject()
    {
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }
    BenchProject(const BenchProject&) = delete;
    BenchProject& operator=(const BenchProject&) = delete;
};

// The first compile message, for a benchmark that cannot go on.
std::string FirstMessage()
{
    structErrorMessage message;
    if (!CErrorCenter::GetMessage(0, ERROR_PAGE_COMPILE, message))
        return "no message";
    return message.strCode + " " + message.strArgument + " " + message.strMessage;
}

// The benchmark's program for its model, or empty with the benchmark
// skipped when the model library or the program is missing.
std::string ProgramOrSkip(benchmark::State& state, const BenchModel& model)
{
    if (!model.inst) {
        state.SkipWithError("model library not found");
        return {};
    }
    std::string text = ProgramText(model, static_cast<int>(state.range(0)));
    if (text.empty()) state.SkipWithError("no program");
    return text;
}

void BuildImage(benchmark::State& state, int globals)
{
    BenchModel model;
    if (!model.inst) {
        state.SkipWithError("model library not found");
        return;
    }
    // Variables naming registers the program uses, as a project's table does.
    for (int i = 0; i < globals; ++i)
        model.dc.GetGVTList()->Add(CGVTItem{"Var" + std::to_string(i), "D" + std::to_string(i * 7), "", 0, 0});
    const std::string text = ProgramText(model, static_cast<int>(state.range(0)));
    BenchProject project(model, text);
    if (text.empty() || project.folder.empty()) {
        state.SkipWithError("no program");
        return;
    }
    for (auto _ : state) {
        CCompiler job(&project.files, 0, CMP_BUILD, &model.dc);
        const bool built = job.BuildDownloadImage();
        if (!built) {
            state.SkipWithError(FirstMessage().c_str());
            break;
        }
        CErrorCenter::ClearAllMessage();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel("steps");
}

void BM_BuildImage(benchmark::State& state) { BuildImage(state, 0); }
BENCHMARK(BM_BuildImage)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

// The same with a table of 1000 global variables.
void BM_BuildImageWithGlobals(benchmark::State& state) { BuildImage(state, 1000); }
BENCHMARK(BM_BuildImageWithGlobals)->Arg(16000)->Unit(benchmark::kMillisecond);

// The IL read into the SFC model and checked, as the job does it for a unit
// (with the job's readers).
void BM_BuildImage_ReadModel(benchmark::State& state)
{
    BenchModel model;
    const std::string text = ProgramOrSkip(state, model);
    if (text.empty()) return;
    CGrafcomp converter(0, &model.dc);
    converter.SetModelFile(model.dc.GetHardwareFile());
    converter.UseReaders(model.hw, model.inst);
    for (auto _ : state) {
        CSFCData chart;
        if (!converter.BuildModelFromIL(text, *chart.GetSFCMap())) {
            state.SkipWithError("the program did not read into the model");
            break;
        }
    }
    CErrorCenter::ClearAllMessage();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel("steps");
}
BENCHMARK(BM_BuildImage_ReadModel)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

// The lines compiled, linked and written as UCode, with the job's own lexer.
void BM_BuildImage_CompileLines(benchmark::State& state)
{
    BenchModel model;
    const std::string text = ProgramOrSkip(state, model);
    if (text.empty()) return;
    std::vector<std::string> lines;
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
    }
    structFileProp main;
    main.FileType = k_nFileIL;
    main.ProgType = k_nProgMain;
    main.POUID = 0;
    main.Caption = "MAIN";
    for (auto _ : state) {
        CLexer lexer(0, &model.dc);
        lexer.BeginPOU(main, nullptr);
        for (const std::string& line : lines)
            lexer.CompileLine(line);
        lexer.CheckJumps();
        lexer.CheckFHSum();
        lexer.CheckProgramEnd(main.ProgType);
        lexer.LinkProgram();
        CUCodeStream stream(true);
        lexer.WriteCommands(stream);
        if (lexer.GetErrorCount() != 0) {
            state.SkipWithError(FirstMessage().c_str());
            break;
        }
        benchmark::DoNotOptimize(stream.GetWordCount());
    }
    CErrorCenter::ClearAllMessage();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel("steps");
}
BENCHMARK(BM_BuildImage_CompileLines)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

} // namespace
