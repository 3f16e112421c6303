#pragma once
// State of the fast inputs and outputs: high-speed counter channels and
// their compare commands, the pulse-output channels of Y0 and Y1, the
// interpolating axis pairs, the speed measurements and the waveform
// generators.

#include <array>
#include <atomic>
#include <cstdint>

namespace sim {

// One high-speed counter channel (one per first count input X0..X5).
struct structHsChannel {
    uint8_t counter = 0; // 236..255, 0 when free
    uint8_t index = 0;   // counter - 236
    int32_t preset = 0;
    uint8_t state = 0;   // HS_ENABLED, HS_COUNTING
};
enum : uint8_t { HS_COUNTING = 0x01, HS_ENABLED = 0x02 };

// Kinds of compare command.
enum EnumHsCommand : uint8_t { HSCMD_SET = 1, HSCMD_RESET = 2, HSCMD_ZONE = 3, HSCMD_TABLE = 4, HSCMD_TABLE_PULSE = 5 };
// Target classes of a compare command.
enum EnumHsTarget : uint8_t { HSTGT_Y = 1, HSTGT_M = 2, HSTGT_S = 3, HSTGT_C = 4, HSTGT_INTR = 5 };

struct structHsCommand {
    uint16_t id = 0; // 0: free
    uint8_t kind = 0;
    uint8_t counter = 0; // counter index 0..19
    uint8_t zone = 0;    // DHSZ: last zone (0 none yet)
    int32_t value1 = 0;
    int32_t value2 = 0;
    uint8_t target = 0;
    uint16_t number = 0;
};

// A pending action of a compare match.
struct structHsAction {
    uint8_t target = 0;
    uint16_t number = 0;
    uint8_t value = 0;
};

// Pulse-output jobs.
// PULSE_AXES: Y0 drives the X axis of an interpolation job.
enum EnumPulseJob : uint8_t { PULSE_IDLE = 0, PULSE_TRAIN = 1, PULSE_PWM = 2, PULSE_RAMP = 3, PULSE_AXES = 4 };
inline constexpr uint8_t k_nPulseRunOut = 3;

struct structPulseChannel {
    uint8_t job = PULSE_IDLE;
    uint8_t phase = 0;
    const uint8_t* owner = nullptr;
    uint32_t frequency = 0; // PLSY: pulses/s; PWM: period << 16 | width
    int32_t pulses = 0;
    int64_t remaining = 0; // ms
    bool switched_off = false; // run out, and the output switched off once
};

// A two-axis interpolation job (LIN, CW, CCW) of one X-axis pulse output.
struct structInterpolation {
    const uint8_t* owner = nullptr; // the instruction that started the job
    uint8_t phase = 0;              // 0 idle, 1 running, k_nPulseRunOut when done
    int64_t remaining = 0;          // ms
    int64_t targetX = 0, targetY = 0;
    uint16_t outputs[4] = {};       // X pulse, X direction, Y pulse, Y direction (Y numbers)
};

// A speed measurement of one input.
struct structSpeed {
    uint8_t active = 0;
    const uint8_t* result = nullptr; // the operand of the three result words
    uint32_t elapsed = 0;
};

struct CMotionState {
    static constexpr unsigned k_nChannels = 6;
    static constexpr unsigned k_nCommands = 6;
    static constexpr unsigned k_nRing = 19;
    static constexpr unsigned k_nWaves = 100;

    std::array<structHsChannel, k_nChannels> channel{};
    uint8_t hs_inputs = 0; // bit n: Xn is used by an active counter or measurement
    std::array<structHsCommand, k_nCommands> command{};
    std::array<structHsAction, k_nRing> ring{};
    uint8_t ring_read = 0;
    uint8_t ring_write = 0;
    // Table compare (DHST, DHSP).
    uint16_t table_id = 0;
    uint16_t table_start = 0;
    uint16_t table_rows = 0;
    uint16_t table_row = 0;

    // Input edge interrupts. The host's thread reads these and leaves its
    // latches in `latch_pending`; the scan thread owns element memory.
    std::atomic<uint8_t> armed{0};
    std::array<std::atomic<uint8_t>, 8> armed_source{};
    std::atomic<uint8_t> edge_enabled{0}; // SM40..SM47 as of the last scan start
    std::atomic<uint8_t> marked{0};       // hs_inputs as of the last scan start
    std::atomic<uint8_t> latch_pending{0};

    std::array<structSpeed, k_nChannels> speed{};
    std::array<structPulseChannel, 2> pulse{};
    // Interpolation: one job and one pair of axis positions per X-axis
    // pulse output Y0, Y4, Y5, Y6, Y7.
    static constexpr unsigned k_nAxisPairs = 5;
    std::array<structInterpolation, k_nAxisPairs> interpolation{};
    std::array<int64_t, k_nAxisPairs> axisX{};
    std::array<int64_t, k_nAxisPairs> axisY{};

    std::array<uint8_t, k_nWaves> wave_phase{};
    std::array<int16_t, k_nWaves> wave_step{};

    // Everything of the fast inputs (not the waveforms).
    void ClearHighSpeed()
    {
        channel = {};
        hs_inputs = 0;
        command = {};
        ring_read = ring_write = 0;
        table_id = table_start = table_rows = table_row = 0;
        armed.store(0);
        for (auto& source : armed_source)
            source.store(0);
        marked.store(0);
        latch_pending.store(0);
        speed = {};
    }
    void ClearPulses() { pulse = {}; }
    void ClearInterpolation()
    {
        interpolation = {};
        axisX = {};
        axisY = {};
    }
    void init_wave_var()
    {
        wave_phase.fill(0);
        wave_step.fill(0);
    }
};

} // namespace sim
