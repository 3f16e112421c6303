#pragma once
// The QX310KA model with the compiler's real line verifier, and the IL view's
// services over it, for the IL editor's widget tests.

#include "compiler/Creater.h"
#include "defs/LexerCreater.h"
#include "editors/text/InstructionListView.h"
#include "model/DCenter.h"

#include <string>
#include <vector>

struct CILTestModel {
    CDCenter dc;
    IHWLexer* hw = nullptr;
    IInstLexer* inst = nullptr;
    IExecuter* verifier = nullptr;
    std::vector<std::string> names;
    CILTestModel()
    {
        ILexerCreater creater;
        if (creater.CreateVKRLexer(std::string(TARVIK_BIN_DIR) + "/Config/QX310KA.so", hw, inst)) {
            dc.SetHardwareFile(std::string(TARVIK_BIN_DIR) + "/Config/QX310KA.so", hw);
            dc.SetLexer(hw, inst, nullptr);
            ICreater c;
            verifier = c.CreateILVerifier(0, &dc);
            inst->GetAllILOperand(names);
        }
    }
    ~CILTestModel()
    {
        if (verifier) verifier->ReleaseVerifier();
        if (inst) inst->ReleaseLexer();
        if (hw) hw->ReleaseLexer();
    }
    structILServices services()
    {
        structILServices s;
        s.fnVerifier = [this] { return verifier; };
        s.fnMnemonics = [this] { return &names; };
        s.fnIsCaptionUsed = [](const std::string&) { return false; };
        s.fnGlobals = []() -> CGVTList* { return nullptr; };
        return s;
    }
};
