#include "XInstLexer.h"

#include "ThreadLanguage.h"

#include "platform/TextCodec.h"

#include <libxml/tree.h>

#include <cstring>

using defs::CXmlDocument;
using defs::g_fParseLeadingInt;
using defs::g_fParseLeadingNumber;

namespace {

constexpr const char* k_szInstructions = "//INSTRUCTION_DESC/INSTRUCTION";
constexpr const char* k_szCastTypes = "//INSTRUCTION_DESC/CASTTYPE";
constexpr const char* k_szPhaseDiv = "//INSTRUCTION_DESC/PhaseDiv";
constexpr unsigned k_nFirstTwoByteCode = 160;

// A name an element of the definition can carry: letters, digits, '_', '-', '.',
// not starting with a digit, '-' or '.'. Anything else names no instruction.
bool IsDefinitionName(std::string_view name)
{
    if (name.empty())
        return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(name.front()))
        return false;
    for (char c : name) {
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.')
            return false;
    }
    return true;
}

// The element children of node, in document order.
std::vector<defs::XmlNode> ChildElements(defs::XmlNode node)
{
    std::vector<defs::XmlNode> children;
    for (defs::XmlNode child = node ? node->children : nullptr; child; child = child->next) {
        if (CXmlDocument::IsElement(child))
            children.push_back(child);
    }
    return children;
}

// The text of the named child read as a number (atol rules); false when absent.
bool ChildNumber(defs::XmlNode node, const char* name, unsigned& out)
{
    defs::XmlNode child = CXmlDocument::ChildElement(node, name);
    if (!child)
        return false;
    out = static_cast<unsigned>(g_fParseLeadingNumber(CXmlDocument::NodeText(child)));
    return true;
}

bool ChildText(defs::XmlNode node, const char* name, std::string& out)
{
    defs::XmlNode child = CXmlDocument::ChildElement(node, name);
    if (!child)
        return false;
    out = CXmlDocument::NodeText(child);
    return true;
}

// The operand nodes of an instruction's definition, in document order.
std::vector<defs::XmlNode> OperandChildren(defs::XmlNode instruction)
{
    std::vector<defs::XmlNode> operands;
    for (defs::XmlNode child : ChildElements(instruction)) {
        if (CXmlDocument::NodeName(child) == "operand")
            operands.push_back(child);
    }
    return operands;
}

} // namespace

CLexerEx::XmlNode CXInstLexer::InstructionNode(const char* mnemonic)
{
    if (!mnemonic)
        return nullptr;
    std::string name = platform::g_fAsciiUpper(mnemonic);
    if (!IsDefinitionName(name))
        return nullptr;
    XmlNode section = SelectSingleNode(nullptr, k_szInstructions);
    return section ? CXmlDocument::ChildElement(section, name) : nullptr;
}

bool CXInstLexer::OperandNodes(const char* mnemonic, std::vector<XmlNode>& nodes)
{
    XmlNode instruction = InstructionNode(mnemonic);
    if (!instruction)
        return false;
    nodes = OperandChildren(instruction);
    return true;
}

int CXInstLexer::GetAllILOperand(std::vector<std::string>& mnemonics)
{
    XmlNode section = SelectSingleNode(nullptr, k_szInstructions);
    if (!section)
        return 0;
    mnemonics.clear();
    for (XmlNode child : ChildElements(section)) {
        std::string name = CXmlDocument::NodeName(child);
        if (!platform::g_fEqualsNoCase(name, "CRC16") && !platform::g_fEqualsNoCase(name, "REFF2")) {
            for (char& c : name) {
                if (c == '0')
                    c = '=';
                else if (c == '1')
                    c = '<';
                else if (c == '2')
                    c = '>';
            }
        }
        mnemonics.push_back(std::move(name));
    }
    return 1;
}

int CXInstLexer::GetParsTyByIns(const char* mnemonic, std::vector<unsigned>& dataTypes)
{
    std::vector<XmlNode> operands;
    if (!OperandNodes(mnemonic, operands))
        return 0;
    dataTypes.assign(operands.size(), 0);
    for (size_t i = 0; i < operands.size(); ++i) {
        if (!ChildNumber(operands[i], "data_type", dataTypes[i]))
            return 0;
    }
    return 1;
}

int CXInstLexer::GetParamsByIns(const char* path, std::vector<unsigned>& inputTypes,
                                std::vector<unsigned>& inputTypesZ)
{
    std::vector<XmlNode> nodes;
    if (!SelectNodes(nullptr, path, nodes))
        return 0;
    inputTypes.assign(nodes.size(), 0);
    inputTypesZ.assign(nodes.size(), 0);
    for (size_t i = 0; i < nodes.size(); ++i) {
        std::string input;
        std::string inputZ;
        if (!ChildText(nodes[i], "input_type", input) || !ChildText(nodes[i], "input_type_Z", inputZ))
            return 0;
        if (!input.empty()) {
            inputTypes[i] = static_cast<unsigned>(g_fParseLeadingNumber(input));
            inputTypesZ[i] = static_cast<unsigned>(g_fParseLeadingNumber(inputZ));
        }
    }
    return 1;
}

int CXInstLexer::GetOperandDesc(const char* path, std::vector<std::string>& descriptions)
{
    std::vector<XmlNode> nodes;
    if (!SelectNodes(nullptr, path, nodes))
        return 0;
    descriptions.assign(nodes.size(), std::string());
    for (size_t i = 0; i < nodes.size(); ++i)
        ChildText(nodes[i], "oper_desc", descriptions[i]);
    return 1;
}

int CXInstLexer::CheckArguNum(const char* mnemonic, unsigned count)
{
    XmlNode instruction = InstructionNode(mnemonic);
    std::string text;
    if (!instruction || !ChildText(instruction, "operand_num", text))
        return 0;
    return g_fParseLeadingInt(text) == static_cast<long long>(count) ? 1 : 0;
}

int CXInstLexer::IsInstructionValid(const char* mnemonic)
{
    XmlNode instruction = InstructionNode(mnemonic);
    unsigned scope = 0;
    if (!instruction || !ChildNumber(instruction, "scope", scope))
        return 0;
    return scope != k_nCompilerOnlyScope ? 1 : 0;
}

int CXInstLexer::GetInsElemType(const std::string& mnemonic, int& elemType)
{
    XmlNode instruction = InstructionNode(mnemonic.c_str());
    std::string text;
    if (!instruction || !ChildText(instruction, "elem_type", text))
        return 0;
    elemType = g_fParseLeadingInt(text);
    return 1;
}

int CXInstLexer::ParseCommand(structCommand* command)
{
    if (!command)
        return 0;
    XmlNode instruction = InstructionNode(command->strDefName.c_str());
    if (!instruction)
        return 0;
    unsigned insType = 0;
    unsigned elemType = 0;
    unsigned scope = 0;
    unsigned code = 0;
    if (!ChildNumber(instruction, "ins_type", insType) || !ChildNumber(instruction, "elem_type", elemType) ||
        !ChildNumber(instruction, "scope", scope) || !ChildNumber(instruction, "code", code))
        return 0;
    command->nInsType = insType;
    command->nElemType = elemType;
    command->nScope = scope;
    command->nCode = code;

    std::vector<XmlNode> operands = OperandChildren(instruction);
    for (unsigned i = 0; i < command->nOperandNum; ++i) {
        auto entry = command->mapOperand.find(i);
        // More operands than the definition has, or a record the caller did not supply.
        if (i >= operands.size() || entry == command->mapOperand.end() || !entry->second)
            return 0;
        structOperand* operand = entry->second;
        unsigned input = 0;
        unsigned inputZ = 0;
        unsigned dataType = 0;
        unsigned ioType = 0;
        if (!ChildNumber(operands[i], "input_type", input) || !ChildNumber(operands[i], "input_type_Z", inputZ) ||
            !ChildNumber(operands[i], "data_type", dataType) || !ChildNumber(operands[i], "io_type", ioType))
            return 0;
        operand->nInputType = input;
        operand->nInputTypeZ = inputZ;
        operand->nDataType = dataType;
        operand->nIoType = static_cast<int>(ioType);
    }
    unsigned operandNum = 0;
    if (!ChildNumber(instruction, "operand_num", operandNum))
        return 0;
    command->nOperandNum = operandNum;
    return 1;
}

int CXInstLexer::GetInstructionDesc(structCommand* command)
{
    if (!command)
        return 0;
    XmlNode section = SelectSingleNode(nullptr, k_szInstructions);
    if (!section)
        return 0;
    const unsigned wanted = command->nCode;
    for (XmlNode instruction : ChildElements(section)) {
        unsigned code = 0;
        if (!ChildNumber(instruction, "code", code))
            continue;
        bool twoByte = wanted >= k_nFirstTwoByteCode;
        unsigned elementClass = 0;
        if (twoByte) {
            if (code != wanted)
                continue;
        } else {
            // A one-byte opcode: the operation in the high nibble, the element class below.
            if (wanted <= code || wanted - code >= 16)
                continue;
            elementClass = wanted - code;
        }
        std::string name = CXmlDocument::NodeName(instruction);
        std::string handled;
        if (!ChildText(instruction, defs::k_szHandledNameChild, handled) &&
            !ChildText(instruction, defs::k_szHandledNameShipped, handled))
            handled = name;
        unsigned insType = 0;
        unsigned operandNum = 0;
        unsigned scope = 0;
        if (!ChildNumber(instruction, "ins_type", insType) || !ChildNumber(instruction, "operand_num", operandNum) ||
            !ChildNumber(instruction, "scope", scope))
            return 0;
        command->strName = handled;
        command->nInsType = insType;
        command->nOperandNum = operandNum;
        command->nScope = scope;
        if (twoByte) {
            command->strDefName = name;
        } else {
            // M without a phase, S and the long forms of C and T take the two-word record.
            if (elementClass == 6 || elementClass == 7 || elementClass == 15)
                command->nInsType = 11;
            command->nCode = elementClass;
        }
        return 1;
    }
    return 0;
}

int CXInstLexer::GetCastType(const char* className, structOperand* operand)
{
    if (!className || !operand)
        return 0;
    std::string name = platform::g_fAsciiUpper(className);
    if (!IsDefinitionName(name))
        return 0;
    XmlNode section = SelectSingleNode(nullptr, k_szCastTypes);
    XmlNode row = section ? CXmlDocument::ChildElement(section, name) : nullptr;
    if (!row)
        return 0;
    unsigned dataType = 0;
    if (!ChildNumber(row, "data_type", dataType))
        return 0;
    // Counters from C200 count in 32 bits.
    if (name == "CV" || name == "CVZ")
        dataType = operand->nNumber < 200 ? 6 : 24;
    operand->nValueType = dataType;

    unsigned code = 0;
    unsigned classBit = 0;
    unsigned rwAttr = 0;
    if (!ChildNumber(row, "code", code))
        return 0;
    if (!ChildNumber(row, "type", classBit))
        return 0;
    operand->nClass = classBit;
    if (!ChildNumber(row, "rwattr", rwAttr))
        return 0;
    operand->nRwAttr = static_cast<int>(rwAttr);
    operand->SetCastByte(0);
    unsigned cast = 0;
    if (!ChildNumber(row, "cast", cast))
        return 0;

    const unsigned digits = static_cast<unsigned>(operand->nKn);
    const unsigned index = static_cast<unsigned>(operand->nIndex);
    switch (cast) {
    case 2: // bit group KnX
        operand->SetCastByte(static_cast<uint8_t>(digits));
        operand->nValueType = digits <= 4 ? 6 : 24;
        break;
    case 5: // indexed element
        operand->SetCastByte(static_cast<uint8_t>(index));
        break;
    case 6: // indexed bit group
        operand->SetCastByte(static_cast<uint8_t>(digits * 16 + index));
        operand->nValueType = digits <= 4 ? 6 : 24;
        break;
    default:
        operand->SetCastByte(0);
        break;
    }
    operand->SetClassCode(code);
    return 1;
}

unsigned CXInstLexer::GetElemType(const char* className)
{
    structOperand scratch;
    scratch.nInputTypeZ = 0;
    scratch.nIndex = 0;
    scratch.nRwAttr = 0;
    GetCastType(className, &scratch);
    return scratch.nValueType;
}

int CXInstLexer::GetCastByCode(int code, int& cast, std::string& elementLetters)
{
    XmlNode section = SelectSingleNode(nullptr, k_szCastTypes);
    if (!section)
        return 0;
    for (XmlNode row : ChildElements(section)) {
        unsigned rowCode = 0;
        if (!ChildNumber(row, "code", rowCode) || static_cast<long long>(rowCode) != code)
            continue;
        unsigned rowCast = 0;
        if (!ChildNumber(row, "cast", rowCast))
            return 0;
        cast = static_cast<int>(rowCast);
        if (cast != 1 && cast != 9) {
            if (!ChildText(row, "en", elementLetters))
                elementLetters = CXmlDocument::NodeName(row);
        }
        return 1;
    }
    return 0;
}

int CXInstLexer::GetOperandRange(const char* mnemonic, unsigned operandId, unsigned& valueMax,
                                 unsigned& valueMin, unsigned& dataType)
{
    std::vector<XmlNode> operands;
    if (!OperandNodes(mnemonic, operands))
        return 0;
    for (XmlNode operand : operands) {
        std::string id;
        if (!CXmlDocument::Attribute(operand, "id", id))
            return 0;
        if (g_fParseLeadingNumber(id) != static_cast<long long>(operandId))
            continue;
        ChildNumber(operand, "nValueMax", valueMax);
        ChildNumber(operand, "nValueMin", valueMin);
        if (!ChildNumber(operand, "data_type", dataType))
            dataType = 0;
        return 1;
    }
    return 1;
}

int CXInstLexer::GetPhaseOffset(const std::string& element, std::vector<structElemPhaseDiv>& phases)
{
    phases.clear();
    std::string name = platform::g_fAsciiUpper(element);
    if (!HasContent())
        return 0;
    if (!IsDefinitionName(name))
        return 1;
    std::vector<XmlNode> sections;
    if (!SelectNodes(nullptr, k_szPhaseDiv, sections))
        return 0;
    for (XmlNode section : sections) {
        for (XmlNode node : ChildElements(section)) {
            if (CXmlDocument::NodeName(node) != name)
                continue;
            structElemPhaseDiv phase;
            unsigned offset = 0;
            if (!ChildNumber(node, "Start", phase.nStart) || !ChildNumber(node, "End", phase.nEnd) ||
                !ChildNumber(node, "Offset", offset))
                return 0;
            phase.byOffset = static_cast<uint8_t>(offset & 0xFF);
            phases.push_back(phase);
        }
    }
    return 1;
}

int CXInstLexer::GetAllFuncType(const char* path, std::vector<std::string>& types,
                                std::vector<std::string>& captions)
{
    std::vector<XmlNode> nodes;
    if (!SelectNodes(nullptr, path, nodes))
        return 0;
    for (XmlNode node : nodes) {
        std::string type;
        std::string caption;
        if (!CXmlDocument::Attribute(node, "type", type) || !ChildText(node, "caption", caption))
            return 0;
        if (!type.empty() && !caption.empty()) {
            types.push_back(type);
            captions.push_back(caption);
        }
    }
    return 1;
}

int CXInstLexer::GetInsByFuncType(const char* path, unsigned type, std::vector<std::string>& entries,
                                  EnumInstructTreeType kind)
{
    std::vector<XmlNode> nodes;
    if (!SelectNodes(nullptr, path, nodes))
        return 0;
    const bool described = kind == INSTRUCT_TREE_DESCRIBED || kind == INSTRUCT_TREE_DESCRIBED_SFC;
    const bool chinese = defs::g_fIsChineseLangID(defs::g_fGetThreadLangID());
    const char* open = chinese ? "\xEF\xBC\x88" : "(";   // full-width brackets under Chinese
    const char* close = chinese ? "\xEF\xBC\x89" : ")";
    for (XmlNode node : nodes) {
        std::string nodeType;
        CXmlDocument::Attribute(node, "type", nodeType);
        if (type != 0 && g_fParseLeadingNumber(nodeType) != static_cast<long long>(type))
            continue;
        for (XmlNode child : ChildElements(node)) {
            std::string name = CXmlDocument::NodeName(child);
            if (name == "caption")
                continue;
            if (described)
                name += open + CXmlDocument::NodeText(child) + close;
            entries.push_back(std::move(name));
        }
        if (type != 0)
            return 1;
    }
    return 1;
}

int CXInstLexer::GetCompareCaption(const char* path, unsigned type, std::string& caption)
{
    std::vector<XmlNode> nodes;
    if (!SelectNodes(nullptr, path, nodes))
        return 0;
    for (XmlNode node : nodes) {
        std::string nodeType;
        std::string text;
        if (CXmlDocument::Attribute(node, "type", nodeType) && g_fParseLeadingNumber(nodeType) == 1 &&
            ChildText(node, "caption", text) && !text.empty()) {
            caption = text;
            return 1;
        }
    }
    return 1;
}

int CXInstLexer::GetInsDescByName(const char* mnemonic, std::string& description)
{
    if (!mnemonic)
        return 0;
    std::vector<XmlNode> groups;
    if (!SelectNodes(nullptr, "//INSTRUCTTYPE/instruct", groups))
        return 0;
    for (XmlNode group : groups) {
        for (XmlNode child : ChildElements(group)) {
            if (platform::g_fEqualsNoCase(CXmlDocument::NodeName(child), mnemonic)) {
                description = CXmlDocument::NodeText(child);
                return 1;
            }
        }
    }
    return 1;
}

void CXInstLexer::ReleaseLexer()
{
    Close();
    delete this;
}
