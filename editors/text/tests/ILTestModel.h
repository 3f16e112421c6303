#pragma once
// The QX310KA model with the compiler's real line verifier, and the IL view's
// services over it, for the IL editor's widget tests.

#include "editors/text/InstructionListView.h"
#include "tests/support/VerifierModel.h"

#include <string>
#include <vector>

struct CILTestModel : CVerifierModel {
    std::vector<std::string> names;
    CILTestModel()
    {
        if (inst) inst->GetAllILOperand(names);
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
