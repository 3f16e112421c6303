#pragma once
// The instruction rules as data: the value rules of single instructions and
// the model-dependent rules (one row per check, in the order the checks run),
// the instance counters that number resource-using instructions, and the
// conflict tables of the fast inputs X0..X15 shared by high-speed counters,
// speed measurement and hardware interrupts. CLexer::CheckInstruction reads
// them; adding a rule to an instruction means adding a row here.

#include "defs/InstructionTable.h"
#include "defs/MessageCodes.h"
#include "defs/OtherModelCodes.h"
#include "defs/PulseOutputs.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace rules {

namespace op = inst::Opcode;

// The codes no shipped instruction set names (defs/OtherModelCodes.h): their
// rules apply to whatever mnemonic a model gives them.
namespace oc = inst::OtherCode;

// ---------------------------------------------------------------------------
// Operand rules

enum class EnumRuleKind : uint8_t {
    Value,           // the operand's value lies in [low, high] (and is a multiple of nMultiple)
    Number,          // the operand's element number lies in [low, high]
    KnIs,            // a bit-group operand has n == low
    KnPair,          // when the operand and nOther are both bit groups, their n are equal
    XchPair,         // both or neither of the operand and nOther are bit groups, with equal n
    NotAboveOther,   // both constants: the operand's value is not above nOther's
    NotBelowOther,   // both constants: the operand's value is not below nOther's
    SameCounter,     // a counter operand is the same counter as nOther
    HighSpeedWide,   // counter in 236..259 or 301..306
    HighSpeedNarrow, // counter in 236..255 or 301..306
    HcntCounter,     // HCNT: 236..259 or 301..306, on QXNW models 236..296
    SpdInput,        // SPD: input number up to 7, on QXNW models up to 15
    Output,          // pulse output: Y0/Y1 always, others up to low unless the model limits to Y0/Y1
    PowerDomain,     // both REAL constants: no 0 to a power <= 0, no negative base to a fraction
    AscChars,        // operands 1..8 read as decimal texts: 0 or 33..126
    CommPort,        // the value is below the model's number of communication ports
    CanPort,         // the value is below the model's number of CAN ports
    ModbusPort,      // 0..2 with port-0 Modbus, else 1..2
    ModrwPort,       // 1 on models whose MODRW runs only on port 1, else as ModbusPort
    EromArea,        // the element number lies in [EROM low limit, 7699]
    EromCount,       // the constant count: 0..400 with low limit 1000, else 0..16
    EromSum,         // element number + constant count not above 7999
    ReffLimit,       // the constant lies in 0..64 for filter modes 1 and 2, else 0..60
};

enum class EnumWidth : uint8_t { S16, U16, I32, Real };

enum class EnumArg : uint8_t {
    Operand,  // the operand's text
    Other,    // the text of operand nOther
    Mnemonic, // the instruction's mnemonic
    None,     // the message takes no argument
    Limit,    // the bound that the rule applied, as text
};

enum class EnumStyle : uint8_t {
    Stop, // a failure ends the instruction's rules
    GoOn, // a failure is reported and the following rules still run
};

// Row flags.
inline constexpr uint8_t k_nConstOnly = 1;      // skipped unless the operand is a constant
inline constexpr uint8_t k_nEndUnlessConst = 2; // a non-constant operand ends the instruction's rules
inline constexpr uint8_t k_nAbsolute = 4;       // the magnitude of the value is compared
inline constexpr uint8_t k_nNotQXNW = 8;        // not checked on QXNW models
inline constexpr uint8_t k_nQX380 = 16;         // checked on QX380 models only
inline constexpr uint8_t k_nNotQX380 = 32;      // checked on models other than QX380
inline constexpr uint8_t k_nNotPlainQX310 = 64; // not checked with the plain QX310 model library

inline constexpr int64_t k_nNoLimit = INT64_MAX;
inline constexpr int64_t k_nNoFloor = INT64_MIN;

struct structOperandRule {
    uint16_t nInstruction; // instruction code
    EnumRuleKind eKind;
    uint8_t nOperand;      // operand number, from 1
    EnumWidth eWidth = EnumWidth::I32;
    uint8_t nFlags = 0;
    int64_t nLow = k_nNoFloor;
    int64_t nHigh = k_nNoLimit;
    std::string_view strError = {};
    EnumArg eArg = EnumArg::Operand;
    EnumStyle eStyle = EnumStyle::Stop;
    uint8_t nOther = 0;    // second operand of pair rules, from 1
    int nNumber = -1;      // fills the message's "%d"; -1 none
    int nMultiple = 1;
};

using W = EnumWidth;
using K = EnumRuleKind;
using A = EnumArg;
inline constexpr EnumStyle Stop = EnumStyle::Stop;
inline constexpr EnumStyle GoOn = EnumStyle::GoOn;
inline constexpr uint8_t CO = k_nConstOnly;

// Rows of one instruction stand together and run in the order written.
inline constexpr structOperandRule k_arrOperandRules[] = {
    // High-speed counter instructions; on QXNW models nothing is range-checked.
    {op::DHSCS, K::HighSpeedWide, 2, W::I32, k_nNotQXNW, 0, 0, msgcode::HighSpeedCounterRange, A::Operand, GoOn},
    {op::DHSCR, K::HighSpeedWide, 2, W::I32, k_nNotQXNW, 0, 0, msgcode::HighSpeedCounterRange, A::Operand, GoOn},
    {op::DHSCR, K::SameCounter, 3, W::I32, k_nNotQXNW, 0, 0, msgcode::CounterOperandsDiffer, A::Mnemonic, GoOn, 2},
    {op::DHSZ, K::HighSpeedNarrow, 3, W::I32, k_nNotQXNW, 0, 0, msgcode::HighSpeedCounterRange, A::Operand, GoOn},
    {op::DHST, K::Value, 2, W::U16, k_nNotQXNW, 1, 128, msgcode::ConstantRange1To128, A::Operand, GoOn},
    {op::DHST, K::HighSpeedNarrow, 3, W::I32, k_nNotQXNW, 0, 0, msgcode::HighSpeedCounterRange, A::Operand, GoOn},
    {op::DHSP, K::Value, 2, W::I32, k_nNotQXNW, 1, 128, msgcode::ConstantRange1To128, A::Operand, GoOn},
    {op::DHSP, K::HighSpeedNarrow, 3, W::I32, k_nNotQXNW, 0, 0, msgcode::HighSpeedCounterRange, A::Operand, GoOn},
    {op::DHSCI, K::HighSpeedWide, 2, W::I32, k_nNotQXNW, 0, 0, msgcode::HighSpeedCounterRange, A::Operand, GoOn},
    {op::DHSCI, K::Value, 3, W::U16, k_nNotQXNW, 20, 41, msgcode::OperandRangeWrong, A::Operand, GoOn},
    {op::HCNT, K::HcntCounter, 1, W::I32, k_nNotPlainQX310, 0, 0, msgcode::HighSpeedCounterRange, A::Operand, Stop},
    {op::SPD, K::SpdInput, 1, W::I32, k_nNotPlainQX310, 0, 0, msgcode::OperandRangeWrong, A::Operand, Stop},

    // Pulse and positioning instructions.
    {op::PLSY, K::Value, 1, W::I32, CO | k_nQX380, 1, defs::k_nPulseOutputMaxHzQX380, msgcode::OperandRange1To200000, A::Operand, GoOn},
    {op::PLSY, K::Value, 1, W::I32, CO | k_nNotQX380, 1, defs::k_nPulseOutputMaxHz, msgcode::OperandRange1To100000, A::Operand, GoOn},
    {op::PLSY, K::Value, 2, W::I32, CO, 0, k_nNoLimit, msgcode::OperandMustBePositive, A::Operand, GoOn},
    {op::PLSY, K::Output, 3, W::I32, 0, 11, 0, msgcode::OperandRangeWrong, A::Operand, Stop},
    {op::PLSR, K::Value, 1, W::I32, CO, 10, 40000, msgcode::OperandRange10To20000, A::Operand, GoOn},
    {op::PLSR, K::Value, 2, W::I32, CO, 12, k_nNoLimit, msgcode::SecondBelow12, A::Operand, GoOn},
    {op::PLSR, K::Output, 4, W::I32, 0, 7, 0, msgcode::OperandRangeWrong, A::Operand, Stop},
    {op::PWM, K::Value, 1, W::S16, CO | k_nNotQXNW, 0, k_nNoLimit, msgcode::OperandMustNotBeNegative, A::Operand, GoOn},
    {op::PWM, K::Value, 2, W::S16, CO | k_nNotQXNW, 1, k_nNoLimit, msgcode::OperandMustExceedOne, A::Operand, GoOn},
    {op::PWM, K::NotAboveOther, 1, W::S16, k_nNotQXNW, 0, 0, msgcode::FirstAboveSecond, A::Mnemonic, GoOn, 2},
    {op::PWM, K::Output, 3, W::I32, k_nNotQXNW, 7, 0, msgcode::OperandRangeWrong, A::Operand, GoOn},
    {op::ZRN, K::Value, 1, W::I32, CO, 10, defs::k_nPulseOutputMaxHz, msgcode::PulseRange100k, A::Operand, GoOn},
    {op::ZRN, K::Output, 4, W::I32, 0, 7, 0, msgcode::OperandRangeWrong, A::Operand, Stop},
    {op::PLSV, K::Value, 1, W::I32, CO | k_nAbsolute | k_nQX380, 10, defs::k_nPulseOutputMaxHzQX380, msgcode::PulseRange200k, A::Operand, GoOn},
    {op::PLSV, K::Value, 1, W::I32, CO | k_nAbsolute | k_nNotQX380, 10, defs::k_nPulseOutputMaxHz, msgcode::PulseRange100k, A::Operand, GoOn},
    {op::PLSV, K::Output, 2, W::I32, 0, 7, 0, msgcode::OperandRangeWrong, A::Operand, Stop},
    {op::DRVI, K::Value, 2, W::I32, CO | k_nQX380, 10, defs::k_nPulseOutputMaxHzQX380, msgcode::OperandRange10To200000, A::Operand, GoOn},
    {op::DRVI, K::Value, 2, W::I32, CO | k_nNotQX380, 10, defs::k_nPulseOutputMaxHz, msgcode::PulseRange100k, A::Operand, GoOn},
    {op::DRVI, K::Output, 3, W::I32, 0, 11, 0, msgcode::OperandRangeWrong, A::Operand, Stop},
    {op::DRVA, K::Value, 2, W::I32, CO | k_nQX380, 10, defs::k_nPulseOutputMaxHzQX380, msgcode::OperandRange10To200000, A::Operand, GoOn},
    {op::DRVA, K::Value, 2, W::I32, CO | k_nNotQX380, 10, defs::k_nPulseOutputMaxHz, msgcode::PulseRange100k, A::Operand, GoOn},
    {op::DRVA, K::Output, 3, W::I32, 0, 11, 0, msgcode::OperandRangeWrong, A::Operand, Stop},
    {op::PLS, K::Value, 2, W::S16, CO, 0, 255, msgcode::OperandRange0To255, A::Operand, GoOn},
    {op::PLS, K::Output, 3, W::I32, 0, 7, 0, msgcode::OperandRangeWrong, A::Operand, Stop},
    {op::DSZR, K::Number, 2, W::I32, 0, 0, 7, msgcode::OperandRange0To7, A::Operand, GoOn},
    {op::DSZR, K::Output, 3, W::I32, 0, 7, 0, msgcode::OperandRangeWrong, A::Operand, GoOn},
    {oc::PR, K::Output, 3, W::I32, 0, 7, 0, msgcode::OperandRangeWrong, A::Operand, GoOn},
    {op::PLSB, K::Output, 5, W::I32, 0, 7, 0, msgcode::OperandRangeWrong, A::Operand, GoOn},

    // Communication and CAN instructions.
    // XMT and RCV: data, byte count, port (the definition's order).
    {op::XMT, K::CommPort, 3, W::U16, 0, 0, 0, msgcode::CommPortMissing, A::Operand, GoOn},
    {op::XMT, K::Value, 2, W::S16, CO, 0, k_nNoLimit, msgcode::OperandMustNotBeNegative, A::Operand, Stop},
    {op::RCV, K::CommPort, 3, W::U16, 0, 0, 0, msgcode::CommPortMissing, A::Operand, GoOn},
    {op::RCV, K::Value, 2, W::S16, CO, 0, k_nNoLimit, msgcode::OperandMustNotBeNegative, A::Operand, Stop},
    {op::MODBUS, K::ModbusPort, 1, W::S16, 0, 0, 0, "", A::Operand, GoOn},
    {op::MODLINK, K::ModbusPort, 1, W::S16, 0, 0, 0, "", A::Operand, GoOn},
    {op::MODRW, K::ModrwPort, 1, W::S16, 0, 0, 0, "", A::Operand, GoOn},
#define TARVIK_INVERTER_RULES(code) \
    {code, K::Value, 1, W::S16, 0, 1, 2, msgcode::FirstOneOrTwo, A::Operand, GoOn}, \
    {code, K::Value, 2, W::U16, CO, k_nNoFloor, 247, msgcode::OperandRangeTo247, A::Operand, GoOn, 0, 0}
    TARVIK_INVERTER_RULES(op::VQFWD),
    TARVIK_INVERTER_RULES(op::VQREV),
    TARVIK_INVERTER_RULES(op::VQDFWD),
    TARVIK_INVERTER_RULES(op::VQDREV),
    TARVIK_INVERTER_RULES(op::VQSTOP),
    {op::VQSTOP, K::Value, 3, W::U16, CO, k_nNoFloor, 2, msgcode::ZeroOneOrTwo, A::Operand, GoOn},
    TARVIK_INVERTER_RULES(op::VQFRQ),
    TARVIK_INVERTER_RULES(op::VQWRT),
    TARVIK_INVERTER_RULES(op::VQRDST),
    {op::VQRDST, K::Value, 3, W::U16, CO, k_nNoFloor, 6, msgcode::OperandRange0To6, A::Operand, GoOn},
    TARVIK_INVERTER_RULES(op::VQRD),
    TARVIK_INVERTER_RULES(oc::F14B),
    TARVIK_INVERTER_RULES(oc::F14C),
#undef TARVIK_INVERTER_RULES
    {op::CANXMT, K::CanPort, 1, W::U16, 0, 0, 0, msgcode::OperandRangeWrong, A::Operand, GoOn},
    {op::CANRCV, K::CanPort, 1, W::U16, 0, 0, 0, msgcode::OperandRangeWrong, A::Operand, GoOn},
    {op::CANMXMT, K::CanPort, 1, W::U16, 0, 0, 0, msgcode::OperandRangeWrong, A::Operand, GoOn},

    // Other model-dependent instructions.
    {op::EROMWR, K::EromArea, 1, W::I32, 0, 0, 7699, msgcode::EromAreaRange, A::Operand, GoOn},
    {op::EROMWR, K::EromCount, 2, W::S16, CO, 0, 0, "", A::Operand, GoOn},
    {op::EROMWR, K::EromSum, 2, W::S16, CO, 0, 7999, msgcode::FirstTwoSumAbove7000, A::Mnemonic, GoOn, 1},
    {op::REFF, K::ReffLimit, 1, W::S16, CO, 0, 0, msgcode::ReffRange, A::Limit, Stop},
    {op::RAMP, K::Value, 4, W::S16, CO, 1, k_nNoLimit, msgcode::OperandMustBePositive, A::Operand, GoOn},
    {op::HACKLE, K::Value, 4, W::S16, CO, 1, k_nNoLimit, msgcode::OperandMustBePositive, A::Operand, GoOn},
    {op::TRIANGLE, K::Value, 4, W::S16, CO, 1, k_nNoLimit, msgcode::OperandMustBePositive, A::Operand, GoOn},
    {oc::F2B1, K::Number, 3, W::I32, 0, 430, 434, msgcode::OperandRangeWrong, A::Operand, GoOn},

    // Value rules that hold on every model.
    {op::MC, K::Value, 1, W::S16, 0, 0, 7, msgcode::OperandRange0To7, A::Mnemonic, Stop},
    {op::MCR, K::Value, 1, W::S16, 0, 0, 7, msgcode::OperandRange0To7, A::Mnemonic, Stop},
    {op::CJ, K::Value, 1, W::U16, 0, k_nNoFloor, 127, msgcode::OperandRange0To127, A::Operand, Stop},
    {op::CTU, K::Number, 1, W::I32, 0, k_nNoFloor, 199, msgcode::CounterRangeC0ToC199, A::Operand, Stop},
    {op::CTR, K::Number, 1, W::I32, 0, k_nNoFloor, 199, msgcode::CounterRangeC0ToC199, A::Operand, Stop},
    {op::DCNT, K::Number, 1, W::I32, 0, 200, 235, msgcode::HighSpeedCounterOutsideC200ToC235, A::Operand, Stop},
    {op::SWAP, K::KnIs, 1, W::I32, 0, 4, 0, msgcode::BitGroupMustBe4, A::Operand, Stop},
    {op::XCH, K::XchPair, 1, W::I32, 0, 0, 0, "", A::Mnemonic, Stop, 2},
    {op::DXCH, K::XchPair, 1, W::I32, 0, 0, 0, "", A::Mnemonic, Stop, 2},
    {op::BMOV, K::KnPair, 1, W::I32, 0, 0, 0, msgcode::BitGroupSizesDiffer, A::Mnemonic, GoOn, 2},
    {op::BMOV, K::Value, 3, W::S16, CO, 1, k_nNoLimit, msgcode::OperandMustBePositive, A::Operand, Stop},
    {op::FMOV, K::KnPair, 1, W::I32, 0, 0, 0, msgcode::BitGroupSizesDiffer, A::Mnemonic, GoOn, 2},
    {op::FMOV, K::Value, 3, W::S16, CO, 1, k_nNoLimit, msgcode::OperandMustBePositive, A::Operand, Stop},
    {op::DFMOV, K::KnPair, 1, W::I32, 0, 0, 0, msgcode::BitGroupSizesDiffer, A::Mnemonic, GoOn, 2},
    {op::DFMOV, K::Value, 3, W::S16, CO, 1, k_nNoLimit, msgcode::OperandMustBePositive, A::Operand, Stop},
    {op::PUSH, K::Value, 3, W::S16, CO, 1, k_nNoLimit, msgcode::OperandMustBePositive, A::Operand, Stop},
    {op::FIFO, K::Value, 3, W::S16, CO, 1, k_nNoLimit, msgcode::OperandMustBePositive, A::Operand, Stop},
    {op::LIFO, K::Value, 3, W::S16, CO, 1, k_nNoLimit, msgcode::OperandMustBePositive, A::Operand, Stop},
#define TARVIK_WORD_SHIFT_RULES(code) \
    {code, K::KnPair, 1, W::I32, 0, 0, 0, msgcode::BitGroupSizesDiffer, A::Mnemonic, GoOn, 2}, \
    {code, K::Value, 3, W::S16, k_nEndUnlessConst, 0, k_nNoLimit, msgcode::OperandMustNotBeNegative, A::Operand, Stop}, \
    {code, K::Value, 4, W::S16, k_nEndUnlessConst, 0, k_nNoLimit, msgcode::OperandMustNotBeNegative, A::Operand, Stop}, \
    {code, K::NotBelowOther, 3, W::S16, 0, 0, 0, msgcode::ThirdBelowFourth, A::Mnemonic, Stop, 4}
    TARVIK_WORD_SHIFT_RULES(op::WSFL),
    TARVIK_WORD_SHIFT_RULES(op::WSFR),
#undef TARVIK_WORD_SHIFT_RULES
    {op::VABS, K::Value, 1, W::S16, CO, -32767, k_nNoLimit, msgcode::OperandRangeSigned16, A::Operand, Stop},
    {op::NEG, K::Value, 1, W::S16, CO, -32767, k_nNoLimit, msgcode::OperandRangeSigned16, A::Operand, Stop},
    {op::DVABS, K::Value, 1, W::I32, CO, -2147483647, k_nNoLimit, msgcode::OperandRangeSigned32, A::Operand, Stop},
    {op::DNEG, K::Value, 1, W::I32, CO, -2147483647, k_nNoLimit, msgcode::OperandRangeSigned32, A::Operand, Stop},
    {op::POWER, K::PowerDomain, 1, W::Real, 0, 0, 0, msgcode::OperandWrong, A::Mnemonic, Stop, 2},
#define TARVIK_SHIFT_RULES(code, n, error) \
    {code, K::KnIs, 1, W::I32, 0, n, 0, error, A::Operand, GoOn}, \
    {code, K::Value, 3, W::S16, CO, 0, k_nNoLimit, msgcode::OperandMustNotBeNegative, A::Operand, Stop}
    TARVIK_SHIFT_RULES(op::ROR, 4, msgcode::BitGroupMustBe4),
    TARVIK_SHIFT_RULES(op::ROL, 4, msgcode::BitGroupMustBe4),
    TARVIK_SHIFT_RULES(op::RCR, 4, msgcode::BitGroupMustBe4),
    TARVIK_SHIFT_RULES(op::RCL, 4, msgcode::BitGroupMustBe4),
    TARVIK_SHIFT_RULES(op::SHR, 4, msgcode::BitGroupMustBe4),
    TARVIK_SHIFT_RULES(op::SHL, 4, msgcode::BitGroupMustBe4),
    TARVIK_SHIFT_RULES(op::DROR, 8, msgcode::BitGroupMustBe8),
    TARVIK_SHIFT_RULES(op::DROL, 8, msgcode::BitGroupMustBe8),
    TARVIK_SHIFT_RULES(op::DRCR, 8, msgcode::BitGroupMustBe8),
    TARVIK_SHIFT_RULES(op::DRCL, 8, msgcode::BitGroupMustBe8),
    TARVIK_SHIFT_RULES(op::DSHR, 8, msgcode::BitGroupMustBe8),
    TARVIK_SHIFT_RULES(op::DSHL, 8, msgcode::BitGroupMustBe8),
#undef TARVIK_SHIFT_RULES
    {op::SFTR, K::Value, 3, W::S16, CO, 0, k_nNoLimit, msgcode::OperandMustNotBeNegative, A::Operand, GoOn},
    {op::SFTR, K::Value, 4, W::S16, CO, 0, k_nNoLimit, msgcode::OperandMustNotBeNegative, A::Operand, Stop},
    {op::SFTL, K::Value, 3, W::S16, CO, 0, k_nNoLimit, msgcode::OperandMustNotBeNegative, A::Operand, GoOn},
    {op::SFTL, K::Value, 4, W::S16, CO, 0, k_nNoLimit, msgcode::OperandMustNotBeNegative, A::Operand, Stop},
    {op::SEG, K::Value, 1, W::S16, CO, 0, 15, msgcode::OperandRange0To15, A::Operand, Stop},
    {op::DECO, K::Value, 1, W::S16, CO, 0, 15, msgcode::OperandRange0To15, A::Operand, Stop},
    {op::ASC, K::AscChars, 1, W::I32, 0, 0, 0, msgcode::AscIllegalCharacter, A::None, Stop},
    {op::ITA, K::KnIs, 1, W::I32, 0, 4, 0, msgcode::BitGroupMustBe4, A::Operand, GoOn},
    {op::ITA, K::KnIs, 2, W::I32, 0, 4, 0, msgcode::BitGroupMustBe4, A::Operand, GoOn},
    {op::ITA, K::Value, 3, W::U16, CO, 1, 256, msgcode::OperandRange1To256, A::Operand, Stop},
    {op::ATI, K::KnIs, 1, W::I32, 0, 4, 0, msgcode::BitGroupMustBe4, A::Operand, GoOn},
    {op::ATI, K::KnIs, 2, W::I32, 0, 4, 0, msgcode::BitGroupMustBe4, A::Operand, GoOn},
    {op::ATI, K::Value, 3, W::U16, CO, 1, 256, msgcode::OperandRange1To256, A::Operand, Stop},
    {op::REF, K::Number, 1, W::I32, 0, k_nNoFloor, k_nNoLimit, msgcode::IndexNotMultipleOf8, A::Operand, GoOn, 0, -1, 8},
    {op::REF, K::Value, 2, W::S16, CO, 1, 256, msgcode::MultipleOf8To256, A::Operand, Stop, 0, -1, 8},
    {op::ZRST, K::Value, 2, W::S16, CO, 0, k_nNoLimit, msgcode::OperandMustNotBeNegative, A::Operand, Stop},
    {op::ZSET, K::Value, 2, W::S16, CO, 0, k_nNoLimit, msgcode::OperandMustNotBeNegative, A::Operand, Stop},
#define TARVIK_BIT_NUMBER_RULE(code) {code, K::Value, 2, W::S16, CO, 0, 15, msgcode::OperandRange0To15, A::Operand, Stop}
    TARVIK_BIT_NUMBER_RULE(op::BLD),
    TARVIK_BIT_NUMBER_RULE(op::BLDI),
    TARVIK_BIT_NUMBER_RULE(op::BAND),
    TARVIK_BIT_NUMBER_RULE(op::BANI),
    TARVIK_BIT_NUMBER_RULE(op::BOR),
    TARVIK_BIT_NUMBER_RULE(op::BORI),
    TARVIK_BIT_NUMBER_RULE(op::BSET),
    TARVIK_BIT_NUMBER_RULE(op::BRST),
    TARVIK_BIT_NUMBER_RULE(op::BOUT),
#undef TARVIK_BIT_NUMBER_RULE
    {op::SUM, K::Value, 2, W::S16, CO, 0, 255, msgcode::OperandRange0To255, A::Operand, Stop},
    {op::DSUM, K::Value, 2, W::S16, CO, 0, 255, msgcode::OperandRange0To255, A::Operand, Stop},
    {op::RSUM, K::Value, 2, W::S16, CO, 0, 255, msgcode::OperandRange0To255, A::Operand, Stop},
    {op::VRRD, K::Value, 1, W::S16, CO, 0, 255, msgcode::OperandRange0To255, A::Operand, Stop},
    {op::CCITT, K::Value, 2, W::S16, CO, 0, k_nNoLimit, msgcode::OperandMustNotBeNegative, A::Operand, Stop},
    {op::CRC16, K::Value, 2, W::S16, CO, 0, k_nNoLimit, msgcode::OperandMustNotBeNegative, A::Operand, Stop},
    {op::LRC, K::Value, 2, W::S16, CO, 0, k_nNoLimit, msgcode::OperandMustNotBeNegative, A::Operand, Stop},
#define TARVIK_CHANNEL_RULES(code) \
    {code, K::Value, 1, W::S16, 0, 0, 7, msgcode::OperandRange0To7, A::Operand, GoOn}, \
    {code, K::Value, 4, W::S16, 0, 1, 32767, msgcode::OperandRange1To32767, A::Operand, Stop}
    TARVIK_CHANNEL_RULES(oc::F0BB),
    TARVIK_CHANNEL_RULES(oc::F0BC),
    TARVIK_CHANNEL_RULES(oc::F0E9),
    TARVIK_CHANNEL_RULES(oc::F0EA),
#undef TARVIK_CHANNEL_RULES
    {oc::F0DD, K::Number, 3, W::I32, 0, 900, 999, msgcode::OperandRange900To999, A::Operand, Stop},
    {oc::LCNV, K::Value, 4, W::U16, CO, 1, 64, msgcode::OperandRangeWrong, A::Operand, GoOn},
    {oc::ABSD, K::KnIs, 1, W::I32, 0, 4, 0, msgcode::BitGroupMustBe4, A::Operand, GoOn},
    {oc::ABSD, K::Value, 4, W::U16, CO, 1, 64, msgcode::OperandRangeWrong, A::Operand, GoOn},
    {oc::DABSD, K::KnIs, 1, W::I32, 0, 8, 0, msgcode::BitGroupMustBe8, A::Operand, GoOn},
    {oc::DABSD, K::Value, 4, W::U16, CO, 1, 64, msgcode::OperandRangeWrong, A::Operand, GoOn},
    {oc::F173, K::Value, 4, W::U16, CO, 2, 8, msgcode::OperandRange2To8, A::Operand, Stop},
};

// The rows of one instruction, in order; empty when it has no rules.
constexpr std::span<const structOperandRule> g_fRulesOf(unsigned instruction)
{
    size_t first = 0;
    while (first < std::size(k_arrOperandRules) && k_arrOperandRules[first].nInstruction != instruction)
        ++first;
    size_t last = first;
    while (last < std::size(k_arrOperandRules) && k_arrOperandRules[last].nInstruction == instruction)
        ++last;
    return std::span<const structOperandRule>(k_arrOperandRules + first, last - first);
}

// ---------------------------------------------------------------------------
// Instance numbers

enum class EnumCounter : uint8_t {
    HighSpeed,     // numbered from 1, not above the model's MaxHcnt (E0082)
    Communication, // numbered in every mode; a count not above MaxModbusIns (E1123)
    CommPeek,      // takes the communication counter's current value without advancing it
    Hour,          // numbers 0..255 (E0075); numbered even when over
    ERom,          // below the model's MaxERom (E1130)
    Waveform,      // below the model's MaxFGen (E0036)
    Can,           // below 159 (E1130)
    OwnCode,       // one counter per code, below nLimit (E1130)
};

struct structInstanceRule {
    uint16_t nInstruction;
    EnumCounter eCounter;
    unsigned nLimit = 0; // OwnCode and Can only
};

inline constexpr unsigned k_nCanLimit = 159;
inline constexpr unsigned k_nHourLimit = 256;

inline constexpr structInstanceRule k_arrInstanceRules[] = {
    {op::DHSCS, EnumCounter::HighSpeed}, {op::DHSCR, EnumCounter::HighSpeed}, {op::DHSZ, EnumCounter::HighSpeed},
    {op::DHST, EnumCounter::HighSpeed}, {op::DHSP, EnumCounter::HighSpeed}, {op::DHSCI, EnumCounter::HighSpeed},
    {oc::F221, EnumCounter::HighSpeed},
    {op::MODBUS, EnumCounter::Communication}, {op::MODRW, EnumCounter::Communication},
    {op::MODLINK, EnumCounter::Communication}, {op::VQFWD, EnumCounter::Communication},
    {op::VQREV, EnumCounter::Communication}, {op::VQDFWD, EnumCounter::Communication},
    {op::VQDREV, EnumCounter::Communication}, {op::VQSTOP, EnumCounter::Communication},
    {op::VQFRQ, EnumCounter::Communication}, {op::VQWRT, EnumCounter::Communication},
    {op::VQRDST, EnumCounter::Communication}, {op::VQRD, EnumCounter::Communication},
    {oc::F14B, EnumCounter::Communication}, {oc::F14C, EnumCounter::Communication},
    {oc::F3D1, EnumCounter::Communication}, {oc::F3D3, EnumCounter::Communication},
    {oc::F3D4, EnumCounter::Communication},
    {op::TMON, EnumCounter::CommPeek},
    {op::HOUR, EnumCounter::Hour},
    {op::EROMWR, EnumCounter::ERom},
    {op::RAMP, EnumCounter::Waveform}, {op::HACKLE, EnumCounter::Waveform}, {op::TRIANGLE, EnumCounter::Waveform},
    {op::CANXMT, EnumCounter::Can, k_nCanLimit}, {op::CANRCV, EnumCounter::Can, k_nCanLimit},
    {op::CANMXMT, EnumCounter::Can, k_nCanLimit},
    {oc::F210, EnumCounter::OwnCode, 1}, {oc::F2B1, EnumCounter::OwnCode, 5},
    {oc::F365, EnumCounter::OwnCode, 16}, {oc::F366, EnumCounter::OwnCode, 16},
    {oc::F367, EnumCounter::OwnCode, 16}, {oc::F36A, EnumCounter::OwnCode, 64},
    {oc::F371, EnumCounter::OwnCode, 64}, {oc::F372, EnumCounter::OwnCode, 64},
    {oc::F374, EnumCounter::OwnCode, 64},
};

constexpr const structInstanceRule* g_fInstanceRuleOf(unsigned instruction)
{
    for (const structInstanceRule& rule : k_arrInstanceRules)
        if (rule.nInstruction == instruction)
            return &rule;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Fast-input conflicts
//
// A resource is a high-speed counter Cn (HCNT), an interrupt event In (the
// heading of an interrupt program) or an input Xn measured by SPD (Sn). Each
// table row is one group of a checked resource: the input it shares and the
// resources that share it. The groups of a resource are tried in the order
// written; the first one holding a resource already in use names the input
// to report. A resource without rows never reports, though others may name it.

enum EnumResourceKind : uint16_t { RES_COUNTER = 0x0000, RES_INTERRUPT = 0x1000, RES_SPD = 0x2000 };
inline constexpr uint16_t k_nResourceKindMask = 0xF000;

constexpr uint16_t C(unsigned n) { return static_cast<uint16_t>(RES_COUNTER | n); }
constexpr uint16_t I(unsigned n) { return static_cast<uint16_t>(RES_INTERRUPT | n); }
constexpr uint16_t S(unsigned n) { return static_cast<uint16_t>(RES_SPD | n); }

inline constexpr size_t k_nMaxGroupMembers = 12;

struct structConflictGroup {
    uint16_t nChecked;                         // the resource being checked
    uint8_t nInput;                            // the shared input, reported as "X%d"
    uint16_t arrMembers[k_nMaxGroupMembers];   // resources sharing it; 0 ends the list early
};

// The usage ranges of a compile run.
inline constexpr unsigned k_nFirstFastCounter = 236;
inline constexpr unsigned k_nLastFastCounter = 306;
inline constexpr unsigned k_nFastInputCount = 16;
inline constexpr unsigned k_nInterruptEventCount = 36;

inline constexpr structConflictGroup k_arrCounterConflicts[] = {
    {C(236), 0, {C(242), C(244), C(246), C(247), C(249), C(251), C(252), C(254), I(0), I(10), S(0)}},
    {C(237), 1, {C(246), C(247), C(249), C(251), C(252), C(254), C(304), I(1), I(11), S(1)}},
    {C(238), 2, {C(242), C(244), C(247), C(249), C(252), C(254), I(2), I(12), S(2)}},
    {C(239), 3, {C(243), C(245), C(248), C(250), C(253), C(255), C(303), C(304), I(3), I(13), S(3)}},
    {C(240), 4, {C(248), C(250), C(253), C(255), C(303), C(305), I(4), I(14), S(4)}},
    {C(241), 5, {C(243), C(245), C(248), C(250), C(253), C(255), C(305), I(5), I(15), S(5)}},
    {C(242), 0, {C(236), C(244), C(246), C(247), C(249), C(251), C(252), C(254), I(0), I(10), S(0)}},
    {C(242), 2, {C(238), C(304), I(2), I(12), S(2)}},
    {C(243), 3, {C(239), C(245), C(248), C(250), C(253), C(255), C(303), C(304), I(3), I(13), S(3)}},
    {C(243), 5, {C(241), C(305), I(5), I(15), S(5)}},
    {C(244), 0, {C(236), C(242), C(246), C(247), C(249), C(251), C(252), C(254), I(0), I(10), S(0)}},
    {C(244), 2, {C(238), C(304), I(2), I(12), S(2)}},
    {C(244), 6, {C(301), C(306), I(6), I(16)}},
    {C(245), 3, {C(239), C(243), C(248), C(250), C(253), C(255), C(303), C(304), I(3), I(13), S(3)}},
    {C(245), 5, {C(241), C(305), I(5), I(15), S(5)}},
    {C(245), 7, {C(302), C(306), I(7), I(17)}},
    {C(246), 0, {C(236), C(242), C(244), C(247), C(249), C(251), C(252), C(254), I(0), I(10), S(0)}},
    {C(246), 1, {C(237), I(1), I(11), S(1)}},
    {C(247), 0, {C(236), C(242), C(244), C(246), C(249), C(251), C(252), C(254), I(0), I(10), S(0)}},
    {C(247), 1, {C(237), I(1), I(11), S(1)}},
    {C(247), 2, {C(238), C(304), I(2), I(12), S(2)}},
    {C(248), 3, {C(239), C(243), C(245), C(303), C(304), I(3), I(13), S(3)}},
    {C(248), 4, {C(240), C(250), C(253), C(255), C(305), I(4), I(14), S(4)}},
    {C(248), 5, {C(241), I(5), I(15), S(5)}},
    {C(249), 0, {C(236), C(242), C(244), C(246), C(247), C(251), C(252), C(254), I(0), I(10), S(0)}},
    {C(249), 1, {C(237), I(1), I(11), S(1)}},
    {C(249), 2, {C(238), C(304), I(2), I(12), S(2)}},
    {C(249), 6, {C(301), C(306), I(6), I(16)}},
    {C(250), 3, {C(239), C(243), C(245), C(303), C(304), I(3), I(13), S(3)}},
    {C(250), 4, {C(240), C(248), C(253), C(255), C(305), I(4), I(14), S(4)}},
    {C(250), 5, {C(241), I(5), I(15), S(5)}},
    {C(250), 7, {C(302), C(306), I(7), I(17)}},
    {C(251), 0, {C(236), C(242), C(244), C(246), C(247), C(249), C(252), C(254), I(0), I(10), S(0)}},
    {C(251), 1, {C(237), I(1), I(11), S(1)}},
    {C(252), 0, {C(236), C(242), C(244), C(246), C(247), C(249), C(251), C(254), I(0), I(10), S(0)}},
    {C(252), 1, {C(237), I(1), I(11), S(1)}},
    {C(252), 2, {C(238), C(304), I(2), I(12), S(2)}},
    {C(253), 3, {C(239), C(243), C(245), C(303), C(304), I(3), I(13), S(3)}},
    {C(253), 4, {C(240), C(248), C(250), C(255), C(305), I(4), I(14), S(4)}},
    {C(253), 5, {C(241), I(5), I(15), S(5)}},
    {C(254), 0, {C(236), C(242), C(244), C(246), C(247), C(249), C(251), C(252), I(0), I(10), S(0)}},
    {C(254), 1, {C(237), I(1), I(11), S(1)}},
    {C(254), 2, {C(238), C(304), I(2), I(12), S(2)}},
    {C(254), 6, {C(301), C(306), I(6), I(16)}},
    {C(255), 3, {C(239), C(243), C(245), C(303), C(304), I(3), I(13), S(3)}},
    {C(255), 4, {C(240), C(248), C(250), C(253), C(305), I(4), I(14), S(4)}},
    {C(255), 5, {C(241), I(5), I(15), S(5)}},
    {C(255), 7, {C(302), C(306), I(7), I(17)}},
    {C(301), 6, {C(244), C(249), C(254), C(306), I(6), I(16)}},
    {C(302), 7, {C(245), C(250), C(255), C(306), I(7), I(17)}},
    {C(303), 3, {C(239), C(243), C(245), C(248), C(250), C(253), C(255), C(304), I(3), I(13), S(3)}},
    {C(303), 4, {C(240), C(305), I(4), I(14), S(4)}},
    {C(304), 2, {C(238), C(242), C(244), C(247), C(249), C(252), C(254), I(2), I(12), S(2)}},
    {C(304), 3, {C(239), C(243), C(245), C(248), C(250), C(253), C(255), C(303), I(3), I(13), S(3)}},
    {C(305), 4, {C(240), C(248), C(250), C(253), C(255), C(303), I(4), I(14), S(4)}},
    {C(305), 5, {C(241), C(243), C(245), I(5), I(15), S(5)}},
    {C(306), 6, {C(244), C(249), C(254), C(301), I(6), I(16)}},
    {C(306), 7, {C(245), C(250), C(255), C(302), I(7), I(17)}},
};

inline constexpr structConflictGroup k_arrInterruptConflicts[] = {
    {I(0), 0, {C(236), C(242), C(244), C(246), C(247), C(249), C(251), C(252), C(254), I(10), S(0)}},
    {I(1), 1, {C(237), C(246), C(247), C(249), C(251), C(252), C(254), I(11), S(1)}},
    {I(2), 2, {C(238), C(242), C(244), C(247), C(249), C(252), C(254), C(304), I(12), S(2)}},
    {I(3), 3, {C(239), C(243), C(245), C(248), C(250), C(253), C(255), C(303), C(304), I(13), S(3)}},
    {I(4), 4, {C(240), C(248), C(250), C(253), C(255), C(303), C(305), I(14), S(4)}},
    {I(5), 5, {C(241), C(243), C(245), C(248), C(250), C(253), C(255), C(305), I(15), S(5)}},
    {I(6), 6, {C(244), C(249), C(254), C(301), C(306), I(16)}},
    {I(7), 7, {C(245), C(250), C(255), C(302), C(306), I(17)}},
    {I(10), 0, {C(236), C(242), C(244), C(246), C(247), C(249), C(251), C(252), C(254), I(0), S(0)}},
    {I(11), 1, {C(237), C(246), C(247), C(249), C(251), C(252), C(254), I(1), S(1)}},
    {I(12), 2, {C(238), C(242), C(244), C(247), C(249), C(252), C(254), C(304), I(2), S(2)}},
    {I(13), 3, {C(239), C(243), C(245), C(248), C(250), C(253), C(255), I(3), S(3)}},
    {I(14), 4, {C(240), C(248), C(250), C(253), C(255), I(4), S(4)}},
    {I(15), 5, {C(241), C(243), C(245), C(248), C(250), C(253), C(255), I(5), S(5)}},
    {I(16), 6, {C(244), C(249), C(254), I(6)}},
    {I(17), 7, {C(245), C(250), C(255), I(7)}},
};

inline constexpr structConflictGroup k_arrSpdConflicts[] = {
    {S(0), 0, {C(236), C(242), C(244), C(246), C(247), C(249), C(251), C(252), C(254), I(0), I(10)}},
    {S(1), 1, {C(237), C(246), C(247), C(249), C(251), C(252), C(254), I(1), I(11)}},
    {S(2), 2, {C(238), C(242), C(244), C(247), C(249), C(252), C(254), C(304), I(2), I(12)}},
    {S(3), 3, {C(239), C(243), C(245), C(248), C(250), C(253), C(255), C(303), C(304), I(3), I(13)}},
    {S(4), 4, {C(240), C(248), C(250), C(253), C(255), C(303), C(305), I(4), I(14)}},
    {S(5), 5, {C(241), C(243), C(245), C(248), C(250), C(253), C(255), C(305), I(5), I(15)}},
};

inline constexpr structConflictGroup k_arrCounterConflictsNW[] = {
    {C(236), 0, {C(242), C(244), C(246), C(247), C(249), C(251), C(252), C(254), I(0), I(10), S(0)}},
    {C(237), 1, {C(246), C(247), C(249), C(251), C(252), C(254), I(1), I(11), S(1)}},
    {C(238), 2, {C(284), I(2), I(12), S(2)}},
    {C(239), 3, {C(243), C(245), C(248), C(250), C(253), C(255), C(283), C(284), I(3), I(13), S(3)}},
    {C(240), 4, {C(248), C(250), C(253), C(255), C(283), C(284), I(4), I(14), S(4)}},
    {C(241), 5, {C(285), I(5), I(15), S(5)}},
    {C(242), 0, {C(236), C(244), C(246), C(247), C(249), C(251), C(252), C(254), I(0), I(10), S(0)}},
    {C(243), 3, {C(239), C(245), C(248), C(250), C(253), C(255), C(283), C(284), I(3), I(13), S(3)}},
    {C(244), 0, {C(236), C(242), C(246), C(247), C(249), C(251), C(252), C(254), I(0), I(10), S(0)}},
    {C(245), 3, {C(239), C(243), C(248), C(250), C(253), C(255), C(283), C(284), I(3), I(13), S(3)}},
    {C(246), 0, {C(236), C(242), C(244), C(247), C(249), C(251), C(252), C(254), I(0), I(10), S(0)}},
    {C(246), 1, {C(237), I(1), I(11), S(1)}},
    {C(247), 0, {C(236), C(242), C(244), C(246), C(249), C(251), C(252), C(254), I(0), I(10), S(0)}},
    {C(247), 1, {C(237), I(1), I(11), S(1)}},
    {C(248), 3, {C(239), C(243), C(245), C(250), C(253), C(255), C(283), C(284), I(3), I(13), S(3)}},
    {C(248), 4, {C(240), I(4), I(14), S(4)}},
    {C(249), 0, {C(236), C(242), C(244), C(246), C(247), C(251), C(252), C(254), I(0), I(10), S(0)}},
    {C(249), 1, {C(237), I(1), I(11), S(1)}},
    {C(250), 3, {C(239), C(243), C(245), C(248), C(253), C(255), C(283), C(284), I(3), I(13), S(3)}},
    {C(250), 4, {C(240), I(4), I(14), S(4)}},
    {C(251), 0, {C(236), C(242), C(244), C(246), C(247), C(249), C(252), C(254), I(0), I(10), S(0)}},
    {C(251), 1, {C(237), I(1), I(11), S(1)}},
    {C(252), 0, {C(236), C(242), C(244), C(246), C(247), C(249), C(251), C(254), I(0), I(10), S(0)}},
    {C(252), 1, {C(237), I(1), I(11), S(1)}},
    {C(253), 3, {C(239), C(243), C(245), C(248), C(250), C(255), C(283), C(284), I(3), I(13), S(3)}},
    {C(253), 4, {C(240), I(4), I(14), S(4)}},
    {C(254), 0, {C(236), C(242), C(244), C(246), C(247), C(249), C(251), C(252), I(0), I(10), S(0)}},
    {C(254), 1, {C(237), I(1), I(11), S(1)}},
    {C(255), 3, {C(239), C(243), C(245), C(248), C(250), C(253), C(283), C(284), I(3), I(13), S(3)}},
    {C(255), 4, {C(240), I(4), I(14), S(4)}},
    {C(256), 8, {C(262), C(264), C(266), C(267), C(269), C(271), C(272), C(274), I(20), I(28), S(8)}},
    {C(257), 9, {C(266), C(267), C(269), C(271), C(272), C(274), I(21), I(29), S(9)}},
    {C(258), 10, {C(294), I(22), I(30), S(10)}},
    {C(259), 11, {C(263), C(265), C(268), C(270), C(273), C(275), C(293), C(294), I(23), I(31), S(11)}},
    {C(260), 12, {C(268), C(270), C(273), C(275), C(293), C(295), I(24), I(32), S(12)}},
    {C(261), 13, {C(295), I(25), I(33), S(13)}},
    {C(262), 8, {C(256), C(264), C(266), C(267), C(269), C(271), C(272), C(274), I(20), I(28), S(8)}},
    {C(263), 11, {C(259), C(265), C(268), C(270), C(273), C(275), C(293), C(294), I(23), I(31), S(11)}},
    {C(264), 8, {C(256), C(262), C(266), C(267), C(269), C(271), C(272), C(274), I(20), I(28), S(8)}},
    {C(265), 11, {C(259), C(263), C(268), C(270), C(273), C(275), C(293), C(294), I(23), I(31), S(11)}},
    {C(266), 8, {C(256), C(262), C(264), C(267), C(269), C(271), C(272), C(274), I(20), I(28), S(8)}},
    {C(266), 9, {C(257), I(21), I(29), S(9)}},
    {C(267), 8, {C(256), C(262), C(264), C(266), C(269), C(271), C(272), C(274), I(20), I(28), S(8)}},
    {C(267), 9, {C(257), I(21), I(29), S(9)}},
    {C(268), 11, {C(260), C(263), C(265), C(270), C(273), C(275), C(293), C(294), I(23), I(31), S(11)}},
    {C(268), 12, {C(295), I(24), I(32), S(12)}},
    {C(270), 11, {C(260), C(263), C(265), C(268), C(273), C(275), C(293), C(294), I(23), I(31), S(11)}},
    {C(270), 12, {C(295), I(24), I(32), S(12)}},
    {C(271), 8, {C(256), C(262), C(264), C(266), C(267), C(269), C(272), C(274), I(20), I(28), S(8)}},
    {C(271), 9, {C(257), I(21), I(29), S(9)}},
    {C(272), 8, {C(256), C(262), C(264), C(266), C(267), C(269), C(271), C(274), I(20), I(28), S(8)}},
    {C(272), 9, {C(257), I(21), I(29), S(9)}},
    {C(273), 11, {C(260), C(263), C(265), C(268), C(270), C(275), C(293), C(294), I(23), I(31), S(11)}},
    {C(273), 12, {C(295), I(24), I(32), S(12)}},
    {C(274), 8, {C(256), C(262), C(264), C(266), C(267), C(269), C(271), C(272), I(20), I(28), S(8)}},
    {C(274), 9, {C(257), I(21), I(29), S(9)}},
    {C(275), 11, {C(260), C(263), C(265), C(268), C(270), C(273), C(293), C(294), I(23), I(31), S(11)}},
    {C(275), 12, {C(295), I(24), I(32), S(12)}},
    {C(281), 6, {C(286), I(6), I(16), S(6)}},
    {C(282), 7, {C(286), I(7), I(17), S(7)}},
    {C(283), 3, {C(239), C(243), C(245), C(248), C(250), C(253), C(255), C(284), I(3), I(13), S(3)}},
    {C(283), 4, {C(240), I(4), I(14), S(4)}},
    {C(284), 2, {C(238), I(2), I(12), S(2)}},
    {C(284), 3, {C(239), C(243), C(245), C(248), C(250), C(253), C(255), C(283), I(3), I(13), S(3)}},
    {C(285), 4, {C(240), C(248), C(250), C(253), C(255), C(283), I(4), I(14), S(4)}},
    {C(285), 5, {C(241), I(5), I(15), S(5)}},
    {C(286), 6, {C(281), I(6), I(16), S(6)}},
    {C(286), 7, {C(282), I(7), I(17), S(7)}},
    {C(291), 14, {C(296), I(26), I(34), S(14)}},
    {C(292), 15, {C(296), I(27), I(35), S(15)}},
    {C(293), 11, {C(260), C(263), C(265), C(268), C(270), C(273), C(275), C(294), I(23), I(31), S(11)}},
    {C(293), 12, {C(295), I(24), I(32), S(12)}},
    {C(294), 10, {C(258), I(22), I(30), S(10)}},
    {C(294), 11, {C(259), C(263), C(265), C(268), C(270), C(273), C(275), C(293), I(23), I(31), S(11)}},
    {C(295), 12, {C(260), C(268), C(270), C(273), C(275), C(293), I(24), I(32), S(12)}},
    {C(295), 13, {C(261), I(25), I(33), S(13)}},
    {C(296), 14, {C(291), I(26), I(34), S(14)}},
    {C(296), 15, {C(292), I(27), I(35), S(15)}},
};

inline constexpr structConflictGroup k_arrInterruptConflictsNW[] = {
    {I(0), 0, {C(236), C(242), C(244), C(246), C(247), C(249), C(251), C(252), C(254), I(10), S(0)}},
    {I(1), 1, {C(237), C(246), C(247), C(249), C(251), C(252), C(254), I(11), S(1)}},
    {I(2), 2, {C(238), C(284), I(12), S(2)}},
    {I(3), 3, {C(239), C(243), C(245), C(248), C(250), C(253), C(255), C(283), C(284), I(13), S(3)}},
    {I(4), 4, {C(240), C(248), C(250), C(253), C(255), C(283), C(284), I(14), S(4)}},
    {I(5), 5, {C(241), C(285), I(15), S(5)}},
    {I(6), 6, {C(281), C(286), I(16), S(6)}},
    {I(7), 7, {C(282), C(286), I(17), S(7)}},
    {I(10), 0, {C(236), C(242), C(244), C(246), C(247), C(249), C(251), C(252), C(254), I(0), S(0)}},
    {I(11), 1, {C(237), C(246), C(247), C(249), C(251), C(252), C(254), I(1), S(1)}},
    {I(12), 2, {C(238), C(284), I(2), S(2)}},
    {I(13), 3, {C(239), C(243), C(245), C(248), C(250), C(253), C(255), C(283), C(284), I(3), S(3)}},
    {I(14), 4, {C(240), C(248), C(250), C(253), C(255), C(283), C(284), I(4), S(4)}},
    {I(15), 5, {C(241), C(285), I(5), S(5)}},
    {I(16), 6, {C(281), C(286), I(6), S(6)}},
    {I(17), 7, {C(282), C(286), I(7), S(7)}},
    {I(20), 8, {C(256), C(262), C(264), C(266), C(267), C(269), C(271), C(272), C(274), I(28), S(8)}},
    {I(21), 9, {C(257), C(266), C(267), C(269), C(271), C(272), C(274), I(29), S(9)}},
    {I(22), 10, {C(258), C(294), I(30), S(10)}},
    {I(23), 11, {C(263), C(265), C(268), C(270), C(273), C(275), C(293), C(294), I(31), S(11)}},
    {I(24), 12, {C(260), C(268), C(270), C(273), C(275), C(293), C(295), I(32), S(12)}},
    {I(25), 13, {C(261), C(295), I(33), S(13)}},
    {I(26), 14, {C(291), C(296), I(34), S(14)}},
    {I(27), 15, {C(292), C(296), I(35), S(15)}},
    {I(28), 8, {C(256), C(262), C(264), C(266), C(267), C(269), C(271), C(272), C(274), I(20), S(8)}},
    {I(29), 9, {C(257), C(266), C(267), C(269), C(271), C(272), C(274), I(21), S(9)}},
    {I(30), 10, {C(258), C(294), I(22), S(10)}},
    {I(31), 11, {C(263), C(265), C(268), C(270), C(273), C(275), C(293), C(294), I(23), S(11)}},
    {I(32), 12, {C(260), C(268), C(270), C(273), C(275), C(293), C(295), I(24), S(12)}},
    {I(33), 13, {C(261), C(295), I(25), S(13)}},
    {I(34), 14, {C(291), C(296), I(26), S(14)}},
    {I(35), 15, {C(292), C(296), I(27), S(15)}},
};

inline constexpr structConflictGroup k_arrSpdConflictsNW[] = {
    {S(0), 0, {C(236), C(242), C(244), C(246), C(247), C(249), C(251), C(252), C(254), I(0), I(10)}},
    {S(1), 1, {C(237), C(246), C(247), C(249), C(251), C(252), C(254), I(1), I(11)}},
    {S(2), 2, {C(238), C(284), I(2), I(12)}},
    {S(3), 3, {C(239), C(243), C(245), C(248), C(250), C(253), C(255), C(283), C(284), I(3), I(13)}},
    {S(4), 4, {C(240), C(248), C(250), C(253), C(255), C(283), C(284), I(4), I(14)}},
    {S(5), 5, {C(241), C(285), I(5), I(15)}},
    {S(6), 6, {C(281), C(286), I(6), I(16)}},
    {S(7), 7, {C(282), C(286), I(7), I(17)}},
    {S(8), 8, {C(256), C(262), C(264), C(266), C(267), C(269), C(271), C(272), C(274), I(20), I(28)}},
    {S(9), 9, {C(257), C(266), C(267), C(269), C(271), C(272), C(274), I(21), I(29)}},
    {S(10), 10, {C(258), C(294), I(22), I(30)}},
    {S(11), 11, {C(263), C(265), C(268), C(270), C(273), C(275), C(293), C(294), I(23), I(31)}},
    {S(12), 12, {C(260), C(268), C(270), C(273), C(275), C(293), C(295), I(24), I(32)}},
    {S(13), 13, {C(261), C(295), I(25), I(33)}},
    {S(14), 14, {C(291), C(296), I(26), I(34)}},
    {S(15), 15, {C(292), C(296), I(27), I(35)}},
};

// The table of a resource kind for a model variant.
constexpr std::span<const structConflictGroup> g_fConflictTable(EnumResourceKind kind, bool qxnw)
{
    switch (kind) {
    case RES_COUNTER:
        return qxnw ? std::span<const structConflictGroup>(k_arrCounterConflictsNW)
                    : std::span<const structConflictGroup>(k_arrCounterConflicts);
    case RES_INTERRUPT:
        return qxnw ? std::span<const structConflictGroup>(k_arrInterruptConflictsNW)
                    : std::span<const structConflictGroup>(k_arrInterruptConflicts);
    case RES_SPD:
        return qxnw ? std::span<const structConflictGroup>(k_arrSpdConflictsNW)
                    : std::span<const structConflictGroup>(k_arrSpdConflicts);
    }
    return {};
}

// The input a resource conflicts on, given which resources are in use
// (isUsed(resource) -> bool); -1 when none of its groups holds a used one.
template <typename UsedFn>
constexpr int g_fFindConflict(uint16_t resource, bool qxnw, UsedFn isUsed)
{
    const auto kind = static_cast<EnumResourceKind>(resource & k_nResourceKindMask);
    for (const structConflictGroup& group : g_fConflictTable(kind, qxnw)) {
        if (group.nChecked != resource)
            continue;
        for (uint16_t member : group.arrMembers) {
            if (member == 0)
                break;
            if (isUsed(member))
                return group.nInput;
        }
    }
    return -1;
}

} // namespace rules
