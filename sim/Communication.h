#pragma once
// The frame transport the engine serves between two passes. The transport
// owns the connection and the frame codec: it checks each received frame,
// acknowledges it the way the programming tool expects, hands it to the
// frame callback and sends back the frame the callback returns (none for a
// null result). The engine never owns the transport.

#include <cstddef>
#include <cstdint>
#include <functional>

#include <poll.h>

namespace sim {

// One frame as the transport hands it over: start byte, LEN, CMD, SEQ, the
// data bytes, the CRC word and the end byte.
struct S_FRAME_SHEET {
    uint8_t start = 0;
    uint8_t len = 0;
    uint8_t cmd = 0;
    uint8_t seq = 0;
    uint8_t data[256] = {};
    uint16_t crc = 0;
    uint8_t end = 0;
};

inline constexpr uint8_t k_nFrameStart = 0x01;
inline constexpr uint8_t k_nFrameEnd = 0x04;
inline constexpr unsigned k_nFrameMaxData = 240;

// The answer to one received frame, or null for none.
using FrameCallback = std::function<S_FRAME_SHEET*(S_FRAME_SHEET*)>;

class CCommunication {
public:
    virtual ~CCommunication() = default;
    // Registers the frame callback; false when the transport cannot serve.
    virtual bool Init(FrameCallback callback) = 0;
    // One poll: received frames are answered through the callback.
    virtual void comm_exe(int mode) = 0;
    // The descriptors whose readiness means work for comm_exe (at most
    // `max`), for the engine to wait on between two passes; none by default.
    virtual size_t WaitDescriptors(pollfd* fds, size_t max)
    {
        (void)fds;
        (void)max;
        return 0;
    }
    // Sends a frame record unchanged.
    virtual void SendData(const S_FRAME_SHEET* frame) = 0;

    // Builds a complete frame (start, CRC over LEN, CMD, SEQ and data, end).
    static void package(uint8_t length, uint8_t command, uint8_t sequence, const uint8_t* data,
                        S_FRAME_SHEET* frame, uint16_t offset = 0);
    // The CRC a frame ought to carry.
    static uint16_t FrameCrc(const S_FRAME_SHEET& frame);
    // The block CRC of the flash image.
    static uint16_t crc_ccitt(const uint8_t* bytes, unsigned length);
};

} // namespace sim
