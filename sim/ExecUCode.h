#pragma once
// The simulated PLC. The host creates one engine, hands it the
// module-definition queryer, the flash image and the two I/O records, and
// starts it; the engine then scans the downloaded program on its own thread:
// read inputs, run the program once, serve the time bases, write outputs.
//
// Time comes from a tick source (one call per millisecond); the tick work is
// done on the scan thread between two instructions and in the wait loop, so
// element memory is only ever touched by the scan thread. Tests leave the
// thread out: BeginExecute, then RunPass as often as they like, with a manual
// tick source and a sleeper that advances it.

#include "sim/BasicInstruction.h"
#include "sim/Communication.h"
#include "sim/ExecContext.h"
#include "sim/ExecEnv.h"
#include "sim/ModuleDefQueryer.h"
#include "sim/PLCElems.h"
#include "sim/PLCSlave.h"
#include "sim/SimForceTable.h"
#include "sim/SimHost.h"
#include "sim/SimTypes.h"
#include "sim/SysBlockParser.h"
#include "sim/InterTaskMgr.h"
#include "sim/TickSource.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace sim {

class CExecUCode {
public:
    using Handler = uint8_t (CExecUCode::*)(EXC_ENV*);

    // Without arguments the engine uses the steady clock and real sleeps.
    explicit CExecUCode(std::unique_ptr<ITickSource> ticks = nullptr, std::unique_ptr<ISleeper> sleeper = nullptr);
    virtual ~CExecUCode();
    CExecUCode(const CExecUCode&) = delete;
    CExecUCode& operator=(const CExecUCode&) = delete;

    // Called once before Start. The engine never frees what it is given.
    void Initialize(IModuleDefQueryer* queryer, stPLCFlash* flash, int restoreDefaults, ISimHost* host,
                    stInputData* in, stOutputData* out, std::string modelName);
    // The same with the frame transport the engine polls between passes
    // (not owned). False when the transport cannot serve.
    bool Initialize(IModuleDefQueryer* queryer, stPLCFlash* flash, CCommunication* transport, int restoreDefaults,
                    ISimHost* host, stInputData* in, stOutputData* out, std::string modelName);
    // Runs the scan loop on the scan thread.
    void Start();
    // Ends the scan loop and joins the thread.
    void Stop();
    bool IsScanning() const { return m_bScanning.load(); }

    // One call per millisecond from the tick source (any thread); the work
    // is done on the scan thread while the PLC is in STOP->RUN or RUN.
    void OnMMTimer(int id);

    // The scan loop in pieces, for a host without the thread and for tests.
    void BeginExecute();
    void RunPass();
    void EndExecute();

    // Clears the diagnostic flags (the programming tool's clear-errors).
    void ClearErrors();
    // Sets the simulated clock; false when the date or time is invalid.
    bool SetClock(int year, int month, int day, int hour, int minute, int second);
    // The PC's local time in seconds since 1970 as if it were UTC; injectable.
    void SetLocalTimeSource(std::function<int64_t()> now) { m_fLocalNow = std::move(now); }

    CPLCElems& Elems() { return elems; }
    CExecEnv& Env() { return env; }
    CSysBlockParser& SysBlock() { return sysblock; }
    stPLCFlash* Flash() { return flash; }
    ISimHost* Host() { return host; }
    CSimForceTable& ForceTable() { return force_table; }
    CPLCSlave& Slave() { return slave; }
    // The simulated clock: the PC's local time plus the clock offset, in
    // seconds since 1970 as if it were UTC.
    int64_t SimulatedNow() const { return m_fLocalNow() + env.rtc_offset; }
    const std::vector<uint8_t>& Program() const { return m_program; }

    // Flash image and system block.
    bool flash_write(uint16_t number, const uint8_t* block, size_t available);
    int FileVerify(uint16_t number);
    void SysIni();
    void stop_output();
    void stop_all_timer();

    // Scan cycle.
    void sys_io_read();
    void sys_io_write();
    void sys_state_judge();
    void stop_to_run_deal();
    void run_deal();
    void run_to_stop_deal();
    void UpdateSM();
    int scantime();
    void jdg_run_ovt();
    void ErrDisps(uint8_t code);
    void cleanup_run_err();
    void globalvar_initial();
    void inter_task_manage();

    // Interrupts and time bases.
    uint8_t ui_queue_man(UIQEUE& queue);
    void TIME_int_1ms();
    void TIME_int_10ms();
    void syn_timer_intrp();

    // Program execution.
    uint8_t pou_excuter(uint32_t start);
    int ucode_compiler();
    // True when `block` (within `available` bytes) is an intact program
    // block whose records decode as a program, by the same walk as the
    // program check; nothing of the engine changes.
    bool ProgramDecodes(const uint8_t* block, size_t available);
    uint32_t ProgramStart() const;

    // Operand access: 0 or a run-error code. `op` points at the operand's
    // kind byte inside the program.
    uint8_t get_char(const uint8_t* op, uint8_t* dst, uint16_t index, uint16_t count);
    uint8_t save_char(const uint8_t* op, const uint8_t* src, uint16_t index, uint16_t count);
    uint8_t get_word(const uint8_t* op, uint16_t* dst, uint16_t index, uint16_t count);
    uint8_t save_word(const uint8_t* op, const uint16_t* src, uint16_t index, uint16_t count);
    uint8_t get_dword(const uint8_t* op, uint32_t* dst, uint16_t index, uint16_t count);
    uint8_t save_dword(const uint8_t* op, const uint32_t* src, uint16_t index, uint16_t count);
    uint8_t get_float(const uint8_t* op, float* dst, uint16_t index, uint16_t count);
    uint8_t save_float(const uint8_t* op, const float* src, uint16_t index, uint16_t count);

    // Timers and counters.
    void judge_tmr_res(uint8_t n);
    void rst_timer(uint8_t n);
    void timer_count(uint8_t n);
    void rst_counter(uint8_t n);
    void cnt_init();
    void AdvanceTimer(unsigned n);

    // The bit areas of the basic instructions as they are now (the areas
    // are sized once, by Initialize).
    structBitAreas BitAreas();

    // Handlers.
    uint8_t f_CI_SIMPLE(EXC_ENV* e);
    uint8_t f_CI_LM(EXC_ENV* e);
    uint8_t f_CI_EU(EXC_ENV* e);
    uint8_t f_CI_ED(EXC_ENV* e);
    uint8_t f_CI_ALT(EXC_ENV* e);
    uint8_t f_CI_TON(EXC_ENV* e);
    uint8_t f_CI_TONR(EXC_ENV* e);
    uint8_t f_CI_TOF(EXC_ENV* e);
    uint8_t f_CI_TMON(EXC_ENV* e);
    uint8_t f_CI_CTU(EXC_ENV* e);
    uint8_t f_CI_CTR(EXC_ENV* e);
    uint8_t f_CI_DCNT(EXC_ENV* e);
    uint8_t f_CI_RST_T(EXC_ENV* e);
    uint8_t f_CI_RST_C(EXC_ENV* e);
    uint8_t f_CI_SBR(EXC_ENV* e);
    uint8_t f_CI_INTR(EXC_ENV* e);
    uint8_t f_CI_SRET(EXC_ENV* e);
    uint8_t f_CI_CSRET(EXC_ENV* e);
    uint8_t f_CI_IRET(EXC_ENV* e);
    uint8_t f_CI_CIRET(EXC_ENV* e);
    uint8_t f_CI_FEND(EXC_ENV* e);
    uint8_t f_CI_CFEND(EXC_ENV* e);
    uint8_t f_CI_STOP(EXC_ENV* e);
    uint8_t f_CI_WDT(EXC_ENV* e);
    uint8_t f_CI_EI(EXC_ENV* e);
    uint8_t f_CI_DI(EXC_ENV* e);
    uint8_t f_CI_NoEffect(EXC_ENV* e);

    // Calls, jumps, master control and loops.
    uint8_t f_CI_CALL(EXC_ENV* e);
    uint8_t f_CI_CJ(EXC_ENV* e);
    uint8_t f_CI_LBL(EXC_ENV* e); // also MCR
    uint8_t f_CI_MC(EXC_ENV* e);
    uint8_t f_CI_FOR(EXC_ENV* e);
    uint8_t f_CI_NEXT(EXC_ENV* e);

    // Step ladder.
    uint8_t f_CI_STL(EXC_ENV* e);
    uint8_t f_CI_SET_S(EXC_ENV* e);
    uint8_t f_CI_OUT_S(EXC_ENV* e);
    uint8_t f_CI_RST_S(EXC_ENV* e);
    uint8_t f_CI_RET(EXC_ENV* e);

    // Data contacts and compares (each comparison contact serves the six
    // relation codes of its group).
    uint8_t f_CI_LD_C(EXC_ENV* e);
    uint8_t f_CI_AND_C(EXC_ENV* e);
    uint8_t f_CI_OR_C(EXC_ENV* e);
    uint8_t f_CI_LDD_C(EXC_ENV* e);
    uint8_t f_CI_ANDD_C(EXC_ENV* e);
    uint8_t f_CI_ORD_C(EXC_ENV* e);
    uint8_t f_CI_LDR_C(EXC_ENV* e);
    uint8_t f_CI_ANDR_C(EXC_ENV* e);
    uint8_t f_CI_ORR_C(EXC_ENV* e);
    uint8_t f_CI_BLD(EXC_ENV* e);
    uint8_t f_CI_BLDI(EXC_ENV* e);
    uint8_t f_CI_BAND(EXC_ENV* e);
    uint8_t f_CI_BANDI(EXC_ENV* e);
    uint8_t f_CI_BOR(EXC_ENV* e);
    uint8_t f_CI_BORI(EXC_ENV* e);
    uint8_t f_CI_BSET(EXC_ENV* e);
    uint8_t f_CI_BRST(EXC_ENV* e);
    uint8_t f_CI_BOUT(EXC_ENV* e);
    uint8_t f_CI_CMP(EXC_ENV* e);
    uint8_t f_CI_LCMP(EXC_ENV* e);
    uint8_t f_CI_RCMP(EXC_ENV* e);
    uint8_t f_CI_DCMP(EXC_ENV* e);
    uint8_t f_CI_TCMP(EXC_ENV* e);
    uint8_t f_CI_ABSD(EXC_ENV* e);
    uint8_t f_CI_DABSD(EXC_ENV* e);

    // Data moves.
    uint8_t f_CI_MOV(EXC_ENV* e);
    uint8_t f_CI_DMOV(EXC_ENV* e);
    uint8_t f_CI_RMOV(EXC_ENV* e);
    uint8_t f_CI_BMOV(EXC_ENV* e);
    uint8_t f_CI_FMOV(EXC_ENV* e);
    uint8_t f_CI_DFMOV(EXC_ENV* e);
    uint8_t f_CI_SWAP(EXC_ENV* e);
    uint8_t f_CI_XCH(EXC_ENV* e);
    uint8_t f_CI_DXCH(EXC_ENV* e);

    // Integer arithmetic and word logic.
    uint8_t f_CI_ADD(EXC_ENV* e);
    uint8_t f_CI_SUB(EXC_ENV* e);
    uint8_t f_CI_MUL(EXC_ENV* e);
    uint8_t f_CI_DIV(EXC_ENV* e);
    uint8_t f_CI_SQT(EXC_ENV* e);
    uint8_t f_CI_INC(EXC_ENV* e);
    uint8_t f_CI_DEC(EXC_ENV* e);
    uint8_t f_CI_VABS(EXC_ENV* e);
    uint8_t f_CI_NEG(EXC_ENV* e);
    uint8_t f_CI_DADD(EXC_ENV* e);
    uint8_t f_CI_DSUB(EXC_ENV* e);
    uint8_t f_CI_DMUL(EXC_ENV* e);
    uint8_t f_CI_DDIV(EXC_ENV* e);
    uint8_t f_CI_DSQT(EXC_ENV* e);
    uint8_t f_CI_DINC(EXC_ENV* e);
    uint8_t f_CI_DDEC(EXC_ENV* e);
    uint8_t f_CI_DVABS(EXC_ENV* e);
    uint8_t f_CI_DNEG(EXC_ENV* e);
    uint8_t f_CI_WAND(EXC_ENV* e);
    uint8_t f_CI_WOR(EXC_ENV* e);
    uint8_t f_CI_WXOR(EXC_ENV* e);
    uint8_t f_CI_WINV(EXC_ENV* e);
    uint8_t f_CI_DWAND(EXC_ENV* e);
    uint8_t f_CI_DWOR(EXC_ENV* e);
    uint8_t f_CI_DWXOR(EXC_ENV* e);
    uint8_t f_CI_DWINV(EXC_ENV* e);

    // Floating-point arithmetic and functions.
    uint8_t f_CI_RADD(EXC_ENV* e);
    uint8_t f_CI_RSUB(EXC_ENV* e);
    uint8_t f_CI_RMUL(EXC_ENV* e);
    uint8_t f_CI_RDIV(EXC_ENV* e);
    uint8_t f_CI_POWER(EXC_ENV* e);
    uint8_t f_CI_RSQT(EXC_ENV* e);
    uint8_t f_CI_SIN(EXC_ENV* e);
    uint8_t f_CI_COS(EXC_ENV* e);
    uint8_t f_CI_TAN(EXC_ENV* e);
    uint8_t f_CI_LN(EXC_ENV* e);
    uint8_t f_CI_EXP(EXC_ENV* e);
    uint8_t f_CI_RNEG(EXC_ENV* e);
    uint8_t f_CI_RVABS(EXC_ENV* e);

    // Rotations, shifts and shift registers.
    uint8_t f_CI_ROR(EXC_ENV* e);
    uint8_t f_CI_ROL(EXC_ENV* e);
    uint8_t f_CI_RCR(EXC_ENV* e);
    uint8_t f_CI_RCL(EXC_ENV* e);
    uint8_t f_CI_SHR(EXC_ENV* e);
    uint8_t f_CI_SHL(EXC_ENV* e);
    uint8_t f_CI_DROR(EXC_ENV* e);
    uint8_t f_CI_DROL(EXC_ENV* e);
    uint8_t f_CI_DRCR(EXC_ENV* e);
    uint8_t f_CI_DRCL(EXC_ENV* e);
    uint8_t f_CI_DSHR(EXC_ENV* e);
    uint8_t f_CI_DSHL(EXC_ENV* e);
    uint8_t f_CI_SFTR(EXC_ENV* e);
    uint8_t f_CI_SFTL(EXC_ENV* e);
    uint8_t f_CI_WSFR(EXC_ENV* e);
    uint8_t f_CI_WSFL(EXC_ENV* e);

    // Conversions.
    uint8_t f_CI_ITD(EXC_ENV* e);
    uint8_t f_CI_DTI(EXC_ENV* e);
    uint8_t f_CI_FLT(EXC_ENV* e);
    uint8_t f_CI_DFLT(EXC_ENV* e);
    uint8_t f_CI_INT(EXC_ENV* e);
    uint8_t f_CI_DINT(EXC_ENV* e);
    uint8_t f_CI_BCD(EXC_ENV* e);
    uint8_t f_CI_DBCD(EXC_ENV* e);
    uint8_t f_CI_BIN(EXC_ENV* e);
    uint8_t f_CI_DBIN(EXC_ENV* e);
    uint8_t f_CI_GRY(EXC_ENV* e);
    uint8_t f_CI_DGRY(EXC_ENV* e);
    uint8_t f_CI_GBIN(EXC_ENV* e);
    uint8_t f_CI_DGBIN(EXC_ENV* e);
    uint8_t f_CI_SEG(EXC_ENV* e);
    uint8_t f_CI_ASC(EXC_ENV* e);
    uint8_t f_CI_ITA(EXC_ENV* e);
    uint8_t f_CI_ATI(EXC_ENV* e);
    uint8_t f_CI_LCNV(EXC_ENV* e);

    // Bit fields.
    uint8_t f_CI_DECO(EXC_ENV* e);
    uint8_t f_CI_ENCO(EXC_ENV* e);
    uint8_t f_CI_BITS(EXC_ENV* e);
    uint8_t f_CI_DBITS(EXC_ENV* e);
    uint8_t f_CI_ZRST(EXC_ENV* e);
    uint8_t f_CI_ZSET(EXC_ENV* e);

    // Tables, sums and checksums.
    uint8_t f_CI_PUSH(EXC_ENV* e);
    uint8_t f_CI_FIFO(EXC_ENV* e);
    uint8_t f_CI_LIFO(EXC_ENV* e);
    uint8_t f_CI_SUM(EXC_ENV* e);
    uint8_t f_CI_DSUM(EXC_ENV* e);
    uint8_t f_CI_RSUM(EXC_ENV* e);
    uint8_t f_CI_CCITT(EXC_ENV* e);
    uint8_t f_CI_CRC16(EXC_ENV* e);
    uint8_t f_CI_LRC(EXC_ENV* e);

    // Clock, potentiometers, and the instructions without effect (the
    // first answers 0, the second 1).
    uint8_t f_CI_TRD(EXC_ENV* e);
    uint8_t f_CI_TWR(EXC_ENV* e);
    uint8_t f_CI_TADD(EXC_ENV* e);
    uint8_t f_CI_TSUB(EXC_ENV* e);
    uint8_t f_CI_HOUR(EXC_ENV* e);
    uint8_t f_CI_VRRD(EXC_ENV* e);
    uint8_t f_CI_ABS(EXC_ENV* e);
    uint8_t f_CI_DSZR(EXC_ENV* e);

    // PID and the waveform generators.
    uint8_t f_CI_PID(EXC_ENV* e);
    uint8_t f_CI_RAMP(EXC_ENV* e);
    uint8_t f_CI_HACKLE(EXC_ENV* e);
    uint8_t f_CI_TRIANGLE(EXC_ENV* e);

    // Pulse outputs.
    uint8_t f_CI_PLSY(EXC_ENV* e);
    uint8_t f_CI_PWM(EXC_ENV* e);
    uint8_t f_CI_PLSR(EXC_ENV* e);
    uint8_t f_CI_PLS(EXC_ENV* e);
    // LIN, CW, CCW: a two-axis move over a parameter block in D.
    uint8_t f_CI_LIN(EXC_ENV* e);
    // 1 while a job of Y0 or Y1 runs and has not run out.
    int HasHighOut() const;
    bool PulseRunning(unsigned channel) const;

    // High-speed counters, compare commands, speed measurement and input
    // edge interrupts.
    uint8_t f_CI_HCNT(EXC_ENV* e);
    uint8_t f_CI_DHSCS(EXC_ENV* e); // also DHSCI
    uint8_t f_CI_DHSCR(EXC_ENV* e);
    uint8_t f_CI_DHSZ(EXC_ENV* e);
    uint8_t f_CI_DHST(EXC_ENV* e); // also DHSP
    uint8_t f_CI_SPD(EXC_ENV* e);
    // An edge of input X0..X7 from the host (any thread): level 1 rising,
    // 0 falling.
    void Input_Intr(uint16_t input, int level);
    // Arms the edge interrupt of an input for an interrupt routine of
    // source 0..7 (rising) or 10..17 (falling); the first arming wins.
    void ArmInput(uint8_t source);
    // Once per scan: the host's pulse counts of X0..X5 counted, start
    // inputs served.
    void highSpeed_Act();
    // Carries out the pending compare actions (between scans).
    void hccmd_buf_act();

    // True when the engine executes the instruction of a definition code:
    // an application code with a handler, or a basic or stack instruction.
    bool Executes(uint16_t code) const;

    // The handler of each code, with whether it moves `ip` itself. Every
    // family lists its own; the dispatch table is built from the lists.
    struct structBinding {
        uint16_t code;
        Handler handler;
        bool movesIp;
    };
    static std::span<const structBinding> ControlBindings();
    static std::span<const structBinding> StepLadderBindings();
    static std::span<const structBinding> CompareBindings();
    static std::span<const structBinding> MoveBindings();
    static std::span<const structBinding> ArithmeticBindings();
    static std::span<const structBinding> ShiftBindings();
    static std::span<const structBinding> ConvertBindings();
    static std::span<const structBinding> TableBindings();
    static std::span<const structBinding> ClockBindings();
    static std::span<const structBinding> WaveBindings();
    static std::span<const structBinding> PulseBindings();
    static std::span<const structBinding> InterpolationBindings();
    static std::span<const structBinding> HighSpeedBindings();

    // Engine state.
    int scan_count = 0;
    int step_limit = 0;
    uint32_t scan_time_ms = 0;
    uint32_t ovt_count = 0;
    uint8_t step_mode = 0;
    uint32_t host_cmd_seq = 0;
    int host_cmd_new = 0;
    std::array<uint32_t, 6> hs_input{};
    uint8_t cur_opcode = 0;
    uint16_t cur_code = 0;
    uint8_t ins_status = 0;
    int restore_defaults = 0;
    std::array<uint8_t, 1000> edge_mem{};
    // Number of instructions executed (for statistics and benchmarks).
    uint64_t executed = 0;

private:
    static constexpr unsigned k_nCodeTable = 0x1000; // codes 0xF000..0xFFFF
    void BuildTables();
    void DrainTicks();
    // The pause at the end of a pass (to the next tick), answering the tool.
    void PassPause();
    void ScanThreadBody(std::stop_token stop);
    // Index of a code in the handler table.
    static unsigned CodeIndex(uint16_t code) { return code - 0xF000u; }
    int si_ins_jmp(const uint8_t* program, size_t& cursor, size_t end) const;
    int ci_ins_jmp(const uint8_t* program, size_t& cursor, size_t end, int registering, bool& refused);
    // The program check's walk over a whole block of `length` bytes: 0 when
    // every record from the first instruction decodes and the end word
    // closes them, 1 when not; `registering` enters the SBR and INTR
    // headers in the entry tables.
    int WalkProgram(const uint8_t* program, size_t length, int registering);
    uint8_t TimerPreset(EXC_ENV* e, uint8_t& n);

    // Walks over instructions (jumps, switched-off areas, skipped loops and
    // steps). Offsets into the program; the end is where the CRC begins.
    static constexpr unsigned k_nSkipLimit = 0x3000;
    static constexpr unsigned k_nStepSkipLimit = 0x8000;
    size_t CodeEnd() const { return m_program.size() >= 4 ? m_program.size() - 4 : 0; }
    size_t Offset(const uint8_t* p) const { return static_cast<size_t>(p - m_program.data()); }
    uint16_t CodeAt(size_t cursor) const;
    // 1 after stepping the cursor over one instruction; 0 at the end word, a
    // code without a length or when the walk has taken more than `limit` steps.
    int one_ins_jmp(size_t& cursor, unsigned limit = k_nSkipLimit);
    // Switches off the outputs of the instruction at the cursor.
    void jmp_clear(size_t cursor);
    // Runs the handler of the instruction at the cursor with a false logic result.
    void RunSwitchedOff(size_t cursor);

    // CALL parameters: the next free local bit and word of the callee's level.
    struct structCallSlots {
        unsigned bit = 0;
        unsigned word = 0;
    };
    // Copies one parameter in (into the callee's level) or out, and steps
    // over it.
    uint8_t CallParam(const uint8_t*& param, structCallSlots& slots, uint8_t level, bool in);
    uint8_t in_pass(const uint8_t* call, structCallSlots& outputs);
    uint8_t out_pass(const uint8_t* call, structCallSlots start);
    uint8_t CallFalse(uint8_t number);
    uint8_t SkipLoopBody(EXC_ENV* e, uint8_t status);

    // The STL group that starts at `ip`.
    void p_bus_meet_analyse(const uint8_t* ip);
    bool par_s_all_on() const;
    bool StepNumberValid(unsigned s) const;
    uint16_t OperandNumber(const uint8_t* op) const { return static_cast<uint16_t>((op[2] << 8) | op[3]); }

    // Waveforms.
    enum EnumWave { WAVE_RAMP, WAVE_HACKLE, WAVE_TRIANGLE };
    uint8_t WaveStep(EXC_ENV* e, EnumWave kind);

    // Pulse outputs: the channel of an output operand (63, 65), the rules
    // the instructions share, start, run-down and stop of a job.
    uint8_t PulseOutput(const uint8_t* op, unsigned& channel) const;
    int PulseCommon(EXC_ENV* e, const uint8_t* outputOp, uint8_t job, unsigned& channel, uint8_t& status);
    void SetPulseY(unsigned channel, uint8_t busy, uint8_t y);
    void StartPulse(const uint8_t* owner, unsigned channel, uint8_t job, int64_t remaining);
    void RunDownPulse(unsigned channel);
    void StopPulse(unsigned channel);
    void PositionFrq_change(int64_t& base, int64_t& maximum);
    // Interpolation: the axis pair of an X-axis pulse output (63, 65), and
    // the end of a pair's job (its outputs and busy relay off).
    uint8_t AxisPair(const uint8_t* op, unsigned& pair) const;
    void SetAxesOutputs(unsigned pair, bool running, bool reverseX, bool reverseY, bool twoPulses);
    void StopAxes(unsigned pair);

    // High-speed counting.
    void CountInput(unsigned input, uint32_t pulses);
    void CompareCommands(unsigned channel, int64_t before, int64_t after);
    void QueueAction(uint8_t target, uint16_t number, uint8_t value);
    void MarkCounterInputs(unsigned counter, bool on);
    uint8_t StoreCommand(EXC_ENV* e, const structHsCommand& command, bool keep);
    void RemoveCommand(uint16_t id);

    CPLCElems elems;
    CExecEnv env;
    CSimForceTable force_table;
    CPLCSlave slave;
    CCommunication* comm = nullptr;
    CSysBlockParser sysblock;
    CInterTaskMgr task_mgr;
    IModuleDefQueryer* queryer = nullptr;
    stPLCFlash* flash = nullptr;
    ISimHost* host = nullptr;
    stInputData* in_data = nullptr;
    stOutputData* out_data = nullptr;
    std::string model_name;

    // The program as it was checked at STOP->RUN: execution never reads the
    // flash buffer, so a download cannot change a running program.
    std::vector<uint8_t> m_program;

    std::array<Handler, k_nCodeTable> m_handlers{};
    std::array<uint8_t, k_nCodeTable> m_lengths{};
    std::array<uint8_t, k_nCodeTable> m_movesIp{};

    std::unique_ptr<ITickSource> m_pTicks;
    std::unique_ptr<ISleeper> m_pSleeper;
    std::atomic<uint32_t> m_nPendingTicks{0};
    std::atomic<uint32_t> m_nTicks{0}; // every tick since construction
    std::function<int64_t()> m_fLocalNow;
    std::jthread m_thread;
    std::atomic<bool> m_bScanning{false};

    friend class CInterTaskMgr;
    friend class CSysBlockParser;
};

} // namespace sim
