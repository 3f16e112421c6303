#pragma once
// Run-time state shared by the engine's parts: run state, host requests,
// diagnostics, interrupt entries and queues, timer tables, the built-in
// default blocks and the simulated clock offset.

#include "sim/DefaultBlocks.h"
#include "sim/MotionState.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace sim {

// One user-interrupt queue: a ring of eight source numbers.
struct UIQEUE {
    uint8_t drain_all = 0;
    int8_t count = 0;
    int8_t head = 0;
    int8_t tail = 7;
    uint8_t overflow = 0;
    uint8_t items[8] = {};
};

struct structIntrEntry {
    uint32_t entry = 0; // offset of the routine's INTR header in the program block
    uint8_t prio = 0;   // 1 first queue, anything else second queue
};

// FOR/NEXT state of one level: the open loops, the innermost at `nest`.
struct structForFrame {
    static constexpr unsigned k_nLoops = 8;
    static constexpr uint8_t k_nNone = 0xFF;
    const uint8_t* body[k_nLoops] = {}; // first instruction of each open loop's body
    int16_t count[k_nLoops] = {};       // passes left
    uint8_t nest = k_nNone;
};

struct structHourMeter {
    uint8_t flag = 0;
    int value = 0;
};

// Bits of cmd_flags.
enum : uint16_t { CMD_RUN_FROM_TOOL = 0x0004, CMD_ERROR_STOP = 0x2000, CMD_STOP_FROM_TOOL = 0x8000 };

// Bits of sys_opt.
enum : uint8_t { OPT_KEEP_ELEMENTS = 0x04, OPT_LOAD_DATA = 0x08, OPT_LOCK_FORMAT = 0x10, OPT_BIT_20 = 0x20 };

// Bits of tmr_flags.
enum : uint8_t {
    TMR_RUNNING = 0x01, TMR_PREV = 0x02, TMR_KIND_MASK = 0x18, TMR_ON_DELAY = 0x08, TMR_OFF_DELAY = 0x10,
    TMR_BASE_MASK = 0x60, TMR_BASE_1MS = 0x20, TMR_BASE_10MS = 0x40, TMR_BASE_100MS = 0x60
};

// Bits of the attention word: work the dispatcher owes between two
// instructions. Whoever makes such work sets its bit; while the word is 0
// the dispatcher goes from one instruction straight to the next.
enum : uint32_t {
    ATTN_TICK = 0x01,        // a millisecond tick is pending
    ATTN_INTR = 0x02,        // a user-interrupt queue holds requests
    ATTN_WATCHDOG = 0x04,    // the scan watchdog has tolerated one late check
    ATTN_ERROR_FLAGS = 0x08, // SM20..SM22 or the error stop may have been set
    ATTN_RECHECK = 0x10      // a unit begins: look at everything once
};

class CExecEnv {
public:
    static constexpr unsigned k_nIntrSources = 40;
    static constexpr unsigned k_nSubroutines = 256;

    CExecEnv();
    virtual ~CExecEnv() = default;

    // Chooses the built-in default blocks of a layout code (ModelLayout.h).
    void InitDefaultFile(uint16_t modelCode) { defaults.Select(modelCode); }
    static uint16_t HighToLow(uint16_t v) { return static_cast<uint16_t>((v << 8) | (v >> 8)); }

    // Queues an interrupt request of source s: 0 accepted or ignored, 67 full.
    uint8_t add_intr(uint8_t source);
    // All interrupt entries point at the program start; hour-meter flags cleared.
    void init_struct_int();
    void ResetQueue1();
    void ResetQueue2();
    // Removes the oldest request of a queue (under the lock).
    void PopQueue(UIQEUE& queue);
    // Asks the dispatcher for its between-instruction work (any thread).
    void Attend(uint32_t bits) { attention.fetch_or(bits, std::memory_order_release); }

    // The attention word (ATTN_...), on a line of its own: the tick thread
    // and the interrupt sources write it, the dispatcher reads it after
    // every instruction.
    alignas(64) std::atomic<uint32_t> attention{0};
    char attention_pad[64 - sizeof(std::atomic<uint32_t>)] = {};

    // Run state.
    int16_t run_state = 0;
    uint8_t prev_state = 0;
    uint8_t req_mode = 0;
    uint8_t prev_req_mode = 1;
    uint16_t cmd_flags = 0;
    std::atomic<uint8_t> intr_enabled{0};
    uint8_t diag_flags[4] = {0, 0, 0, 0};
    uint16_t vr_value[2] = {0, 0};
    std::atomic<uint32_t> ms_count{0};
    uint32_t scan_mark_ms = 0;
    uint32_t scan_start_ms = 0;
    uint8_t sys_opt = 0;
    uint8_t intr_level = 0;

    // Interrupts.
    std::array<structIntrEntry, k_nIntrSources> intr_entry{};
    std::array<uint32_t, k_nSubroutines> sbr_entry{};
    std::array<uint8_t, k_nSubroutines> sbr_known{};
    UIQEUE uiq1;
    UIQEUE uiq2;
    std::atomic<int8_t> uiq1_count{0}; // mirrors of the counts for the dispatcher
    std::atomic<int8_t> uiq2_count{0};
    uint8_t intr_busy1 = 0;
    uint8_t intr_busy2 = 0;
    std::mutex queue_lock;
    // Identity of the unit running at each level (levels 0..8).
    std::array<uint16_t, 9> running_unit{};
    // The unit whose local elements the watch list reads, and 0 while an
    // evaluation does not take place at the end of that unit.
    uint16_t watch_unit = 0;
    uint8_t watch_context = 1;

    // Program control. Levels 0..8 as for running_unit; a unit start resets
    // its level's loops.
    std::array<structForFrame, 9> for_frame{};
    const uint8_t* cur_call = nullptr; // the CALL being executed
    uint16_t skip_steps = 0;           // steps of the current walk over instructions

    // Step ladder, one for all units: the STL group being executed and, per
    // S number, whether the step was on when its STL was last reached.
    static constexpr unsigned k_nStepGroup = 16;
    static constexpr unsigned k_nSteps = 1000;
    uint8_t stl_active = 0;
    std::array<uint16_t, k_nStepGroup> stl_steps{};
    uint8_t stl_count = 0;
    std::array<uint8_t, k_nSteps> step_was_on{};
    // No step ladder open and no step remembered (at STOP->RUN: a ladder an
    // error stop left open is closed).
    void ClearStepLadder();

    // Time bases.
    uint8_t clk_div_1ms = 0;
    uint8_t clk_div_10ms = 0;
    uint32_t clk_mark[3] = {0, 0, 0};
    int16_t tmr_intr_cnt[3] = {0, 0, 0};
    uint8_t tmr_intr_first = 26; // interrupt event of timed interrupt 0 (the model's numbering)
    std::array<uint8_t, 256> tmr_flags{};
    std::array<int16_t, 256> tmr_preset{};
    std::array<uint32_t, 256> tmr_mark{};
    uint32_t tmr_now = 0;
    std::array<uint8_t, 256> cnt_edge{};

    // Simulated clock: seconds to add to the PC's local time.
    int64_t rtc_offset = 0;

    std::array<structHourMeter, 256> hour_meter{};
    // Fast inputs and outputs, and the waveform generators.
    CMotionState motion;
    CDefaultBlocks defaults;
};

} // namespace sim
