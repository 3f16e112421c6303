#pragma once
// The simulator's frame transport over TCP: listens on a loopback address,
// serves one programming tool at a time, cuts the byte stream into frames,
// acknowledges them and hands each to the engine's frame callback.
//
// One tool holds the link at a time. A tool that connects meanwhile is
// answered at once: when the holder has sent nothing for the idle time-out
// the holder's link is dropped and the newcomer served; otherwise the
// newcomer gets a CAN frame and its connection is closed. A tool that goes
// away frees the link at once.
//
// On the wire every frame is 0x01, LEN, CMD, SEQ, LEN data bytes, the CRC
// (high byte first) over LEN, CMD, SEQ and data, and 0x04. A frame from the
// tool that carries a request or data is answered ACK (or, when the server
// refuses a data frame of a reception, with the refusal in its place)
// before the server's own reply; the tool's ACK frames drive multi-frame
// replies and are not acknowledged; a NAK repeats the last frame sent. A
// frame with a bad CRC is answered NAK; bytes that do not begin a frame are
// dropped, and a frame that stays incomplete is dropped after a while.

#include "sim/Communication.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

class CSocketComm final : public CCommunication {
public:
    CSocketComm() = default;
    ~CSocketComm() override;
    CSocketComm(const CSocketComm&) = delete;
    CSocketComm& operator=(const CSocketComm&) = delete;

    // Listens on 127.0.0.1:port (0: any free port); false with a message
    // when the port cannot be had.
    bool Listen(uint16_t port, std::string* error = nullptr);
    uint16_t Port() const { return m_nPort; }
    bool HasClient() const { return m_client >= 0; }

    // How long the holder of the link may stay silent before a newcomer
    // takes the link from it; 0: the holder keeps it while it is connected.
    void SetIdleTimeout(std::chrono::milliseconds timeout) { m_idleTimeout = timeout; }

    bool Init(FrameCallback callback) override;
    // Accepts waiting tools, reads what arrived and answers whole frames
    // (a bounded number per call); never blocks.
    void comm_exe(int mode) override;
    size_t WaitDescriptors(pollfd* fds, size_t max) override;
    void SendData(const S_FRAME_SHEET* frame) override;

    size_t FramesHandled() const { return m_nFrames; }
    // Tools refused because another held the link.
    size_t Refused() const { return m_nRefused; }

private:
    void Drop();
    void AcceptWaiting();
    void Refuse(int fd);
    bool HolderGone() const;
    void Receive();
    void Extract();
    void Handle(S_FRAME_SHEET& frame);
    void Write(const uint8_t* bytes, size_t count);
    void SendControl(uint8_t code, uint8_t seq);

    int m_listen = -1;
    int m_client = -1;
    uint16_t m_nPort = 0;
    FrameCallback m_callback;
    std::vector<uint8_t> m_pending;
    std::array<uint8_t, k_nFrameMaxData + 7> m_last{}; // last frame sent, for a NAK
    size_t m_nLast = 0;
    size_t m_nFrames = 0;
    size_t m_nRefused = 0;
    std::chrono::milliseconds m_idleTimeout{10000};
    std::chrono::steady_clock::time_point m_heard{}; // when the holder last sent bytes
};

} // namespace sim
