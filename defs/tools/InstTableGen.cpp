// InstTableGen: the build's one reader of opcodes for code generation.
//
//   InstTableGen header <definition.xml> <out.h> [NAMESPACE]
//     Checks an instruction-set definition and writes the C++ table of its
//     instructions (names, opcodes, kinds, operand data types, the length of
//     each record) and operand class codes, so that encoder, decoder and
//     simulator name opcodes by mnemonic without a second hand-written list.
//     The table is in namespace inst, or in the one given (a test's own
//     definition beside the shipped one).
//   InstTableGen omit <definition.xml> <out.xml> NAME[,NAME...]
//     Writes a copy of the definition without the named instructions (and
//     without their entries in the instruction groups), in the encoding the
//     source declares: the definition of a model that lacks them.
//
// A definition that is not sound stops the build with a message naming the
// file, the instruction and the fault; the output is then left untouched.

#include "defs/InstructionEntry.h"
#include "defs/XmlDocument.h"

#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using defs::CXmlDocument;
using defs::XmlNode;

struct Operand {
    unsigned nDataType = 0;
};

struct Instruction {
    std::string strName;
    std::string strHandled;
    unsigned nCode = 0;
    unsigned nInsType = 0;
    unsigned nElemType = 0;
    unsigned nScope = 0;
    std::vector<Operand> vecOperands;
};

struct CastRow {
    std::string strName;
    unsigned nCode = 0;
};

std::vector<XmlNode> Elements(XmlNode node)
{
    std::vector<XmlNode> out;
    for (XmlNode child = node ? node->children : nullptr; child; child = child->next)
        if (CXmlDocument::IsElement(child))
            out.push_back(child);
    return out;
}

bool IsIdentifier(const std::string& name)
{
    if (name.empty() || !(name[0] >= 'A' && name[0] <= 'Z'))
        return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// A child holding a plain decimal number (digits only, within 32 bits).
bool Number(XmlNode node, const char* child, unsigned& out, std::string& why)
{
    XmlNode element = CXmlDocument::ChildElement(node, child);
    if (!element) {
        why = std::string("has no <") + child + ">";
        return false;
    }
    std::string text = CXmlDocument::NodeText(element);
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos ||
        std::stoull(text) > 0xFFFFFFFFull) {
        why = std::string("<") + child + "> is not a number: \"" + text + "\"";
        return false;
    }
    out = static_cast<unsigned>(std::stoull(text));
    return true;
}

class CReader {
public:
    explicit CReader(std::string file) : m_strFile(std::move(file)) {}

    bool Read(std::vector<Instruction>& instructions, std::vector<CastRow>& casts)
    {
        std::string bytes;
        std::string why;
        if (!platform::g_fReadWholeFile(m_strFile, bytes, &why))
            return Fail("", why.empty() ? "cannot read the file" : why);
        CXmlDocument document;
        if (!document.Parse(bytes))
            return Fail("", "not well-formed XML: " + document.LastError());
        XmlNode root = document.Root();
        if (!root || CXmlDocument::NodeName(root) != "INSTRUCTION_DESC")
            return Fail("", "the root element is not INSTRUCTION_DESC");
        std::vector<XmlNode> sections;
        for (XmlNode child : Elements(root))
            if (CXmlDocument::NodeName(child) == "INSTRUCTION")
                sections.push_back(child);
        if (sections.size() != 1)
            return Fail("", "there must be exactly one INSTRUCTION section");

        std::map<unsigned, std::string> byCode;
        std::set<std::string> names;
        for (XmlNode node : Elements(sections[0])) {
            Instruction inst;
            inst.strName = CXmlDocument::NodeName(node);
            if (!ReadInstruction(node, inst))
                return false;
            if (!names.insert(inst.strName).second)
                return Fail(inst.strName, "is defined twice");
            auto [it, fresh] = byCode.emplace(inst.nCode, inst.strName);
            if (!fresh)
                return Fail(inst.strName, "has the opcode " + Hex(inst.nCode) + " of " + it->second);
            instructions.push_back(std::move(inst));
        }
        if (instructions.empty())
            return Fail("", "the INSTRUCTION section is empty");

        XmlNode castSection = CXmlDocument::ChildElement(root, "CASTTYPE");
        std::set<unsigned> castCodes;
        for (XmlNode row : Elements(castSection)) {
            CastRow cast;
            cast.strName = CXmlDocument::NodeName(row);
            if (!IsIdentifier(cast.strName))
                return Fail("CASTTYPE/" + cast.strName, "is no upper-case identifier");
            if (!Number(row, "code", cast.nCode, why))
                return Fail("CASTTYPE/" + cast.strName, why);
            if (!castCodes.insert(cast.nCode).second)
                return Fail("CASTTYPE/" + cast.strName, "repeats the class code " + std::to_string(cast.nCode));
            casts.push_back(cast);
        }
        return true;
    }

    const std::string& Error() const { return m_strError; }

    static std::string Hex(unsigned code)
    {
        char text[16];
        std::snprintf(text, sizeof text, "0x%04X", code);
        return text;
    }

private:
    bool ReadInstruction(XmlNode node, Instruction& inst)
    {
        std::string why;
        if (!IsIdentifier(inst.strName))
            return Fail(inst.strName, "is no upper-case identifier");
        unsigned operandNum = 0;
        if (!Number(node, "ins_type", inst.nInsType, why) || !Number(node, "elem_type", inst.nElemType, why) ||
            !Number(node, "scope", inst.nScope, why) || !Number(node, "code", inst.nCode, why) ||
            !Number(node, "operand_num", operandNum, why))
            return Fail(inst.strName, why);
        if (inst.nCode > 0xFFFF)
            return Fail(inst.strName, "has an opcode above 0xFFFF: " + std::to_string(inst.nCode));
        // One-byte opcodes carry the element class in their low nibble; two-byte
        // opcodes start with a byte of 0xA0 or more. Code 0 writes nothing.
        if (inst.nCode != 0 && inst.nCode < 0xA0 && (inst.nCode & 0x0F) != 0)
            return Fail(inst.strName, "has a one-byte opcode with a class nibble: " + Hex(inst.nCode));
        if (inst.nCode >= 0xA0 && inst.nCode < 0xA000)
            return Fail(inst.strName, "has an opcode that is neither one byte nor from 0xA000: " + Hex(inst.nCode));
        XmlNode shown = CXmlDocument::ChildElement(node, defs::k_szHandledNameChild);
        if (!shown)
            shown = CXmlDocument::ChildElement(node, defs::k_szHandledNameShipped);
        inst.strHandled = shown ? CXmlDocument::NodeText(shown) : inst.strName;
        for (XmlNode child : Elements(node)) {
            if (CXmlDocument::NodeName(child) != "operand")
                continue;
            std::string id;
            std::string where = inst.strName + "/operand " + std::to_string(inst.vecOperands.size());
            if (!CXmlDocument::Attribute(child, "id", id) || id != std::to_string(inst.vecOperands.size()))
                return Fail(where, "needs the id \"" + std::to_string(inst.vecOperands.size()) + "\" (operands are numbered from 0 in order)");
            Operand operand;
            unsigned ignored = 0;
            if (!Number(child, "data_type", operand.nDataType, why) || !Number(child, "io_type", ignored, why) ||
                !Number(child, "input_type", ignored, why) || !Number(child, "input_type_Z", ignored, why))
                return Fail(where, why);
            if (operand.nDataType == 0 || operand.nDataType > 0xFFFF)
                return Fail(where, "has the data type " + std::to_string(operand.nDataType));
            inst.vecOperands.push_back(operand);
        }
        if (inst.vecOperands.size() != operandNum)
            return Fail(inst.strName, "declares " + std::to_string(operandNum) + " operands but defines " +
                                          std::to_string(inst.vecOperands.size()));
        if (operandNum > inst::k_nMaxOperands)
            return Fail(inst.strName, "has " + std::to_string(operandNum) + " operands, more than " +
                                          std::to_string(inst::k_nMaxOperands));
        return true;
    }

    bool Fail(const std::string& where, const std::string& why)
    {
        m_strError = m_strFile + ": " + (where.empty() ? "" : where + ": ") + why;
        return false;
    }

    std::string m_strFile;
    std::string m_strError;
};

// The bytes of an instruction's record as the compiler writes it
// (CUCodeStream::WriteCommand): the opcode word; for kinds 5 to 7 one value
// word; for kinds 2 and 4 a kind word and the operand per operand, one word
// for 16-bit data and two for 32-bit data, and for kind 4 the instance
// number the compiler gives it. 0 where the length is not fixed: the basic
// forms (kinds 1, 11), CALL (3), string operands (9), the step mark (10), and
// an operand that may be of 16 or of 32 bits.
unsigned RecordLength(const Instruction& inst)
{
    constexpr unsigned k_n16Bit = 0x07; // BOOL, WORD, INT
    constexpr unsigned k_n32Bit = 0x38; // DWORD, DINT, REAL
    switch (inst.nInsType) {
    case 8:
        return 2;
    case 5:
    case 6:
    case 7:
        return 4;
    case 2:
    case 4: {
        unsigned length = 2;
        for (const Operand& operand : inst.vecOperands) {
            if ((operand.nDataType & k_n16Bit) && (operand.nDataType & k_n32Bit))
                return 0;
            length += (operand.nDataType & k_n32Bit) ? 6 : 4;
        }
        return inst.nInsType == 4 ? length + 2 : length;
    }
    default:
        return 0;
    }
}

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Header(const std::string& source, const std::string& space, const std::vector<Instruction>& instructions,
                   const std::vector<CastRow>& casts)
{
    std::ostringstream out;
    out << "#pragma once\n"
        << "// Generated by InstTableGen from " << source << "; do not edit.\n"
        << "// The instruction set's opcodes and kinds, in definition order. The\n"
        << "// definition file is the one place they are written down.\n\n"
        << "#include \"defs/InstructionEntry.h\"\n\n"
        << "namespace " << space << " {\n\n"
        << "using inst::structInstructionEntry;\n\n"
        << "inline constexpr structInstructionEntry k_arrInstructions[] = {\n";
    for (const Instruction& inst : instructions) {
        out << "    {" << Quoted(inst.strName) << ", " << Quoted(inst.strHandled) << ", " << CReader::Hex(inst.nCode)
            << ", " << inst.nInsType << ", " << inst.nElemType << ", " << inst.nScope << ", "
            << inst.vecOperands.size() << ", {";
        for (size_t i = 0; i < inst.vecOperands.size(); ++i)
            out << (i ? ", " : "") << inst.vecOperands[i].nDataType;
        out << "}, " << RecordLength(inst) << "},\n";
    }
    out << "};\n\n"
        << "inline constexpr unsigned k_nInstructionCount = " << instructions.size() << ";\n\n"
        << "// Opcodes by definition name: " << space << "::Opcode::MOV, " << space << "::Opcode::LD0.\n"
        << "namespace Opcode {\n";
    for (const Instruction& inst : instructions)
        out << "inline constexpr uint16_t " << inst.strName << " = " << CReader::Hex(inst.nCode) << ";\n";
    out << "} // namespace Opcode\n\n"
        << "// Operand class codes (the high byte of an operand's kind word) by class name.\n"
        << "namespace CastCode {\n";
    for (const CastRow& cast : casts)
        out << "inline constexpr unsigned " << cast.strName << " = " << cast.nCode << ";\n";
    out << "} // namespace CastCode\n\n"
        << "// The entry of a definition name or an opcode; null when there is none.\n"
        << "constexpr const structInstructionEntry* g_fFindInstruction(std::string_view name)\n{\n"
        << "    for (const structInstructionEntry& entry : k_arrInstructions)\n"
        << "        if (entry.strName == name)\n            return &entry;\n"
        << "    return nullptr;\n}\n\n"
        << "constexpr const structInstructionEntry* g_fFindInstructionByCode(unsigned code)\n{\n"
        << "    for (const structInstructionEntry& entry : k_arrInstructions)\n"
        << "        if (entry.nCode == code)\n            return &entry;\n"
        << "    return nullptr;\n}\n\n"
        << "} // namespace " << space << "\n";
    return out.str();
}

int WriteHeader(const std::string& input, const std::string& output, const std::string& space)
{
    std::vector<Instruction> instructions;
    std::vector<CastRow> casts;
    CReader reader(input);
    if (!reader.Read(instructions, casts)) {
        std::fprintf(stderr, "InstTableGen: %s\n", reader.Error().c_str());
        return 1;
    }
    std::string text = Header(platform::g_fFileNameOf(input), space, instructions, casts);
    std::string existing;
    // An unchanged table is not rewritten, so its users are not rebuilt.
    if (platform::g_fReadWholeFile(output, existing, nullptr) && existing == text)
        return 0;
    std::string why;
    if (!platform::g_fWriteFileAtomic(output, text, &why)) {
        std::fprintf(stderr, "InstTableGen: cannot write %s: %s\n", output.c_str(), why.c_str());
        return 1;
    }
    return 0;
}

void SilentErrors(void*, const char*, ...) {}

int WriteWithout(const std::string& input, const std::string& output, const std::string& list)
{
    std::set<std::string> omit;
    std::stringstream names(list);
    for (std::string name; std::getline(names, name, ',');)
        if (!name.empty())
            omit.insert(name);
    std::string bytes;
    std::string why;
    if (!platform::g_fReadWholeFile(input, bytes, &why)) {
        std::fprintf(stderr, "InstTableGen: cannot read %s: %s\n", input.c_str(), why.c_str());
        return 1;
    }
    xmlSetGenericErrorFunc(nullptr, SilentErrors);
    xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), input.c_str(), nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc || !xmlDocGetRootElement(doc)) {
        std::fprintf(stderr, "InstTableGen: %s: not well-formed XML\n", input.c_str());
        if (doc)
            xmlFreeDoc(doc);
        return 1;
    }
    std::set<std::string> found;
    // The instructions themselves, and their entries in the groups of the instruction tree.
    for (xmlNodePtr section = xmlDocGetRootElement(doc)->children; section; section = section->next) {
        if (section->type != XML_ELEMENT_NODE)
            continue;
        std::string sectionName = reinterpret_cast<const char*>(section->name);
        bool grouped = sectionName == "FUNCTYPE" || sectionName == "INSTRUCTTYPE";
        std::vector<xmlNodePtr> parents;
        if (sectionName == "INSTRUCTION")
            parents.push_back(section);
        else if (grouped)
            for (xmlNodePtr group = section->children; group; group = group->next)
                if (group->type == XML_ELEMENT_NODE)
                    parents.push_back(group);
        for (xmlNodePtr parent : parents) {
            for (xmlNodePtr child = parent->children; child;) {
                xmlNodePtr next = child->next;
                if (child->type == XML_ELEMENT_NODE && omit.count(reinterpret_cast<const char*>(child->name))) {
                    if (!grouped)
                        found.insert(reinterpret_cast<const char*>(child->name));
                    CXmlDocument::RemoveNode(child);
                }
                child = next;
            }
        }
    }
    for (const std::string& name : omit) {
        if (!found.count(name)) {
            std::fprintf(stderr, "InstTableGen: %s defines no instruction %s to leave out\n", input.c_str(),
                         name.c_str());
            xmlFreeDoc(doc);
            return 1;
        }
    }
    xmlChar* text = nullptr;
    int size = 0;
    const char* encoding = doc->encoding ? reinterpret_cast<const char*>(doc->encoding) : "UTF-8";
    xmlDocDumpMemoryEnc(doc, &text, &size, encoding);
    xmlFreeDoc(doc);
    if (!text) {
        std::fprintf(stderr, "InstTableGen: cannot write %s in %s\n", output.c_str(), encoding);
        return 1;
    }
    std::string result(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
    xmlFree(text);
    if (!platform::g_fWriteFileAtomic(output, result, &why)) {
        std::fprintf(stderr, "InstTableGen: cannot write %s: %s\n", output.c_str(), why.c_str());
        return 1;
    }
    return 0;
}

bool IsIdentifierOfNamespace(const std::string& name)
{
    return !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0])) &&
           std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

} // namespace

int main(int argc, char** argv)
{
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "header" && (argc == 4 || (argc == 5 && IsIdentifierOfNamespace(argv[4]))))
        return WriteHeader(argv[2], argv[3], argc == 5 ? argv[4] : "inst");
    if (mode == "omit" && argc == 5)
        return WriteWithout(argv[2], argv[3], argv[4]);
    std::fprintf(stderr, "usage: InstTableGen header <definition.xml> <out.h> [NAMESPACE]\n"
                         "       InstTableGen omit <definition.xml> <out.xml> NAME[,NAME...]\n");
    return 2;
}
