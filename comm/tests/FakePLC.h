#pragma once
// A scriptable peer that speaks the PLC's frame protocol, for tests: it
// serves the master side of a pseudo-terminal pair (the library opens the
// slave as its serial port) or a loopback TCP connection (127.0.0.1 only).
// Every frame the PC sends is logged and handed to the script, which
// answers with frames or raw bytes. CFakePLCResponder is the script of a
// well-behaved PLC; tests write their own lambdas for misbehaviour.
//
// The peer computes its checksums with its own (bitwise) CRC routine, so it
// does not share a fault of the library's table-driven one.

#include <termios.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fakeplc {

// A frame as the peer received it.
struct structFakeFrame {
    uint8_t nLen = 0;
    uint8_t nCmd = 0;
    uint8_t nSeq = 0;
    std::vector<uint8_t> data;
    bool bCrcOk = true;
    std::vector<uint8_t> raw;
};

uint16_t Crc16(const uint8_t* bytes, size_t length); // bitwise CRC-16/XMODEM
// The wire bytes of a frame; badCrc flips the checksum.
std::vector<uint8_t> MakeFrame(uint8_t cmd, uint8_t seq, const std::vector<uint8_t>& data = {}, bool badCrc = false);

class CFakePLC {
public:
    using Handler = std::function<void(CFakePLC&, const structFakeFrame&)>;

    // The master of a new pseudo-terminal pair; SlavePath() is the device to open.
    static std::unique_ptr<CFakePLC> OnPty();
    // Listens on 127.0.0.1 (any free port unless given) and serves the first PC that connects.
    static std::unique_ptr<CFakePLC> ListenTcp(uint16_t port = 0);
    // Connects to a PC-side TCP server on 127.0.0.1:port.
    static std::unique_ptr<CFakePLC> ConnectTcp(uint16_t port);
    ~CFakePLC();
    CFakePLC(const CFakePLC&) = delete;
    CFakePLC& operator=(const CFakePLC&) = delete;

    const std::string& SlavePath() const { return m_slavePath; }
    uint16_t Port() const { return m_nPort; }
    bool IsConnected() const;
    // Waits (at most timeoutMs) until a PC is connected.
    bool WaitConnected(int timeoutMs = 10000) const;
    // The pty's line settings as the PC set them; false off a pty.
    bool LineSettings(termios& io) const;

    // Makes the peer as slow as a serial line of this baud rate (10 bits a
    // byte) in both directions, for throughput measurements; 0: no pacing.
    void SetPacing(int baud) { m_nPacingBaud = baud; }

    // The script; without one the peer only logs. Replacing it waits for a
    // call of the old one in progress.
    void SetHandler(Handler handler);

    // Sending (from the script or from the test).
    void Send(const std::vector<uint8_t>& bytes);
    void SendFrame(uint8_t cmd, uint8_t seq, const std::vector<uint8_t>& data = {}, bool badCrc = false);
    void SendControl(uint8_t code, uint8_t seq) { SendFrame(code, seq); }
    // TCP: ends the connection (the PC sees the close).
    void CloseLink();

    // What the PC sent.
    std::vector<structFakeFrame> Received() const;
    size_t ReceivedCount() const;
    // Waits (at most timeoutMs, a generous safety limit) until count frames are logged.
    bool WaitForFrames(size_t count, int timeoutMs = 10000) const;
    std::vector<uint8_t> RawBytes() const; // every byte received, frames or not
    void ClearLog();

private:
    CFakePLC() = default;
    void start();
    void serve();
    void extractFrames();

    int m_fd = -1;         // master or connected socket
    int m_slaveFd = -1;    // kept open so the pty never hangs up
    int m_listenFd = -1;
    int m_wakeFd = -1;
    std::string m_slavePath;
    uint16_t m_nPort = 0;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_logged;
    Handler m_handler;
    std::vector<uint8_t> m_pending;
    std::vector<uint8_t> m_raw;
    std::vector<structFakeFrame> m_log;
    bool m_bConnected = false;
    std::mutex m_sendMutex;
    std::mutex m_handlerMutex; // held while the script runs
    std::atomic<int> m_nPacingBaud{0};
    void pace(size_t bytes) const;
};

// A well-behaved PLC. Each defined command code gets its answer:
//  - request with SEQ 255 (types 1, 2): ACK, then the reply frames (SEQ 255)
//    and, unless bNoStatus, the end status;
//  - request with SEQ 0 (types 3, 4): ACK; with bReceivesData the numbered
//    data frames and the closing frame are acknowledged and kept; then the
//    reply frames numbered 1, 2, ... and the end status.
// Each frame sent waits for the PC's ACK; a NAK gets it again. Undefined
// commands are answered with ACK and status 52.
class CFakePLCResponder {
public:
    struct structCommand {
        bool bReceivesData = false;
        std::vector<std::vector<uint8_t>> replies = {}; // data of the reply frames
        uint8_t nEndStatus = 51;
        bool bNoStatus = false;
        // When set, computes the reply frames from the request's data (the
        // request frame's data, or the long data received); it may change
        // nEndStatus (52 refuses).
        std::function<std::vector<std::vector<uint8_t>>(const std::vector<uint8_t>& request, uint8_t& endStatus)>
            compute = nullptr;
    };

    CFakePLCResponder() = default;
    ~CFakePLCResponder();
    CFakePLCResponder(const CFakePLCResponder&) = delete;
    CFakePLCResponder& operator=(const CFakePLCResponder&) = delete;

    void Define(uint8_t cmd, structCommand command);
    // Installs this responder as the peer's script; it is removed again when
    // the responder goes (the peer must outlive the responder).
    void Attach(CFakePLC& plc);
    void operator()(CFakePLC& plc, const structFakeFrame& frame);

    // The data a command's last request carried: the request frame's data,
    // or the long data received, concatenated.
    std::vector<uint8_t> ReceivedData(uint8_t cmd) const;
    int CompletedExchanges() const;

private:
    enum class EnumPhase { Idle, Receiving, Replying };
    void startReplies(CFakePLC& plc);
    void sendCurrent(CFakePLC& plc);

    mutable std::mutex m_mutex;
    std::map<uint8_t, structCommand> m_commands;
    std::map<uint8_t, std::vector<uint8_t>> m_received;
    EnumPhase m_phase = EnumPhase::Idle;
    uint8_t m_nCmd = 0;
    bool m_bNumbered = false;
    uint8_t m_nExpectSeq = 1;
    std::vector<std::vector<uint8_t>> m_outgoing; // wire frames still to be acknowledged
    size_t m_nNext = 0;
    int m_nCompleted = 0;
    CFakePLC* m_pPlc = nullptr;
};

} // namespace fakeplc
