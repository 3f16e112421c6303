#include "UCodeAssembler.h"

#include "sim/FlashBlock.h"
#include "sim/InstructionLengths.h"

#include "defs/InstructionTable.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace simtest {

namespace {

namespace K = inst::CastCode;

void Word(std::string& out, unsigned v)
{
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
    out.push_back(static_cast<char>(v & 0xFF));
}

bool ParseNumber(const std::string& text, long& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 0);
    return end && *end == '\0';
}

struct structOperandText {
    unsigned kind = 0;
    unsigned sub = 0;
    long number = 0;
    bool constant = false;
    bool real = false;
    double realValue = 0;
};

struct structElement {
    const char* name;
    unsigned kind;
    unsigned zkind; // 0 = no indexed form
};

// Longest names first, so "SM" is not read as "S".
const structElement k_elements[] = {
    {"SD", K::SD, 0}, {"SM", K::SM, 0}, {"LM", K::LM, K::LMZ}, {"CV", K::CV, K::CVZ}, {"TV", K::TV, K::TVZ},
    {"X", K::X, K::XZ}, {"Y", K::Y, K::YZ}, {"M", K::M, K::MZ}, {"S", K::S, K::SZ}, {"T", K::T, K::TZ},
    {"C", K::C, K::CZ}, {"D", K::D, K::DZ}, {"Z", K::Z, 0}, {"V", K::V, K::VZ},
};

const structElement k_groups[] = {
    {"LM", K::KNLM, K::KNLMZ}, {"SM", K::KNSM, 0}, {"X", K::KNX, K::KNXZ}, {"Y", K::KNY, K::KNYZ},
    {"M", K::KNM, K::KNMZ}, {"S", K::KNS, K::KNSZ},
};

// "D10", "D0Z1": the element part and the number part, with the index register.
bool SplitElement(const std::string& text, const structElement* table, size_t count, unsigned& kind,
                  long& number, int& zreg)
{
    for (size_t i = 0; i < count; ++i) {
        const size_t length = std::strlen(table[i].name);
        if (text.compare(0, length, table[i].name) != 0)
            continue;
        std::string rest = text.substr(length);
        zreg = -1;
        const size_t z = rest.find('Z');
        if (z != std::string::npos) {
            long zn = 0;
            if (!table[i].zkind || !ParseNumber(rest.substr(z + 1), zn))
                return false;
            zreg = static_cast<int>(zn);
            rest = rest.substr(0, z);
            kind = table[i].zkind;
        } else {
            kind = table[i].kind;
        }
        return ParseNumber(rest, number);
    }
    return false;
}

bool ParseOperand(const std::string& text, structOperandText& op)
{
    if (text.size() > 1 && text[0] == 'K' && std::isdigit(static_cast<unsigned char>(text[1])) == 0 &&
        text[1] != '-')
        return false;
    if (!text.empty() && text[0] == 'K') {
        // A constant, or a bit group K<n><element>.
        size_t digits = 1;
        while (digits < text.size() && (std::isdigit(static_cast<unsigned char>(text[digits])) || text[digits] == '-' ||
                                        text[digits] == '.' || text[digits] == 'x'))
            ++digits;
        const std::string value = text.substr(1, digits - 1);
        if (digits == text.size()) {
            op.constant = true;
            if (value.find('.') != std::string::npos) {
                op.real = true;
                op.realValue = std::strtod(value.c_str(), nullptr);
                return true;
            }
            return ParseNumber(value, op.number);
        }
        long n = 0;
        if (!ParseNumber(value, n))
            return false;
        int zreg = -1;
        if (!SplitElement(text.substr(digits), k_groups, std::size(k_groups), op.kind, op.number, zreg))
            return false;
        op.sub = zreg < 0 ? static_cast<unsigned>(n) : static_cast<unsigned>(n * 16 + zreg);
        return true;
    }
    int zreg = -1;
    if (!SplitElement(text, k_elements, std::size(k_elements), op.kind, op.number, zreg))
        return false;
    op.sub = zreg < 0 ? 0 : static_cast<unsigned>(zreg);
    return true;
}

void EncodeOperand(std::string& out, const structOperandText& op, bool wide)
{
    if (op.constant) {
        uint32_t bits = static_cast<uint32_t>(op.number);
        unsigned sub = wide ? 2 : 0;
        if (op.real) {
            const float f = static_cast<float>(op.realValue);
            std::memcpy(&bits, &f, 4);
            sub = 4;
            wide = true;
        }
        out.push_back(0);
        out.push_back(static_cast<char>(sub));
        if (wide) {
            Word(out, bits >> 16);
            Word(out, bits & 0xFFFF);
        } else {
            Word(out, bits & 0xFFFF);
        }
        return;
    }
    out.push_back(static_cast<char>(op.kind));
    out.push_back(static_cast<char>(op.sub));
    Word(out, static_cast<unsigned>(op.number));
    if (wide)
        Word(out, 0);
}

// Instructions the engine runs that the instruction definition does not
// hold, with the operand types of their layouts.
constexpr inst::structInstructionEntry k_extraInstructions[] = {
    {"CMP", "CMP", inst::OtherCode::CMP, 2, 5, 3, 3, {4, 4, 1}},
    {"LCMP", "LCMP", inst::OtherCode::LCMP, 2, 5, 3, 3, {16, 16, 1}},
    {"RCMP", "RCMP", inst::OtherCode::RCMP, 2, 5, 3, 3, {32, 32, 1}},
    {"ABSD", "ABSD", inst::OtherCode::ABSD, 2, 5, 3, 4, {4, 4, 1, 2}},
    {"DABSD", "DABSD", inst::OtherCode::DABSD, 2, 5, 3, 4, {16, 16, 1, 2}},
    {"LCNV", "LCNV", inst::OtherCode::LCNV, 2, 5, 3, 4, {4, 4, 4, 2}},
};

const inst::structInstructionEntry* FindInstruction(const std::string& name)
{
    if (const inst::structInstructionEntry* entry = inst::g_fFindInstruction(name))
        return entry;
    for (const inst::structInstructionEntry& entry : k_extraInstructions)
        if (entry.strName == name)
            return &entry;
    return nullptr;
}

bool Basic(const inst::structInstructionEntry& entry, const std::vector<std::string>& words, std::string& out,
           std::string& error)
{
    if (words.size() != 2) {
        error = "a bit instruction takes one operand";
        return false;
    }
    structOperandText op;
    if (!ParseOperand(words[1], op) || op.constant) {
        error = "bad operand " + words[1];
        return false;
    }
    const unsigned code = entry.nCode;
    auto shortForm = [&](unsigned cls, long number) {
        out.push_back(static_cast<char>(code | cls));
        out.push_back(static_cast<char>(number & 0xFF));
    };
    auto longForm = [&](unsigned cls, long number) {
        out.push_back(static_cast<char>(code | cls));
        out.push_back(0);
        Word(out, static_cast<unsigned>(number));
    };
    switch (op.kind) {
    case K::X: shortForm(0x1, op.number); return true;
    case K::Y: shortForm(0x2, op.number); return true;
    case K::C: shortForm(0x3, op.number); return true;
    case K::T: shortForm(0x4, op.number); return true;
    case K::SM: shortForm(op.number < 256 ? 0x5 : 0xE, op.number % 256); return true;
    case K::M:
        if (op.number < 1536)
            shortForm(0x8 + static_cast<unsigned>(op.number / 256), op.number % 256);
        else
            longForm(0x6, op.number);
        return true;
    case K::S: longForm(0x7, op.number); return true;
    default:
        error = "a bit instruction cannot take " + words[1];
        return false;
    }
}

bool Line(const std::string& line, std::string& out, std::string& error)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    if (words.empty())
        return true;
    if (words[0] == ".word" || words[0] == ".byte") {
        for (size_t i = 1; i < words.size(); ++i) {
            long v = 0;
            if (!ParseNumber(words[i], v)) {
                error = "bad number " + words[i];
                return false;
            }
            if (words[0] == ".word")
                Word(out, static_cast<unsigned>(v));
            else
                out.push_back(static_cast<char>(v));
        }
        return true;
    }
    std::string name = words[0];
    // Bit instructions on local bits are the LM forms.
    if (words.size() == 2 && words[1].rfind("LM", 0) == 0 &&
        (name == "LD" || name == "LDI" || name == "AND" || name == "ANI" || name == "OR" || name == "ORI" ||
         name == "OUT" || name == "SET" || name == "RST"))
        name += "LM";
    // Coils on steps are the step instructions.
    if (words.size() == 2 && words[1].rfind("S", 0) == 0 && words[1].rfind("SM", 0) != 0 && words[1].rfind("SD", 0) != 0 &&
        (name == "OUT" || name == "SET" || name == "RST"))
        name += "SA";
    const inst::structInstructionEntry* entry = FindInstruction(name);
    if (!entry) {
        error = "unknown instruction " + name;
        return false;
    }
    if (entry->nCode < 0xA0)
        return Basic(*entry, words, out, error);
    Word(out, entry->nCode);
    switch (entry->nInsType) {
    case 8:
        return true;
    case 5:
    case 6:
    case 7: {
        long n = 0;
        if (words.size() != 2 || !ParseNumber(words[1], n)) {
            error = name + " takes one number";
            return false;
        }
        Word(out, static_cast<unsigned>(n));
        return true;
    }
    case 2:
    case 4: {
        if (words.size() - 1 != entry->nOperandNum) {
            error = name + " takes " + std::to_string(entry->nOperandNum) + " operands";
            return false;
        }
        for (size_t i = 1; i < words.size(); ++i) {
            structOperandText op;
            if (!ParseOperand(words[i], op)) {
                error = "bad operand " + words[i];
                return false;
            }
            EncodeOperand(out, op, (entry->arrDataType[i - 1] & 0x38) != 0);
        }
        if (entry->nInsType == 4)
            Word(out, 0);
        return true;
    }
    default:
        error = name + " cannot be assembled";
        return false;
    }
}

} // namespace

bool Assemble(const std::vector<std::string>& lines, std::string& bytes, std::string& error)
{
    for (const std::string& line : lines)
        if (!Line(line, bytes, error)) {
            error = "\"" + line + "\": " + error;
            return false;
        }
    return true;
}

std::string Code(const std::vector<std::string>& lines)
{
    std::string bytes;
    std::string error;
    if (!Assemble(lines, bytes, error))
        throw std::runtime_error(error);
    Word(bytes, inst::Opcode::END);
    return bytes;
}

std::string ProgramBlock(const std::string& code, unsigned layout)
{
    std::string payload = layout == 2 ? std::string(2, '\0') + code : code;
    return sim::g_fMakeBlock(0, static_cast<uint16_t>(layout), payload);
}

} // namespace simtest
