// Pulse outputs on Y0 and Y1: pulse trains (PLSY), pulse-width modulation
// (PWM), trains with acceleration and deceleration (PLSR) and envelopes of
// segments (PLS). No real pulses are produced: a job marks its output busy
// and lets the time it would take run down with the measured scan time.

#include "sim/ExecData.h"

#include "sim/FlashBlock.h"

#include "defs/InstructionTable.h"
#include "defs/PulseOutputs.h"

#include <algorithm>
#include <cmath>

namespace sim {

using namespace data;
namespace O = inst::Opcode;

namespace {

constexpr unsigned k_nSMStop = 80; // SM80 (Y0), SM81 (Y1): stop the output's job
constexpr unsigned k_nSMBusy = 82; // SM82 (Y0), SM83 (Y1): the output is busy
constexpr uint32_t k_nPlsyMax = defs::k_nPulseOutputMaxHz;
// PLSR clamps its frequency into this range and goes on, where PLSY refuses one above its maximum.
constexpr int32_t k_nPlsrMax = 20000;
constexpr int32_t k_nPlsrMin = 10;

} // namespace

// Takes the output from an operand: the kind in the first byte, the number two bytes in. `channel`
// is written even when it is out of range, so it must not be used as an index unless the status is
// 0.
uint8_t CExecUCode::PulseOutput(const uint8_t* op, unsigned& channel) const
{
    if (op[0] != inst::CastCode::Y)
        return RUNERR_OPERAND_KIND;
    channel = g_fReadBE16(op + 2);
    return channel <= 1 ? uint8_t{0} : uint8_t{RUNERR_ADDRESS};
}

// Writes the output and its busy relay together. PWM with a width of 0 needs them to differ: busy,
// but off.
void CExecUCode::SetPulseY(unsigned channel, uint8_t busy, uint8_t y)
{
    elems.Set_Y(channel, y);
    elems.Set_SM(k_nSMBusy + channel, busy);
}

// Puts the channel back to its initial state, which drops the owner too, so another instruction
// can take the output.
void CExecUCode::StopPulse(unsigned channel)
{
    env.motion.pulse[channel] = structPulseChannel{};
    SetPulseY(channel, 0, 0);
}

// Answers 1 if any output has a job under way; one that has run out no longer counts, although its
// owner still holds the channel.
int CExecUCode::HasHighOut() const
{
    for (const structPulseChannel& ch : env.motion.pulse)
        if (ch.phase != 0 && ch.phase != k_nPulseRunOut)
            return 1;
    return 0;
}

bool CExecUCode::PulseRunning(unsigned channel) const
{
    const structPulseChannel& ch = env.motion.pulse[channel];
    return ch.job != PULSE_IDLE && ch.phase != 0 && ch.phase != k_nPulseRunOut;
}

// The rules every pulse instruction shares. 1 when the handler has nothing
// more to do (`status` says how it ended), 0 when it goes on with its job.
int CExecUCode::PulseCommon(EXC_ENV* e, const uint8_t* outputOp, uint8_t job, unsigned& channel, uint8_t& status)
{
    status = PulseOutput(outputOp, channel);
    if (status)
        return 1;
    structPulseChannel& ch = env.motion.pulse[channel];
    // The owner is the address of the instruction in the program. PLSY and PLS both use
    // PULSE_TRAIN, so the job alone would not tell them apart, nor two PLSY on the same output.
    const bool mine = ch.job == job && ch.owner == e->ip;
    // Only the owner stops the job. Another instruction for the same output whose logic is off
    // leaves it running.
    if (!On(e) || elems.Get_SM(k_nSMStop + channel)) {
        if (mine)
            StopPulse(channel);
        return 1;
    }
    // The output belongs to another instruction. This one ends with status 0, so waiting for an
    // output is not an error.
    if (ch.job != PULSE_IDLE && !mine)
        return 1;
    if (mine && ch.phase == k_nPulseRunOut) {
        // Run out: off once (the program may use the output afterwards),
        // but the output stays assigned to its owner.
        if (!ch.switched_off)
            SetPulseY(channel, 0, 0);
        ch.switched_off = true;
        return 1;
    }
    return 0;
}

// Lets a running job's time run down; at 0 the job has run out.
void CExecUCode::RunDownPulse(unsigned channel)
{
    // With 1000 ms left and scans of 300 ms, the rest goes 700, 400, 100, -200, and the job runs
    // out on the fourth call. The output stays on until the owner's next call of PulseCommon
    // switches it off.
    structPulseChannel& ch = env.motion.pulse[channel];
    ch.remaining -= scan_time_ms;
    if (ch.remaining <= 0)
        ch.phase = k_nPulseRunOut;
}

// Takes the channel for `owner` and shows the output busy and on. It does not set the frequency or
// pulse count; those are left to the handlers.
void CExecUCode::StartPulse(const uint8_t* owner, unsigned channel, uint8_t job, int64_t remaining)
{
    structPulseChannel& ch = env.motion.pulse[channel];
    ch.job = job;
    ch.phase = 1;
    ch.owner = owner;
    ch.remaining = remaining;
    SetPulseY(channel, 1, 1);
}

uint8_t CExecUCode::f_CI_PLSY(EXC_ENV* e)
{
    const uint8_t* ip = e->ip;
    unsigned channel = 0;
    uint8_t status = 0;
    if (PulseCommon(e, ip + k_nFirst + 2 * k_nWide, PULSE_TRAIN, channel, status))
        return status;
    uint32_t frequency = 0, count = 0;
    if ((status = GetPair(*this, ip + k_nFirst, frequency, count)))
        return status;
    structPulseChannel& ch = env.motion.pulse[channel];
    // PulseCommon has let this call through, so the channel is either idle or already held by this
    // instruction.
    if (ch.job == PULSE_IDLE) {
        // Frequency 0 starts nothing, which also keeps the division below from dividing by 0.
        if (frequency == 0)
            return 0;
        if (frequency > k_nPlsyMax || S32(count) < 0)
            return RUNERR_OPERAND_VALUE;
        ch.frequency = frequency;
        ch.pulses = S32(count);
        StartPulse(ip, channel, PULSE_TRAIN, static_cast<int64_t>(count / frequency) * 1000);
        return 0;
    }
    // While the train runs, the frequency is read afresh on each call. 0 ends the train without an
    // error; a value above the maximum ends it with one.
    if (frequency > k_nPlsyMax || frequency == 0) {
        StopPulse(channel);
        return frequency ? uint8_t{RUNERR_OPERAND_VALUE} : uint8_t{0};
    }
    ch.frequency = frequency;
    RunDownPulse(channel);
    return 0;
}

uint8_t CExecUCode::f_CI_PWM(EXC_ENV* e)
{
    const uint8_t* ip = e->ip;
    unsigned channel = 0;
    uint8_t status = 0;
    if (PulseCommon(e, ip + k_nFirst + 2 * k_nWord, PULSE_PWM, channel, status))
        return status;
    uint16_t width = 0, period = 0;
    if ((status = GetPair(*this, ip + k_nFirst, width, period)))
        return status;
    structPulseChannel& ch = env.motion.pulse[channel];
    // Width may equal the period, but the period must be above 0. Bad values stop this
    // instruction's own job, so it does not carry on with the old ones.
    if (S16(width) < 0 || S16(period) <= 0 || width > period) {
        if (ch.job == PULSE_PWM && ch.owner == ip)
            StopPulse(channel);
        return RUNERR_OPERAND_VALUE;
    }
    // Both values fit in 15 bits here, so one field holds the pair: period 100 and width 25 give
    // 100 * 65536 + 25 = 6553625. It serves to notice a change.
    const uint32_t values = static_cast<uint32_t>(period) << 16 | width;
    if (ch.job == PULSE_PWM && ch.frequency == values)
        return 0;
    // The remaining time of 0 has no effect, because this handler never calls RunDownPulse; the
    // job lasts until it is stopped.
    if (ch.job == PULSE_IDLE)
        StartPulse(ip, channel, PULSE_PWM, 0);
    ch.frequency = values;
    // A width of 0 keeps the output off; any other width shows it on.
    SetPulseY(channel, 1, width == 0 ? 0 : 1);
    return 0;
}

uint8_t CExecUCode::f_CI_PLSR(EXC_ENV* e)
{
    const uint8_t* ip = e->ip;
    unsigned channel = 0;
    uint8_t status = 0;
    // Operands in order: frequency as a word, pulse count as a double word, acceleration time as a
    // word, then the output.
    const uint8_t* countOp = ip + k_nFirst + k_nWord;
    const uint8_t* accelOp = countOp + k_nWide;
    if (PulseCommon(e, accelOp + k_nWord, PULSE_RAMP, channel, status))
        return status;
    structPulseChannel& ch = env.motion.pulse[channel];
    // Once the job runs, the operands are not read again, so new values count from the next start.
    if (ch.job == PULSE_RAMP) {
        RunDownPulse(channel);
        return 0;
    }
    uint16_t freqWord = 0, accelWord = 0;
    uint32_t countWord = 0;
    if ((status = Access<uint16_t>::Get(*this, ip + k_nFirst, freqWord)))
        return status;
    if ((status = Access<uint32_t>::Get(*this, countOp, countWord)))
        return status;
    if ((status = Access<uint16_t>::Get(*this, accelOp, accelWord)))
        return status;
    int64_t frequency = S16(freqWord);
    int64_t accel = S16(accelWord);
    const int64_t pulses = S32(countWord);
    // A frequency out of range is reported, yet the job still starts with the nearest limit: -5
    // becomes 10.
    if (frequency > k_nPlsrMax || frequency < k_nPlsrMin) {
        frequency = std::clamp<int64_t>(frequency, k_nPlsrMin, k_nPlsrMax);
        ErrDisps(RUNERR_OPERAND_VALUE);
    }
    if (accel > 10000 || pulses < 110)
        return RUNERR_OPERAND_VALUE;
    int64_t t = frequency * accel;
    // frequency * accel / 1000 is what both ramps take in pulses, so this bound holds them to 90.9
    // % of the count. With 110 pulses it is 99990, which the next test raises to 100000.
    if (t > 909 * pulses) {
        t = 909 * pulses;
        ErrDisps(77);
    }
    if (t < 100000) {
        t = 100000;
        ErrDisps(77);
    }
    // Keeps the ramp at 50 ms or more and lowers the frequency to match t. For t = 100000 and
    // 20000 Hz the quotient is 5, so accel becomes 50 and the frequency 200 * 10 = 2000, and 2000
    // * 50 is t again.
    if (t / frequency < 50) {
        accel = 50;
        frequency = std::llround(static_cast<double>(t) * 0.002) * 10;
    } else if (accel > 0 && t / accel > k_nPlsrMax) {
        // Reached for short ramps whose t was raised: 1000 Hz with accel 2 gives t = 100000 and
        // 100000 / 2 = 50000, so the frequency becomes 20000 and accel 100000 / 20000 = 5.
        frequency = k_nPlsrMax;
        accel = std::llround(static_cast<double>(t) * 0.00005);
    } else if (accel > 0 && t / accel < k_nPlsrMin) {
        frequency = k_nPlsrMin;
        accel = std::llround(static_cast<double>(t) * 0.1);
    }
    frequency = std::max<int64_t>(frequency, 1);
    ch.frequency = static_cast<uint32_t>(frequency);
    ch.pulses = static_cast<int32_t>(pulses);
    // The part at full speed, in whole seconds. 5000 pulses at 1000 Hz with accel 100 leave 4900
    // after the ramps, so `constant` is 4 and the job lasts 2 * (100 + 2000) = 4200 ms.
    const int64_t constant = (pulses - frequency * accel / 1000) / frequency;
    StartPulse(ip, channel, PULSE_RAMP, 2 * (accel + constant * 500));
    return 0;
}

// The ramp parameters of the envelope output, forced into their ranges;
// answers the effective base and the maximum frequency.
void CExecUCode::PositionFrq_change(int64_t& base, int64_t& maximum)
{
    // The value is taken as signed, so 0xFFFF counts as -1 and becomes 50. Writing it back shows
    // the program the value in use.
    const int64_t accel = std::clamp<int64_t>(S16(elems.Get_SD(87)), 50, 5000);
    elems.Set_SD(87, static_cast<uint16_t>(accel));
    maximum = std::clamp<int64_t>(S32(static_cast<uint32_t>(elems.Get_SD(85)) << 16 | elems.Get_SD(86)), 10,
                                 defs::k_nPulseOutputMaxHz);
    elems.Set_SD(85, static_cast<uint16_t>(maximum >> 16));
    elems.Set_SD(86, static_cast<uint16_t>(maximum));
    int64_t sd84 = elems.Get_SD(84);
    // SD84 may be at most a tenth of the maximum: with a maximum of 20000, a value of 5000 becomes
    // 2000.
    if (sd84 > maximum / 10) {
        sd84 = maximum / 10;
        elems.Set_SD(84, static_cast<uint16_t>(sd84));
    }
    // With the values from SysIni the root is sqrt(100000 * 500 / 1000), cut to 223, and SD84's
    // 5000 wins. The root is at least 1 within the ranges above, so the base is never 0.
    base = std::max<int64_t>(sd84, static_cast<int64_t>(std::sqrt(static_cast<double>(maximum) * 500.0 / accel)));
}

uint8_t CExecUCode::f_CI_PLS(EXC_ENV* e)
{
    const uint8_t* ip = e->ip;
    unsigned channel = 0;
    uint8_t status = 0;
    const uint8_t* tableOp = ip + k_nFirst;
    const uint8_t* countOp = tableOp + k_nWord;
    if (PulseCommon(e, countOp + k_nWord, PULSE_TRAIN, channel, status))
        return status;
    structPulseChannel& ch = env.motion.pulse[channel];
    int64_t base = 0, maximum = 0;
    // Done before the test for a running job, so the SD parameters are forced into range on those
    // calls as well.
    PositionFrq_change(base, maximum);
    if (ch.job == PULSE_TRAIN) {
        RunDownPulse(channel);
        return 0;
    }
    uint16_t segments = 0;
    if ((status = Access<uint16_t>::Get(*this, countOp, segments)))
        return status;
    // No segments means nothing to do, not an error.
    if (S16(segments) <= 0)
        return 0;
    int64_t remaining = 0;
    // Every segment is read and checked before the output is touched, so a bad one anywhere in the
    // table starts nothing.
    for (unsigned k = 0; k < segments; ++k) {
        uint16_t row[4] = {};
        if ((status = get_word(tableOp, row, static_cast<uint16_t>(4 * k), 4)))
            return status;
        const int64_t frequency = S32(static_cast<uint32_t>(row[0]) << 16 | row[1]);
        const int64_t pulses = S32(static_cast<uint32_t>(row[2]) << 16 | row[3]);
        // Since the base is at least 1, this test also keeps 0 out of the division below.
        if (frequency < base || frequency > maximum || pulses < 0)
            return RUNERR_OPERAND_VALUE;
        // Each segment adds its own time in milliseconds: 3000 pulses at 10000 Hz add 300.
        remaining += pulses * 1000 / frequency;
    }
    ch.frequency = static_cast<uint32_t>(maximum);
    StartPulse(ip, channel, PULSE_TRAIN, remaining);
    return 0;
}

// None of these handlers moves e->ip, so the dispatcher adds the length. The array is static
// because the span merely points to it.
std::span<const CExecUCode::structBinding> CExecUCode::PulseBindings()
{
    static constexpr structBinding k_arr[] = {
        {O::PLSY, &CExecUCode::f_CI_PLSY, false}, {O::PWM, &CExecUCode::f_CI_PWM, false},
        {O::PLSR, &CExecUCode::f_CI_PLSR, false}, {O::PLS, &CExecUCode::f_CI_PLS, false},
    };
    return k_arr;
}

} // namespace sim
