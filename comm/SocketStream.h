#pragma once
// A connected TCP socket presented like a serial line: received bytes are
// gathered in a 512-byte buffer and handed out from there. A watcher thread
// waits on the descriptor for the peer's close and reports it once.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "FdHandle.h"

class CSocketStream {
public:
    static constexpr size_t kBufferSize = 512;

    CSocketStream() = default;
    ~CSocketStream();
    CSocketStream(const CSocketStream&) = delete;
    CSocketStream& operator=(const CSocketStream&) = delete;

    // Takes the connected socket; onPeerClosed runs once (on the watcher
    // thread or on the thread that reads the end of the stream) when the peer goes.
    void Attach(CFdHandle socket, std::function<void()> onPeerClosed);
    // Ends the watcher and closes the socket; no report.
    void Close();
    bool IsConnected() const;

    // Takes what arrived (without blocking) into the free part of the
    // buffer; the count of buffered bytes.
    size_t BytesWaiting();
    // Hands out min(count, buffered) bytes. With exactOnly, nothing when
    // fewer than count are buffered.
    size_t Read(uint8_t* buffer, size_t count, bool exactOnly);
    void Purge();
    // All bytes sent: count; else 0.
    size_t Send(const uint8_t* bytes, size_t count, int timeoutMs = 5000);
    void WaitForInput(int timeoutMs);

private:
    void watch();
    bool markGone(); // true for the caller that saw the end first
    void receiveLocked(bool& gone);

    mutable std::mutex m_mutex;
    CFdHandle m_socket;
    CFdHandle m_wake;
    std::thread m_watcher;
    std::function<void()> m_onPeerClosed;
    bool m_bConnected = false;
    uint8_t m_buffer[kBufferSize];
    size_t m_nFill = 0;
};

// Helpers over POSIX sockets.
namespace tcp {
// Connects to the dotted address and port within timeoutMs; invalid handle on failure, errno kept.
CFdHandle Connect(const std::string& address, uint16_t port, int timeoutMs);
// A listening socket on address:port (port 0: any); invalid handle on failure.
CFdHandle Listen(const std::string& address, uint16_t port, int backlog);
// The local port of a bound socket.
uint16_t LocalPort(int socket);
} // namespace tcp
