// Work between instructions and between scans: user-interrupt queues, the
// 10 ms timers, the diagnostic code, the clock bits and the simulated clock;
// and the millisecond work of the tick.

#include "sim/InterTaskMgr.h"

#include "sim/ExecUCode.h"
#include "sim/FlashBlock.h"

#include "defs/InstructionTable.h"

#include <ctime>

namespace sim {

// An entry stays in the queue until its routine has finished, so the busy flag is what keeps a
// call made during that routine from starting the same entry again.
void CInterTaskMgr::RunUserIntr()
{
    CExecEnv& env = m_engine.env;
    if (env.uiq1.count <= 0 || env.intr_busy1)
        return;
    // A count above 8 is taken as a broken queue: it is reset and nothing runs.
    if (env.uiq1.count > 8) {
        env.ResetQueue1();
        return;
    }
    env.intr_busy1 = 1;
    m_engine.ui_queue_man(env.uiq1);
    env.intr_busy1 = 0;
}

void CInterTaskMgr::RunUserIntr2()
{
    CExecEnv& env = m_engine.env;
    // The second queue also waits for the first, while RunUserIntr does not test intr_busy2, so
    // first-queue routines can run during a second-queue one.
    if (env.uiq2.count <= 0 || env.intr_busy2 || env.intr_busy1)
        return;
    if (env.uiq2.count > 8) {
        env.ResetQueue2();
        return;
    }
    env.intr_busy2 = 1;
    m_engine.ui_queue_man(env.uiq2);
    env.intr_busy2 = 0;
}

void CInterTaskMgr::UpdateTimers()
{
    CExecEnv& env = m_engine.env;
    CPLCElems& elems = m_engine.elems;
    env.tmr_now = env.ms_count.load(std::memory_order_relaxed);
    for (unsigned i = 210; i <= 251; ++i) {
        if (!(env.tmr_flags[i] & TMR_RUNNING))
            continue;
        m_engine.AdvanceTimer(i);
        if (elems.Get_TV(i) >= env.tmr_preset[i])
            elems.Set_T(i, (env.tmr_flags[i] & TMR_KIND_MASK) == TMR_OFF_DELAY ? 0 : 1);
    }
}

void CInterTaskMgr::ResetOverflow()
{
    CExecEnv& env = m_engine.env;
    std::lock_guard lock(env.queue_lock);
    env.uiq1.overflow = 0;
    env.uiq2.overflow = 0;
}

void CInterTaskMgr::DiagCode()
{
    struct structRow {
        uint8_t byte;
        uint8_t bit;
        uint16_t code;
        bool fatal;
    };
    // The order is the priority, as the first row whose bit is set wins: flags 0x41 in byte 0
    // report code 41, not 10.
    static constexpr structRow k_rows[] = {
        {0, 0x40, 41, true}, {0, 0x80, 42, true}, {0, 0x20, 40, true}, {0, 0x10, 14, true},
        {0, 0x08, 13, true}, {0, 0x04, 12, true}, {0, 0x02, 11, true}, {0, 0x01, 10, true},
        {1, 0x10, 20, true}, {2, 0x01, 23, false}, {3, 0x01, 24, false}, {2, 0x02, 43, false},
        {2, 0x40, 21, false}, {2, 0x80, 22, false}, {2, 0x08, 45, false}, {3, 0x04, 25, false},
        {3, 0x08, 26, false},
    };
    CExecEnv& env = m_engine.env;
    CPLCElems& elems = m_engine.elems;
    for (const structRow& row : k_rows) {
        if (env.diag_flags[row.byte] & row.bit) {
            elems.Set_SD(3, row.code);
            elems.Set_SM(3, 1);
            // Only requests the stop; this method does not withdraw the request when the flag
            // later clears.
            if (row.fatal)
                env.cmd_flags |= CMD_ERROR_STOP;
            return;
        }
    }
    elems.Set_SD(3, 0);
    elems.Set_SM(3, 0);
}

bool CInterTaskMgr::Elapsed(uint32_t mark, uint32_t ms) const
{
    // Unsigned subtraction stays right across the counter's wrap: mark 0xFFFFFFF0 and count 0x10
    // give 32 ms.
    return m_engine.env.ms_count.load(std::memory_order_relaxed) - mark >= ms;
}

// Toggles clock sources 2 to 4 every 500 ms, 30 s and 30 min, so a full cycle takes twice as long.
// Marks are set to the present time, so a late call delays the following toggles and is not made
// up for.
void CInterTaskMgr::ClockBits()
{
    CExecEnv& env = m_engine.env;
    CPLCElems& elems = m_engine.elems;
    const uint32_t now = env.ms_count.load(std::memory_order_relaxed);
    auto toggle = [&](unsigned source) {
        const uint8_t v = elems.clock_src[source].load(std::memory_order_relaxed) ^ 1;
        elems.clock_src[source].store(v, std::memory_order_relaxed);
        return v;
    };
    if (Elapsed(env.clk_mark[2], 30u * 60u * 1000u)) {
        toggle(4);
        env.clk_mark[2] = now;
    }
    if (Elapsed(env.clk_mark[1], 30u * 1000u)) {
        toggle(3);
        env.clk_mark[1] = now;
    }
    if (Elapsed(env.clk_mark[0], 500)) {
        env.clk_mark[0] = now;
        // Only the change to 1 refreshes the clock registers, which makes it about once a second.
        if (toggle(2) == 1) {
            elems.Set_SM(193, 0);
            // This bit is what DiagCode reports as code 23.
            env.diag_flags[2] &= static_cast<uint8_t>(~0x01);
            // The simulated clock is the host's time plus an offset; gmtime_r splits the sum
            // without applying a time zone, matching timegm in SetClock.
            int64_t seconds = m_engine.m_fLocalNow() + env.rtc_offset;
            time_t t = static_cast<time_t>(seconds);
            struct tm clock {};
            gmtime_r(&t, &clock);
            // A year outside 2000 to 2099 restarts the clock at 1 January 2000, and the time is
            // read again so that the registers below show the new date.
            if (clock.tm_year + 1900 < 2000 || clock.tm_year + 1900 >= 2100) {
                m_engine.SetClock(2000, 1, 1, 0, 0, 0);
                seconds = m_engine.m_fLocalNow() + env.rtc_offset;
                t = static_cast<time_t>(seconds);
                gmtime_r(&t, &clock);
            }
            elems.Set_SD(100, static_cast<uint16_t>(clock.tm_year + 1900));
            elems.Set_SD(101, static_cast<uint16_t>(clock.tm_mon + 1));
            elems.Set_SD(102, static_cast<uint16_t>(clock.tm_mday));
            elems.Set_SD(103, static_cast<uint16_t>(clock.tm_hour));
            elems.Set_SD(104, static_cast<uint16_t>(clock.tm_min));
            elems.Set_SD(105, static_cast<uint16_t>(clock.tm_sec));
            elems.Set_SD(106, static_cast<uint16_t>(clock.tm_wday));
        }
    }
}

// Engine parts that belong to the interrupts and time bases.

uint8_t CExecUCode::ui_queue_man(UIQEUE& queue)
{
    // A routine runs one level up and needs that level's local elements.
    if (env.intr_level + 1u >= CPLCElems::k_nLevels) {
        ErrDisps(RUNERR_NESTING);
        return RUNERR_NESTING;
    }
    // Runs the entry at the head and removes it afterwards. With drain_all at 0 one routine runs
    // per call and the rest wait for later calls.
    while (queue.count > 0) {
        const uint8_t source = queue.items[queue.head];
        const uint32_t entry = source < CExecEnv::k_nIntrSources ? env.intr_entry[source].entry : 0;
        // The size test precedes the read of the code word. An entry that does not lead to an INTR
        // is removed, so it cannot block the queue, and the call ends with 1.
        if (entry + 4 > m_program.size() || g_fReadBE16(m_program.data() + entry) != inst::Opcode::INTR) {
            env.PopQueue(queue);
            return 1;
        }
        // Raised only around the routine, so that it runs on its own level's local elements.
        ++env.intr_level;
        pou_excuter(entry);
        --env.intr_level;
        env.PopQueue(queue);
        if ((env.cmd_flags & CMD_ERROR_STOP) || queue.drain_all == 0)
            break;
    }
    return 0;
}

void CExecUCode::TIME_int_1ms()
{
    env.ms_count.fetch_add(1, std::memory_order_relaxed);
    // Toggles on every fifth call, giving a 10 ms cycle at one call per millisecond.
    if (++env.clk_div_1ms > 4) {
        env.clk_div_1ms = 0;
        elems.clock_src[0].store(elems.clock_src[0].load(std::memory_order_relaxed) ^ 1, std::memory_order_relaxed);
    }
    // While interrupts are disabled the interval counters below stand still; they are not cleared.
    if (!env.intr_enabled.load(std::memory_order_relaxed))
        return;
    for (unsigned k = 0; k < 3; ++k) {
        const uint16_t period = elems.Get_SD(66 + k);
        if (elems.Get_SM(66 + k) == 1 && static_cast<int16_t>(period) > 0) {
            // Restarting at 1 makes the interval exact: with a period of 3 the counter runs 1, 2,
            // 3 and the fourth call queues the interrupt, then every third call does.
            if (env.tmr_intr_cnt[k] < static_cast<int16_t>(period)) {
                ++env.tmr_intr_cnt[k];
            } else {
                env.tmr_intr_cnt[k] = 1;
                env.add_intr(static_cast<uint8_t>(env.tmr_intr_first + k));
            }
        } else {
            env.tmr_intr_cnt[k] = 0;
        }
    }
}

void CExecUCode::TIME_int_10ms()
{
    if (++env.clk_div_10ms >= 50) {
        env.clk_div_10ms = 0;
        elems.clock_src[1].store(elems.clock_src[1].load(std::memory_order_relaxed) ^ 1, std::memory_order_relaxed);
    }
    for (unsigned n = 252; n <= 255; ++n) {
        uint8_t& flags = env.tmr_flags[n];
        if (!(flags & TMR_RUNNING))
            continue;
        const int16_t value = elems.Get_TV(n);
        // At 32767 the timer stops, so the increment below cannot overflow.
        if (value > 32766) {
            flags &= static_cast<uint8_t>(~TMR_RUNNING);
            continue;
        }
        elems.Set_TV(n, static_cast<int16_t>(value + 1));
        // The contact changes only at the moment the value meets the preset. An on-delay timer
        // then counts on to 32767, while the other kinds stop here.
        if (value + 1 == env.tmr_preset[n]) {
            if ((flags & TMR_KIND_MASK) == TMR_ON_DELAY) {
                elems.Set_T(n, 1);
            } else {
                elems.Set_T(n, 0);
                flags &= static_cast<uint8_t>(~TMR_RUNNING);
            }
        }
    }
}

// Restarts the time bases from the present count: interval counters and dividers go to zero, and
// clock sources 2 and 3 next change a full 500 ms and 30 s from now.
void CExecUCode::syn_timer_intrp()
{
    for (int16_t& c : env.tmr_intr_cnt)
        c = 0;
    env.clk_div_1ms = 0;
    env.clk_div_10ms = 0;
    const uint32_t now = env.ms_count.load(std::memory_order_relaxed);
    env.clk_mark[0] = now;
    env.clk_mark[1] = now;
    for (unsigned i = 0; i < 5; ++i) {
        elems.Set_SM(10 + i, 0);
        elems.clock_src[i].store(0, std::memory_order_relaxed);
    }
}

// Sets the simulated clock without touching the host's. An impossible date or time returns false
// and leaves the offset as it was.
bool CExecUCode::SetClock(int year, int month, int day, int hour, int minute, int second)
{
    static constexpr int k_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    // Century years are leap years only when divisible by 400, so 29 February is accepted for 2000
    // and refused for 2100.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > k_days[month - 1] + (month == 2 && leap ? 1 : 0))
        return false;
    struct tm clock {};
    clock.tm_year = year - 1900;
    clock.tm_mon = month - 1;
    clock.tm_mday = day;
    clock.tm_hour = hour;
    clock.tm_min = minute;
    clock.tm_sec = second;
    // ClockBits adds this back: setting 1600 when the host reads 1000 stores 600, and at 1010 the
    // clock shows 1610.
    env.rtc_offset = static_cast<int64_t>(timegm(&clock)) - m_fLocalNow();
    return true;
}

} // namespace sim
