#pragma once
// Window-message numbers that cross between the libraries and the IDE.

#include <cstdint>

namespace platform {

constexpr uint32_t WM_USER = 0x0400;
constexpr uint32_t WM_CLOSE = 0x0010;

} // namespace platform
