#pragma once
// The context handed to every instruction handler.

#include <cstdint>

namespace sim {

struct EXC_ENV {
    uint32_t logic = 0;          // logic stack, bit 0 the current result
    uint32_t aux = 0;            // reserved
    const uint8_t* ip = nullptr; // the instruction being executed
};

// Handler statuses below 6; anything from 6 on is a run-error code.
enum EnumHandlerStatus : uint8_t {
    STATUS_OK = 0, STATUS_DONE = 1, STATUS_END_MAIN = 2, STATUS_END_INTR = 3, STATUS_END_SBR = 4, STATUS_STOP = 5
};

} // namespace sim
