// Simulator throughput: the time of one instruction per family (bit logic,
// the logic stack, edges, timers, counters, data instructions) and the scan
// time of a 10 000-instruction program, on a headless engine with a manual
// clock. The link benchmarks against Sim are in SimLinkBench.cpp.

#include "SimHarness.h"

#include <benchmark/benchmark.h>

using namespace simtest;

namespace {

// The instruction rate of a program: "time/instruction" is the time of one
// instruction, over whole scans of the program.
void RunScans(benchmark::State& state, CSimHarness& plc)
{
    plc.Run();
    // Relays at mixed values too (STOP->RUN cleared them).
    for (unsigned i = 0; i < 1024; ++i)
        plc.Elems().Set_M(i, static_cast<uint8_t>((i * 5 / 2) & 1));
    if (plc.Env().run_state != 3) {
        state.SkipWithError("the engine refused the program");
        return;
    }
    const uint64_t before = plc.engine->executed;
    for (auto _ : state)
        plc.engine->run_deal();
    const auto executed = static_cast<double>(plc.engine->executed - before);
    state.counters["instructions/s"] = benchmark::Counter(executed, benchmark::Counter::kIsRate);
    state.counters["time/instruction"] =
        benchmark::Counter(executed, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Inputs at mixed values, so that contacts go both ways.
void MixInputs(CSimHarness& plc)
{
    for (size_t i = 0; i < plc.in.inputs.size(); ++i)
        plc.in.inputs[i] = static_cast<uint8_t>((i * 7 / 3) & 1);
}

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

// About `instructions` instructions of one family, with the contacts and
// coils they need.
std::vector<std::string> FamilyRun(const std::string& family, int instructions)
{
    std::vector<std::string> lines;
    for (int i = 0; static_cast<int>(lines.size()) < instructions; ++i) {
        const std::string x = std::to_string(i % 64);
        const std::string y = std::to_string(i % 64);
        if (family == "bit") {
            // LD, AND, OR, OUT with mixed input values.
            lines.insert(lines.end(), {"LD X" + x, "AND M" + std::to_string(i % 1024), "OR M" +
                                       std::to_string((i + 512) % 1024), "OUT Y" + y});
        } else if (family == "stack") {
            lines.insert(lines.end(), {"LD X" + x, "LD M" + std::to_string(i % 1024), "ANB", "MPS", "OUT Y" + y,
                                       "MRD", "INV", "OUT M" + std::to_string(1024 + i % 512), "MPP"});
        } else if (family == "edge") {
            lines.insert(lines.end(), {"LD X" + x, "EU " + std::to_string(i % 500), "OUT Y" + y, "LD X" + x,
                                       "ED " + std::to_string(500 + i % 500), "OUT M" + std::to_string(i % 1024)});
        } else if (family == "timer" || family == "counter") {
            // Four timers or counters under each contact.
            lines.push_back("LD X" + x);
            for (int k = 0; k < 4; ++k) {
                const std::string n = std::to_string((4 * i + k) % 200);
                lines.push_back(family == "timer" ? "TON T" + n + " K100" : "CTU C" + n + " K100");
            }
        }
    }
    lines.push_back("FEND");
    return lines;
}

void BM_BasicInstructions(benchmark::State& state)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code(BasicMix(10000))));
    MixInputs(plc);
    RunScans(state, plc);
}
BENCHMARK(BM_BasicInstructions);

// Per family: bit logic, the logic stack, edges, timers (TON), counters
// (CTU). The timer and counter runs put four under each contact, so their
// time/instruction is four fifths theirs and one fifth a contact's.
void BM_Family(benchmark::State& state, const std::string& family)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code(FamilyRun(family, 2000))));
    MixInputs(plc);
    RunScans(state, plc);
}
BENCHMARK_CAPTURE(BM_Family, bit, std::string("bit"));
BENCHMARK_CAPTURE(BM_Family, stack, std::string("stack"));
BENCHMARK_CAPTURE(BM_Family, edge, std::string("edge"));
BENCHMARK_CAPTURE(BM_Family, timer, std::string("timer"));
BENCHMARK_CAPTURE(BM_Family, counter, std::string("counter"));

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

// Data instruction rate.
void BM_DataInstructions(benchmark::State& state, const std::string& kind)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code(DataRun(kind))));
    RunScans(state, plc);
}
BENCHMARK_CAPTURE(BM_DataInstructions, MOV, std::string("MOV"));
BENCHMARK_CAPTURE(BM_DataInstructions, ADD, std::string("ADD"));
BENCHMARK_CAPTURE(BM_DataInstructions, CMP, std::string("CMP"));
BENCHMARK_CAPTURE(BM_DataInstructions, CompareContact, std::string("AND="));

// One whole pass with a 10 000-instruction scan: "time" is the scan.
void BM_ScanOf10000Instructions(benchmark::State& state)
{
    CSimHarness plc;
    plc.BeginWithProgram(ProgramBlock(Code(BasicMix(10000))));
    MixInputs(plc);
    plc.Run();
    for (unsigned i = 0; i < 1024; ++i)
        plc.Elems().Set_M(i, static_cast<uint8_t>((i * 5 / 2) & 1));
    for (auto _ : state)
        plc.Pass();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScanOf10000Instructions)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
