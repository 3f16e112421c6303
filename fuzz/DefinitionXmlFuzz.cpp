// Model definition XML: the hardware definition, the instruction set, the
// special modules, the communication-linked devices and the power table,
// parsed from the bytes and asked what the compiler, the IDE, the pages and
// the simulator ask of them. A malformed document is refused, never read past.
#include "FuzzInput.h"

#include "defs/InstructionTypes.h"
#include "defs/XHWLexer.h"
#include "defs/XCLLexer.h"
#include "defs/XInstLexer.h"
#include "defs/XPowerLexer.h"
#include "defs/XSMLexer.h"
#include "model/ExpansionModuleDef.h"
#include "model/ModCharacter.h"

#include <map>
#include <memory>
#include <vector>

namespace {

// A reader over the bytes, released through its interface; null when the
// document is refused.
template <class Reader>
struct CReleased {
    // A unique_ptr calls its deleter only for a non-null pointer, so the null that ReaderOf
    // returns for a refused document never reaches ReleaseLexer.
    void operator()(Reader* reader) const { reader->ReleaseLexer(); }
};
template <class Reader>
std::unique_ptr<Reader, CReleased<Reader>> ReaderOf(std::string_view xml)
{
    // The reader has its owner before any call that can fail, so the early return releases it as
    // well. LoadXML runs only after CreateDocument has succeeded.
    std::unique_ptr<Reader, CReleased<Reader>> reader(new Reader);
    if (!reader->CreateDocument() || !reader->LoadXML(xml))
        return nullptr;
    return reader;
}

// The answers are not checked: the run only requires that each query comes back, whatever the
// document holds. The same variables take answer after answer, so a query may start with values
// left by an earlier one.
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
    // The codes are fixed, not taken from the document, so a lookup may well find no entry; -1
    // adds a negative code.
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
    // Each code gets a fresh structCommand, so nothing filled in for one code is carried into the
    // next query.
    for (unsigned code : {0x11u, 0x16u, 0x25u, 0x7Fu, 0xF039u, 0xF0E4u, 0xFFFFu}) {
        structCommand command;
        command.nCode = code;
        lexer.GetInstructionDesc(&command);
    }
    // These names come from the document itself, so the lookups can get past the name search. The
    // cap of 16 bounds the work: with 500 mnemonics only the first 16 are asked, with none the
    // loop is skipped.
    for (size_t i = 0; i < mnemonics.size() && i < 16; ++i) {
        std::vector<unsigned> types;
        lexer.GetParsTyByIns(mnemonics[i].c_str(), types);
        // The command holds bare pointers to these operands, so they have to live until
        // ParseCommand returns. The array size, nOperandNum and the filling loop must all stay at
        // 4.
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

void AskSpecialModules(std::string_view xml)
{
    auto reader = ReaderOf<CXSMLexer>(xml);
    if (!reader)
        return;
    std::string names, text;
    reader->GetExtModuleList(names);
    int type = 0, ident = 0, channels = 0;
    for (const char* module : {"QX310-2AD", "QX310-4TC", "KE-Inner", ""}) {
        // The channel count is tested only after GetModuleIdent succeeds, as it could otherwise be
        // left from the previous module. The range test comes before the cast: -1 as a size_t
        // would be a huge size, and the upper bound keeps the record small. Counts of 0 and 64
        // pass, 65 is skipped.
        if (reader->GetModuleIdent(module, type, ident, channels) && channels >= 0 && channels <= 64) {
            SpecModal record(module, static_cast<size_t>(channels));
            reader->GetModuleDefine(&record);
        }
        // These queries run even when the identification failed, so names the document lacks, and
        // the empty name, are asked too.
        int closeIn = 0, closeOut = 0, low = 0, high = 0, samples = 0;
        std::vector<std::uint16_t> inIds, outIds;
        std::vector<std::string> inTexts, outTexts;
        reader->GetChannelModals(module, closeIn, closeOut, inIds, inTexts, outIds, outTexts);
        reader->GetSampleLimit(module, low, high, samples);
        reader->GetErrorText(module, text);
    }
    for (int id : {1, 16449, 47297})
        reader->GetModuleByIdent(id, text, type, channels);
}

void AskLinkedDevices(std::string_view xml)
{
    auto reader = ReaderOf<CXCLLexer>(xml);
    if (!reader)
        return;
    std::vector<std::string> list;
    reader->GetFactoryList(list);
    reader->GetAllItemNames(list);
    reader->GetAllItemTexts(list);
    std::string caption;
    // The indexes are not limited by the lists just read, so a document with one factory is still
    // asked for factories 1 and 2.
    for (int factory = 0; factory < 3; ++factory) {
        reader->GetProductList(factory, list);
        reader->GetFactoryCaption(factory, caption);
        for (int product = 0; product < 3; ++product) {
            reader->GetProtocolList(factory, product, list);
            reader->GetProductCaption(factory, product, caption);
            reader->GetProtocolCaption(factory, product, 0, caption);
            reader->GetLinkedText(factory, product, 0, "speed", caption);
        }
    }
}

void AskPowerTable(std::string_view xml)
{
    auto reader = ReaderOf<CXPowerLexer>(xml);
    if (!reader)
        return;
    std::vector<std::string> series, modules;
    reader->GetSeriesList(series);
    // Both caps together allow at most 4 series with 4 modules each, asked twice, so 32 power
    // queries however large the table is.
    for (size_t i = 0; i < series.size() && i < 4; ++i) {
        reader->GetMainModuleList(series[i], modules);
        std::string extensions;
        reader->GetExtendModuleList(series[i], extensions);
        for (size_t m = 0; m < modules.size() && m < 4; ++m) {
            int v5 = 0, v24 = 0, com = 0, power = 0;
            reader->GetModulePower(true, series[i], modules[m], v5, v24, com, power);
            reader->GetModulePower(false, series[i], modules[m], v5, v24, com, power);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The readers get a view of this string, which outlives them: each is released when its Ask
    // function returns. A one-byte input gives an empty document.
    const std::string xml = g_fFuzzBytes(data + 1, size - 1);
    // A first byte of 7 leaves 2 and chooses the special modules; the default branch takes
    // remainder 4.
    switch (data[0] % 5) {
    case 0: AskHardware(xml); break;
    case 1: AskInstructions(xml); break;
    case 2: AskSpecialModules(xml); break;
    case 3: AskLinkedDevices(xml); break;
    default: AskPowerTable(xml); break;
    }
    return 0;
}
