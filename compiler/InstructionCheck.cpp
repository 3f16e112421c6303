// The instruction checks: after the operands of a command have been checked,
// the rules of its instruction run in the order of the rule table, each on
// the operand records as the operand checks left them. In a compile the
// command then takes its instance number, and the fast inputs used by HCNT,
// SPD and interrupt programs are booked and checked against each other.
//
// A failure ends the check at once for an editor (mode 0): the first error
// wins. In a compile (mode 1) and in the conversion's checks (mode 2) a
// failing "go on" rule lets the following rules run, a "stop" rule ends them.

#include "compiler/InstructionRules.h"
#include "compiler/Lexer.h"

#include "defs/MessageCodes.h"
#include "model/DCenter.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>
#include <unordered_map>

namespace {

using rules::EnumArg;
using rules::EnumRuleKind;
using rules::EnumWidth;
using rules::structOperandRule;

constexpr unsigned k_nClassConstant = 1;
// Bits 1 to 6 as one mask: a class with one of them set counts as a bit group. The constant class
// (bit 0) and the counter class (bit 9) lie outside it.
constexpr unsigned k_nClassBitGroups = 0x7E;
constexpr unsigned k_nClassCounter = 512;

// The model facts the rules read.
struct structModelFacts {
    bool bQXNW = false;
    bool bQX380 = false;
    bool bLimitY0Y1High = false;
    bool bPlainQX310 = false;
    bool bModbusSupport0 = false;
    bool bMODRWOnlyPort1 = false;
    // Modes 1 and 2 raise the limit of the ReffLimit rule from 60 to 64.
    unsigned nFilterMode = 0;
    // Serves as the lower bound of the EromArea rule and as the number shown in its message. The
    // value 1000 also selects the range of the EromCount rule.
    unsigned nEROMLowLimit = 0;
    unsigned nCommCount = 0;
    unsigned nCanPorts = 0;
};

// What ReportError needs for one failed rule. Evaluate fills it before the verdict is known, so
// its content counts only when the outcome is Fail.
struct structRuleFailure {
    std::string strCode;
    std::string strArgument;
    int nNumber = -1;
};

// Pass goes on to the next row and Fail reports an error. End leaves the remaining rows of the
// instruction unchecked without an error.
enum class EnumOutcome { Pass, Fail, End };

// The rule table counts operands from 1 and the command's map from 0, so operand 1 is found under
// key 0. Number 0 means that the row names no operand. The result is null for that, for a missing
// key and for a stored null pointer.
const structOperand* OperandAt(const structCommand& command, unsigned number)
{
    if (number == 0)
        return nullptr;
    auto it = command.mapOperand.find(number - 1);
    return it == command.mapOperand.end() ? nullptr : it->second;
}

// Compares the whole class value, not one bit. The operand must not be null.
bool IsConstant(const structOperand* operand)
{
    return operand->nClass == k_nClassConstant;
}

bool IsBitGroup(const structOperand* operand)
{
    return (operand->nClass & k_nClassBitGroups) != 0;
}

// Reads the stored bits at the width the rule asks for. A stored 0xFFFF gives -1 as S16 but 65535
// as U16 and I32. The wider return type lets the callers negate, add and compare without overflow.
int64_t ReadValue(const structOperand* operand, EnumWidth width)
{
    switch (width) {
    case EnumWidth::S16:
        return static_cast<int16_t>(operand->nValue & 0xFFFF);
    case EnumWidth::U16:
        return operand->nValue & 0xFFFF;
    case EnumWidth::I32:
    // Real takes the same path as I32, so the result is the bit pattern as an integer. ReadReal
    // gives the floating-point value.
    case EnumWidth::Real:
        break;
    }
    return static_cast<int32_t>(operand->nValue);
}

float ReadReal(const structOperand* operand)
{
    float value = 0;
    const uint32_t bits = operand->nValue;
    // The bits are copied, not converted: 0x3F800000 becomes 1.0. Reading them through a float
    // pointer would break the aliasing rules of the language.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool InRange(int64_t value, const structOperandRule& rule)
{
    // Both bounds are included. A multiple of 0 or 1 switches the divisibility test off, which
    // also keeps the remainder from dividing by zero. With range 0 to 16 and multiple 4, 8 passes
    // and 10 fails.
    return rule.nLow <= value && value <= rule.nHigh && (rule.nMultiple <= 1 || value % rule.nMultiple == 0);
}

// Differs from the narrow range only in 256 to 259: number 257 passes here and fails there.
bool InWideCounterRange(unsigned number)
{
    return (236 <= number && number <= 259) || (301 <= number && number <= 306);
}

bool InNarrowCounterRange(unsigned number)
{
    return (236 <= number && number <= 255) || (301 <= number && number <= 306);
}

// Each flag set in the row must agree with the model, so several flags narrow the row further. A
// row without these flags applies to all models.
bool RuleApplies(const structOperandRule& rule, const structModelFacts& facts)
{
    if ((rule.nFlags & rules::k_nNotQXNW) && facts.bQXNW)
        return false;
    if ((rule.nFlags & rules::k_nQX380) && !facts.bQX380)
        return false;
    if ((rule.nFlags & rules::k_nNotQX380) && facts.bQX380)
        return false;
    if ((rule.nFlags & rules::k_nNotPlainQX310) && facts.bPlainQX310)
        return false;
    return true;
}

// One rule on the command; on Fail the failure holds the message to report.
EnumOutcome Evaluate(const structOperandRule& rule, const structCommand& command, const structModelFacts& facts,
                     structRuleFailure& failure)
{
    const structOperand* operand = OperandAt(command, rule.nOperand);
    const structOperand* other = OperandAt(command, rule.nOther);
    // A missing operand passes, so a rule never fails on something the command does not have. This
    // is also the only null check on the second operand: a row whose kind compares two operands
    // must name the other one, or the cases below would follow a null pointer.
    if (!operand || (rule.nOther && !other))
        return EnumOutcome::Pass;
    // The two constant flags differ in reach. With this one a non-constant operand skips only this
    // row, while the next flag also ends the rows after it.
    if ((rule.nFlags & rules::k_nConstOnly) && !IsConstant(operand))
        return EnumOutcome::Pass;
    if ((rule.nFlags & rules::k_nEndUnlessConst) && !IsConstant(operand))
        return EnumOutcome::End;

    // The message is prepared from the row first, so that the cases below can replace the code,
    // argument or number where these depend on the model or on the operands.
    failure.strCode = std::string(rule.strError);
    failure.nNumber = rule.nNumber;
    switch (rule.eArg) {
    case EnumArg::Operand:
        failure.strArgument = operand->strText;
        break;
    case EnumArg::Other:
        failure.strArgument = other ? other->strText : std::string();
        break;
    case EnumArg::Mnemonic:
        failure.strArgument = command.strName;
        break;
    case EnumArg::None:
    // The Limit argument stays empty here because the limit is known only later. The ReffLimit
    // case writes it as text.
    case EnumArg::Limit:
        failure.strArgument.clear();
        break;
    }

    auto passIf = [](bool passed) { return passed ? EnumOutcome::Pass : EnumOutcome::Fail; };
    int64_t value = ReadValue(operand, rule.eWidth);
    // From here on the value is the magnitude: with this flag, -5 is tested as 5.
    if (rule.nFlags & rules::k_nAbsolute)
        value = value < 0 ? -value : value;

    switch (rule.eKind) {
    case EnumRuleKind::Value:
        return passIf(InRange(value, rule));
    case EnumRuleKind::Number:
        return passIf(InRange(operand->nNumber, rule));
    case EnumRuleKind::KnIs:
        return passIf(!IsBitGroup(operand) || operand->nKn == rule.nLow);
    case EnumRuleKind::KnPair:
        // Sizes are compared only when both operands are bit groups. A bit group beside a word
        // operand passes.
        return passIf(!IsBitGroup(operand) || !IsBitGroup(other) || operand->nKn == other->nKn);
    // Stricter than KnPair: either both operands are bit groups or neither is, and two bit groups
    // must also have the same size. The message code is changed on the way, so each failure names
    // its own reason.
    case EnumRuleKind::XchPair:
        if (IsBitGroup(operand)) {
            if (!IsBitGroup(other)) {
                failure.strCode = msgcode::BitGroupBothOrNeither;
                failure.strArgument = other->strText;
                return EnumOutcome::Fail;
            }
            // Both operands are bit groups at this point, so only a difference in size can still
            // fail.
            failure.strCode = msgcode::BitGroupSizesDiffer;
            return passIf(operand->nKn == other->nKn);
        }
        failure.strCode = msgcode::BitGroupBothOrNeither;
        return passIf(!IsBitGroup(other));
    case EnumRuleKind::NotAboveOther:
        // The order of two operands can be checked only when both are constants. A value known
        // only at run time passes.
        return passIf(!IsConstant(operand) || !IsConstant(other) || value <= ReadValue(other, rule.eWidth));
    case EnumRuleKind::NotBelowOther:
        return passIf(!IsConstant(operand) || !IsConstant(other) || value >= ReadValue(other, rule.eWidth));
    case EnumRuleKind::SameCounter:
        // Applies only when the first operand is a counter. The second must then carry the same
        // number.
        return passIf(operand->nClass != k_nClassCounter || operand->nNumber == other->nNumber);
    case EnumRuleKind::HighSpeedWide:
        return passIf(InWideCounterRange(operand->nNumber));
    case EnumRuleKind::HighSpeedNarrow:
        return passIf(InNarrowCounterRange(operand->nNumber));
    case EnumRuleKind::HcntCounter:
        if (facts.bQXNW)
            return passIf(236 <= operand->nNumber && operand->nNumber <= 296);
        return passIf(InWideCounterRange(operand->nNumber));
    case EnumRuleKind::SpdInput:
        return passIf(operand->nNumber <= (facts.bQXNW ? 15u : 7u));
    case EnumRuleKind::Output:
        // Outputs 0 and 1 pass on all models. Higher ones need a model without the Y0/Y1 limit and
        // a number up to the row's low bound, which serves as the upper limit here: with 3, output
        // 3 passes and 4 fails.
        if (operand->nNumber <= 1)
            return EnumOutcome::Pass;
        return passIf(!facts.bLimitY0Y1High && operand->nNumber <= rule.nLow);
    // Rejects constant powers without a real result: zero to a zero or negative exponent, and a
    // negative base to a fractional one. For base -8, exponent 0.5 fails because cutting off the
    // fraction gives 0, while exponent 3 passes.
    case EnumRuleKind::PowerDomain: {
        if (!IsConstant(operand) || !IsConstant(other))
            return EnumOutcome::Pass;
        const float base = ReadReal(operand);
        const float exponent = ReadReal(other);
        const bool zeroToNonPositive = base == 0.0f && exponent <= 0.0f;
        const bool negativeToFraction = base < 0.0f && std::trunc(exponent) != exponent;
        return passIf(!zeroToNonPositive && !negativeToFraction);
    }
    case EnumRuleKind::AscChars:
        // Walks operands 1 to 8, whatever operand the row names, and stops at the first one
        // missing. The text is read as a decimal character code: 0 and 33 to 126 pass, so 65 is
        // accepted and 32, the space, is not.
        for (unsigned i = 1; i <= 8; ++i) {
            const structOperand* character = OperandAt(command, i);
            if (!character)
                break;
            const long code = std::strtol(character->strText.c_str(), nullptr, 10);
            if (code != 0 && (code < 33 || code > 126))
                return EnumOutcome::Fail;
        }
        return EnumOutcome::Pass;
    case EnumRuleKind::CommPort:
        // Ports count from 0, so a model with two ports accepts 1 and refuses 2. The cast to a
        // signed type comes before the subtraction because an unsigned count of 0 would wrap to a
        // huge limit.
        return passIf(value <= static_cast<int64_t>(facts.nCommCount) - 1);
    case EnumRuleKind::CanPort:
        return passIf(value < static_cast<int64_t>(facts.nCanPorts));
    case EnumRuleKind::ModrwPort:
        if (facts.bMODRWOnlyPort1) {
            failure.strCode = msgcode::FirstOnlyOne;
            return passIf(value == 1);
        }
        // Without the one-port restriction the instruction obeys the same port rule as ModbusPort,
        // so that case must stay directly below.
        [[fallthrough]];
    case EnumRuleKind::ModbusPort:
        if (facts.bModbusSupport0) {
            failure.strCode = msgcode::FirstZeroOrOne;
            return passIf(0 <= value && value <= 2);
        }
        failure.strCode = msgcode::FirstOneOrTwo;
        return passIf(1 <= value && value <= 2);
    case EnumRuleKind::EromArea:
        failure.nNumber = static_cast<int>(facts.nEROMLowLimit);
        return passIf(facts.nEROMLowLimit <= operand->nNumber && operand->nNumber <= rule.nHigh);
    case EnumRuleKind::EromCount:
        if (facts.nEROMLowLimit == 1000) {
            failure.strCode = msgcode::OperandRange0To200;
            return passIf(0 <= value && value <= 400);
        }
        failure.strCode = msgcode::OperandRange0To16;
        return passIf(0 <= value && value <= 16);
    case EnumRuleKind::EromSum:
        // The start number of the other operand plus this count must not pass the row's upper
        // bound. The 64-bit sum cannot wrap around.
        return passIf(static_cast<int64_t>(other->nNumber) + value <= rule.nHigh);
    case EnumRuleKind::ReffLimit: {
        const int limit = (facts.nFilterMode == 1 || facts.nFilterMode == 2) ? 64 : 60;
        failure.strArgument = std::to_string(limit);
        return passIf(0 <= value && value <= limit);
    }
    }
    return EnumOutcome::Pass;
}

// The rows of one instruction, from an index of the rule table made on the
// first use (the rows of an instruction stand together in the table).
std::span<const structOperandRule> RulesOf(unsigned instruction)
{
    using Rows = std::span<const structOperandRule>;
    // Built once, on the first call. The spans point into the rule table itself, so no row is
    // copied and the order of the rows is kept.
    static const std::unordered_map<unsigned, Rows> index = [] {
        std::unordered_map<unsigned, Rows> rows;
        const Rows table(rules::k_arrOperandRules);
        for (size_t first = 0, last = 0; first < table.size(); first = last) {
            last = first;
            // Finds the end of a run of rows with the same instruction. For instructions 5, 5, 7
            // the first pass stores two rows for 5 and the next starts at the 7. A second run of 5
            // further down would be lost, because emplace keeps the first entry.
            while (last < table.size() && table[last].nInstruction == table[first].nInstruction)
                ++last;
            rows.emplace(table[first].nInstruction, table.subspan(first, last - first));
        }
        return rows;
    }();
    auto found = index.find(instruction);
    // An instruction without rows gets an empty span, so the loop in CheckInstruction simply does
    // not run.
    return found == index.end() ? Rows() : found->second;
}

// The instance rule of an instruction, from an index made on the first use.
const rules::structInstanceRule* InstanceRuleOf(unsigned instruction)
{
    static const std::unordered_map<unsigned, const rules::structInstanceRule*> index = [] {
        std::unordered_map<unsigned, const rules::structInstanceRule*> rows;
        // The first row of an instruction answers for it.
        for (const rules::structInstanceRule& rule : rules::k_arrInstanceRules)
            rows.emplace(rule.nInstruction, &rule);
        return rows;
    }();
    auto found = index.find(instruction);
    return found == index.end() ? nullptr : found->second;
}

// The model facts of the lexer, for the rules of an instruction that has some.
structModelFacts ReadModelFacts(const structModCharacter& features, bool qxnw, bool qx380, bool plainQX310)
{
    structModelFacts facts;
    facts.bQXNW = qxnw;
    facts.bQX380 = qx380;
    facts.bLimitY0Y1High = features.LimitY0Y1High != 0;
    facts.bPlainQX310 = plainQX310;
    facts.bModbusSupport0 = features.ModbusSupport0 != 0;
    facts.bMODRWOnlyPort1 = features.MODRWNolySurport1 != 0;
    facts.nFilterMode = features.FilterMode;
    facts.nEROMLowLimit = features.EROMLowLimit;
    facts.nCommCount = features.CommCount;
    facts.nCanPorts = features.NumberOfCanPort;
    return facts;
}
} // namespace

// Searches for the library name anywhere in the stored string, so a leading path does not matter.
// Without a model center the answer is false.
bool CLexer::IsPlainQX310Library() const
{
    if (!m_pDCenter)
        return false;
    const std::string& file = m_pDCenter->GetHardwareFile();
    // The name a project stored, or the library it resolved to on this platform.
    return file.find("QX310.dll") != std::string::npos || file.find("QX310.so") != std::string::npos;
}

// Settles one data type for both operands of MOV and DMOV and writes it into the operand records,
// so the rules that follow already see it. Other commands, and moves with a missing operand, stay
// untouched.
void CLexer::PropagateMoveType()
{
    structCommand* command = m_pCurCommand;
    const bool isMove = command->nCode == inst::Opcode::MOV;
    const bool isDoubleMove = command->nCode == inst::Opcode::DMOV;
    if (!isMove && !isDoubleMove)
        return;
    auto source = command->mapOperand.find(0);
    auto target = command->mapOperand.find(1);
    if (source == command->mapOperand.end() || target == command->mapOperand.end() || !source->second ||
        !target->second)
        return;
    // The target takes the signedness of the source; the code emitter encodes both alike.
    const unsigned mask = source->second->nDataType;
    // A type is kept only when it is exactly one of the two allowed for the move. A mask with
    // several bits falls back to the default: for MOV, 2 stays 2, but 6 becomes 4.
    const bool keep = isMove ? (mask == 2 || mask == 4) : (mask == 0x10 || mask == 8);
    const unsigned chosen = keep ? mask : (isMove ? 4u : 0x10u);
    source->second->nDataType = chosen;
    target->second->nDataType = chosen;
}

// Returns 1 when the command passes and 0 when a rule or the instance number fails. Without a
// current command there is nothing to check, and the result is 1.
int CLexer::CheckInstruction()
{
    structCommand* command = m_pCurCommand;
    if (!command)
        return 1;
    PropagateMoveType();

    const std::span<const structOperandRule> rows = RulesOf(command->nCode);
    structModelFacts facts;
    if (!rows.empty())
        facts = ReadModelFacts(m_ModCharacter, IsQXNW(), IsQX380(), IsPlainQX310Library());
    int result = 1;
    for (const structOperandRule& rule : rows) {
        if (!RuleApplies(rule, facts))
            continue;
        structRuleFailure failure;
        const EnumOutcome outcome = Evaluate(rule, *command, facts, failure);
        if (outcome == EnumOutcome::End)
            break;
        if (outcome == EnumOutcome::Pass)
            continue;
        ReportError(failure.strCode, failure.strArgument, -1, 3, failure.nNumber);
        if (m_nMode == 0)
            return 0;
        // The failure is remembered while later rows run, so one compile can report several errors
        // for a command. A command that failed only "go on" rules still takes its instance number
        // below, while a "stop" rule returns before that.
        result = 0;
        if (rule.eStyle == rules::EnumStyle::Stop)
            return 0;
    }
    // Runs in all modes, since the method decides for itself what each mode may count. A refused
    // number also skips the booking of fast inputs.
    if (!GiveInstanceNumber())
        return 0;
    CheckHighSpeedResource(command->nCode == inst::Opcode::INTR);
    return result;
}

// Stores the instance number in the command's nLine and advances the matching usage counter.
// Instructions without an instance rule return 1 and change nothing. Outside a compile, only the
// Communication case takes a number.
int CLexer::GiveInstanceNumber()
{
    structCommand* command = m_pCurCommand;
    const rules::structInstanceRule* rule = InstanceRuleOf(command->nCode);
    if (!rule)
        return 1;
    const bool compiling = m_nMode == 1;
    // Numbers start at 0 and the counter moves only on success. With a limit of 3, the commands
    // get 0, 1 and 2, and the fourth is refused with the counter left at 3.
    auto takeBelow = [&](unsigned& counter, unsigned limit, const char* code, int number) {
        if (counter >= limit) {
            ReportError(code, command->strName, -1, 3, number);
            return 0;
        }
        command->nLine = static_cast<int>(counter++);
        return 1;
    };
    switch (rule->eCounter) {
    case rules::EnumCounter::HighSpeed: {
        if (!compiling)
            return 1;
        // These numbers start at 1, unlike the others. The new count is stored only after the
        // limit check, so a refused command does not use one up.
        const unsigned next = m_Usage.nHighSpeed + 1;
        if (next > m_ProgLimit[k_nMaxHcnt]) {
            ReportError(msgcode::TooManyHighSpeedCounters, command->strName);
            return 0;
        }
        m_Usage.nHighSpeed = next;
        command->nLine = static_cast<int>(next);
        return 1;
    }
    case rules::EnumCounter::Communication:
        // The number is taken in all modes and before the limit check, so a command over the limit
        // has one too. A second counter, advanced only in a compile, is the one held against the
        // limit.
        command->nLine = static_cast<int>(m_Usage.nCommunication++);
        if (compiling && ++m_Usage.nCommCount > m_ProgLimit[k_nMaxModbusIns]) {
            ReportError(msgcode::TooManyCommInstructions, command->strName, -1, 3, static_cast<int>(m_ProgLimit[k_nMaxModbusIns]));
            return 0;
        }
        return 1;
    case rules::EnumCounter::CommPeek:
        // Reads the counter without advancing it: the command gets the number that the next
        // Communication instruction will take.
        if (compiling)
            command->nLine = static_cast<int>(m_Usage.nCommunication);
        return 1;
    case rules::EnumCounter::Hour: {
        if (!compiling)
            return 1;
        // An instruction over the limit is reported but still takes a number and advances the
        // counter, so the numbering goes on without gaps.
        const bool over = m_Usage.nHour >= rules::k_nHourLimit;
        if (over)
            ReportError(msgcode::TooManyHour, command->strName);
        command->nLine = static_cast<int>(m_Usage.nHour++);
        return over ? 0 : 1;
    }
    case rules::EnumCounter::ERom:
        return compiling ? takeBelow(m_Usage.nERom, m_ProgLimit[k_nMaxERom], msgcode::InstructionLimit,
                                     static_cast<int>(m_ProgLimit[k_nMaxERom]))
                         : 1;
    case rules::EnumCounter::Waveform:
        return compiling ? takeBelow(m_Usage.nWaveform, m_ProgLimit[k_nMaxFGen], msgcode::TooManyWaveformInstructions, -1) : 1;
    case rules::EnumCounter::Can:
        return compiling ? takeBelow(m_Usage.nCan, rule->nLimit, msgcode::InstructionLimit, static_cast<int>(rule->nLimit)) : 1;
    case rules::EnumCounter::OwnCode:
        // Each instruction code has its own counter in the map, so two instructions with this rule
        // do not use up each other's limit.
        return compiling ? takeBelow(m_Usage.mapOwnCode[command->nCode], rule->nLimit, msgcode::InstructionLimit,
                                     static_cast<int>(rule->nLimit))
                         : 1;
    }
    return 1;
}

// Books the fast counter, input or interrupt event that the command uses, then looks for a clash
// with those booked earlier in the compile. Clashes are reported through ReportError only: the
// return value is 1 on all paths.
int CLexer::CheckHighSpeedResource(bool heading)
{
    structCommand* command = m_pCurCommand;
    const bool isHcnt = command->nCode == inst::Opcode::HCNT;
    const bool isSpd = command->nCode == inst::Opcode::SPD;
    if ((!isHcnt && !isSpd && !heading) || m_nMode != 1)
        return 1;
    // For this library, HCNT and SPD are neither booked nor checked. Interrupt headings still are.
    if ((isHcnt || isSpd) && IsPlainQX310Library())
        return 1;
    auto first = command->mapOperand.find(0);
    if (first == command->mapOperand.end() || !first->second)
        return 1;
    const structOperand* operand = first->second;
    const bool qxnw = IsQXNW();

    uint16_t resource = 0;
    if (isHcnt) {
        const unsigned number = operand->nNumber;
        // Counters outside the fast range take no fast input, so they are not booked. The check
        // also keeps the subtraction below from wrapping.
        if (number < rules::k_nFirstFastCounter || number > rules::k_nLastFastCounter)
            return 1;
        const unsigned slot = number - rules::k_nFirstFastCounter;
        // The test must come before the set, or the command would find its own booking and report
        // itself as a second user.
        if (m_Usage.bsCounter.test(slot))
            ReportError(msgcode::HcntCounterShared, "C" + std::to_string(number));
        m_Usage.bsCounter.set(slot);
        resource = rules::C(number);
    } else if (isSpd) {
        const unsigned number = operand->nNumber;
        if (number >= rules::k_nFastInputCount)
            return 1;
        if (m_Usage.bsInput.test(number))
            ReportError(msgcode::SpdInputShared, "X" + std::to_string(number));
        m_Usage.bsInput.set(number);
        resource = rules::S(number);
    } else {
        const unsigned event = operand->nValue;
        // The highest event number depends on the model: 35 on QXNW, 17 otherwise. Higher events
        // are left out of the booking without an error.
        if (event > (qxnw ? 35u : 17u))
            return 1;
        // Using the same event twice is not reported here, unlike a repeated counter or input.
        m_Usage.bsInterrupt.set(event);
        resource = rules::I(event);
    }

    // The callback answers whether a given resource is booked. Each resource value holds its kind
    // in the mask bits and its number in the rest. The numbers are checked against their range
    // before the bit is read, so one outside the sets counts as free.
    const int input = rules::g_fFindConflict(resource, qxnw, [this](uint16_t used) {
        const unsigned number = used & ~rules::k_nResourceKindMask;
        switch (used & rules::k_nResourceKindMask) {
        case rules::RES_COUNTER:
            return number >= rules::k_nFirstFastCounter && number <= rules::k_nLastFastCounter &&
                   m_Usage.bsCounter.test(number - rules::k_nFirstFastCounter);
        case rules::RES_INTERRUPT:
            return number < rules::k_nInterruptEventCount && m_Usage.bsInterrupt.test(number);
        default:
            return number < rules::k_nFastInputCount && m_Usage.bsInput.test(number);
        }
    });
    // Zero is a real result, meaning input X0. Only a negative value says that there is no
    // conflict.
    if (input >= 0) {
        // A heading has no line of its own.
        if (heading)
            ReportError(msgcode::FastInputConflict, "X" + std::to_string(input), 0, 5);
        else
            ReportError(msgcode::FastInputConflict, "X" + std::to_string(input));
    }
    return 1;
}
