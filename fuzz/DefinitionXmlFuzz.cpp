// Model definition XML: the hardware definition and the instruction set,
// parsed from the bytes and asked what the compiler, the IDE and the
// simulator ask of them. A malformed document is refused, never read past.
#include "FuzzInput.h"

#include "defs/InstructionTypes.h"
#include "defs/XHWLexer.h"
#include "defs/XInstLexer.h"
#include "model/ModCharacter.h"

#include <map>
#include <memory>
#include <vector>

namespace {

// A reader over the bytes, released through its interface; null when the
// document is refused.
template <class Reader>
struct CReleased {
    void operator()(Reader* reader) const { reader->ReleaseLexer(); }
};
template <class Reader>
std::unique_ptr<Reader, CReleased<Reader>> ReaderOf(std::string_view xml)
{
    std::unique_ptr<Reader, CReleased<Reader>> reader(new Reader);
    if (!reader->CreateDocument() || !reader->LoadXML(xml))
        return nullptr;
    return reader;
}

void AskHardware(std::string_view xml)
{
    auto reader = ReaderOf<CXHWLexer>(xml);
    if (!reader)
        return;
    CXHWLexer& lexer = *reader;
    std::string text, level;
    unsigned start = 0, end = 0, system = 0;
    for (const char* area : {"X", "Y", "M", "S", "T", "C", "D", "SM", "SD", "V", "Z", "LM", "R"})
        for (unsigned radix : {8u, 10u})
            lexer.GetAddressLimitByName(area, radix, start, end, system);
    structModCharacter features{};
    lexer.GetModCharacter(&features);
    unsigned limits[k_nProgLimitCount] = {};
    lexer.GetProgLimit(limits);
    unsigned capacities[k_nVkrCapabilityCount] = {};
    lexer.GetVkrCapability(capacities);
    std::map<unsigned, std::string> interrupts;
    lexer.GetIntList(interrupts);
    std::vector<unsigned char> priorities;
    lexer.GetIntPriorityList(priorities);
    for (int code : {0, 1, 60, 255, -1}) {
        lexer.GetRunErrorInfo(code, text, level);
        lexer.GetMDIRunErrorInfo(code, text, level);
        lexer.GetRunStateText(code, text);
    }
    lexer.GetModuleName(text);
    lexer.GetCPUVersion(text);
    int low = 0, high = 0;
    lexer.GetSpecRegisterRange("SD66", low, high);
}

void AskInstructions(std::string_view xml)
{
    auto reader = ReaderOf<CXInstLexer>(xml);
    if (!reader)
        return;
    CXInstLexer& lexer = *reader;
    std::vector<std::string> mnemonics;
    lexer.GetAllILOperand(mnemonics);
    for (unsigned code : {0x11u, 0x16u, 0x25u, 0x7Fu, 0xF039u, 0xF0E4u, 0xFFFFu}) {
        structCommand command;
        command.nCode = code;
        lexer.GetInstructionDesc(&command);
    }
    for (size_t i = 0; i < mnemonics.size() && i < 16; ++i) {
        std::vector<unsigned> types;
        lexer.GetParsTyByIns(mnemonics[i].c_str(), types);
        structOperand operands[4];
        structCommand command;
        command.strDefName = mnemonics[i];
        command.nOperandNum = 4;
        for (unsigned k = 0; k < 4; ++k)
            command.mapOperand[k] = &operands[k];
        lexer.ParseCommand(&command);
        std::string description;
        lexer.GetInsDescByName(mnemonics[i].c_str(), description);
    }
    for (const char* cast : {"K", "D", "X", "STR", "DXY"}) {
        structOperand operand;
        lexer.GetCastType(cast, &operand);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string xml = g_fFuzzBytes(data + 1, size - 1);
    if (data[0] % 2)
        AskInstructions(xml);
    else
        AskHardware(xml);
    return 0;
}
