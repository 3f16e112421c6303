#include "compiler/UCodeDecoder.h"

#include "compiler/RealText.h"
#include "compiler/UCodeStream.h"
#include "defs/InstLexer.h"
#include "defs/InstructionTable.h"
#include "model/POUTable.h"
#include "platform/TextCodec.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

using namespace ucode;

constexpr unsigned k_nMaskUnsigned = 0x0A; // WORD, DWORD: constants shown unsigned
constexpr unsigned k_nTypeINT = 4;
constexpr unsigned k_nTypeDINT = 16;
constexpr unsigned k_nTypeREAL = 32;
// The size code of a REAL constant in its kind word (2 is a 32-bit integer).
constexpr unsigned k_nSizeReal = 4;

// Casts of the operand classes.
enum EnumCast {
    CAST_CONSTANT = 1,
    CAST_BITGROUP = 2,
    CAST_ELEMENT = 3,
    CAST_INDEXED = 5,
    CAST_INDEXED_BITGROUP = 6,
    CAST_FH_BIT = 7,
    CAST_REGISTER_BIT = 8,
    CAST_STRING = 9,
};

// The generated instruction table by opcode, built once.
class CCodeIndex {
public:
    CCodeIndex()
    {
        m_arrByCode.fill(nullptr);
        for (const inst::structInstructionEntry& entry : inst::k_arrInstructions) {
            if (!m_arrByCode[entry.nCode])
                m_arrByCode[entry.nCode] = &entry;
            if (entry.nCode < k_nFirstWordOpcode && entry.nInsType == 1)
                m_vecBit.push_back(&entry);
        }
    }
    const inst::structInstructionEntry* ByCode(uint16_t code) const { return m_arrByCode[code]; }
    // The bit instruction of an opcode byte: the first definition whose code
    // lies below it by less than 16; the difference is the element class.
    const inst::structInstructionEntry* ByBitOpcode(unsigned opcode, unsigned& elementClass) const
    {
        for (const inst::structInstructionEntry* entry : m_vecBit) {
            if (entry->nCode < opcode && opcode - entry->nCode < 16) {
                elementClass = opcode - entry->nCode;
                return entry;
            }
        }
        return nullptr;
    }

private:
    std::array<const inst::structInstructionEntry*, 0x10000> m_arrByCode{};
    std::vector<const inst::structInstructionEntry*> m_vecBit;
};

const CCodeIndex& CodeIndex()
{
    static const CCodeIndex index;
    return index;
}

std::string Format(const char* format, auto... values)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

bool IsOctal(const std::string& letters)
{
    return !letters.empty() && (letters[0] == 'X' || letters[0] == 'Y' || letters[0] == 'x' || letters[0] == 'y');
}

std::string Number(const std::string& letters, unsigned number)
{
    return IsOctal(letters) ? Format("%o", number) : Format("%u", number);
}

structOperand* NewOperand(structCommand& command, unsigned position)
{
    auto* operand = new structOperand;
    delete command.mapOperand[position];
    command.mapOperand[position] = operand;
    return operand;
}

void FreeCommand(structCommand* command)
{
    if (!command)
        return;
    for (auto& [position, operand] : command->mapOperand)
        delete operand;
    delete command;
}

// The text of a constant: REAL by its size code, else by the data types.
std::string ConstantText(uint32_t value, bool wide, unsigned sizeCode, unsigned dataType)
{
    if (sizeCode == k_nSizeReal || (!(dataType & (k_nMaskUnsigned | k_nTypeINT | k_nTypeDINT)) &&
                                    (dataType & k_nTypeREAL))) {
        float real = 0;
        std::memcpy(&real, &value, sizeof real);
        return g_fRealConstantText(real);
    }
    if (dataType & k_nMaskUnsigned)
        return Format("%u", value);
    if (!wide)
        return Format("%d", static_cast<int>(static_cast<int16_t>(value & 0xFFFF)));
    return Format("%d", static_cast<int32_t>(value));
}

} // namespace

CUCodeDecoder::CUCodeDecoder(CUCodeStream& stream, IInstLexer* definition)
    : m_stream(stream), m_pDefinition(definition)
{
    if (definition) {
        definition->GetPhaseOffset("M", m_lstPhaseM);
        definition->GetPhaseOffset("SM", m_lstPhaseSM);
    }
}

bool CUCodeDecoder::Fail(const std::string& why)
{
    if (m_strFailure.empty())
        m_strFailure = why;
    return false;
}

const CUCodeDecoder::structClass& CUCodeDecoder::ClassOf(unsigned code)
{
    auto found = m_mapClass.find(code);
    if (found != m_mapClass.end())
        return found->second;
    structClass facts;
    if (code == k_nStringClass) {
        facts.bKnown = true;
        facts.nCast = CAST_STRING;
    } else if (m_pDefinition) {
        facts.bKnown = m_pDefinition->GetCastByCode(static_cast<int>(code), facts.nCast, facts.strLetters) != 0;
        // Three classes keep their letters whatever the definition calls them.
        if (code == k_nFClass)
            facts.strLetters = "F";
        else if (code == k_nHClass)
            facts.strLetters = "H";
        else if (code == (k_nKindDBit >> 8))
            facts.strLetters = "D";
    }
    return m_mapClass.emplace(code, facts).first->second;
}

int CUCodeDecoder::ReadCommands(std::list<structCommand*>& commands)
{
    while (true) {
        uint16_t first = 0;
        if (!m_stream.ReadWord(first)) {
            Fail("the program ends without its end word");
            return READ_FAILED;
        }
        if (first == inst::Opcode::END)
            return READ_END;
        auto* command = new structCommand;
        commands.push_back(command);
        const bool ok = (first >> 8) < k_nFirstWordOpcode ? ReadBitCommand(first, *command)
                                                          : ([&] {
                                                                command->nCode = first;
                                                                return ReadOperands(*command);
                                                            })();
        if (!ok)
            return READ_FAILED;
        if (first == inst::Opcode::FEND || first == inst::Opcode::SRET || first == inst::Opcode::IRET)
            return READ_UNIT_END;
    }
}

bool CUCodeDecoder::ReadBitCommand(uint16_t first, structCommand& command)
{
    const unsigned opcode = first >> 8;
    const unsigned address = first & 0xFF;
    unsigned elementClass = 0;
    const inst::structInstructionEntry* entry = CodeIndex().ByBitOpcode(opcode, elementClass);
    if (!entry)
        return Fail(Format("the bit instruction byte %02X has no definition", opcode));
    command.strName = std::string(entry->strHandled);
    command.strDefName = std::string(entry->strName);
    command.nInsType = entry->nInsType;
    command.nOperandNum = 1;
    command.nScope = entry->nScope;
    command.nCode = elementClass;

    structOperand* operand = NewOperand(command, 0);
    operand->nDataType = entry->arrDataType[0];
    unsigned base = 0;
    unsigned classCode = elementClass;
    bool longForm = false;
    bool phased = false;
    for (const structElemPhaseDiv& phase : m_lstPhaseM) {
        if (phase.byOffset == elementClass) {
            classCode = k_nClassMLong;
            base = phase.nStart;
            phased = true;
            break;
        }
    }
    for (const structElemPhaseDiv& phase : m_lstPhaseSM) {
        if (phased)
            break;
        if (phase.byOffset == elementClass) {
            classCode = inst::CastCode::SM;
            base = phase.nStart;
            phased = true;
        }
    }
    if (!phased) {
        if (elementClass == k_nClassSMHigh) {
            classCode = inst::CastCode::SM;
            base = 256;
        } else if (elementClass == k_nClassMLong || elementClass == k_nClassSLong) {
            longForm = true;
            if (address != 0)
                return Fail(Format("the long bit instruction %02X has sub-class %u", opcode, address));
        } else if (elementClass == k_nClassCTLong) {
            longForm = true;
            if (address == k_nSubClassC)
                classCode = inst::CastCode::C;
            else if (address == k_nSubClassT)
                classCode = inst::CastCode::T;
            else
                return Fail(Format("the long bit instruction %02X has sub-class %u", opcode, address));
        }
    }
    const structClass& facts = ClassOf(classCode);
    if (!facts.bKnown || facts.nCast != CAST_ELEMENT)
        return Fail(Format("the bit instruction byte %02X names no element", opcode));
    operand->strElement = facts.strLetters;
    operand->SetClassCode(classCode);
    if (longForm) {
        command.nInsType = 11;
        uint16_t number = 0;
        if (!m_stream.ReadWord(number))
            return Fail("the program ends inside a bit instruction");
        operand->nNumber = number;
    } else {
        operand->nNumber = address + base;
    }
    operand->strText = operand->strElement + Number(operand->strElement, operand->nNumber);
    return true;
}

bool CUCodeDecoder::ReadOperands(structCommand& command)
{
    const inst::structInstructionEntry* entry = CodeIndex().ByCode(static_cast<uint16_t>(command.nCode));
    if (!entry || entry->nCode < (k_nFirstWordOpcode << 8))
        return Fail(Format("the opcode %04X has no definition", command.nCode));
    command.strName = std::string(entry->strHandled);
    command.strDefName = std::string(entry->strName);
    command.nInsType = entry->nInsType;
    command.nOperandNum = entry->nOperandNum;
    command.nScope = entry->nScope;
    uint16_t word = 0;
    switch (entry->nInsType) {
    case 2:
    case 4:
    case 9:
        for (unsigned i = 0; i < entry->nOperandNum; ++i) {
            uint16_t kind = 0;
            if (!m_stream.ReadWord(kind))
                return Fail("the program ends inside " + command.strName);
            structOperand* operand = NewOperand(command, i);
            operand->nDataType = entry->arrDataType[i];
            operand->nCastInfo = kind;
            if (!FormatOperand(*operand, kind >> 8, kind & 0xFF, operand->nDataType))
                return false;
        }
        // The instance number the compile gave: it comes again from the checks.
        if (entry->nInsType == 4 && !m_stream.ReadWord(word))
            return Fail("the program ends inside " + command.strName);
        return true;
    case 6: {
        if (!m_stream.ReadWord(word))
            return Fail("the program ends inside " + command.strName);
        structOperand* operand = NewOperand(command, 0);
        operand->nValue = word;
        operand->strText = Format("%u", word);
        return true;
    }
    case 5:
    case 7:
        // The edge number: the compile numbers the edges again.
        command.nOperandNum = 0;
        if (!m_stream.ReadWord(word))
            return Fail("the program ends inside " + command.strName);
        return true;
    case 8:
        return true;
    case 3:
        return ReadCall(command);
    default:
        return Fail("the record of " + command.strName + " is not written by the compiler");
    }
}

bool CUCodeDecoder::ReadCall(structCommand& command)
{
    uint16_t number = 0;
    std::array<uint16_t, 3> counts{}; // inputs, outputs, inputs-and-outputs
    if (!m_stream.ReadWord(number) || !m_stream.ReadWord(counts[0]) || !m_stream.ReadWord(counts[1]) ||
        !m_stream.ReadWord(counts[2]))
        return Fail("the program ends inside CALL");
    const structPOUItem* unit = m_pPOUTable ? m_pPOUTable->FindSubroutine(number) : nullptr;
    if (!unit)
        return Fail(Format("CALL names subroutine %u, which the program-unit table does not hold", number));
    structOperand* target = NewOperand(command, 0);
    target->nNumber = number;
    target->nValue = number;
    target->strText = unit->strName;

    // The record holds the inputs, then the in-outs, then the outputs; the
    // line gives them in the order the subroutine declares them when the
    // table carries its parameters.
    const unsigned total = counts[0] + counts[1] + counts[2];
    std::vector<unsigned> positions;
    if (unit->vecParams.size() == total) {
        for (int kind : {0, 2, 1})
            for (unsigned i = 0; i < total; ++i)
                if (unit->vecParams[i].nKind == kind)
                    positions.push_back(i + 1);
        unsigned declared[3] = {};
        for (const structPOUParamItem& param : unit->vecParams)
            ++declared[param.nKind == 0 ? 0 : param.nKind == 1 ? 1 : 2];
        if (declared[0] != counts[0] || declared[1] != counts[1] || declared[2] != counts[2])
            return Fail("the parameter counts of CALL " + unit->strName + " differ from its program-unit table");
    } else if (!unit->vecParams.empty()) {
        return Fail("the parameter counts of CALL " + unit->strName + " differ from its program-unit table");
    } else {
        for (unsigned i = 0; i < total; ++i)
            positions.push_back(i + 1);
    }
    for (unsigned position : positions) {
        uint16_t valueType = 0;
        uint16_t kind = 0;
        if (!m_stream.ReadWord(valueType) || !m_stream.ReadWord(kind))
            return Fail("the program ends inside CALL");
        structOperand* operand = NewOperand(command, position);
        operand->nDataType = valueType;
        operand->nValueType = valueType;
        operand->nCastInfo = kind;
        if (!FormatOperand(*operand, kind >> 8, kind & 0xFF, valueType))
            return false;
    }
    command.nOperandNum = 1 + total;
    return true;
}

bool CUCodeDecoder::FormatOperand(structOperand& operand, unsigned classCode, unsigned low, unsigned dataType)
{
    const structClass& facts = ClassOf(classCode);
    if (!facts.bKnown)
        return Fail(Format("the operand class %u has no definition", classCode));
    operand.strElement = facts.nCast == CAST_CONSTANT || facts.nCast == CAST_STRING ? std::string() : facts.strLetters;
    const std::string& letters = operand.strElement;
    // The same widths the writer gives: a constant is 32-bit unless a
    // 16-bit type is allowed, an element of a 32-bit type has a zero word.
    const bool wideConstant = (dataType & k_nMask16Bit) == 0;
    const bool padded = (dataType & k_nMask32Bit) != 0;
    auto readNumber = [&]() {
        uint16_t number = 0;
        uint16_t pad = 0;
        if (!m_stream.ReadWord(number) || (padded && !m_stream.ReadWord(pad)))
            return Fail("the program ends inside an operand");
        operand.nNumber = number;
        return true;
    };
    switch (facts.nCast) {
    case CAST_CONSTANT: {
        uint32_t value = 0;
        uint16_t high = 0;
        uint16_t word = 0;
        // A 32-bit value is two words, the high word first.
        if ((wideConstant && !m_stream.ReadWord(high)) || !m_stream.ReadWord(word))
            return Fail("the program ends inside an operand");
        value = (static_cast<uint32_t>(high) << 16) | word;
        operand.nValue = value;
        operand.strText = ConstantText(value, wideConstant, low, dataType);
        return true;
    }
    case CAST_BITGROUP:
        operand.nKn = static_cast<int>(low);
        if (!readNumber())
            return false;
        operand.strText = Format("K%u", low) + letters + Number(letters, operand.nNumber);
        return true;
    case CAST_ELEMENT:
        if (!readNumber())
            return false;
        operand.strText = letters + Number(letters, operand.nNumber);
        return true;
    case CAST_INDEXED:
        operand.nIndex = static_cast<int>(low);
        if (!readNumber())
            return false;
        operand.strText = letters + Number(letters, operand.nNumber) + Format("Z%u", low);
        return true;
    case CAST_INDEXED_BITGROUP:
        operand.nKn = static_cast<int>(low / 16);
        operand.nIndex = static_cast<int>(low % 16);
        if (!readNumber())
            return false;
        operand.strText = Format("K%u", low / 16) + letters + Number(letters, operand.nNumber) +
                          Format("Z%u", low % 16);
        return true;
    case CAST_FH_BIT: {
        // One word: the element number in the high byte, the bit below.
        if (!readNumber())
            return false;
        const unsigned bit = operand.nNumber & 0xFF;
        operand.nNumber >>= 8;
        if (letters == "H")
            operand.nBitH = static_cast<int>(bit);
        else
            operand.nBitF = static_cast<int>(bit);
        operand.strText = letters + Format("%u.%u", operand.nNumber, bit);
        return true;
    }
    case CAST_REGISTER_BIT: {
        uint16_t bit = 0;
        if (!readNumber() || !m_stream.ReadWord(bit))
            return Fail("the program ends inside an operand");
        operand.nBitD = bit;
        operand.strText = letters + Format("%u.%u", operand.nNumber, static_cast<unsigned>(bit));
        return true;
    }
    case CAST_STRING: {
        std::string bytes;
        if (!m_stream.ReadRaw(bytes, low))
            return Fail("the program ends inside a string");
        const size_t end = bytes.find('\0');
        if (end != std::string::npos)
            bytes.resize(end);
        std::optional<std::string> text = platform::g_fGbkToUtf8(bytes);
        if (!text)
            return Fail("a string of the program is not GBK text");
        operand.strText = "\"" + *text + "\"";
        return true;
    }
    default:
        return Fail(Format("the operand class %u is no operand", classCode));
    }
}

std::string CUCodeDecoder::FormatLine(const structCommand& command)
{
    if (platform::g_fEqualsNoCase(command.strName, "ASC")) {
        // The characters, one byte each, up to the first zero; then the target.
        std::string bytes;
        for (unsigned i = 0; i < 8; ++i) {
            auto it = command.mapOperand.find(i);
            if (it == command.mapOperand.end() || !it->second || it->second->strText == "0")
                break;
            bytes.push_back(static_cast<char>(it->second->nValue & 0xFF));
        }
        std::string line = command.strName + " " + platform::g_fGbkToUtf8(bytes).value_or(bytes);
        auto target = command.mapOperand.find(8);
        if (target != command.mapOperand.end() && target->second)
            line += " " + target->second->strText;
        return line;
    }
    std::string line = command.strName;
    if (!command.mapOperand.empty())
        line += " ";
    for (const auto& [position, operand] : command.mapOperand)
        if (operand)
            line += " " + operand->strText;
    return line;
}

void CUCodeDecoder::FreeCommands(std::list<structCommand*>& commands)
{
    for (structCommand* command : commands)
        FreeCommand(command);
    commands.clear();
}
