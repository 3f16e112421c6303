#pragma once
// Shared vocabulary of the communication library: execute modes, levels,
// protocol and interface choices, result codes, message numbers and the
// waits that tests may shorten.

#include <cstdint>

#include "platform/WinMessages.h"

// How the caller takes a command's result.
enum EnumExecuteMode : int32_t {
    EXECUTE_POST = 0, // returns at once; the result arrives by message
    EXECUTE_WAIT = 1, // the caller waits for the result
};

// Where a command goes in the queue.
enum EnumCommandLevel : int32_t {
    LEVEL_URGENT = 0,
    LEVEL_NORMAL = 1,
};

enum EnumProtocalType : int32_t {
    PROTOCAL_CPP = 0,    // the PLC's frame protocol
    PROTOCAL_MODBUS = 1, // Modbus RTU
};

enum EnumInterfaceType : int32_t {
    INTERFACE_SERIAL = 0,
    INTERFACE_TCP_CLIENT = 1,
    INTERFACE_TCP_SERVER = 2,
};

// The command code sent in a request frame (chosen per protocol version).
using EnumCmd = int32_t;

// Results of communication calls.
namespace comm_result {
constexpr int32_t kSuccess = 1;
constexpr int32_t kFailed = 2;
constexpr int32_t kTimeout = 3;
constexpr int32_t kNotOpen = 4;
constexpr int32_t kPasswordRefused = 5;
constexpr int32_t kCheckRefused = 6;
constexpr int32_t kRunRefused = 7;
constexpr int32_t kRefused = 62352; // 0xF390: refused by the facade, or the wait ran out
constexpr int32_t kCancelled = 62353; // 0xF391: the user gave the wait up
} // namespace comm_result

// Messages posted by the library.
namespace comm_msg {
constexpr uint32_t kTransferResult = platform::WM_USER + 106; // 0x46A
constexpr uint32_t kWatchResult = platform::WM_USER + 202;    // 0x4CA
constexpr uint32_t kElemCmdResult = platform::WM_USER + 203;  // 0x4CB
constexpr uint32_t kRunState = platform::WM_USER + 204;       // 0x4CC
constexpr uint32_t kModemResult = platform::WM_USER + 207;    // 0x4CF
constexpr uint32_t kTcpClientLink = platform::WM_USER + 500;  // 0x5F4
constexpr uint32_t kTcpServerLink = platform::WM_USER + 501;  // 0x5F5
} // namespace comm_msg

// Waits of the library. The defaults are the working values; tests shorten
// them so that time-outs come quickly.
struct structCommTimings {
    int nWaitLimitMs = 120000; // a waiting caller gives up after this
    int nIdleCloseMs = 120000; // the worker closes the link after this much idle time
    bool operator==(const structCommTimings&) const = default;
};

// Waits of one frame-protocol exchange.
struct structFrameTimings {
    int nPollMs = 10;           // one poll step
    int nRequestDelayMs = 7;    // pause before every request frame
    int nControlPolls = 350;    // empty polls allowed while awaiting a control frame
    int nLongControlPolls = 1500; // the same for long-running commands
    int nReplyPolls = 200;      // empty polls allowed while awaiting a reply frame
    int nQuietPolls = 6;        // unchanged polls that end a reply
    int nCarrierQuietPolls = 9; // the same over a modem link
    bool operator==(const structFrameTimings&) const = default;
};
