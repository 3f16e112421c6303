// The clock instructions (read and write the simulated clock, add and
// subtract times of day, hour meters), the potentiometer read and the
// instructions whose hardware does not exist on the PC.

#include "sim/ExecData.h"

#include "sim/FlashBlock.h"
#include "sim/InstructionLengths.h"

#include "defs/InstructionTable.h"

#include <array>

namespace sim {

using namespace data;
namespace O = inst::Opcode;

namespace {

constexpr unsigned k_nSMClockError = 193;

// A time of day: hour, minute, second.
using Time = std::array<int, 3>;

// Reads time `which` (0, 1) word by word in the order second, minute,
// hour, each checked against its range when it is read.
uint8_t ReadTimes(CExecUCode& x, const uint8_t* ip, Time& a, Time& b)
{
    static constexpr int k_limit[3] = {23, 59, 59};
    for (int part = 2; part >= 0; --part) {
        for (int which = 0; which < 2; ++which) {
            uint16_t v = 0;
            if (uint8_t status = x.get_word(ip + k_nFirst + which * k_nWord, &v, static_cast<uint16_t>(part), 1))
                return status;
            const int value = S16(v);
            if (value < 0 || value > k_limit[part])
                return RUNERR_OPERAND_VALUE;
            (which == 0 ? a : b)[static_cast<size_t>(part)] = value;
        }
    }
    return 0;
}

uint8_t WriteTime(CExecUCode& x, const uint8_t* op, const Time& t)
{
    const uint16_t words[3] = {static_cast<uint16_t>(t[0]), static_cast<uint16_t>(t[1]), static_cast<uint16_t>(t[2])};
    return x.save_word(op, words, 0, 3);
}

} // namespace

uint8_t CExecUCode::f_CI_TRD(EXC_ENV* e)
{
    if (!On(e))
        return 0;
    uint16_t clock[7];
    for (unsigned i = 0; i < 7; ++i)
        clock[i] = elems.Get_SD(100 + i);
    return save_word(e->ip + k_nFirst, clock, 0, 7);
}

uint8_t CExecUCode::f_CI_TWR(EXC_ENV* e)
{
    if (!On(e))
        return 0;
    Flag(elems, k_nSMClockError, false);
    uint16_t clock[7] = {};
    if (uint8_t status = get_word(e->ip + k_nFirst, clock, 0, 7)) {
        Flag(elems, k_nSMClockError, true);
        return status;
    }
    if (clock[0] < 2000 || clock[0] > 2099 ||
        slave.ApplyClock(clock[0], clock[1], clock[2], clock[3], clock[4], clock[5]) != 0) {
        Flag(elems, k_nSMClockError, true);
        return RUNERR_CLOCK;
    }
    return 0;
}

uint8_t CExecUCode::f_CI_TADD(EXC_ENV* e)
{
    if (!On(e))
        return 0;
    Flag(elems, k_nSMZero, false);
    Flag(elems, k_nSMCarry, false);
    Time a{}, b{};
    if (uint8_t status = ReadTimes(*this, e->ip, a, b))
        return status;
    Time r{};
    int carry = 0;
    r[2] = a[2] + b[2];
    if (r[2] >= 60) { r[2] -= 60; carry = 1; }
    r[1] = a[1] + b[1] + carry;
    carry = 0;
    if (r[1] >= 60) { r[1] -= 60; carry = 1; }
    r[0] = a[0] + b[0] + carry;
    if (r[0] > 23) {
        r[0] -= 24;
        Flag(elems, k_nSMCarry, true);
    }
    Flag(elems, k_nSMZero, r[0] == 0 && r[1] == 0 && r[2] == 0);
    return WriteTime(*this, e->ip + k_nFirst + 2 * k_nWord, r);
}

uint8_t CExecUCode::f_CI_TSUB(EXC_ENV* e)
{
    if (!On(e))
        return 0;
    Flag(elems, k_nSMZero, false);
    Flag(elems, k_nSMBorrow, false);
    Time a{}, b{};
    if (uint8_t status = ReadTimes(*this, e->ip, a, b))
        return status;
    Time r{};
    int borrow = 0;
    r[2] = a[2] - b[2];
    if (r[2] < 0) { r[2] += 60; borrow = 1; }
    r[1] = a[1] - borrow - b[1];
    borrow = 0;
    if (r[1] < 0) { r[1] += 60; borrow = 1; }
    r[0] = a[0] - borrow - b[0];
    if (r[0] < 0) {
        r[0] += 24;
        Flag(elems, k_nSMBorrow, true);
    }
    Flag(elems, k_nSMZero, r[0] == 0 && r[1] == 0 && r[2] == 0);
    return WriteTime(*this, e->ip + k_nFirst + 2 * k_nWord, r);
}

uint8_t CExecUCode::f_CI_HOUR(EXC_ENV* e)
{
    const unsigned k = g_fReadBE16(e->ip + 14);
    if (k >= env.hour_meter.size())
        return 0;
    structHourMeter& meter = env.hour_meter[k];
    if (!On(e)) {
        meter.flag = 0;
        return 0;
    }
    const uint8_t* limitOp = e->ip + k_nFirst;
    const uint8_t* meterOp = limitOp + k_nWord;
    uint16_t limitWord = 0;
    if (uint8_t status = Access<uint16_t>::Get(*this, limitOp, limitWord))
        return status;
    const int limit = S16(limitWord);
    if (limit < 0)
        return RUNERR_OPERAND_VALUE;
    uint16_t words[2] = {};
    if (uint8_t status = get_word(meterOp, words, 0, 2))
        return status;
    int hours = S16(words[0]) < 0 ? 0 : S16(words[0]);
    const int now = elems.Get_SD(104) * 60 + elems.Get_SD(105);
    if (meter.flag) {
        int seconds = S16(words[1]);
        if (seconds < 0 || seconds > 3599)
            seconds = 0;
        int d = now - meter.value;
        if (d < 0)
            d += 3600;
        seconds += d;
        if (seconds >= 3600) {
            hours = hours >= 32767 ? 0 : hours + 1;
            seconds -= 3600;
        }
        const uint16_t out[2] = {static_cast<uint16_t>(hours), static_cast<uint16_t>(seconds)};
        if (uint8_t status = save_word(meterOp, out, 0, 2))
            return status;
    }
    meter.value = now;
    if (hours >= limit) {
        const uint8_t one = 1;
        if (uint8_t status = save_char(meterOp + k_nWord, &one, 0, 1))
            return status;
    }
    meter.flag = 1;
    return 0;
}

uint8_t CExecUCode::f_CI_VRRD(EXC_ENV* e)
{
    if (!On(e))
        return 0;
    const uint8_t* numberOp = e->ip + k_nFirst;
    if (numberOp[0] != inst::CastCode::K)
        return RUNERR_OPERAND_KIND;
    const unsigned number = numberOp[3];
    if (number > 1)
        return 0;
    return Access<uint16_t>::Save(*this, numberOp + k_nWord, env.vr_value[number]);
}

// Communication, positioning and inverter instructions whose hardware the
// simulated PLC does not have: accepted and passed over.
uint8_t CExecUCode::f_CI_ABS(EXC_ENV*) { return STATUS_OK; }
uint8_t CExecUCode::f_CI_DSZR(EXC_ENV*) { return STATUS_DONE; }

std::span<const CExecUCode::structBinding> CExecUCode::ClockBindings()
{
    static constexpr structBinding k_arr[] = {
        {O::TRD, &CExecUCode::f_CI_TRD, false}, {O::TWR, &CExecUCode::f_CI_TWR, false},
        {O::TADD, &CExecUCode::f_CI_TADD, false}, {O::TSUB, &CExecUCode::f_CI_TSUB, false},
        {O::HOUR, &CExecUCode::f_CI_HOUR, false}, {O::VRRD, &CExecUCode::f_CI_VRRD, false},
        {O::EROMWR, &CExecUCode::f_CI_ABS, false}, {O::REF, &CExecUCode::f_CI_ABS, false},
        {O::REFF, &CExecUCode::f_CI_ABS, false}, {O::XMT, &CExecUCode::f_CI_ABS, false},
        {O::RCV, &CExecUCode::f_CI_ABS, false}, {O::ABS, &CExecUCode::f_CI_ABS, false},
        {O::ZRN, &CExecUCode::f_CI_ABS, false}, {O::PLSV, &CExecUCode::f_CI_ABS, false},
        {O::DRVI, &CExecUCode::f_CI_ABS, false}, {O::DRVA, &CExecUCode::f_CI_ABS, false},
        {O::DSZR, &CExecUCode::f_CI_DSZR, false}, {inst::OtherCode::PR, &CExecUCode::f_CI_DSZR, false},
        {O::PLSB, &CExecUCode::f_CI_DSZR, false}, {O::MODRW, &CExecUCode::f_CI_DSZR, false},
    };
    return k_arr;
}

} // namespace sim
