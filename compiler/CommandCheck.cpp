// The line check: the command the line splitter built is looked up in the
// model's instruction set, each operand is lexed and checked, the opcode of
// the basic bit instructions gets its element class, and in a compile the
// labels, jumps and edge instructions are booked. The order of the steps is
// fixed: the first failing step decides which error the editors see.

#include "compiler/Lexer.h"

#include "defs/ILMnemonic.h"
#include "defs/MessageCodes.h"
#include "model/DCenter.h"
#include "model/ILData.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace {

bool OneOf(const std::string& name, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

// The letters an address starts with, as written.
std::string_view LeadingLetters(std::string_view address)
{
    size_t i = 0;
    while (i < address.size() && std::isalpha(static_cast<unsigned char>(address[i])))
        ++i;
    return address.substr(0, i);
}

} // namespace

void CLexer::SelectDefinitionName()
{
    structCommand* command = m_pCurCommand;
    if (!command)
        return;
    if (m_nOperandCount == 1) {
        command->strDefName = command->strName;
        platform::g_fMakeAsciiUpper(command->strDefName);
        const std::string& name = command->strDefName;
        auto first = command->mapOperand.find(0);
        if (first == command->mapOperand.end() || !first->second)
            return;
        const std::string& text = first->second->strText;
        if (text == "#")
            return;
        std::string variable; // the address of a variable named by the operand
        CGVTList* globals = GlobalList();
        CLVTList* locals = LocalList();
        std::string_view address = text;
        if (globals && globals->GetCount() != 0 && FindGlobalAddress(text, variable)) {
            address = variable;
        } else if (locals && locals->GetCount() != 0 &&
                   locals->FindAddressByName((!text.empty() && text[0] == '#') ? text.substr(1) : text, variable)) {
            address = variable;
        } else if (text.size() <= 1) {
            return;
        }
        const std::string_view letters = LeadingLetters(address);
        auto lettersAre = [&](std::string_view wanted) { return platform::g_fEqualsNoCase(letters, wanted); };
        if (lettersAre("LM") && OneOf(name, {"LD", "LDI", "AND", "ANI", "OR", "ORI", "SET", "RST", "OUT"}))
            command->strDefName = name + "LM";
        else if (lettersAre("T") && name == "RST")
            command->strDefName = "RSTTA";
        else if (lettersAre("C") && name == "RST")
            command->strDefName = "RSTCA";
        else if (lettersAre("S") && OneOf(name, {"OUT", "RST", "SET"}))
            command->strDefName = name + "SA";
        return;
    }
    // Comparison instructions are defined under digit names: "=" 0, "<" 1, ">" 2.
    const bool hasDigit = command->strName.find_first_of("012") != std::string::npos;
    std::string defName = defs::g_fDefinitionNameOf(command->strName);
    // A definition name cannot be typed directly ("LD20" is no instruction).
    if (hasDigit && !platform::g_fEqualsNoCase(command->strName, "CRC16"))
        defName.clear();
    command->strDefName = defName;
}

int CLexer::FindPhase(unsigned number, const std::vector<structElemPhaseDiv>& phases, structElemPhaseDiv& out)
{
    for (const structElemPhaseDiv& phase : phases) {
        if (phase.nStart <= number && number <= phase.nEnd) {
            out = phase;
            return 1;
        }
    }
    return 0;
}

void CLexer::ApplyBitForm(structOperand* operand)
{
    structCommand* command = m_pCurCommand;
    const std::string letters = platform::g_fAsciiUpper(operand->strElement);
    const unsigned classCode = operand->ClassCode();
    structElemPhaseDiv phase;
    if (letters == "M" || letters == "SM") {
        if (FindPhase(operand->nNumber, letters == "M" ? m_lstPhaseM : m_lstPhaseSM, phase)) {
            command->nCode += phase.byOffset;
            operand->nNumber -= phase.nStart;
        } else {
            command->nInsType = 11;
            command->nCode += classCode;
        }
    } else if (letters == "S") {
        command->nInsType = 11;
        command->nCode += classCode;
    } else if (letters == "C" || letters == "T") {
        if (operand->nNumber <= 255) {
            command->nCode += classCode;
        } else {
            command->nInsType = 11;
            command->nCode += letters == "C" ? 271 : 527;
        }
    } else {
        command->nCode += classCode;
    }
}

bool CLexer::IsCompilerOnlyDefinition(const structCommand& command) const
{
    // The definition alone, without the operands of the line.
    structCommand definition;
    definition.strDefName = command.strDefName;
    return m_pInstLexer && m_pInstLexer->ParseCommand(&definition) && definition.nScope == k_nCompilerOnlyScope;
}

int CLexer::ParseLine()
{
    SelectDefinitionName();
    structCommand* command = m_pCurCommand;
    if (!command)
        return 1;
    platform::g_fMakeAsciiUpper(command->strName);
    const std::string& name = command->strName;
    const bool isMitsu = name == "MITSU";
    const bool isCall = name == "CALL";
    m_nCurOperand = -1;

    if (!isMitsu && (!m_pInstLexer || !m_pInstLexer->IsInstructionValid(command->strDefName.c_str()))) {
        ReportError(IsCompilerOnlyDefinition(*command) ? msgcode::CompilerOnlyInstruction : msgcode::WrongInstruction, name);
        return 0;
    }
    command->nOperandNum = m_nOperandCount;
    if (!isMitsu && !isCall && !m_pInstLexer->CheckArguNum(command->strDefName.c_str(), m_nOperandCount)) {
        ReportError(msgcode::OperandCountWrong, name);
        return 0;
    }
    if (isMitsu || isCall) {
        command->nOperandNum = 1;
        if (m_nOperandCount == 0) {
            ReportError(msgcode::OperandCountWrong, name);
            return 0;
        }
        if (isMitsu) {
            // Placeholders of an imported foreign program are shown, never compiled.
            if (m_nMode == 1) {
                ReportError(msgcode::InstructionLookupFailed, name);
                return 0;
            }
            command->nScope = 3;
            command->nElemType = 5;
            return 1;
        }
    }
    if (!m_pInstLexer->ParseCommand(command)) {
        ReportError(msgcode::InstructionLookupFailed, name);
        return 0;
    }
    command->nOperandNum = m_nOperandCount;

    if (isCall && m_nMode == 1) {
        // The call site, for the messages of the link step.
        structOperand* site = command->mapOperand[0];
        site->strElement = m_strFileName;
        structPrgPosition position;
        if (m_pConvertData && m_pConvertData->GetConvertPos(m_nLine - 1, position)) {
            site->nNumber = static_cast<unsigned>(position.nLDRow);
            site->nRwAttr = position.nPosKind;
        } else {
            position = structPrgPosition();
            site->nNumber = static_cast<unsigned>(m_nLine);
            site->nRwAttr = 3;
        }
        site->nInputTypeZ = static_cast<unsigned>(position.nLDCol);
        site->nClass = static_cast<unsigned>(position.nSFCRow);
        site->nInputType = static_cast<unsigned>(position.nSFCCol);
    }

    int result = 1;
    const bool isAsc = name == "ASC";
    for (unsigned i = isCall ? 1 : 0; i < m_nOperandCount; ++i) {
        auto entry = command->mapOperand.find(i);
        if (entry == command->mapOperand.end() || !entry->second)
            continue;
        structOperand* operand = entry->second;
        m_nCurOperand = static_cast<int>(i);
        m_nResolveDepth = 0;
        if (!LexOperand(operand)) {
            if (m_nMode == 0) {
                m_nCurOperand = -1;
                return 0;
            }
            result = 0;
            continue;
        }
        if (isCall)
            continue;
        bool failed = false;
        bool skipRest = false;
        if ((operand->nValueType & operand->nDataType) == 0) {
            if (isAsc && i < 8) {
                ReportError(msgcode::OperandKindWrong, AscStringOf(command));
                skipRest = true;
            } else {
                ReportError(msgcode::OperandKindWrong, operand->strText);
            }
            failed = true;
        } else if ((operand->nClass & operand->nInputType) == 0) {
            ReportError(msgcode::RegisterUnsupported, operand->strText);
            failed = true;
        } else if ((operand->nIoType == 1 || operand->nIoType == 2) && !operand->strElement.empty() && m_pHWLexer &&
                   m_pHWLexer->IsReadOnlyElem(platform::g_fAsciiUpper(operand->strElement).c_str(),
                                              static_cast<int>(operand->nNumber))) {
            ReportError(msgcode::OperandAccessWrong, operand->strText);
            failed = true;
        }
        if (failed) {
            if (m_nMode == 0) {
                m_nCurOperand = -1;
                return 0;
            }
            result = 0;
            if (skipRest)
                break;
            continue;
        }
        if (command->nInsType == 1 && i == 0)
            ApplyBitForm(operand);
    }
    m_nCurOperand = -1;

    if (m_nMode == 1) {
        if (name == "LBL") {
            structOperand* operand = command->mapOperand[0];
            auto* label = new structLable;
            label->strLabel = operand->strText;
            label->nLabel = operand->nValue & 0xFFFF;
            if (label->nLabel >= m_ProgLimit[k_nMaxProgLbl])
                ReportError(msgcode::LabelOutOfRange, operand->strText);
            if (m_mapLable.count(label->nLabel)) {
                ReportError(msgcode::LabelRepeated, operand->strText);
                delete label;
            } else {
                m_mapLable[label->nLabel] = label;
            }
        } else if (name == "CJ") {
            command->nLine = m_nLine;
        } else if (name == "EU" || name == "ED") {
            if (static_cast<unsigned>(m_nEdgeCount) >= m_ProgLimit[k_nMaxEnEu]) {
                ReportError(msgcode::TooManyEdgeInstructions, name, -1, 3, static_cast<int>(m_ProgLimit[k_nMaxEnEu]));
            } else {
                structOperand*& slot = command->mapOperand[0];
                delete slot;
                slot = NewOperand("");
                slot->nValue = static_cast<uint32_t>(m_nEdgeCount);
                ++m_nEdgeCount;
            }
        }
    } else if (name == "LBL") {
        auto entry = command->mapOperand.find(0);
        if (entry != command->mapOperand.end() && entry->second &&
            (entry->second->nValue & 0xFFFF) >= m_ProgLimit[k_nMaxProgLbl]) {
            ReportError(msgcode::LabelOutOfRange, entry->second->strText);
            return 0;
        }
    }

    if (!CheckInstruction())
        result = 0;
    return result;
}
