// Program units around their lines: the heading of a subroutine or an
// interrupt program, the checks when a unit's lines are in (jump targets,
// the F/H budget), the end instruction, and after the last unit the linking
// of every CALL with its parameter checks and the call-tree check.

#include "compiler/Lexer.h"

#include "compiler/CompileMessages.h"
#include "compiler/UCodeStream.h"
#include "defs/InstructionTable.h"
#include "defs/MessageCodes.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/FileProp.h"
#include "platform/TextCodec.h"

#include <cstring>

namespace {

constexpr unsigned k_nClassT = 1024;
constexpr unsigned k_nClassC = 512;
constexpr unsigned k_nClassConstant = 1;
constexpr unsigned k_nMaskWordTypes = 30;   // WORD, INT, DWORD, DINT
constexpr unsigned k_nMask32Bit = 56;       // DWORD, DINT, REAL
constexpr unsigned k_nTypeDWORD = 8;
constexpr unsigned k_nTypeREAL = 32;
constexpr unsigned k_nMaskSystemOutputs = 0x40140; // SM, SD and KnSM
constexpr unsigned k_nFHBudget = 900;

} // namespace

// Starts a unit: frees the labels of the one before, registers the unit in m_POUTable and
// m_CallTree and, for a subroutine or interrupt, puts a heading command in the list. LinkProgram
// later reads these headings to tell whose calls follow; a main program gets none.
void CLexer::BeginPOU(const structFileProp& unit, const structProgramLock* lock)
{
    m_strFileName = unit.FileName;
    CLVTList* locals = m_pDCenter ? m_pDCenter->GetLVTListForCompile() : nullptr;
    for (auto& entry : m_mapLable)
        delete entry.second;
    m_mapLable.clear();
    // The last command of the previous unit stays in the list.
    m_pCurCommand = nullptr;
    switch (unit.ProgType) {
    case k_nProgMain:
        m_POUTable.AddPOU(unit.POUID, 0, unit.Caption, locals, lock);
        m_CallTree.AddRootPOU(static_cast<int>(CCallTree::k_nMainKey), unit.Caption);
        break;
    case k_nProgSubroutine:
    case k_nProgInterrupt: {
        const bool sub = unit.ProgType == k_nProgSubroutine;
        const int unitNumber = g_fImageUnitNumber(unit.ProgType, unit.POUID);
        const char* name = sub ? "SBR" : "INTR";
        structCommand* heading = NewCommand(name);
        heading->nCode = sub ? inst::Opcode::SBR : inst::Opcode::INTR;
        heading->nInsType = 22;
        heading->nOperandNum = 1;
        heading->nLine = 0;
        structOperand* number = NewOperand(std::to_string(unitNumber));
        number->nValue = static_cast<uint32_t>(unitNumber);
        heading->mapOperand[0] = number;
        if (m_pInstLexer)
            (void)m_pInstLexer->ParseCommand(heading);
        m_pCurCommand = heading;
        if (!sub) {
            m_nMode = 1;
            (void)CheckInstruction();
        }
        m_lstCommand.push_back(heading);
        // Marks the heading as the place where the next check starts. CheckJumps and CheckFHSum
        // both use and clear the mark, so whichever runs second scans from the head of the list.
        m_posUnitStart = std::prev(m_lstCommand.end());
        m_bUnitStartSet = true;
        m_POUTable.AddPOU(unitNumber, sub ? 1 : 2, unit.Caption, locals, lock);
        if (sub)
            m_CallTree.AddSubroutinePOU(static_cast<unsigned>(unitNumber), unit.Caption);
        else
            m_CallTree.AddRootPOU(unit.POUID, unit.Caption);
        break;
    }
    default:
        break;
    }
    m_nLine = 0;
}

// Runs once all lines of the unit are in, since a CJ may jump forward to a label that comes later.
// Missing labels go to ReportError; the result is 1 either way. The labels are freed at the end,
// so a second call would find none.
int CLexer::CheckJumps()
{
    auto it = m_bUnitStartSet ? m_posUnitStart : m_lstCommand.begin();
    m_bUnitStartSet = false;
    for (; it != m_lstCommand.end(); ++it) {
        structCommand* command = *it;
        if (command->strName != "CJ")
            continue;
        auto first = command->mapOperand.find(0);
        if (first == command->mapOperand.end() || !first->second)
            continue;
        if (!m_mapLable.count(first->second->nValue & 0xFFFF))
            ReportError(msgcode::LabelMissing, first->second->strText, command->nLine, 3);
    }
    for (auto& entry : m_mapLable)
        delete entry.second;
    m_mapLable.clear();
    return 1;
}

// Adds 4 for each F operand and 6 for each H operand, counting every use, not distinct numbers.
// 150 H operands make 900 and pass; one more F makes 904, which is reported, and the scan stops
// there with 0.
int CLexer::CheckFHSum()
{
    m_nFHSum = 0;
    auto it = m_bUnitStartSet ? m_posUnitStart : m_lstCommand.begin();
    m_bUnitStartSet = false;
    for (; it != m_lstCommand.end(); ++it) {
        for (const auto& [position, operand] : (*it)->mapOperand) {
            if (!operand)
                continue;
            if (operand->strElement == "F")
                m_nFHSum += 4;
            else if (operand->strElement == "H")
                m_nFHSum += 6;
            else
                continue;
            if (m_nFHSum > static_cast<int>(k_nFHBudget)) {
                ReportError(msgcode::FourFSixHAbove900, operand->strText);
                return 0;
            }
        }
    }
    return 1;
}

int CLexer::CheckProgramEnd(int kind)
{
    const char* name = nullptr;
    switch (kind) {
    case k_nProgMain: name = "FEND"; break;
    case k_nProgSubroutine: name = "SRET"; break;
    case k_nProgInterrupt: name = "IRET"; break;
    default: return 1;
    }
    if (m_pCurCommand && m_pCurCommand->strName == name)
        return 1;
    // An unfinished command of an error line is not the unit's last command.
    if (m_pCurCommand && (m_lstCommand.empty() || m_lstCommand.back() != m_pCurCommand))
        FreeCommand();
    structCommand* end = NewCommand(name);
    end->nOperandNum = 0;
    end->nLine = m_nLine;
    if (!m_pInstLexer || !m_pInstLexer->ParseCommand(end)) {
        // FreeCommand takes no argument, so the failed end instruction is made current to be
        // reported and freed; it has not entered the list.
        m_pCurCommand = end;
        ReportError(msgcode::InstructionLookupFailed, name);
        FreeCommand();
        return 0;
    }
    m_pCurCommand = end;
    m_lstCommand.push_back(end);
    return 1;
}

// Runs after the last unit, so that a CALL can name a subroutine defined further down. One pass is
// enough: the callers follow from the SBR and INTR headings, and commands before the first heading
// count as the main program's. The result holds the call-tree errors; errors of single calls go
// straight into m_nErrorCount.
int CLexer::LinkProgram()
{
    unsigned caller = CCallTree::k_nMainKey;
    bool root = true;
    for (structCommand* command : m_lstCommand) {
        auto first = command->mapOperand.find(0);
        const structOperand* operand = first == command->mapOperand.end() ? nullptr : first->second;
        if (command->strName == "SBR" && operand) {
            caller = operand->nValue & 0xFFFF;
            root = false;
        } else if (command->strName == "INTR" && operand) {
            caller = operand->nValue & 0xFFFF;
            root = true;
        } else if (command->strName == "CALL" && operand) {
            // CheckCalls writes the subroutine's number into nValue, which AddCall then reads, so
            // the check has to come first; rejected calls stay out of the tree.
            if (CheckCalls(command) == 1)
                m_CallTree.AddCall(caller, operand->nValue & 0xFFFF, root);
        }
    }
    const int treeErrors = m_CallTree.CheckAll();
    m_nErrorCount += treeErrors;
    return treeErrors;
}

void CLexer::ReportCallError(const structCommand* call, const std::string& code, const std::string& text)
{
    ++m_nErrorCount;
    auto first = call->mapOperand.find(0);
    const structOperand* site = first == call->mapOperand.end() ? nullptr : first->second;
    if (!site) {
        g_fReportCompileError(m_strFileName, -1, -1, -1, -1, ERROR_POS_NONE, code, text, ERROR_PAGE_COMPILE);
        return;
    }
    // The CALL's operand 0 supplies the place of the error: strElement goes where the file name
    // stands otherwise, the class, type and number fields after it. CheckCalls must therefore
    // leave those fields alone, and an error in an argument is shown at the call's target.
    g_fReportCompileError(site->strElement, static_cast<int>(site->nClass), static_cast<int>(site->nInputType),
                          static_cast<int>(site->nNumber), static_cast<int>(site->nInputTypeZ), site->nRwAttr, code,
                          text, ERROR_PAGE_COMPILE);
}

int CLexer::CheckCalls(structCommand* call)
{
    auto first = call->mapOperand.find(0);
    if (first == call->mapOperand.end() || !first->second)
        return 0;
    structOperand* target = first->second;
    if (platform::g_fEqualsNoCase(target->strText, "CALL")) {
        ReportCallError(call, msgcode::OperandRequired, target->strText);
        return 0;
    }
    int kind = 0;
    int number = 0;
    // The later parameter checks name no unit, so they depend on this lookup having found the
    // subroutine just before.
    if (!m_POUTable.FindPOUByName(target->strText, kind, number) || kind != k_nProgSubroutine) {
        ReportCallError(call, msgcode::SubroutineUndefined, target->strText);
        return 0;
    }
    target->nValue = static_cast<uint32_t>(number);
    // Operand 0 is the target, so a CALL with three operands passes two arguments; the guard keeps
    // an unsigned 0 from wrapping.
    if (!m_POUTable.VerifyCurPOUParCnt(call->nOperandNum >= 1 ? call->nOperandNum - 1 : 0)) {
        ReportCallError(call, msgcode::CallArgumentCount, target->strText);
        return 0;
    }
    int inputs = 0, outputs = 0, inOuts = 0;
    m_POUTable.GetPOUParSize(inputs, outputs, inOuts);
    target->nKn = inputs;
    target->nIoType = outputs;
    target->nIndex = inOuts;
    for (unsigned i = 1; i < call->nOperandNum; ++i)
        CheckCallParameter(call, i);
    // Argument errors are reported but the result stays 1, so the call still enters the tree.
    return 1;
}

void CLexer::CheckCallParameter(structCommand* call, unsigned position)
{
    auto entry = call->mapOperand.find(position);
    if (entry == call->mapOperand.end() || !entry->second)
        return;
    structOperand* operand = entry->second;
    const unsigned index = position - 1;
    if (operand->nClass == k_nClassT || operand->nClass == k_nClassC) {
        // This goes in as the accepted types and comes back as the parameter's own type.
        unsigned expected = 31;
        if (!m_POUTable.VerifyCurPOUParType(index, expected)) {
            ReportCallError(call, msgcode::CallArgumentType, operand->strText);
        } else {
            // A word parameter takes the current value, a bit parameter the element's bit.
            std::string letters = platform::g_fAsciiUpper(operand->strElement);
            // T5 for a word parameter is looked up as TV, or as TVZ when it is indexed, and for a
            // bit parameter as T.
            if (expected & k_nMaskWordTypes)
                letters += operand->nIndex >= 0 ? "VZ" : "V";
            if (m_pInstLexer)
                (void)m_pInstLexer->GetCastType(letters.c_str(), operand);
            if ((operand->nValueType & expected) == 0)
                ReportCallError(call, msgcode::CallArgumentType, operand->strText);
            operand->nValueType = expected;
        }
    } else {
        // Keeps the argument's own type, since nValueType is about to become the parameter's.
        operand->nDataType = operand->nValueType;
        const unsigned original = operand->nValueType;
        unsigned parameterType = operand->nValueType;
        if (!m_POUTable.VerifyCurPOUParType(index, parameterType)) {
            // A DWORD is read as unsigned, a DINT as signed 32 bits and the rest as sign-extended
            // 16 bits: an INT holding 0xFFFF becomes -1.0 and is stored as the bit pattern
            // 0xBF800000.
            if (operand->nClass == k_nClassConstant && (original & k_nMaskWordTypes) && parameterType == k_nTypeREAL) {
                // A whole-number constant given to a REAL parameter becomes a REAL.
                const float real = original == k_nTypeDWORD ? static_cast<float>(operand->nValue)
                                                            : static_cast<float>(static_cast<int32_t>(
                                                                  (original & 0x18) ? operand->nValue
                                                                                    : static_cast<uint32_t>(static_cast<int16_t>(operand->nValue & 0xFFFF))));
                uint32_t bits = 0;
                std::memcpy(&bits, &real, sizeof bits);
                operand->nValue = bits;
                operand->nValueType = parameterType;
            } else {
                ReportCallError(call, msgcode::CallArgumentType, operand->strText);
                operand->nValueType = original;
            }
        } else {
            operand->nValueType = parameterType;
        }
        const std::string letters = platform::g_fAsciiUpper(operand->strElement);
        // A 32-bit value fills two words, so a D or V element needs its next address too: D10 also
        // takes D11.
        if ((operand->nValueType & k_nMask32Bit) && (letters == "D" || letters == "V") && m_pHWLexer &&
            !m_pHWLexer->IsElemAddrValid(letters.c_str(), operand->nNumber + 1))
            ReportCallError(call, msgcode::AddressOutOfRange, operand->strText);
    }
    if (operand->nClass == k_nClassConstant) {
        // The size code of a constant follows the type it is passed as.
        const unsigned size = (operand->nValueType & k_nTypeREAL) ? 4 : (operand->nValueType & 0x18) ? 2 : 0;
        operand->nCastInfo = (operand->nCastInfo & ~0xFFFFu) | size;
    }
    int attr = operand->nRwAttr;
    if (!m_POUTable.VerifyCurPOUParAttr(index, attr)) {
        ReportCallError(call, msgcode::CallArgumentAccess, operand->strText);
        operand->nIoType = attr;
    } else {
        operand->nIoType = attr;
        if (attr != 0 && (operand->nClass & k_nMaskSystemOutputs))
            ReportCallError(call, msgcode::NotACallOutput, operand->strText);
    }
}

// Returns 1 when there is nothing to write and 0 after writing, unlike the checks above, where 1
// means success. The list is cleared afterwards, so LinkProgram, which fills in the call operands,
// has to run before.
int CLexer::WriteCommands(CUCodeStream& stream)
{
    if (m_lstCommand.empty())
        return 1;
    for (structCommand* command : m_lstCommand)
        stream.WriteCommand(command);
    stream.WriteEndMark();
    ClearCommands();
    return 0;
}
