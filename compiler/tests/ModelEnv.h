#pragma once
// A data centre over the readers of a real model library, for the tests.

#include "compiler/Lexer.h"
#include "defs/LexerCreater.h"
#include "model/DCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::string ShippedModel()
{
    return std::string(TARVIK_CONFIG_DIR) + "/QX310KA.so";
}

// QX310KA with C0-C319, T0-T511 and the STR and DXY operand classes.
inline std::string WideModel()
{
    return std::string(COMPILER_FIXTURE_DIR) + "/QXWIDE.so";
}

// QX310KA under the module name of the model with the built-in display.
inline std::string DisplayModel()
{
    return std::string(COMPILER_FIXTURE_DIR) + "/QXLCD.so";
}

struct CModelEnv {
    CDCenter dc;
    IHWLexer* hw = nullptr;
    IInstLexer* inst = nullptr;

    bool Load(const std::string& library)
    {
        Release();
        ILexerCreater creater;
        if (!creater.CreateVKRLexer(library, hw, inst)) {
            hw = nullptr;
            inst = nullptr;
            return false;
        }
        dc.SetHardwareFile(library, hw);
        dc.SetLexer(hw, inst, nullptr);
        return true;
    }
    ~CModelEnv() { Release(); }
    void Release()
    {
        dc.SetLexer(nullptr, nullptr, nullptr);
        if (inst)
            inst->ReleaseLexer();
        if (hw)
            hw->ReleaseLexer();
        inst = nullptr;
        hw = nullptr;
    }
};

// A lexer that keeps a copy of the last command that reached the
// instruction checks, so tests can read the operand records.
class CProbeLexer : public CLexer {
public:
    using CLexer::CLexer;
    struct Snapshot {
        structCommand command;
        std::vector<structOperand> operands;
    };
    bool reached = false;
    Snapshot last;

    using CLexer::CompileLine;
    using CLexer::ScanOperand;

    // Splits a line as the verifier does; the operand texts in order.
    struct Split {
        int status = 0; // 0 empty or comment, 1 command, 2 error
        std::string mnemonic;
        std::string comment;
        std::vector<std::string> operands;
        structCheckResult result;
    };
    Split SplitOnly(const std::string& text)
    {
        Split out;
        m_nMode = 0;
        m_pCheckResult = &out.result;
        EnumSplit status = SplitLine(text, out.comment);
        out.status = status == SPLIT_EMPTY ? 0 : status == SPLIT_COMMAND ? 1 : 2;
        if (m_pCurCommand) {
            out.mnemonic = m_pCurCommand->strName;
            for (const auto& [position, operand] : m_pCurCommand->mapOperand)
                out.operands.push_back(operand->strText);
        }
        FreeCommand();
        m_pCheckResult = nullptr;
        return out;
    }

protected:
    int CheckInstruction() override
    {
        reached = true;
        last.command = *m_pCurCommand;
        last.command.mapOperand.clear();
        last.operands.clear();
        for (const auto& [position, operand] : m_pCurCommand->mapOperand)
            last.operands.push_back(*operand);
        return 1;
    }
};
