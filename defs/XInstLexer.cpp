/*
 * Answers questions about instructions, operand classes and phase divisions, by two routes.
 * Queries by mnemonic, class, code or element read tables that Facts() builds from the open
 * document, and mnemonics go through Instruction(), which remembers its last hit. Queries for
 * paths or descriptions select nodes from the document directly. The int methods return 1 or 0 and
 * deliver through their parameters. Several fill these step by step, so after a 0 the outputs can
 * be partly written and should not be used.
 */
#include "XInstLexer.h"

#include "ILMnemonic.h"
#include "ThreadLanguage.h"

#include "platform/TextCodec.h"

#include <libxml/tree.h>

#include <cstring>

using defs::CXmlDocument;
using defs::g_fParseLeadingInt;
using defs::g_fParseLeadingNumber;

namespace {

// Splits the opcode range for GetInstructionDesc: from 160 up a code is compared whole, below it
// the code is a base plus an element class.
constexpr unsigned k_nFirstTwoByteCode = 160;

// A name an element of the definition can carry: letters, digits, '_', '-', '.',
// not starting with a digit, '-' or '.'. Anything else names no instruction.
bool IsDefinitionName(std::string_view name)
{
    // Needed before front(), which is undefined on an empty string.
    if (name.empty())
        return false;
    // Plain ASCII ranges keep the result independent of the locale, and bytes of a multi-byte
    // character are refused.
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
    return CXmlDocument::ChildElements(node);
}

// False means that the child is missing, and out is then left as it was. A child that is present
// but empty gives true and an empty string, so callers that care must test for both.
bool ChildText(defs::XmlNode node, const char* name, std::string& out)
{
    defs::XmlNode child = CXmlDocument::ChildElement(node, name);
    if (!child)
        return false;
    out = CXmlDocument::NodeText(child);
    return true;
}

} // namespace

// A null result is not remembered, so a query made before a document is open does not stop a later
// one from building the tables. Pointers obtained from the tables last until DocumentChanged()
// resets them.
const defs::CInstructionFacts* CXInstLexer::Facts()
{
    if (!m_pFacts) {
        defs::CXmlDocument* document = ContentDocument();
        if (!document)
            return nullptr;
        m_pFacts = std::make_unique<defs::CInstructionFacts>(*document);
    }
    return m_pFacts.get();
}

// The pointer returned belongs to the tables of Facts(), as does the remembered
// m_pLastInstruction. Both must be dropped together when the document changes, or the shortcut
// below would read freed memory.
const defs::structInstructionFacts* CXInstLexer::Instruction(std::string_view mnemonic)
{
    const defs::CInstructionFacts* facts = Facts();
    if (!facts)
        return nullptr;
    // A name found is upper-case: the same name in any case is that instruction again.
    if (m_pLastInstruction && platform::g_fEqualsNoCase(mnemonic, m_pLastInstruction->strName))
        return m_pLastInstruction;
    // The view taken from this object is used for the lookup, so the object has to stay in scope
    // until FindInstruction has returned.
    const defs::CUpperName upper(mnemonic);
    const std::string_view name = upper.View();
    if (!IsDefinitionName(name))
        return nullptr;
    const defs::structInstructionFacts* found = facts->FindInstruction(name);
    // A failed lookup keeps the earlier hit, so one unknown name between two uses of an
    // instruction does not cost a second search.
    if (found)
        m_pLastInstruction = found;
    return found;
}

int CXInstLexer::GetAllILOperand(std::vector<std::string>& mnemonics)
{
    const defs::CInstructionFacts* facts = Facts();
    if (!facts || !facts->HasInstructions())
        return 0;
    // Cleared after the checks, so the caller's list survives a failure.
    mnemonics.clear();
    for (const defs::structInstructionFacts& instruction : facts->Instructions())
        mnemonics.push_back(defs::g_fILMnemonicOf(instruction.strName));
    return 1;
}

int CXInstLexer::GetParsTyByIns(const char* mnemonic, std::vector<unsigned>& dataTypes)
{
    const defs::structInstructionFacts* instruction = mnemonic ? Instruction(mnemonic) : nullptr;
    if (!instruction)
        return 0;
    const std::vector<defs::structOperandFacts>& operands = instruction->vecOperands;
    // The list gets one entry per operand in definition order. An instruction without operands
    // gives an empty list and still returns 1.
    dataTypes.assign(operands.size(), 0);
    for (size_t i = 0; i < operands.size(); ++i) {
        if (!operands[i].dataType.bPresent)
            return 0;
        dataTypes[i] = operands[i].dataType.Unsigned();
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
        // The two lists stay parallel to the selected nodes. An empty input_type leaves both
        // entries at 0, whatever input_type_Z holds, while a missing child of either name fails
        // the whole call.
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
    // Sized beforehand so that a node without oper_desc keeps an empty string at its index instead
    // of shifting the later descriptions.
    descriptions.assign(nodes.size(), std::string());
    for (size_t i = 0; i < nodes.size(); ++i)
        ChildText(nodes[i], "oper_desc", descriptions[i]);
    return 1;
}

int CXInstLexer::CheckArguNum(const char* mnemonic, unsigned count)
{
    const defs::structInstructionFacts* instruction = mnemonic ? Instruction(mnemonic) : nullptr;
    if (!instruction || !instruction->operandNum.bPresent)
        return 0;
    // Compared in 64 bits, so a negative number in the definition cannot equal a large unsigned
    // count. A result of 0 covers an unknown instruction as well as a wrong count.
    return instruction->operandNum.Int() == static_cast<long long>(count) ? 1 : 0;
}

int CXInstLexer::IsInstructionValid(const char* mnemonic)
{
    const defs::structInstructionFacts* instruction = mnemonic ? Instruction(mnemonic) : nullptr;
    if (!instruction || !instruction->scope.bPresent)
        return 0;
    return instruction->scope.Unsigned() != k_nCompilerOnlyScope ? 1 : 0;
}

int CXInstLexer::GetInsElemType(const std::string& mnemonic, int& elemType)
{
    const defs::structInstructionFacts* instruction = Instruction(mnemonic);
    if (!instruction || !instruction->elemType.bPresent)
        return 0;
    elemType = instruction->elemType.Int();
    return 1;
}

// Looks up strDefName and fills the record from the definition. The caller sets nOperandNum to the
// number of operands written and supplies a record in mapOperand under each index from 0 up to
// that number.
int CXInstLexer::ParseCommand(structCommand* command)
{
    if (!command)
        return 0;
    const defs::structInstructionFacts* instruction = Instruction(command->strDefName);
    if (!instruction)
        return 0;
    if (!instruction->insType.bPresent || !instruction->elemType.bPresent || !instruction->scope.bPresent ||
        !instruction->code.bPresent)
        return 0;
    command->nInsType = instruction->insType.Unsigned();
    command->nElemType = instruction->elemType.Unsigned();
    command->nScope = instruction->scope.Unsigned();
    command->nCode = instruction->code.Unsigned();

    const std::vector<defs::structOperandFacts>& operands = instruction->vecOperands;
    for (unsigned i = 0; i < command->nOperandNum; ++i) {
        auto entry = command->mapOperand.find(i);
        // More operands than the definition has, or a record the caller did not supply.
        if (i >= operands.size() || entry == command->mapOperand.end() || !entry->second)
            return 0;
        structOperand* operand = entry->second;
        const defs::structOperandFacts& rule = operands[i];
        if (!rule.inputType.bPresent || !rule.inputTypeZ.bPresent || !rule.dataType.bPresent ||
            !rule.ioType.bPresent)
            return 0;
        operand->nInputType = rule.inputType.Unsigned();
        operand->nInputTypeZ = rule.inputTypeZ.Unsigned();
        operand->nDataType = rule.dataType.Unsigned();
        operand->nIoType = static_cast<int>(rule.ioType.Unsigned());
    }
    if (!instruction->operandNum.bPresent)
        return 0;
    // Replaced only after the loop, which needs the caller's count. Fewer operands than defined
    // are accepted here: with 2 written and 3 defined, two records are filled and the count
    // becomes 3. CheckArguNum is the method that compares the counts.
    command->nOperandNum = instruction->operandNum.Unsigned();
    return 1;
}

// Works from the opcode in nCode back to the instruction, taking the first entry in table order
// that fits. For a one-byte opcode nCode is overwritten with the element class, so a second call
// on the same record would search for that class instead.
int CXInstLexer::GetInstructionDesc(structCommand* command)
{
    if (!command)
        return 0;
    const defs::CInstructionFacts* facts = Facts();
    if (!facts || !facts->HasInstructions())
        return 0;
    const unsigned wanted = command->nCode;
    for (const defs::structInstructionFacts& instruction : facts->Instructions()) {
        if (!instruction.code.bPresent)
            continue;
        const unsigned code = instruction.code.Unsigned();
        bool twoByte = wanted >= k_nFirstTwoByteCode;
        unsigned elementClass = 0;
        if (twoByte) {
            if (code != wanted)
                continue;
        } else {
            // A one-byte opcode: the operation in the high nibble, the element class below.
            if (wanted <= code || wanted - code >= 16)
                continue;
            // Lies between 1 and 15: the test above drops equal codes and keeps the unsigned
            // subtraction from wrapping. With a base code of 32 and a wanted code of 38 the class
            // is 6, which sets nInsType to 11 below.
            elementClass = wanted - code;
        }
        if (!instruction.insType.bPresent || !instruction.operandNum.bPresent || !instruction.scope.bPresent)
            return 0;
        // The handled form of the name wins when the definition has one. strDefName receives the
        // definition's own name, and only for two-byte codes; otherwise it keeps what the caller
        // had.
        command->strName = instruction.bHasHandled ? instruction.strHandled : instruction.strName;
        command->nInsType = instruction.insType.Unsigned();
        command->nOperandNum = instruction.operandNum.Unsigned();
        command->nScope = instruction.scope.Unsigned();
        if (twoByte) {
            command->strDefName = instruction.strName;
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

// Reads nNumber, nKn and nIndex from the operand, so these must be set before the call. The fields
// are written in stages as the attributes of the row are checked.
int CXInstLexer::GetCastType(const char* className, structOperand* operand)
{
    if (!className || !operand)
        return 0;
    const defs::CInstructionFacts* facts = Facts();
    if (!facts)
        return 0;
    const defs::CUpperName upper(className);
    const std::string_view name = upper.View();
    if (!IsDefinitionName(name))
        return 0;
    const defs::structCastFacts* row = facts->FindCast(name);
    if (!row || !row->dataType.bPresent)
        return 0;
    unsigned dataType = row->dataType.Unsigned();
    // Counters from C200 count in 32 bits.
    if (name == "CV" || name == "CVZ")
        dataType = operand->nNumber < 200 ? 6 : 24;
    // For CV and CVZ, number 199 gives 6 and 200 gives 24. Stored before the remaining attributes
    // are checked, so GetElemType gets a type even from a row that lacks them.
    operand->nValueType = dataType;

    if (!row->code.bPresent || !row->type.bPresent)
        return 0;
    const unsigned code = row->code.Unsigned();
    operand->nClass = row->type.Unsigned();
    if (!row->rwAttr.bPresent)
        return 0;
    operand->nRwAttr = static_cast<int>(row->rwAttr.Unsigned());
    // Clears a cast byte left from an earlier use of the record, also when the row has no cast and
    // the call ends here.
    operand->SetCastByte(0);
    if (!row->cast.bPresent)
        return 0;

    const unsigned digits = static_cast<unsigned>(operand->nKn);
    const unsigned index = static_cast<unsigned>(operand->nIndex);
    switch (row->cast.Unsigned()) {
    case 2: // bit group KnX
        operand->SetCastByte(static_cast<uint8_t>(digits));
        // Overrides the type from the row: a group of 4 digits gives 6, one of 5 gives 24.
        operand->nValueType = digits <= 4 ? 6 : 24;
        break;
    case 5: // indexed element
        operand->SetCastByte(static_cast<uint8_t>(index));
        break;
    case 6: // indexed bit group
        // Digits go in the high nibble and the index in the low one: 4 digits with index 2 give 4
        // * 16 + 2 = 66. Both must stay below 16 to fit the byte without mixing.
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
    // The result is ignored on purpose of the order in GetCastType: the value type is stored there
    // before the later checks can fail.
    GetCastType(className, &scratch);
    return scratch.nValueType;
}

int CXInstLexer::GetCastByCode(int code, int& cast, std::string& elementLetters)
{
    const defs::CInstructionFacts* facts = Facts();
    if (!facts || !facts->HasCasts())
        return 0;
    for (const defs::structCastFacts& row : facts->Casts()) {
        // Widened to 64 bits so that a negative code matches no row, instead of turning into a
        // large unsigned number.
        if (!row.code.bPresent || static_cast<long long>(row.code.Unsigned()) != code)
            continue;
        if (!row.cast.bPresent)
            return 0;
        cast = static_cast<int>(row.cast.Unsigned());
        // For casts 1 and 9 elementLetters keeps the caller's value, so the caller has to look at
        // cast before using it.
        if (cast != 1 && cast != 9)
            elementLetters = row.bHasLetters ? row.strLetters : row.strName;
        return 1;
    }
    return 0;
}

int CXInstLexer::GetOperandRange(const char* mnemonic, unsigned operandId, unsigned& valueMax,
                                 unsigned& valueMin, unsigned& dataType)
{
    const defs::structInstructionFacts* instruction = mnemonic ? Instruction(mnemonic) : nullptr;
    if (!instruction)
        return 0;
    for (const defs::structOperandFacts& operand : instruction->vecOperands) {
        if (!operand.id.bPresent)
            return 0;
        if (operand.id.nValue != static_cast<long long>(operandId))
            continue;
        // A missing limit leaves the caller's value in place, so defaults can be set before the
        // call. A missing data type, in contrast, is reported as 0.
        if (operand.valueMax.bPresent)
            valueMax = operand.valueMax.Unsigned();
        if (operand.valueMin.bPresent)
            valueMin = operand.valueMin.Unsigned();
        dataType = operand.dataType.bPresent ? operand.dataType.Unsigned() : 0;
        return 1;
    }
    // An operandId that the instruction does not define still returns 1, with all three outputs
    // untouched.
    return 1;
}

int CXInstLexer::GetPhaseOffset(const std::string& element, std::vector<structElemPhaseDiv>& phases)
{
    // Cleared first, so an element without phase divisions returns 1 with an empty list, distinct
    // from the 0 for no document or an incomplete entry.
    phases.clear();
    const std::string name = platform::g_fAsciiUpper(element);
    const defs::CInstructionFacts* facts = Facts();
    if (!facts)
        return 0;
    if (!IsDefinitionName(name))
        return 1;
    const std::vector<defs::structPhaseFacts>* entries = facts->FindPhases(name);
    if (!entries)
        return 1;
    for (const defs::structPhaseFacts& entry : *entries) {
        if (!entry.start.bPresent || !entry.end.bPresent || !entry.offset.bPresent)
            return 0;
        structElemPhaseDiv phase;
        phase.nStart = entry.start.Unsigned();
        phase.nEnd = entry.end.Unsigned();
        // Keeps the low byte: an offset of 259 is stored as 3.
        phase.byOffset = static_cast<uint8_t>(entry.offset.Unsigned() & 0xFF);
        phases.push_back(phase);
    }
    return 1;
}

int CXInstLexer::GetAllFuncType(const char* path, std::vector<std::string>& types,
                                std::vector<std::string>& captions)
{
    std::vector<XmlNode> nodes;
    if (!SelectNodes(nullptr, path, nodes))
        return 0;
    // Pairs are appended to what the lists already hold. Type and caption are added together or
    // not at all, so equal indexes belong together as long as the lists were of equal length
    // before.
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

// Type 0 collects the instructions of all selected nodes. Any other type takes the first node
// whose type attribute matches and stops there. Names are added to the end of entries, which is
// not cleared.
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
            // An element LD with the text abc becomes LD(abc), or the same with full-width
            // brackets, which are three UTF-8 bytes each.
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
    // Passes over a node of type 1 whose caption is missing or empty and goes on to the next. If
    // none fits, the call still returns 1 and caption is unchanged.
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
    // A mnemonic that was not found also returns 1 and leaves description as it was, so callers
    // should empty it beforehand to tell the cases apart.
    return 1;
}

void CXInstLexer::ReleaseLexer()
{
    Close();
    // The object must have been created with new, and no pointer to it may be used after this
    // call. The private destructor keeps it from being a local variable.
    delete this;
}
