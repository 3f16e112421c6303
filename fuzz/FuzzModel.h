// The shipped QX310KA model in a data centre, loaded once per harness run.
#pragma once

#include "FuzzInput.h"

#include "defs/LexerCreater.h"
#include "model/DCenter.h"

struct CFuzzModel {
    CDCenter dc;
    IHWLexer* hw = nullptr;
    IInstLexer* inst = nullptr;
    CFuzzModel()
    {
        ILexerCreater creater;
        const std::string library = std::string(TARVIK_CONFIG_DIR) + "/QX310KA.so";
        g_fFuzzCheck(creater.CreateVKRLexer(library, hw, inst) == 1, "the shipped model loads");
        dc.SetHardwareFile(library, hw);
        dc.SetLexer(hw, inst, nullptr);
    }
};
