#pragma once
// A data centre over the readers of the shipped QX310KA model, for the benchmarks.

#include "defs/LexerCreater.h"
#include "model/DCenter.h"

#include <string>

struct BenchModel {
    CDCenter dc;
    IHWLexer* hw = nullptr;
    IInstLexer* inst = nullptr;
    BenchModel()
    {
        ILexerCreater creater;
        std::string library = std::string(TARVIK_CONFIG_DIR) + "/QX310KA.so";
        if (creater.CreateVKRLexer(library, hw, inst)) {
            dc.SetHardwareFile(library, hw);
            dc.SetLexer(hw, inst, nullptr);
        }
    }
    ~BenchModel()
    {
        if (inst)
            inst->ReleaseLexer();
        if (hw)
            hw->ReleaseLexer();
    }
    BenchModel(const BenchModel&) = delete;
    BenchModel& operator=(const BenchModel&) = delete;
};
