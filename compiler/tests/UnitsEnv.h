#pragma once
// Drives one lexer through program units the way the compile driver does,
// and reads back the compile messages.

#include "ModelEnv.h"

#include "compiler/UCodeStream.h"
#include "model/ErrorCenter.h"
#include "model/FileProp.h"
#include "model/VarTable.h"

#include <cstdio>
#include <string>
#include <vector>

struct structMessage {
    std::string code;
    std::string argument;
    int line = 0;
};

inline std::vector<structMessage> CompileMessages()
{
    std::vector<structMessage> out;
    structErrorMessage m;
    for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, m); ++i)
        if (!m.strCode.empty())
            out.push_back({m.strCode, m.strArgument, m.nLDRow});
    return out;
}

inline std::vector<std::string> CompileCodes()
{
    std::vector<std::string> codes;
    for (const structMessage& m : CompileMessages())
        codes.push_back(m.code);
    return codes;
}

// "F0 2D 00 64" from bytes.
inline std::string Hex(const std::string& bytes)
{
    std::string out;
    char buffer[4];
    for (unsigned char c : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X", c);
        if (!out.empty())
            out += ' ';
        out += buffer;
    }
    return out;
}

// The same bytes with the two bytes of every word exchanged.
inline std::string SwapWords(const std::string& hex)
{
    std::vector<std::string> bytes;
    for (size_t i = 0; i + 1 < hex.size() + 1; i += 3)
        bytes.push_back(hex.substr(i, 2));
    std::string out;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        if (!out.empty())
            out += ' ';
        out += bytes[i + 1] + " " + bytes[i];
    }
    return out;
}

inline CLVTItem Param(const std::string& name, int ioType, int dataType)
{
    CLVTItem item;
    item.strName = name;
    item.nIOType = ioType;
    item.nDataType = dataType;
    return item;
}

class CUnitsDriver {
public:
    explicit CUnitsDriver(CModelEnv& env) : m_env(env), lexer(0, &env.dc) {}

    // One unit: heading, lines, unit checks, end (as the compile driver runs them).
    void Unit(int kind, int number, const std::string& caption, const std::vector<std::string>& lines,
              CLVTList* locals = nullptr)
    {
        structFileProp unit;
        unit.FileType = k_nFileIL;
        unit.ProgType = kind;
        unit.POUID = number;
        unit.Caption = caption;
        unit.FileName = "/project/" + caption + ".il";
        m_env.dc.SetLVTListForCompile(locals);
        lexer.BeginPOU(unit, nullptr);
        for (const std::string& line : lines)
            lexer.CompileLine(line);
        lexer.CheckJumps();
        lexer.CheckFHSum();
        if (lexer.GetErrorCount() == 0)
            lexer.CheckProgramEnd(kind);
        m_env.dc.SetLVTListForCompile(nullptr);
    }
    // Links and writes; the bytes written (empty when nothing was).
    std::string Finish(bool bigEndian = true)
    {
        lexer.LinkProgram();
        CUCodeStream stream(bigEndian);
        lexer.WriteCommands(stream);
        words = stream.GetWordCount();
        return stream.GetData();
    }

    CModelEnv& m_env;
    CLexer lexer;
    int words = 0;
};

// The UCode of a main program of these lines; no compile message allowed.
inline std::string g_fCompileMainUCode(CModelEnv& env, const std::vector<std::string>& lines)
{
    CErrorCenter::ClearAllMessage();
    CUnitsDriver d(env);
    d.Unit(k_nProgMain, 0, "MAIN", lines);
    std::string code = d.Finish(true);
    auto seen = CompileMessages();
    EXPECT_TRUE(seen.empty()) << seen.front().code << " " << seen.front().argument;
    return code;
}
