/*
 * Cuts one line of instruction text into a command with numbered operands and hands it to
 * ParseLine, either to check it (ExecuteVerify) or to compile it into the unit's list
 * (CompileLine). Both paths work on m_pCurCommand, which SplitLine creates. A check copies the
 * accepted command into the caller's result and recycles it, while a compile hands it over to
 * m_lstCommand. m_nMode decides whether ReportError writes into that result or to the compile
 * messages. Limits, capabilities and phase offsets come from the two readers and are read again
 * whenever these are replaced.
 */
#include "compiler/Lexer.h"

#include "compiler/CompileMessages.h"
#include "defs/MessageCodes.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/ILData.h"
#include "platform/TextCodec.h"
#include "sim/InstructionLengths.h"

#include <cstdlib>

namespace {

// A comma counts as a blank, so "LD M0,M1" and "LD M0 M1" split alike and a run of separators
// makes no empty operand.
bool IsSeparator(char c)
{
    return c == '\t' || c == '\n' || c == ' ' || c == ',';
}

bool IsCommentAt(std::string_view text, size_t i)
{
    return i + 1 < text.size() && text[i] == '/' && text[i + 1] == '/';
}

} // namespace

CLexer::CLexer(std::uintptr_t, CDCenter* dataCenter) : m_pDCenter(dataCenter)
{
    ReadModel();
}

CLexer::CLexer(const std::string& unitName, std::uintptr_t, CDCenter* dataCenter)
    : m_strFileName(unitName), m_pDCenter(dataCenter)
{
    ReadModel();
}

void CLexer::ReadModel()
{
    if (m_pDCenter) {
        m_pInstLexer = m_pDCenter->GetInstructionLexer();
        m_pHWLexer = m_pDCenter->GetHardwareLexer();
    }
    ReadLimits();
}

// Rebuilds everything derived from the readers. Without readers the limits are 0, the capabilities
// default and the phase lists empty, so nothing of an earlier model remains.
void CLexer::ReadLimits()
{
    for (unsigned& limit : m_ProgLimit)
        limit = 0;
    if (m_pHWLexer) {
        // Stops at the first missing value; the ones before it stay in force.
        unsigned limits[k_nProgLimitCount] = {};
        m_pHWLexer->GetProgLimit(limits);
        for (int i = 0; i < k_nProgLimitCount; ++i)
            m_ProgLimit[i] = limits[i];
        // The capabilities describe the model of the readers in use.
        m_ModCharacter = structModCharacter{};
        m_pHWLexer->GetModCharacter(&m_ModCharacter);
    } else {
        m_ModCharacter = structModCharacter{};
    }
    // A depth of 0 means that no value was given, so the default applies instead.
    m_CallTree.SetDepthLimit(m_ProgLimit[k_nMaxCallDepth] ? m_ProgLimit[k_nMaxCallDepth]
                                                          : CCallTree::k_nDefaultDepthLimit);
    m_lstPhaseM.clear();
    m_lstPhaseSM.clear();
    if (m_pInstLexer) {
        m_pInstLexer->GetPhaseOffset("M", m_lstPhaseM);
        m_pInstLexer->GetPhaseOffset("SM", m_lstPhaseSM);
    }
}

CLexer::~CLexer()
{
    // The current command may be the last one of the list.
    ClearCommands();
    // ClearCommands has reset m_pCurCommand if the list owned it, so this only recycles a command
    // that never reached the list. It can fill the spares, which is why they are deleted
    // afterwards.
    FreeCommand();
    delete m_pSpareCommand;
    for (structOperand* operand : m_vecSpareOperands)
        delete operand;
    for (auto& entry : m_mapLable)
        delete entry.second;
    m_mapLable.clear();
    if (m_bOwnLexers) {
        if (m_pInstLexer)
            m_pInstLexer->ReleaseLexer();
        if (m_pHWLexer)
            m_pHWLexer->ReleaseLexer();
    }
}

// The lexer takes these readers over and releases them at the next replacement or in the
// destructor.
void CLexer::UseOwnReaders(IHWLexer* hardware, IInstLexer* instructions)
{
    ReplaceReaders(hardware, instructions, true);
}

// The caller keeps these readers and must keep them alive while the lexer uses them.
void CLexer::UseReaders(IHWLexer* hardware, IInstLexer* instructions)
{
    ReplaceReaders(hardware, instructions, false);
}

void CLexer::ReplaceReaders(IHWLexer* hardware, IInstLexer* instructions, bool own)
{
    if (m_bOwnLexers) {
        if (m_pInstLexer)
            m_pInstLexer->ReleaseLexer();
        if (m_pHWLexer)
            m_pHWLexer->ReleaseLexer();
    }
    m_pHWLexer = hardware;
    m_pInstLexer = instructions;
    m_bOwnLexers = own;
    // The limits and phases come from the readers in use.
    ReadLimits();
}

// Restarts line counting and drops the labels. The command list and the error count stay as they
// are; ClearCommands empties the list.
void CLexer::BeginUnit(const std::string& fileName)
{
    m_strFileName = fileName;
    m_nLine = 0;
    for (auto& entry : m_mapLable)
        delete entry.second;
    m_mapLable.clear();
}

// Reuses the spare command if there is one. It is reset to defaults first, so nothing of an
// earlier line shows through.
structCommand* CLexer::NewCommand(std::string_view text)
{
    structCommand* command = nullptr;
    if (m_pSpareCommand) {
        command = m_pSpareCommand;
        m_pSpareCommand = nullptr;
        *command = structCommand();
    } else {
        command = new structCommand;
    }
    command->strName.assign(text);
    command->strDefName = command->strName;
    return command;
}

// The text is copied, so the operand does not depend on the caller's line staying alive.
structOperand* CLexer::NewOperand(std::string_view text)
{
    structOperand* operand = nullptr;
    if (!m_vecSpareOperands.empty()) {
        operand = m_vecSpareOperands.back();
        m_vecSpareOperands.pop_back();
        *operand = structOperand();
    } else {
        operand = new structOperand;
    }
    operand->strText.assign(text);
    return operand;
}

// Needs a current command. The position is the number of operands so far, which gives keys 0, 1, 2
// and so on without gaps.
void CLexer::AddOperand(std::string_view text)
{
    structCommand& command = *m_pCurCommand;
    const unsigned position = static_cast<unsigned>(command.mapOperand.size());
    structOperand* operand = NewOperand(text);
    if (m_vecSpareSlots.empty()) {
        command.mapOperand.emplace_hint(command.mapOperand.end(), position, operand);
        return;
    }
    // A spare map node is given a new key and operand, which saves an allocation. The key is
    // higher than those present, so the end is the right hint.
    OperandSlot slot = std::move(m_vecSpareSlots.back());
    m_vecSpareSlots.pop_back();
    slot.key() = position;
    slot.mapped() = operand;
    command.mapOperand.insert(command.mapOperand.end(), std::move(slot));
}

// Takes ownership: the caller must not use the command afterwards. With empty spares, a command of
// 20 operands leaves 16 operands and 16 slots for reuse and the other four are freed.
void CLexer::RecycleCommand(structCommand* command)
{
    // A line's records are kept for the next line, up to a few operands.
    constexpr size_t k_nKeptOperands = 16;
    while (!command->mapOperand.empty()) {
        OperandSlot slot = command->mapOperand.extract(command->mapOperand.begin());
        if (slot.mapped()) {
            if (m_vecSpareOperands.size() < k_nKeptOperands)
                m_vecSpareOperands.push_back(slot.mapped());
            else
                delete slot.mapped();
        }
        // The operand is now in the spare list or deleted, so the kept slot must not go on
        // pointing to it.
        slot.mapped() = nullptr;
        if (m_vecSpareSlots.size() < k_nKeptOperands)
            m_vecSpareSlots.push_back(std::move(slot));
    }
    if (!m_pSpareCommand)
        m_pSpareCommand = command;
    else
        delete command;
}

void CLexer::DeleteCommand(structCommand* command)
{
    if (!command)
        return;
    for (auto& entry : command->mapOperand)
        delete entry.second;
    delete command;
}

// Must not run while m_pCurCommand belongs to m_lstCommand, or the list would keep a pointer to a
// recycled record. CompileLine detaches the pointer first for this reason.
void CLexer::FreeCommand()
{
    if (m_pCurCommand)
        RecycleCommand(m_pCurCommand);
    m_pCurCommand = nullptr;
}

void CLexer::ClearCommands()
{
    for (structCommand* command : m_lstCommand) {
        // Without this reset a later FreeCommand would recycle a deleted command.
        if (command == m_pCurCommand)
            m_pCurCommand = nullptr;
        DeleteCommand(command);
    }
    m_lstCommand.clear();
    m_bUnitStartSet = false;
}

// Adds exactly eight operands, one per byte, padded with 0; bytes after the eighth are dropped.
// "AB" becomes 65, 66 and six zeros, so the next operand gets position 8, where FillCheckResult
// looks for the destination.
void CLexer::SplitAscString(const std::string& text)
{
    // The PLC counts characters in bytes of the GBK text.
    std::string bytes = platform::g_fUtf8ToGbk(text).value_or(text);
    for (size_t i = 0; i < 8; ++i) {
        // Bytes from 0x80 up come out negative, for example 0xB0 as -80; AscStringOf casts them
        // back.
        int code = i < bytes.size() ? static_cast<int>(static_cast<signed char>(bytes[i])) : 0;
        AddOperand(std::to_string(code));
    }
}

// Counts every line, empty ones too, because error positions rely on m_nLine. An empty or
// comment-only line leaves m_pCurCommand alone; on SPLIT_ERROR the message is already reported and
// the command freed.
CLexer::EnumSplit CLexer::SplitLine(std::string_view text, std::string& comment)
{
    ++m_nLine;
    comment.clear();
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && IsSeparator(text[i]))
        ++i;
    if (i == n)
        return SPLIT_EMPTY;
    if (IsCommentAt(text, i)) {
        comment = text.substr(i);
        return SPLIT_EMPTY;
    }
    size_t start = i;
    // A comment may touch the name: "END//x" gives the name END and the comment "//x".
    while (i < n && !IsSeparator(text[i]) && !IsCommentAt(text, i))
        ++i;
    FreeCommand();
    m_pCurCommand = NewCommand(text.substr(start, i - start));
    const bool isAsc = platform::g_fEqualsNoCase(m_pCurCommand->strName, "ASC");

    // An operand is one run of the line: it starts at its first character
    // and takes every character up to a separator, a comment or the quote
    // that closes a quoted part.
    size_t operandStart = 0;
    bool hasOperand = false;
    bool quoted = false;
    bool inQuote = false;
    auto finish = [&](size_t end) {
        const std::string_view operand = text.substr(operandStart, end - operandStart);
        // Only an unquoted first operand of ASC is spread into codes. "ASC AB D0" puts the codes
        // at positions 0 to 7 and D0 at 8; a quoted text stays one operand, quotes included.
        if (isAsc && m_pCurCommand->mapOperand.empty() && !quoted) {
            SplitAscString(std::string(operand));
        } else {
            AddOperand(operand);
        }
        hasOperand = false;
        quoted = false;
    };
    while (i < n) {
        char c = text[i];
        // Inside quotes, separators and slashes are ordinary characters. The closing quote ends
        // the operand even without a separator, so "A"B gives two operands.
        if (inQuote) {
            ++i;
            if (c == '"') {
                inQuote = false;
                finish(i);
            }
            continue;
        }
        if (c == '"') {
            // A quote within a started operand keeps its start, so X"a b" is one operand.
            if (!hasOperand)
                operandStart = i;
            inQuote = true;
            quoted = true;
            hasOperand = true;
            ++i;
            continue;
        }
        if (IsCommentAt(text, i)) {
            comment = text.substr(i);
            break;
        }
        if (IsSeparator(c)) {
            if (hasOperand) {
                if (c == '\n') {
                    // A text handed to the lexer is one line.
                    ReportError(msgcode::WrongInstruction, "");
                    FreeCommand();
                    return SPLIT_ERROR;
                }
                finish(i);
            }
            ++i;
            continue;
        }
        if (!hasOperand)
            operandStart = i;
        hasOperand = true;
        ++i;
    }
    if (inQuote) {
        ReportError(msgcode::StringFormatWrong, std::string(text.substr(operandStart)));
        FreeCommand();
        return SPLIT_ERROR;
    }
    if (hasOperand)
        finish(n);
    // Counted after the ASC split, so "ASC AB D0" has nine operands.
    m_nOperandCount = static_cast<unsigned>(m_pCurCommand->mapOperand.size());
    return SPLIT_COMMAND;
}

// Returns -1 for a null argument, 1 for an accepted or empty line and 0 for a refused one. The
// result is only held during the call. Errors are written into it for any mode but 1.
int CLexer::ExecuteVerify(const char* text, structCheckResult* result, unsigned mode)
{
    if (!text || !result)
        return -1;
    result->Clear();
    m_nMode = static_cast<int>(mode);
    m_pCheckResult = result;
    int answer = VerifyText(text);
    m_pCheckResult = nullptr;
    return answer;
}

// The object must have been created with new and must not be touched after this call.
void CLexer::ReleaseVerifier()
{
    delete this;
}

int CLexer::VerifyText(std::string_view text)
{
    std::string comment;
    EnumSplit split = SplitLine(text, comment);
    // Stored before the outcome is examined, so a line holding only a comment still returns it.
    m_pCheckResult->strComment = comment;
    if (split == SPLIT_EMPTY)
        return 1;
    if (split == SPLIT_ERROR) {
        m_pCheckResult->nScope = 0xFFFF;
        return 0;
    }
    int passed = ParseLine();
    // Both are tested because ParseLine's answer alone does not rule out recorded errors.
    // FillCheckResult reads the current command and so has to run before FreeCommand.
    if (passed && !m_pCheckResult->HasErrors()) {
        FillCheckResult();
        FreeCommand();
        return 1;
    }
    FreeCommand();
    // The editors read this scope as "the verifier found an error".
    m_pCheckResult->nScope = 0xFFFF;
    return 0;
}

int CLexer::CompileLine(const std::string& line)
{
    m_nMode = 1;
    // Comparing with this count shows whether the present line raised an error, whatever earlier
    // lines did.
    const int errorsBefore = m_nErrorCount;
    std::string comment;
    structCommand* previous = m_pCurCommand;
    // The last accepted command stays the unit's last command; it belongs to the list.
    m_pCurCommand = nullptr;
    EnumSplit split = SplitLine(line, comment);
    if (split == SPLIT_EMPTY) {
        m_pCurCommand = previous;
        return 1;
    }
    if (split == SPLIT_ERROR)
        return 0;
    int passed = ParseLine();
    // Asked only for a line without errors, so a refused line does not get a second message here.
    if (passed && m_nErrorCount == errorsBefore && !RunsOnTarget(*m_pCurCommand))
        passed = 0;
    if (passed && m_nErrorCount == errorsBefore) {
        // The list owns the command from here on, though m_pCurCommand still points to it.
        m_lstCommand.push_back(m_pCurCommand);
        return 1;
    }
    if (m_nErrorCount == errorsBefore) {
        // A refused line always leaves a message behind.
        ReportError(msgcode::WrongInstruction, m_pCurCommand->strName);
    }
    FreeCommand();
    return 0;
}

// Codes below 0xF000 pass without asking the engine, and so does every command when the target is
// not the simulated PLC.
bool CLexer::RunsOnTarget(const structCommand& command)
{
    // The simulated PLC refuses a program with a record it does not know
    // (the Modbus and CAN links): the compile says which and where.
    if (!m_pDCenter || !m_pDCenter->m_bForSimulatedPLC || command.nCode < 0xF000 ||
        sim::g_fEngineAcceptsCode(static_cast<uint16_t>(command.nCode)))
        return true;
    ReportError(msgcode::NotSimulated, command.strName);
    return false;
}

// Reverses SplitAscString: 65, 66, 0 gives "AB". The first "0" is taken as padding and ends the
// text.
std::string CLexer::AscStringOf(const structCommand* command) const
{
    std::string bytes;
    for (unsigned i = 0; i < 8; ++i) {
        auto it = command->mapOperand.find(i);
        if (it == command->mapOperand.end() || !it->second)
            break;
        const structOperand* operand = it->second;
        if (operand->strText == "0")
            break;
        bytes += static_cast<char>(std::strtol(operand->strText.c_str(), nullptr, 10));
    }
    return platform::g_fGbkToUtf8(bytes).value_or(bytes);
}

// Fills parallel lists in which one index means the same operand, so every operand must add to all
// four. The eight ASC codes become a single text entry, followed by the destination.
void CLexer::FillCheckResult()
{
    structCheckResult& r = *m_pCheckResult;
    const structCommand& command = *m_pCurCommand;
    r.strName = command.strName;
    platform::g_fMakeAsciiUpper(r.strName);
    if (r.strName == "MITSU") {
        r.nScope = 3;
        r.nElemType = 5;
    } else {
        r.nScope = static_cast<int>(command.nScope);
        r.nElemType = static_cast<uint16_t>(command.nElemType);
    }
    auto isConstant = [](const structOperand* op) { return op->nClass == 1 || op->nClass == 8388608; };
    if (r.strName == "ASC") {
        std::string text = AscStringOf(&command);
        uint16_t charType = 0;
        for (unsigned i = 0; i < 8; ++i) {
            auto it = command.mapOperand.find(i);
            if (it == command.mapOperand.end())
                break;
            charType = static_cast<uint16_t>(it->second->nDataType);
            if (it->second->strText == "0")
                break;
        }
        r.lstOperandText.push_back(text);
        r.lstOperandName.push_back(text);
        r.lstDataType.push_back(charType);
        r.arrConstFlag.push_back(1);
        auto dest = command.mapOperand.find(8);
        if (dest != command.mapOperand.end() && dest->second) {
            std::string destText = platform::g_fAsciiUpper(dest->second->strText);
            r.lstOperandText.push_back(destText);
            r.lstOperandName.push_back(dest->second->strSymbol.empty() ? destText : dest->second->strSymbol);
            r.lstDataType.push_back(static_cast<uint16_t>(dest->second->nDataType));
            r.arrConstFlag.push_back(0);
        }
        return;
    }
    const bool isCall = r.strName == "CALL";
    const size_t count = command.mapOperand.size();
    r.lstOperandText.reserve(count);
    r.lstOperandName.reserve(count);
    r.lstDataType.reserve(count);
    r.arrConstFlag.reserve(count);
    for (const auto& [position, operand] : command.mapOperand) {
        if (!operand)
            continue;
        std::string& text = r.lstOperandText.emplace_back(operand->strText);
        // The first operand of CALL keeps its letter case; the others are converted to upper case.
        if (!isCall || position != 0)
            platform::g_fMakeAsciiUpper(text);
        r.lstOperandName.push_back(operand->strSymbol.empty() ? text : operand->strSymbol);
        r.lstDataType.push_back(static_cast<uint16_t>(operand->nDataType));
        r.arrConstFlag.push_back(isConstant(operand) ? 1 : 0);
    }
}

void CLexer::ReportError(const std::string& code, const std::string& text, int line, int posKind, int number)
{
    // Outside compile mode an error goes into the result being filled, and is dropped when there
    // is none.
    if (m_nMode != 1) {
        if (!m_pCheckResult)
            return;
        m_pCheckResult->arrErrorCode.push_back(code);
        m_pCheckResult->arrErrorText.push_back(text);
        m_pCheckResult->arrErrorNumber.push_back(number);
        m_pCheckResult->arrOperandIndex.push_back(m_nCurOperand);
        if (m_pCurCommand)
            m_pCheckResult->nScope = static_cast<int>(m_pCurCommand->nScope);
        return;
    }
    if (line == -1)
        line = m_nLine;
    structPrgPosition position;
    if (!m_pConvertData || !m_pConvertData->GetConvertPos(line - 1, position)) {
        position = structPrgPosition();
        position.nLDRow = line;
        position.nPosKind = posKind;
    }
    ++m_nErrorCount;
    g_fReportCompileError(m_strFileName, position.nSFCRow, position.nSFCCol, position.nLDRow, position.nLDCol,
                          position.nPosKind, code, text, ERROR_PAGE_COMPILE, number);
}

// Two spaces follow the name and one separates further operands, as in "LD  M0 M1". A null command
// gives an empty text.
void CLexer::FormatCommandLine(const structCommand* command, std::string& out)
{
    out.clear();
    if (!command)
        return;
    out = command->strName + " ";
    for (const auto& [position, operand] : command->mapOperand) {
        if (operand)
            out += " " + operand->strText;
    }
}
