/*
 * Copies the instructions, operand classes and phase divisions of a definition document into
 * vectors and maps, once, in the constructor. The Read helpers each turn one XML node into a plain
 * record, and the Find methods later return pointers into those records. Instructions and classes
 * are indexed by views of their own names, so the vectors must stay unchanged after construction.
 */
#include "InstructionFacts.h"

namespace defs {

namespace {

constexpr const char* k_szInstructions = "//INSTRUCTION_DESC/INSTRUCTION";
constexpr const char* k_szCastTypes = "//INSTRUCTION_DESC/CASTTYPE";
constexpr const char* k_szPhaseDiv = "//INSTRUCTION_DESC/PhaseDiv";

// The text of the named child; false when it is missing.
bool ChildText(XmlNode node, const char* name, std::string& out)
{
    // The result tells only whether the child exists: one with empty text still gives true, and
    // out is left alone when it is missing.
    XmlNode child = CXmlDocument::ChildElement(node, name);
    if (!child)
        return false;
    out = CXmlDocument::NodeText(child);
    return true;
}

structOperandFacts ReadOperand(XmlNode node)
{
    structOperandFacts operand;
    operand.inputType = g_fChildNumber(node, "input_type");
    operand.inputTypeZ = g_fChildNumber(node, "input_type_Z");
    operand.dataType = g_fChildNumber(node, "data_type");
    operand.ioType = g_fChildNumber(node, "io_type");
    operand.valueMax = g_fChildNumber(node, "nValueMax");
    operand.valueMin = g_fChildNumber(node, "nValueMin");
    std::string id;
    // The id is an attribute, not a child element, so it is read apart from the rest; without it
    // operand.id stays as it was constructed.
    if (CXmlDocument::Attribute(node, "id", id))
        operand.id = {g_fParseLeadingNumber(id), true};
    return operand;
}

structInstructionFacts ReadInstruction(XmlNode node)
{
    structInstructionFacts instruction;
    instruction.strName = CXmlDocument::NodeName(node);
    // Two child names are accepted for the handled name. The second is tried only when the first
    // is missing, so the first wins if both are there.
    instruction.bHasHandled = ChildText(node, k_szHandledNameChild, instruction.strHandled) ||
                              ChildText(node, k_szHandledNameShipped, instruction.strHandled);
    instruction.insType = g_fChildNumber(node, "ins_type");
    instruction.elemType = g_fChildNumber(node, "elem_type");
    instruction.scope = g_fChildNumber(node, "scope");
    instruction.code = g_fChildNumber(node, "code");
    instruction.operandNum = g_fChildNumber(node, "operand_num");
    for (XmlNode child : CXmlDocument::ChildElements(node)) {
        // Other children, such as ins_type, are skipped. The list follows the operand nodes found
        // and is not compared with operand_num, so code that indexes it must check its size.
        if (CXmlDocument::NodeName(child) == "operand")
            instruction.vecOperands.push_back(ReadOperand(child));
    }
    return instruction;
}

structCastFacts ReadCast(XmlNode node)
{
    structCastFacts cast;
    cast.strName = CXmlDocument::NodeName(node);
    cast.bHasLetters = ChildText(node, "en", cast.strLetters);
    cast.dataType = g_fChildNumber(node, "data_type");
    cast.code = g_fChildNumber(node, "code");
    cast.type = g_fChildNumber(node, "type");
    cast.rwAttr = g_fChildNumber(node, "rwattr");
    cast.cast = g_fChildNumber(node, "cast");
    return cast;
}

XmlNode FirstSelected(CXmlDocument& document, const char* path)
{
    return document.SelectSingleNode(nullptr, path);
}

} // namespace

CInstructionFacts::CInstructionFacts(CXmlDocument& document)
{
    if (XmlNode section = FirstSelected(document, k_szInstructions)) {
        // Set as soon as the section exists, so an empty section differs from a missing one.
        m_bInstructions = true;
        // All records are read before any is indexed. The map keys are views into strName, and a
        // growing vector moves its strings, which would leave earlier keys dangling.
        for (XmlNode child : CXmlDocument::ChildElements(section))
            m_vecInstructions.push_back(ReadInstruction(child));
        // The first of a name answers for it, as a look-up in the document would.
        for (size_t i = 0; i < m_vecInstructions.size(); ++i)
            m_mapInstructions.emplace(m_vecInstructions[i].strName, i);
    }
    if (XmlNode section = FirstSelected(document, k_szCastTypes)) {
        m_bCasts = true;
        for (XmlNode child : CXmlDocument::ChildElements(section))
            m_vecCasts.push_back(ReadCast(child));
        // Same order as above: index only the finished vector. emplace keeps the first row of a
        // repeated name, while Casts() still lists them all.
        for (size_t i = 0; i < m_vecCasts.size(); ++i)
            m_mapCasts.emplace(m_vecCasts[i].strName, i);
    }
    std::vector<XmlNode> sections;
    // Unlike the two sections above, every match is read here, not just the first.
    if (document.SelectNodes(nullptr, k_szPhaseDiv, sections)) {
        for (XmlNode section : sections) {
            for (XmlNode node : CXmlDocument::ChildElements(section)) {
                structPhaseFacts phase;
                phase.start = g_fChildNumber(node, "Start");
                phase.end = g_fChildNumber(node, "End");
                phase.offset = g_fChildNumber(node, "Offset");
                // Entries of one name add up: an "M" node in each of two divisions gives one "M"
                // list with two phases, in document order.
                m_mapPhases[CXmlDocument::NodeName(node)].push_back(phase);
            }
        }
    }
}

const structInstructionFacts* CInstructionFacts::FindInstruction(std::string_view name) const
{
    auto found = m_mapInstructions.find(name);
    return found == m_mapInstructions.end() ? nullptr : &m_vecInstructions[found->second];
}

const structCastFacts* CInstructionFacts::FindCast(std::string_view name) const
{
    auto found = m_mapCasts.find(name);
    return found == m_mapCasts.end() ? nullptr : &m_vecCasts[found->second];
}

const std::vector<structPhaseFacts>* CInstructionFacts::FindPhases(std::string_view name) const
{
    auto found = m_mapPhases.find(name);
    // A list that is found is never empty, since a name enters the map only together with its
    // first phase.
    return found == m_mapPhases.end() ? nullptr : &found->second;
}

} // namespace defs
