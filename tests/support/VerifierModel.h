#pragma once
// The QX310KA model's readers in a data centre, with the compiler's real
// instruction-list line verifier made from them: what editor tests check
// typed instructions against. The model library is built into the binary
// folder (add_dependencies on ${TARVIK_MODEL_TARGETS}); without it the
// verifier stays null.

#include "compiler/Creater.h"
#include "defs/LexerCreater.h"
#include "model/DCenter.h"

#include <string>

struct CVerifierModel {
    CDCenter dc;
    IHWLexer* hw = nullptr;
    IInstLexer* inst = nullptr;
    IExecuter* verifier = nullptr;
    CVerifierModel()
    {
        ILexerCreater creater;
        const std::string library = std::string(TARVIK_BIN_DIR) + "/Config/QX310KA.so";
        if (creater.CreateVKRLexer(library, hw, inst)) {
            dc.SetHardwareFile(library, hw);
            dc.SetLexer(hw, inst, nullptr);
            ICreater c;
            verifier = c.CreateILVerifier(0, &dc);
        }
    }
    ~CVerifierModel()
    {
        if (verifier) verifier->ReleaseVerifier();
        if (inst) inst->ReleaseLexer();
        if (hw) hw->ReleaseLexer();
    }
    CVerifierModel(const CVerifierModel&) = delete;
    CVerifierModel& operator=(const CVerifierModel&) = delete;
};
