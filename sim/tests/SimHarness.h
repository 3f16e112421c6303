#pragma once
// A headless simulated PLC for tests: a stub queryer, a host that feeds
// inputs and records outputs, a flash image in memory and a manual clock on
// which every pass lasts one millisecond (or as many as a test sets).

#include "UCodeAssembler.h"

#include "sim/ExecUCode.h"
#include "sim/FlashBuffers.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace simtest {

class CStubQueryer : public IModuleDefQueryer {
public:
    CStubQueryer()
    {
        ranges = {{"X", Range(0, 255)}, {"Y", Range(0, 255)}, {"M", Range(0, 2047)}, {"SM", Range(0, 511)},
                  {"S", Range(0, 999)}, {"T", Range(0, 255)}, {"C", Range(0, 255)}, {"D", Range(0, 7999)},
                  {"Z", Range(0, 15)}, {"SD", Range(0, 255)}, {"LM", Range(0, 63)}, {"V", Range(0, 63)}};
    }
    static uint32_t Range(unsigned start, unsigned end) { return (end << 16) | start; }
    void Release() override {}
    int GetSoftElementRange(const std::string& series, std::map<std::string, uint32_t>& out) override
    {
        ++rangeCalls;
        lastSeries = series;
        out = ranges;
        return answerRanges;
    }
    bool GetModuleID(const std::string&, int& id) override
    {
        if (moduleId < 0)
            return false;
        id = moduleId;
        return true;
    }
    bool GetDefaultSysBlock(const std::string&, std::string& records) override
    {
        if (sysRecords.empty())
            return false;
        records = sysRecords;
        return true;
    }
    bool GetTimedInterruptBase(const std::string&, uint8_t& first) override
    {
        if (timedBase < 0)
            return false;
        first = static_cast<uint8_t>(timedBase);
        return true;
    }

    std::map<std::string, uint32_t> ranges;
    int answerRanges = 1;
    int moduleId = 10;
    std::string sysRecords; // the model's factory system block; empty: none stated
    int timedBase = -1;     // the model's event of timed interrupt 0; negative: none stated
    int rangeCalls = 0;
    std::string lastSeries;
};

class CTestHost : public sim::ISimHost {
public:
    void BeforeInputs() override
    {
        ++inputCalls;
        if (beforeInputs)
            beforeInputs();
    }
    void AfterOutputs() override { ++outputCalls; }
    void StopToRun(uint32_t& first, uint32_t& second) override
    {
        ++stopToRunCalls;
        first = sd10;
        second = sd11;
    }
    void Post(uint32_t message) override { posts.push_back(message); }
    void SysBlockRead(const sim::structSysBlockReport& report) override { reports.push_back(report); }

    std::function<void()> beforeInputs;
    int inputCalls = 0;
    int outputCalls = 0;
    int stopToRunCalls = 0;
    uint32_t sd10 = 0;
    uint32_t sd11 = 0;
    std::vector<uint32_t> posts;
    std::vector<sim::structSysBlockReport> reports; // of every walk over the system block
};

class CSimHarness {
public:
    explicit CSimHarness(int moduleId = 10, int restoreDefaults = 1)
    {
        queryer.moduleId = moduleId;
        auto ticks = std::make_unique<sim::CManualTickSource>();
        clock = ticks.get();
        auto pause = std::make_unique<sim::CTickingSleeper>(*clock);
        sleeper = pause.get();
        engine = std::make_unique<sim::CExecUCode>(std::move(ticks), std::move(pause));
        in.inputs.assign(256, 0);
        out.outputs.assign(256, 0);
        out.want_outputs = 1;
        this->restoreDefaults = restoreDefaults;
    }

    // Initialise and begin the scan loop (after the flash image is prepared).
    void Begin(const std::string& model = "QX310KA")
    {
        engine->Initialize(&queryer, &buffers.flash, restoreDefaults, &host, &in, &out, model);
        engine->BeginExecute();
    }

    // Stores a program and begins from an intact image (the defaults for
    // every other block).
    void BeginWithProgram(const std::string& block)
    {
        restoreDefaults = 1;
        Begin();
        buffers.Store(1, block);
    }

    void Command(uint8_t mode, uint16_t steps = 0)
    {
        in.mode_cmd = mode;
        in.step_count = steps;
        ++in.cmd_seq;
    }
    void Pass(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            engine->RunPass();
    }
    // STOP -> RUN: a run command and the transition pass; no RUN scan yet.
    void Run()
    {
        Command(sim::HOSTCMD_RUN);
        Pass();
    }

    sim::CPLCElems& Elems() { return engine->Elems(); }
    sim::CExecEnv& Env() { return engine->Env(); }

    CStubQueryer queryer;
    CTestHost host;
    sim::stInputData in;
    sim::stOutputData out;
    sim::CFlashBuffers buffers;
    sim::CManualTickSource* clock = nullptr;
    sim::CTickingSleeper* sleeper = nullptr;
    std::unique_ptr<sim::CExecUCode> engine;
    int restoreDefaults = 1;
};

} // namespace simtest
