#pragma once
// Records shared between the simulator engine and its host: the input and
// output images, watch entries, the flash image and the run-error codes.

#include <array>
#include <cstdint>
#include <vector>

namespace sim {

// Run-error codes reported in SD20..SD24.
enum EnumRunError : uint8_t {
    RUNERR_PROGRAM_CHECK = 60,
    RUNERR_WATCHDOG = 61,
    RUNERR_NOT_EXECUTABLE = 62,
    RUNERR_OPERAND_KIND = 63,
    RUNERR_OPERAND_VALUE = 64,
    RUNERR_ADDRESS = 65,
    RUNERR_NESTING = 66,
    RUNERR_QUEUE_FULL = 67,
    RUNERR_DIVISION = 69,
    RUNERR_TABLE = 70,
    RUNERR_NO_TARGET = 72, // a CALL, jump or master-control area whose target is not in the program
    RUNERR_CLOCK = 76,
};

// Host commands in stInputData::mode_cmd.
enum EnumHostCommand : uint8_t { HOSTCMD_STOP = 0, HOSTCMD_RUN = 1, HOSTCMD_PAUSE = 2, HOSTCMD_STEP = 3 };

// Watch-entry class bits (high 16 bits of the key).
enum EnumWatchClass : uint16_t {
    WATCH_X = 1, WATCH_Y = 2, WATCH_M = 4, WATCH_SM = 8, WATCH_T = 16, WATCH_C = 32, WATCH_S = 64
};

struct structWatchEntry {
    uint32_t key = 0; // low 16 bits element number, high 16 bits class bit
    uint16_t value = 0;
};

// Filled by the host when the engine asks for inputs.
struct stInputData {
    std::vector<uint8_t> inputs; // one byte per X input
    uint16_t vr0 = 0;
    uint16_t vr1 = 0;
    uint8_t mode_cmd = HOSTCMD_STOP;
    uint16_t step_count = 0;
    uint32_t cmd_seq = 0;
    std::array<uint32_t, 6> hs_count{};
};

// Filled by the engine before it hands the outputs to the host.
struct stOutputData {
    std::vector<uint8_t> outputs; // one byte per Y output
    uint8_t run_led = 0;
    uint32_t err_led = 0;
    uint32_t scan_time = 0;
    uint32_t scan_no = 0;
    std::vector<structWatchEntry*> watch;
    int want_outputs = 0;
    int want_watch = 0;
    int watch_done = 0;
};

// Block numbers of the flash image.
enum EnumFlashBlock : uint16_t {
    FLASH_PROGRAM = 1, FLASH_SYSBLOCK = 2, FLASH_POU = 4, FLASH_DATA = 8, FLASH_VARIABLES = 16, FLASH_DATASOURCE = 31
};

// The flash image. The host owns every buffer; `capacity` bounds each one
// (blocks 1, 2, 8, 31, 4, 16 in this order) and `save_capacity` the
// retained-element image.
struct stPLCFlash {
    uint8_t* block1 = nullptr;
    uint8_t* block2 = nullptr;
    uint8_t* block8 = nullptr;
    uint8_t* block31 = nullptr;
    uint8_t* block4 = nullptr;
    uint8_t* block16 = nullptr;
    uint8_t* save_image = nullptr;
    uint32_t capacity[6] = {0, 0, 0, 0, 0, 0};
    uint32_t save_capacity = 0;
};

} // namespace sim
