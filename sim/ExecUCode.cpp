/*
 * Runs the PLC scan on its own thread: each pass reads inputs, settles the run state, executes the
 * program or a state change, waits for a tick and writes outputs. The run state goes 1 (stopped),
 * 2 (starting), 3 (running), 4 (stopping); sys_state_judge turns requests from host and tool into
 * these states, and RunPass acts on them. A tick source only counts ticks and wakes the thread,
 * which later applies them to the timers itself. Runtime errors pass through ErrDisps, which may
 * request a stop that the state logic then carries out.
 */
#include "sim/ExecUCode.h"

#include "sim/FlashBlock.h"
#include "sim/SaveArea.h"

#include "defs/PulseOutputs.h"

#include <algorithm>

namespace sim {

// Null arguments select the real tick source and sleeper. The ticks start last, because the
// callback uses m_pSleeper and may come as soon as Start is called.
CExecUCode::CExecUCode(std::unique_ptr<ITickSource> ticks, std::unique_ptr<ISleeper> sleeper)
    : task_mgr(*this), m_pTicks(std::move(ticks)), m_pSleeper(std::move(sleeper))
{
    if (!m_pTicks)
        m_pTicks = std::make_unique<CSteadyTickSource>();
    if (!m_pSleeper)
        m_pSleeper = std::make_unique<CRealSleeper>();
    // Local wall-clock time as a count of seconds: the UTC offset is added, so 12:00 UTC at an
    // offset of 3600 reads as 13:00.
    m_fLocalNow = [] {
        const time_t now = time(nullptr);
        struct tm local {};
        localtime_r(&now, &local);
        return static_cast<int64_t>(now) + local.tm_gmtoff;
    };
    BuildTables();
    m_pTicks->Start([this] { OnMMTimer(1); });
}

// The scan thread is joined while ticks still arrive, since PassPause waits for a tick before the
// thread can see the stop request.
CExecUCode::~CExecUCode()
{
    Stop();
    m_pTicks->Stop();
}

// The pointers are kept and used by later passes, so the objects behind them must live as long as
// the scan runs. Null host, flash and data pointers are accepted.
void CExecUCode::Initialize(IModuleDefQueryer* q, stPLCFlash* f, int restoreDefaults, ISimHost* h,
                            stInputData* in, stOutputData* out, std::string modelName)
{
    queryer = q;
    elems.init(modelName, q);
    flash = f;
    sysblock.Attach(this);
    host = h;
    restore_defaults = restoreDefaults;
    in_data = in;
    out_data = out;
    model_name = std::move(modelName);
    std::string records;
    if (q && q->GetDefaultSysBlock(model_name, records))
        env.defaults.SetSystemRecords(std::move(records));
    // The base is taken only if it and the two sources after it fit the interrupt table; otherwise
    // the existing value stays.
    uint8_t timedFirst = 0;
    if (q && q->GetTimedInterruptBase(model_name, timedFirst) && timedFirst + 2u < CExecEnv::k_nIntrSources)
        env.tmr_intr_first = timedFirst;
    // The checked copy of the program never grows past the program buffer.
    m_program.reserve(flash ? flash->capacity[0] : 0);
    force_table.Attach(this);
    slave.Attach(this, comm);
}

bool CExecUCode::Initialize(IModuleDefQueryer* q, stPLCFlash* f, CCommunication* transport, int restoreDefaults,
                            ISimHost* h, stInputData* in, stOutputData* out, std::string modelName)
{
    // Set before the other overload runs, because that one hands comm to the slave. Without a
    // transport the call succeeds.
    comm = transport;
    Initialize(q, f, restoreDefaults, h, in, out, std::move(modelName));
    if (!comm)
        return true;
    return comm->Init([this](S_FRAME_SHEET* frame) { return slave.HandleFrame(frame); });
}

// A second call while the thread exists does nothing.
void CExecUCode::Start()
{
    if (m_thread.joinable())
        return;
    m_bScanning = true;
    m_thread = std::jthread([this](std::stop_token stop) { ScanThreadBody(stop); });
}

// The request is seen between passes, so the join waits for the current pass and for EndExecute to
// save the retained values.
void CExecUCode::Stop()
{
    if (m_thread.joinable()) {
        m_thread.request_stop();
        m_thread.join();
    }
    m_bScanning = false;
}

void CExecUCode::ScanThreadBody(std::stop_token stop)
{
    BeginExecute();
    while (!stop.stop_requested())
        RunPass();
    EndExecute();
    m_bScanning = false;
}

void CExecUCode::OnMMTimer(int id)
{
    if (id != 1)
        return;
    // The pending count goes up before the release on m_nTicks, so a thread that sees the new tick
    // number with acquire also finds the tick to drain.
    m_nPendingTicks.fetch_add(1, std::memory_order_relaxed);
    env.Attend(ATTN_TICK);
    m_nTicks.fetch_add(1, std::memory_order_release);
    m_pSleeper->Wake();
}

void CExecUCode::DrainTicks()
{
    // Takes all waiting ticks at once; later ones stay for the next call. In the other states the
    // ticks taken are dropped, not saved up.
    uint32_t ticks = m_nPendingTicks.exchange(0, std::memory_order_relaxed);
    // Ticks only count in STOP->RUN and RUN: time stands still in STOP.
    while (ticks-- > 0 && (env.run_state == 2 || env.run_state == 3)) {
        TIME_int_1ms();
        TIME_int_10ms();
    }
}

void CExecUCode::BeginExecute()
{
    globalvar_initial();
    SysIni();
    sysblock.Parse();
    slave.LoadRetained();
    hs_input.fill(0);
    // The ramp of the envelope pulse output: base frequency 5000, maximum
    // the pulse outputs' highest frequency (SD85 the high word),
    // acceleration 1000 ms. The program may change them; they are kept from
    // one run to the next.
    elems.Set_SD(84, 5000);
    // The maximum needs two words: 100000, for instance, would be stored as 1 and 34464.
    elems.Set_SD(85, static_cast<uint16_t>(defs::k_nPulseOutputMaxHz >> 16));
    elems.Set_SD(86, static_cast<uint16_t>(defs::k_nPulseOutputMaxHz & 0xFFFF));
    elems.Set_SD(87, 1000);
}

// Inputs come before the state decision because they carry the host command. Forcing is applied
// twice: before the program, so that it works with the forced values, and again before the outputs
// are written, so that the program cannot override them.
void CExecUCode::RunPass()
{
    DrainTicks();
    sys_io_read();
    sys_state_judge();
    force_table.Apply();
    slave.watch_pending = 1;
    // In step mode the state work is held once scan_count reaches step_limit, while input, output
    // and communication go on.
    if (step_mode == 0 || step_mode == 1 || (step_mode == 2 && scan_count < step_limit)) {
        switch (env.run_state) {
        case 1:
            stop_output();
            break;
        case 2:
            UpdateSM();
            stop_to_run_deal();
            scan_count = 0;
            break;
        case 3:
            UpdateSM();
            highSpeed_Act();
            run_deal();
            ++scan_count;
            break;
        case 4:
            run_to_stop_deal();
            break;
        default:
            break;
        }
    }
    // Repeats while scantime asks for more waiting in a constant scan. The state is judged in each
    // round, so a stop request ends the wait early.
    for (;;) {
        if (comm)
            comm->comm_exe(1);
        inter_task_manage();
        PassPause();
        DrainTicks();
        if (scantime() != 1)
            break;
        sys_state_judge();
    }
    force_table.Apply();
    sys_io_write();
    // True only right after stop_to_run_deal has moved from 2 to 3. sys_state_judge has the same
    // test for a start followed by a constant-scan wait; whichever comes first updates prev_state,
    // so it happens once per start.
    if (env.run_state == 3 && env.prev_state == 2 && !(env.sys_opt & OPT_KEEP_ELEMENTS))
        elems.x_y_ini();
    env.prev_state = static_cast<uint8_t>(env.run_state);
}

void CExecUCode::PassPause()
{
    // The pass ends at the next tick; until then the tool is answered as
    // its bytes arrive, not a pass later.
    const uint32_t seen = m_nTicks.load(std::memory_order_acquire);
    pollfd fds[4];
    for (;;) {
        const size_t n = comm ? comm->WaitDescriptors(fds, std::size(fds)) : 0;
        // A false result means that a descriptor needs service, so a sleeper may return it only if
        // descriptors were passed in; comm is used next.
        if (m_pSleeper->WaitForTick(std::span<pollfd>(fds, n), m_nTicks, seen))
            return;
        comm->comm_exe(1);
    }
}

void CExecUCode::EndExecute()
{
    slave.SaveRetained();
}

void CExecUCode::globalvar_initial()
{
    force_table.Clear();
    elems.g_Z_initial();
    env.init_struct_int();
    env.ResetQueue1();
    env.ResetQueue2();
    env.req_mode = 0;
    std::fill(std::begin(env.diag_flags), std::end(env.diag_flags), 0);
    sysblock.status = 0;
    scan_count = 0;
}

// The host is called first so that it can fill the input data before it is copied.
void CExecUCode::sys_io_read()
{
    if (host)
        host->BeforeInputs();
    if (!in_data)
        return;
    // The smaller of the two sizes limits the copy, and only bit 0 of each input counts.
    const size_t inputs = std::min<size_t>(in_data->inputs.size(), elems.XArea().size());
    for (size_t i = 0; i < inputs; ++i)
        elems.XArea()[i] = in_data->inputs[i] & 1;
    hs_input = in_data->hs_count;
    env.vr_value[0] = in_data->vr0;
    env.vr_value[1] = in_data->vr1;
    host_cmd_new = 0;
    // Any change of the sequence number marks a new command, so one left standing in the buffer is
    // carried out once.
    if (in_data->cmd_seq == host_cmd_seq)
        return;
    host_cmd_seq = in_data->cmd_seq;
    host_cmd_new = 1;
    switch (in_data->mode_cmd) {
    case HOSTCMD_STOP:
        env.req_mode = 2;
        // Leaving step mode lets RunPass reach the stop handling even if the program was paused.
        step_mode = 0;
        // A start still waiting is called off here, because sys_state_judge acts on a stop only in
        // state 3.
        if (env.run_state == 2)
            env.run_state = 1;
        break;
    case HOSTCMD_RUN:
        env.req_mode = 1;
        step_mode = 1;
        break;
    case HOSTCMD_PAUSE:
    case HOSTCMD_STEP:
        // Stepping asks for RUN from STOP too, also on a fresh engine that
        // has had no command yet.
        if (env.req_mode != 1) {
            env.req_mode = 1;
            scan_count = 0;
        }
        step_mode = 2;
        // Counted from the scans already done: at scan 10 a step of 3 sets the limit to 13, and a
        // pause sets it to 10, which holds the program at once.
        step_limit = scan_count + (in_data->mode_cmd == HOSTCMD_STEP ? in_data->step_count : 0);
        break;
    default:
        break;
    }
}

// Moves the run state according to the latest requests; the work of states 2 and 4 is done by
// RunPass afterwards.
void CExecUCode::sys_state_judge()
{
    elems.Set_SM(9, 0);
    switch (env.run_state) {
    case 0:
        env.run_state = env.req_mode == 1 ? 2 : 1;
        break;
    case 1:
        // Besides a change of the request, a fresh RUN command counts too. After an error stop
        // req_mode is still 1, and without this a repeated RUN would have no effect.
        if (env.req_mode == 1 && (env.prev_req_mode != 1 || (host_cmd_new != 0 && step_mode == 1)))
            env.run_state = 2;
        if (env.cmd_flags & CMD_RUN_FROM_TOOL)
            env.run_state = 2;
        break;
    case 3:
        // A stop from the programming tool stops the PLC by itself, whether
        // or not the host relays it.
        if ((env.req_mode == 2 && env.prev_req_mode != 2) ||
            (env.cmd_flags & (CMD_ERROR_STOP | CMD_STOP_FROM_TOOL))) {
            env.run_state = 4;
            env.intr_enabled = 0;
        }
        break;
    default:
        break;
    }
    // Requests last for one judgement; one that does not suit the current state is dropped.
    env.cmd_flags = 0;
    env.prev_req_mode = env.req_mode;
    if (env.run_state == 3 && env.prev_state == 2 && !(env.sys_opt & OPT_KEEP_ELEMENTS))
        elems.x_y_ini();
    env.prev_state = static_cast<uint8_t>(env.run_state);
}

void CExecUCode::stop_to_run_deal()
{
    // SM2 is carried over the reset of the SM and SD elements.
    const uint8_t sm2 = elems.Get_SM(2);
    elems.sm_sd_initial();
    elems.Set_SM(0, 1);
    elems.Set_SM(1, 1);
    elems.Set_SM(2, sm2);
    uint32_t first = 0;
    uint32_t second = 0;
    if (host)
        host->StopToRun(first, second);
    elems.Set_SD(10, static_cast<uint16_t>(first));
    elems.Set_SD(11, static_cast<uint16_t>(second));
    sysblock.Parse();
    // Retained ranges keep their values; every other element starts from
    // zero, D from the data block when the system block asks for it.
    slave.SaveRetained();
    if (!(env.sys_opt & OPT_KEEP_ELEMENTS))
        elems.element_ini();
    if (env.sys_opt & OPT_LOAD_DATA)
        CSaveArea::Restore(*this);
    // Loaded after both the clearing and the data block, so the retained values win over either.
    slave.LoadRetained();
    elems.clr_lm();
    env.ClearStepLadder();
    env.cur_call = nullptr;
    // Old errors are cleared before the program check, so that an error it reports stays visible.
    cleanup_run_err();
    // The pre-scan of the program check arms the edge interrupts anew.
    env.motion.ClearHighSpeed();
    env.motion.ClearPulses();
    env.motion.ClearInterpolation();
    // A refused program goes to state 4, and the next pass that runs the state work stops the PLC
    // in the regular way.
    if (ucode_compiler() != 0) {
        env.run_state = 4;
        ErrDisps(RUNERR_PROGRAM_CHECK);
        return;
    }
    // The scan clock starts after the check, so its duration does not count as scan time.
    env.scan_mark_ms = env.scan_start_ms = env.ms_count.load(std::memory_order_relaxed);
    // The shortest time starts at the largest value and the longest at 0, so that the first scan
    // can replace both.
    elems.Set_SD(31, 0xFFFF);
    elems.Set_SD(32, 0);
    for (uint8_t& m : edge_mem)
        m |= 0x02;
    stop_all_timer();
    syn_timer_intrp();
    cnt_init();
    env.ResetQueue1();
    env.ResetQueue2();
    env.run_state = 3;
}

// Offset of the first instruction, two bytes later when the head word at offset 4 is 2. A buffer
// shorter than the head yields its own size, that is, its end.
uint32_t CExecUCode::ProgramStart() const
{
    if (m_program.size() < k_nBlockHeadSize)
        return static_cast<uint32_t>(m_program.size());
    return g_fReadBE16(m_program.data() + 4) == 2 ? 26 : 24;
}

void CExecUCode::run_deal()
{
    env.intr_level = 0;
    env.running_unit[0] = 0;
    if (!m_program.empty())
        pou_excuter(ProgramStart());
    elems.Set_SM(0, 1);
    // Cleared after the program has run, so SM1 is on for the first scan after a start only; SM15
    // changes with each scan.
    elems.Set_SM(1, 0);
    elems.Set_SM(2, 0);
    elems.Set_SM(15, elems.Get_SM(15) ^ 1);
}

void CExecUCode::run_to_stop_deal()
{
    elems.Set_SM(0, 0);
    // High-speed counting and every pulse job end with RUN.
    env.motion.ClearHighSpeed();
    // Axes and pulses are stopped while phase and job still tell which are active; clearing the
    // interpolation first would lose that.
    for (unsigned pair = 0; pair < env.motion.interpolation.size(); ++pair)
        if (env.motion.interpolation[pair].phase != 0)
            StopAxes(pair);
    env.motion.ClearInterpolation();
    for (unsigned channel = 0; channel < env.motion.pulse.size(); ++channel)
        if (env.motion.pulse[channel].job != PULSE_IDLE)
            StopPulse(channel);
    stop_output();
    stop_all_timer();
    env.intr_enabled = 0;
    env.run_state = 1;
}

// Mode 1 switches all outputs off, mode 2 writes the stop pattern, and with other modes they keep
// their last state.
void CExecUCode::stop_output()
{
    auto& y = elems.YArea();
    if (sysblock.output_mode == 1) {
        std::fill(y.begin(), y.end(), 0);
    } else if (sysblock.output_mode == 2) {
        // Y(8i) from bit 7 of byte i down to Y(8i+7) from bit 0; outputs
        // beyond the area are not there to write.
        for (unsigned n = 0; n < 128 && n < y.size(); ++n)
            y[n] = (sysblock.stop_pattern[n / 8] >> (7 - n % 8)) & 1;
    }
}

// Values and contacts stay. With TMR_PREV cleared, an off-delay timer does not take the restart
// for a falling edge.
void CExecUCode::stop_all_timer()
{
    for (uint8_t& flags : env.tmr_flags)
        flags &= static_cast<uint8_t>(~(TMR_RUNNING | TMR_PREV));
}

// The clock bits are copied once per pass, so the program sees the same value throughout a scan.
void CExecUCode::UpdateSM()
{
    for (unsigned i = 0; i < 5; ++i)
        elems.Set_SM(10 + i, elems.clock_src[i].load(std::memory_order_relaxed));
}

// Returns 1 while a constant scan must go on waiting: with SM8 on and SD33 at 20, a scan of 12 ms
// waits and one of 20 ms ends. The marks move only when the scan ends, so the waiting counts as
// scan time.
int CExecUCode::scantime()
{
    const uint32_t now = env.ms_count.load(std::memory_order_relaxed);
    if (env.run_state == 3) {
        jdg_run_ovt();
        scan_time_ms = now - env.scan_mark_ms;
        if (elems.Get_SM(8) == 1 && static_cast<uint16_t>(scan_time_ms) < elems.Get_SD(33))
            return 1;
        elems.Set_SD(30, static_cast<uint16_t>(scan_time_ms));
        if (static_cast<uint16_t>(scan_time_ms) > elems.Get_SD(32))
            elems.Set_SD(32, static_cast<uint16_t>(scan_time_ms));
        if (static_cast<uint16_t>(scan_time_ms) < elems.Get_SD(31))
            elems.Set_SD(31, static_cast<uint16_t>(scan_time_ms));
    }
    env.scan_mark_ms = env.scan_start_ms = now;
    return 0;
}

void CExecUCode::jdg_run_ovt()
{
    const uint32_t now = env.ms_count.load(std::memory_order_relaxed);
    if (now - env.scan_start_ms >= 1000) {
        // One late check is tolerated; the second in a row reports the watchdog error, and a check
        // below 1000 ms starts the count again.
        if (++ovt_count >= 2) {
            if (elems.Get_SD(31) == 0xFFFF)
                elems.Set_SD(31, 0);
            elems.Set_SD(30, 1001);
            elems.Set_SD(32, elems.Get_SD(30));
            ErrDisps(RUNERR_WATCHDOG);
        }
    } else {
        ovt_count = 0;
    }
}

void CExecUCode::ErrDisps(uint8_t code)
{
    // The dispatcher clears SM20..SM22 after the next instruction that
    // completes without error, and acts on an error stop at once.
    env.Attend(ATTN_ERROR_FLAGS);
    elems.Set_SM(20, 1);
    switch (code) {
    // These codes also request a stop; the other codes are only recorded and leave the run state
    // alone.
    case 60: case 61: case 62: case 63:
        env.diag_flags[1] |= 0x01;
        env.cmd_flags |= CMD_ERROR_STOP;
        break;
    case 64:
        // SM22 reports every operand value out of range: a bad digit count
        // of a bit group and a value an instruction refuses alike.
        elems.Set_SM(22, 1);
        env.diag_flags[2] |= 0x20;
        break;
    case 65:
        elems.Set_SM(21, 1);
        env.diag_flags[2] |= 0x20;
        break;
    default:
        env.diag_flags[2] |= 0x20;
        break;
    }
    // SD20..SD24: the five most recent distinct codes, newest first. A code
    // already in the list moves to the front.
    unsigned last = 24;
    for (unsigned i = 20; i <= 24; ++i) {
        if (elems.Get_SD(i) == code) {
            last = i;
            break;
        }
    }
    // Shifts the entries before the found place down by one. With 65, 64, 70 in the list, a new 70
    // gives 70, 65, 64; an unknown code pushes out the one in SD24.
    for (unsigned i = last; i > 20; --i)
        elems.Set_SD(i, elems.Get_SD(i - 1));
    elems.Set_SD(20, code);
}

void CExecUCode::cleanup_run_err()
{
    elems.Set_SM(20, 0);
    for (unsigned i = 20; i <= 24; ++i)
        elems.Set_SD(i, 0);
    // Removes just the bits that ErrDisps sets; other diagnosis bits stay.
    env.diag_flags[1] &= static_cast<uint8_t>(~0x01);
    env.diag_flags[2] &= static_cast<uint8_t>(~0x20);
}

// Clears the diagnosis flags behind the error LED, but leaves the SM flags and the code list in
// SD20 to SD24.
void CExecUCode::ClearErrors()
{
    std::fill(std::begin(env.diag_flags), std::end(env.diag_flags), 0);
}

void CExecUCode::sys_io_write()
{
    if (!out_data)
        goto notify;
    {
        const uint8_t* d = env.diag_flags;
        // Bit 0x20 of the third flag byte is outside the mask, so an error that does not request a
        // stop leaves the LED off by itself.
        out_data->err_led = (d[0] || d[1] || (d[2] & 0xC7) || (d[3] & 0x0D)) ? 1 : 0;
        out_data->run_led = elems.Get_SM(0) ? 1 : 0;
        // Step mode overrides the plain run display: 3 while scans are left to do, 2 when the
        // program is held.
        if (step_mode == 2) {
            if (scan_count < step_limit) {
                out_data->run_led = 3;
            } else {
                out_data->run_led = 2;
                out_data->scan_no = static_cast<uint32_t>(scan_count);
            }
        }
        if (out_data->run_led == 1 || out_data->run_led == 3) {
            out_data->scan_time = scan_time_ms;
            out_data->scan_no = static_cast<uint32_t>(scan_count);
        }
        if (out_data->want_outputs) {
            const size_t outputs = std::min<size_t>(out_data->outputs.size(), elems.YArea().size());
            for (size_t i = 0; i < outputs; ++i)
                out_data->outputs[i] = elems.YArea()[i];
        }
        if (out_data->want_watch) {
            for (structWatchEntry* entry : out_data->watch) {
                if (!entry)
                    continue;
                // The key holds the element number in its low 16 bits and the area above them; an
                // unknown area leaves the old value.
                const unsigned n = entry->key & 0xFFFF;
                switch (entry->key >> 16) {
                case WATCH_X: entry->value = elems.Get_X(n); break;
                case WATCH_Y:
                    // An output busy with a pulse job shows as 2.
                    entry->value = n < env.motion.pulse.size() && PulseRunning(n) ? 2 : elems.Get_Y(n);
                    break;
                case WATCH_M: entry->value = elems.Get_M(n); break;
                case WATCH_SM: entry->value = elems.Get_SM(n); break;
                case WATCH_T: entry->value = elems.Get_T(n); break;
                case WATCH_C: entry->value = elems.Get_C(n); break;
                case WATCH_S: entry->value = elems.Get_S(n); break;
                default: break;
                }
            }
            out_data->watch_done = 1;
        }
    }
notify:
    // Reached without output data as well, so the host is notified in each pass.
    if (host)
        host->AfterOutputs();
}

// Runs in every round of the wait in RunPass, so this work goes on during a constant scan and in
// STOP.
void CExecUCode::inter_task_manage()
{
    task_mgr.UpdateTimers();
    task_mgr.ResetOverflow();
    task_mgr.DiagCode();
    task_mgr.ClockBits();
    hccmd_buf_act();
}

} // namespace sim
