#pragma once
// The simulator's frame transport over TCP: listens on a loopback address,
// serves one programming tool at a time, cuts the byte stream into frames,
// acknowledges them and hands each to the engine's frame callback.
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

    bool Init(FrameCallback callback) override;
    // Accepts a waiting tool, reads what arrived and answers whole frames
    // (a bounded number per call); never blocks.
    void comm_exe(int mode) override;
    void SendData(const S_FRAME_SHEET* frame) override;

    // Polls without the engine (the host's idle loop, tests).
    size_t FramesHandled() const { return m_nFrames; }

private:
    void Drop();
    void Extract();
    void Handle(S_FRAME_SHEET& frame);
    void Write(const uint8_t* bytes, size_t count);
    void SendControl(uint8_t code, uint8_t seq);

    int m_listen = -1;
    int m_client = -1;
    uint16_t m_nPort = 0;
    FrameCallback m_callback;
    std::vector<uint8_t> m_pending;
    std::vector<uint8_t> m_last; // last frame sent, for a NAK
    int m_nStale = 0;
    size_t m_nFrames = 0;
};

} // namespace sim
