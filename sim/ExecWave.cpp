// PID control (incremental form, integer arithmetic, sampled on the 1 ms
// clock) and the waveform generators RAMP, HACKLE and TRIANGLE.

#include "sim/ExecData.h"

#include "sim/FlashBlock.h"

#include "defs/InstructionTable.h"

#include <algorithm>
#include <cstdint>

namespace sim {

using namespace data;
namespace O = inst::Opcode;

namespace {

constexpr unsigned k_nPidBlock = 20;
// Stored in table word 9 once two samples have filled the process value history; control values
// are computed only from then on.
constexpr uint16_t k_nPidStarted = 85;

// Bits of the PID mode word.
enum : uint16_t { PID_REVERSE = 0x01, PID_INPUT_ALARM = 0x02, PID_OUTPUT_ALARM = 0x04, PID_LIMITS = 0x20 };

// Limits a value to a signed word; true when it had to be limited.
bool Clamp16(int64_t& v)
{
    const int64_t limited = std::clamp<int64_t>(v, INT16_MIN, INT16_MAX);
    const bool changed = limited != v;
    v = limited;
    return changed;
}

// One interpolation step from c toward t with m steps left: the nearest
// integer step (halves away from zero), never beyond t.
int32_t Interpolate(int32_t c, int32_t t, int32_t m)
{
    // Also keeps the division below from a zero divisor.
    if (m <= 0)
        return t;
    const int32_t diff = t - c;
    int32_t q = diff / m;
    const int32_t r = diff % m;
    // The remainder has the sign of diff, so this rounds both ways: 0 toward 10 with m = 4 gives q
    // = 2, r = 2 and a step of 3, and 0 toward -10 gives -3.
    if (r != 0)
        q += 2 * r / m;
    const int32_t next = c + q;
    return (t >= c) ? std::min(next, t) : std::max(next, t);
}

} // namespace

// Works on a local copy of the 20-word table at the third operand, which holds parameters, history
// and result, and writes it back at the end. A refused parameter or a sample that is not yet due
// returns before anything is stored in the table or the output.
uint8_t CExecUCode::f_CI_PID(EXC_ENV* e)
{
    if (!On(e))
        return 0;
    const uint8_t* ip = e->ip;
    uint16_t sv = 0, pv = 0;
    if (uint8_t status = GetPair(*this, ip + k_nFirst, sv, pv))
        return status;
    uint16_t s3[k_nPidBlock] = {};
    if (uint8_t status = get_word(ip + k_nFirst + 2 * k_nWord, s3, 0, k_nPidBlock))
        return status;
    auto at = [&](unsigned i) { return static_cast<int64_t>(S16(s3[i])); };
    const int64_t ts = at(0), alpha = at(2), kp = at(3), ti = at(4), kd = at(5), td = at(6);
    const uint16_t mode = s3[1];
    const bool inputAlarm = mode & PID_INPUT_ALARM;
    const bool outputAlarm = mode & PID_OUTPUT_ALARM;
    const bool limits = mode & PID_LIMITS;
    bool valid = ts >= 1 && alpha >= 0 && alpha <= 99 && kp >= 1 && ti >= 0 && kd >= 0 && kd <= 100 && td >= 0;
    if (inputAlarm)
        valid = valid && at(15) >= 0 && at(16) >= 0;
    // The output limits must be in order because std::clamp below is undefined when the low bound
    // exceeds the high one. With both output mode bits set, words 17 and 18 are neither checked
    // nor used.
    if (limits && !outputAlarm)
        valid = valid && at(17) >= at(18);
    if (outputAlarm && !limits)
        valid = valid && at(17) >= 0 && at(18) >= 0;
    if (!valid)
        return RUNERR_OPERAND_VALUE;

    Flag(elems, k_nSMCarry, false);
    uint16_t alarms = 0;
    const uint32_t now = env.ms_count.load(std::memory_order_relaxed);
    // The 16-bit cast keeps the elapsed time right when the low clock word wraps: a stored 65530
    // and a present 4 give 10 ms. Until ts has passed, the output keeps its last value.
    if (static_cast<uint16_t>(now - s3[8]) < ts)
        return 0;
    s3[7] = static_cast<uint16_t>(now >> 16);
    s3[8] = static_cast<uint16_t>(now);

    bool limited = false;
    const int64_t p1 = at(11), p2 = at(10);
    // alpha is the percentage of the previous filtered value that is kept: pv = 1000, p1 = 2000
    // and alpha = 25 give 1250, and alpha = 0 passes pv through.
    int64_t pvf = S16(pv) + (p1 - S16(pv)) * alpha / 100;
    const int64_t svv = S16(sv);
    if (inputAlarm) {
        if (pvf - p1 > at(15))
            alarms |= 0x01;
        else if (p1 - pvf > at(16))
            alarms |= 0x02;
    }
    int64_t err = 0, d = 0, mv = 0;
    // Word 9 goes 0, 1, k_nPidStarted over two samples, each storing an output of 0 while p1 and
    // p2 fill. Any other value falls back to 0 first, so clearing the word restarts the control.
    if (s3[9] != k_nPidStarted) {
        const uint16_t next = static_cast<uint16_t>(s3[9] + 1);
        s3[9] = next > 2 ? 0 : next == 2 ? k_nPidStarted : next;
    } else {
        // ts is at least 1 here, so q is at least 10 and can divide.
        const int64_t q = kd * td + 10 * ts;
        if (mode & PID_REVERSE) {
            err = svv - pvf;
            d = (2 * p1 - p2 - pvf) * td * 100 / q + at(12) * kd * td / q;
        } else {
            err = pvf - svv;
            d = (pvf - 2 * p1 + p2) * td * 100 / q + at(12) * kd * td / q;
        }
        // Without an integral time there is no integral term.
        const int64_t integral = ti > 0 ? err * ts / ti : 0;
        // at(13) is still the previous error, so this must run before the table words are
        // replaced. With err = 50, previous error 40, d = 0, ts = 100, ti = 10 and kp = 200, the
        // integral is 500 and delta is (500 + 1000) * 200 / 10000 = 30.
        const int64_t delta = (integral + 100 * (err - at(13) + d)) * kp / 10000;
        mv = at(14) + delta;
        if (outputAlarm && !limits) {
            if (delta > at(17))
                alarms |= 0x04;
            else if (-delta > at(18))
                alarms |= 0x08;
        } else if (limits && !outputAlarm) {
            mv = std::clamp(mv, at(18), at(17));
        }
    }
    int64_t newP2 = p1;
    // The |= does not short-circuit, so each value is limited even after an earlier one has set
    // the flag.
    limited |= Clamp16(newP2);
    limited |= Clamp16(pvf);
    limited |= Clamp16(d);
    limited |= Clamp16(err);
    limited |= Clamp16(mv);
    if (limited)
        Flag(elems, k_nSMCarry, true);
    s3[10] = static_cast<uint16_t>(newP2);
    s3[11] = static_cast<uint16_t>(pvf);
    s3[12] = static_cast<uint16_t>(d);
    s3[13] = static_cast<uint16_t>(err);
    s3[14] = static_cast<uint16_t>(mv);
    s3[19] = alarms;
    // The output goes first: if this save fails, the table keeps its old sample time and history.
    if (uint8_t status = Access<uint16_t>::Save(*this, ip + k_nFirst + 3 * k_nWord, s3[14]))
        return status;
    return save_word(ip + k_nFirst + 2 * k_nWord, s3, 0, k_nPidBlock);
}

// The waveforms: S1 (+2), S2 (+6), D (+10), n (+14), B (+18), the
// instance number at +22.
uint8_t CExecUCode::WaveStep(EXC_ENV* e, EnumWave kind)
{
    const uint8_t* ip = e->ip;
    // The instance number picks the phase and step count that last from one execution to the next,
    // so two instructions with the same number share them.
    const unsigned k = g_fReadBE16(ip + 22);
    if (k >= CMotionState::k_nWaves)
        return RUNERR_ADDRESS;
    const uint8_t* s1Op = ip + k_nFirst;
    const uint8_t* dOp = s1Op + 2 * k_nWord;
    const uint8_t* nOp = s1Op + 3 * k_nWord;
    const uint8_t* bOp = s1Op + 4 * k_nWord;
    uint8_t& phase = env.motion.wave_phase[k];
    int16_t& steps = env.motion.wave_step[k];
    auto writeB = [&](bool v) {
        const uint8_t b = v ? 1 : 0;
        return save_char(bOp, &b, 0, 1);
    };
    // Switching off rearms the generator: the next execution with power starts again from S1. D
    // keeps its value.
    if (!On(e)) {
        phase = 0;
        return writeB(false);
    }
    uint16_t s1w = 0, s2w = 0;
    if (uint8_t status = GetPair(*this, s1Op, s1w, s2w))
        return status;
    const int32_t s1 = S16(s1w), s2 = S16(s2w);
    if (s1 == s2) {
        if (uint8_t status = Access<uint16_t>::Save(*this, dOp, s2w))
            return status;
        return writeB(true);
    }
    // The first powered execution only puts S1 into D; stepping begins with the next one.
    if (phase == 0) {
        phase = 1;
        steps = 0;
        if (uint8_t status = Access<uint16_t>::Save(*this, dOp, s1w))
            return status;
        return writeB(false);
    }
    uint16_t cw = 0, nw = 0;
    if (uint8_t status = Access<uint16_t>::Get(*this, dOp, cw))
        return status;
    const int32_t c = S16(cw);
    // A finished ramp writes nothing more, so B stays as the last step left it.
    if (kind == WAVE_RAMP && c == s2)
        return 0;
    if (uint8_t status = Access<uint16_t>::Get(*this, nOp, nw))
        return status;
    const int32_t n = S16(nw);
    if (n <= 0)
        return RUNERR_OPERAND_VALUE;
    if (steps < 0)
        return RUNERR_NOT_EXECUTABLE;
    // Stops at 32767, the largest possible n, so the count cannot wrap to a negative value and
    // raise the error above.
    if (steps < INT16_MAX)
        ++steps;
    int32_t d = 0;
    bool b = false;
    // The execution after S2 jumps back to S1. With S1 = 0, S2 = 10 and n = 4, D runs 0, 3, 7, 10,
    // 0, a period of n executions.
    if (kind == WAVE_HACKLE && c == s2) {
        d = s1;
        steps = 0;
    } else if (kind == WAVE_TRIANGLE) {
        // Phase 1 heads for S2 and phase 0x11 back to S1. With S1 = 0, S2 = 10 and n = 4, D runs
        // 0, 3, 7, 10, 7, 3, 0.
        const int32_t t = phase == 1 ? s2 : s1;
        d = steps >= n ? t : Interpolate(c, t, n - steps);
        if (d == s2) {
            phase = 0x11;
            steps = 0;
        } else if (d == s1) {
            phase = 1;
            steps = 0;
            b = true;
        }
    } else {
        // Each step starts from the D read back above, so a value the program wrote there is
        // spread over the steps left.
        d = steps >= n ? s2 : Interpolate(c, s2, n - steps);
        b = d == s2;
    }
    if (uint8_t status = Access<uint16_t>::Save(*this, dOp, static_cast<uint16_t>(d)))
        return status;
    return writeB(b);
}

uint8_t CExecUCode::f_CI_RAMP(EXC_ENV* e) { return WaveStep(e, WAVE_RAMP); }
uint8_t CExecUCode::f_CI_HACKLE(EXC_ENV* e) { return WaveStep(e, WAVE_HACKLE); }
uint8_t CExecUCode::f_CI_TRIANGLE(EXC_ENV* e) { return WaveStep(e, WAVE_TRIANGLE); }

std::span<const CExecUCode::structBinding> CExecUCode::WaveBindings()
{
    // Static, because the returned span refers to the array after the call has ended.
    static constexpr structBinding k_arr[] = {
        {O::PID, &CExecUCode::f_CI_PID, false}, {O::RAMP, &CExecUCode::f_CI_RAMP, false},
        {O::HACKLE, &CExecUCode::f_CI_HACKLE, false}, {O::TRIANGLE, &CExecUCode::f_CI_TRIANGLE, false},
    };
    return k_arr;
}

} // namespace sim
