// Timers and counters.

#include "sim/ExecUCode.h"

#include "sim/OperandFastPath.h"

namespace sim {

namespace {

// Replaces the kind bits only; the flag bits outside TMR_KIND_MASK keep their state.
inline uint8_t SetKind(uint8_t flags, uint8_t kind) { return static_cast<uint8_t>((flags & ~TMR_KIND_MASK) | kind); }

// One timer's advance by the time since its mark; inline in the timer
// instructions, out of line for the timer pass.
#if defined(__GNUC__)
[[gnu::always_inline]]
#endif
inline void AdvanceOne(CExecEnv& env, CPLCElems& elems, unsigned n)
{
    uint8_t& flags = env.tmr_flags[n];
    // A stopped timer has its mark pulled along to the current time, so the time it stood still is
    // not added once it runs.
    if (!(flags & TMR_RUNNING)) {
        env.tmr_mark[n] = env.tmr_now;
        return;
    }
    // The 16-bit difference stays right when the clock wraps: a mark of 65530 and a clock of 5
    // give 11.
    const uint16_t d = static_cast<uint16_t>(env.tmr_now - env.tmr_mark[n]);
    int32_t value = static_cast<uint16_t>(elems.Get_TV(n));
    switch (flags & TMR_BASE_MASK) {
    case TMR_BASE_10MS:
        if (d < 10) {
        } else if (d < 40) {
            // The mark moves by whole steps only, so the rest is counted by a later call: d = 37
            // adds 3, moves the mark by 30 and leaves 7. From 40 on the mark goes to the current
            // time, so 47 adds 4 and drops 7.
            const unsigned steps = d / 10;
            value += steps;
            env.tmr_mark[n] += steps * 10;
        } else {
            value += d / 10;
            env.tmr_mark[n] = env.tmr_now;
        }
        break;
    case TMR_BASE_100MS:
        if (d < 100) {
        } else if (d < 200) {
            // Same scheme with one step: d = 150 adds 1 and leaves 50 for later, while 250 adds 2
            // and drops 50.
            value += 1;
            env.tmr_mark[n] += 100;
        } else {
            value += d / 100;
            env.tmr_mark[n] = env.tmr_now;
        }
        break;
    default: // 1 ms timers advance with the tick
        return;
    }
    // The value is held at 32767 and the timer stops there; a further step would turn the stored
    // 16-bit value negative.
    if (value >= 0x7FFF) {
        value = 0x7FFF;
        flags &= static_cast<uint8_t>(~TMR_RUNNING);
    }
    elems.Set_TV(n, static_cast<int16_t>(value));
}

} // namespace

// Derives the time base from the timer number: T0 to T209 count 100 ms, T210 to T251 10 ms, the
// rest 1 ms. f_CI_TON repeats these limits for its local copy of the flags, so both must change
// together.
void CExecUCode::judge_tmr_res(uint8_t n)
{
    const uint8_t base = n < 210 ? TMR_BASE_100MS : (n < 252 ? TMR_BASE_10MS : TMR_BASE_1MS);
    env.tmr_flags[n] = static_cast<uint8_t>((env.tmr_flags[n] & ~TMR_BASE_MASK) | base);
}

void CExecUCode::rst_timer(uint8_t n)
{
    elems.Set_TV(n, 0);
    elems.Set_T(n, 0);
    env.tmr_flags[n] &= static_cast<uint8_t>(~TMR_RUNNING);
    // A fresh mark keeps time from before the reset out of the next run.
    env.tmr_mark[n] = env.tmr_now;
}

void CExecUCode::AdvanceTimer(unsigned n) { AdvanceOne(env, elems, n); }

void CExecUCode::timer_count(uint8_t n) { AdvanceOne(env, elems, n); }

// The number selects the storage: C0 to C199 are 16-bit, C200 to C235 are 32-bit from index 0, and
// the rest lie in a third area, also from index 0. The edge memory is left alone, so an input held
// on through the reset does not count again.
void CExecUCode::rst_counter(uint8_t n)
{
    if (n < 200)
        elems.Set_C_CV16(n, 0);
    else if (n < 236)
        elems.Set_C_CV32(n - 200, 0);
    else
        elems.Set_C_HCD32(n - 236, 0);
    elems.Set_C(n, 0);
}

// Marks every counter input as already on, so one that is on in the first scan counts only after
// it has gone off and on again.
void CExecUCode::cnt_init()
{
    for (uint8_t& edge : env.cnt_edge)
        edge |= TMR_PREV;
}

// Inline in the timer instructions, which are the only callers.
#if defined(__GNUC__)
[[gnu::always_inline]]
#endif
inline uint8_t CExecUCode::TimerPreset(EXC_ENV* e, uint8_t& n)
{
    n = e->ip[5];
    const uint8_t* op = e->ip + 6;
    uint16_t preset = 0;
    // A constant or a plain D register, the usual presets, without the
    // general operand access.
    if (const uint16_t* slot = g_fPlainDWord(elems, op, 0))
        preset = *slot;
    else if (!g_fWordConstant(op, preset))
        if (uint8_t status = get_word(op, &preset, 0, 1))
            return status;
    // Reached only after a successful read, so a failing operand leaves the previous preset in
    // force. The operand is read at each execution, and a changed D register takes effect at once.
    env.tmr_preset[n] = static_cast<int16_t>(preset);
    return 0;
}

// On-delay: the value grows while the input is on, and an off input clears both value and contact.
uint8_t CExecUCode::f_CI_TON(EXC_ENV* e)
{
    const uint8_t n = e->ip[5];
    uint8_t& stored = env.tmr_flags[n];
    stored = SetKind(stored, TMR_ON_DELAY);
    uint8_t number;
    if (uint8_t status = TimerPreset(e, number))
        return status;
    // The flags in one local, stored once.
    const uint8_t base = n < 210 ? TMR_BASE_100MS : (n < 252 ? TMR_BASE_10MS : TMR_BASE_1MS);
    uint8_t flags = static_cast<uint8_t>((stored & ~TMR_BASE_MASK) | base);
    // Time is counted from this scan when the timer is not yet running.
    if (!(flags & TMR_RUNNING))
        env.tmr_mark[n] = env.tmr_now;
    if (e->logic & 1) {
        const int16_t value = elems.Get_TV(n);
        if (value < 0x7FFF)
            flags |= TMR_RUNNING;
        else
            flags &= static_cast<uint8_t>(~TMR_RUNNING);
        // The value is tested before timer_count advances it, so the contact comes on in the
        // execution after the preset was reached.
        if (value >= env.tmr_preset[n])
            elems.Set_T(n, 1);
    } else {
        // rst_timer
        elems.Set_TV(n, 0);
        elems.Set_T(n, 0);
        flags &= static_cast<uint8_t>(~TMR_RUNNING);
        env.tmr_mark[n] = env.tmr_now;
    }
    // Must be stored before timer_count, which reads the running flag and base from the array and
    // may clear the running flag itself.
    stored = flags;
    timer_count(n);
    return STATUS_DONE;
}

// Retentive on-delay: an off input only stops the count. Value and contact stay until rst_timer
// clears them, so on times of 3 s and 4 s add up to 7 s.
uint8_t CExecUCode::f_CI_TONR(EXC_ENV* e)
{
    const uint8_t n = e->ip[5];
    env.tmr_flags[n] = SetKind(env.tmr_flags[n], TMR_ON_DELAY);
    judge_tmr_res(n);
    uint8_t number;
    if (uint8_t status = TimerPreset(e, number))
        return status;
    if (!(env.tmr_flags[n] & TMR_RUNNING))
        env.tmr_mark[n] = env.tmr_now;
    if (e->logic & 1) {
        const int16_t value = elems.Get_TV(n);
        if (value < 0x7FFF)
            env.tmr_flags[n] |= TMR_RUNNING;
        else
            env.tmr_flags[n] &= static_cast<uint8_t>(~TMR_RUNNING);
        if (value >= env.tmr_preset[n])
            elems.Set_T(n, 1);
    } else {
        env.tmr_flags[n] &= static_cast<uint8_t>(~TMR_RUNNING);
    }
    timer_count(n);
    return STATUS_DONE;
}

// Off-delay: the contact is on with the input and stays on until the value reaches the preset
// after the input went off.
uint8_t CExecUCode::f_CI_TOF(EXC_ENV* e)
{
    const uint8_t n = e->ip[5];
    env.tmr_flags[n] = SetKind(env.tmr_flags[n], TMR_OFF_DELAY);
    judge_tmr_res(n);
    uint8_t number;
    if (uint8_t status = TimerPreset(e, number))
        return status;
    uint8_t& flags = env.tmr_flags[n];
    if (e->logic & 1) {
        flags &= static_cast<uint8_t>(~TMR_RUNNING);
        elems.Set_TV(n, 0);
        elems.Set_T(n, 1);
    } else {
        // The delay starts on the falling edge from the mark the last on
        // scan left, so this scan already counts the time since then.
        if (flags & TMR_PREV)
            flags |= TMR_RUNNING;
        // The value stays at or above the preset after the delay, so later off scans keep the
        // contact off until an on scan clears the value.
        if (elems.Get_TV(n) >= env.tmr_preset[n]) {
            elems.Set_T(n, 0);
            flags &= static_cast<uint8_t>(~TMR_RUNNING);
        }
    }
    flags = static_cast<uint8_t>((flags & ~TMR_PREV) | ((e->logic & 1) ? TMR_PREV : 0));
    timer_count(n);
    return STATUS_DONE;
}

// One pulse per rising edge: the contact stays on for the preset time even if the input drops
// earlier.
uint8_t CExecUCode::f_CI_TMON(EXC_ENV* e)
{
    const uint8_t n = e->ip[5];
    env.tmr_flags[n] = SetKind(env.tmr_flags[n], TMR_OFF_DELAY);
    judge_tmr_res(n);
    uint8_t number;
    if (uint8_t status = TimerPreset(e, number))
        return status;
    uint8_t& flags = env.tmr_flags[n];
    const bool input = e->logic & 1;
    // An edge during a running pulse does not restart it, and TMR_PREV stops a held input from
    // starting a second one.
    if (input && !(flags & (TMR_RUNNING | TMR_PREV))) {
        rst_timer(n);
        elems.Set_T(n, 1);
        flags |= TMR_RUNNING;
    }
    flags = static_cast<uint8_t>((flags & ~TMR_PREV) | (input ? TMR_PREV : 0));
    if (elems.Get_TV(n) >= env.tmr_preset[n]) {
        elems.Set_T(n, 0);
        flags &= static_cast<uint8_t>(~TMR_RUNNING);
        // With the input still on, the finished value is kept; it is cleared once the input is
        // off.
        if (!input)
            rst_timer(n);
    }
    timer_count(n);
    return STATUS_OK;
}

uint8_t CExecUCode::f_CI_RST_T(EXC_ENV* e)
{
    if (e->logic & 1)
        rst_timer(e->ip[5]);
    e->ip += 6;
    return STATUS_DONE;
}

uint8_t CExecUCode::f_CI_RST_C(EXC_ENV* e)
{
    if (e->logic & 1)
        rst_counter(e->ip[5]);
    e->ip += 6;
    return STATUS_DONE;
}

// Counts rising edges, and the contact comes on once the count reaches the preset. It is not
// switched off here; rst_counter does that.
uint8_t CExecUCode::f_CI_CTU(EXC_ENV* e)
{
    const uint8_t n = e->ip[5];
    // The 16-bit counters end at C199.
    if (n >= CPLCElems::k_nCV16)
        return RUNERR_ADDRESS;
    uint8_t& edge = env.cnt_edge[n];
    const bool input = e->logic & 1;
    if (input && !(edge & TMR_PREV)) {
        uint16_t value = elems.Get_C_CV16(n);
        // The count stays at 32767 instead of wrapping to a negative value.
        if (value != 0x7FFF)
            elems.Set_C_CV16(n, ++value);
        uint16_t preset = 0;
        if (uint8_t status = get_word(e->ip + 6, &preset, 0, 1))
            return status;
        if (static_cast<int16_t>(value) >= static_cast<int16_t>(preset))
            elems.Set_C(n, 1);
    }
    edge = static_cast<uint8_t>((edge & ~TMR_PREV) | (input ? TMR_PREV : 0));
    return STATUS_DONE;
}

// Ring counter: with a preset of 3 the count runs 1, 2, 3, 1, 2, 3; the contact comes on at 3 and
// goes off at the edge that restarts at 1.
uint8_t CExecUCode::f_CI_CTR(EXC_ENV* e)
{
    const uint8_t n = e->ip[5];
    if (n >= CPLCElems::k_nCV16)
        return RUNERR_ADDRESS;
    uint16_t presetWord = 0;
    if (uint8_t status = get_word(e->ip + 6, &presetWord, 0, 1))
        return status;
    const int16_t preset = static_cast<int16_t>(presetWord);
    uint8_t& edge = env.cnt_edge[n];
    const bool input = e->logic & 1;
    if (input && !(edge & TMR_PREV)) {
        uint16_t value = elems.Get_C_CV16(n);
        if (value == 0x7FFF) {
            elems.Set_C(n, 0);
            value = 1;
        } else {
            ++value;
            if (preset == 0x7FFF) {
                if (value == 0x7FFF)
                    elems.Set_C(n, 1);
            } else if (static_cast<int32_t>(value) > preset) {
                // A preset lowered below the current count ends here as well, and the ring
                // restarts at 1.
                elems.Set_C(n, 0);
                value = 1;
            } else if (static_cast<int32_t>(value) == preset) {
                elems.Set_C(n, 1);
            }
        }
        elems.Set_C_CV16(n, value);
    }
    edge = static_cast<uint8_t>((edge & ~TMR_PREV) | (input ? TMR_PREV : 0));
    return STATUS_DONE;
}

// Counts edges up or down; the SM element with the counter's own number gives the direction, zero
// meaning up.
uint8_t CExecUCode::f_CI_DCNT(EXC_ENV* e)
{
    const uint8_t n = e->ip[5];
    // The up/down counters are C200..C235.
    if (n < 200 || n >= 236)
        return RUNERR_ADDRESS;
    uint8_t& edge = env.cnt_edge[n];
    const bool input = e->logic & 1;
    if (input && !(edge & TMR_PREV)) {
        uint32_t preset = 0;
        if (uint8_t status = get_dword(e->ip + 8, &preset, 0, 1))
            return status;
        uint32_t value = elems.Get_C_CV32(n - 200);
        if (elems.Get_SM(n) == 0) {
            ++value;
            // Only arriving exactly at the preset changes the contact: with a preset of 5, going
            // from 4 up to 5 sets it and going from 6 down to 5 clears it.
            if (value == preset)
                elems.Set_C(n, 1);
        } else {
            --value;
            if (value == preset)
                elems.Set_C(n, 0);
        }
        elems.Set_C_CV32(n - 200, value);
    }
    edge = static_cast<uint8_t>((edge & ~TMR_PREV) | (input ? TMR_PREV : 0));
    return STATUS_DONE;
}

} // namespace sim
