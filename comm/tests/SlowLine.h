#pragma once
// A serial line between a test peer and the pseudo-terminal the library
// opens, as a real line behaves: with a baud rate, what either side writes
// reaches the other one character at a time at that rate (10 bits a
// character), however soon the writer's call returned; with a reply delay,
// what the peer writes reaches the library only that long after the peer
// wrote it. With neither set the line passes everything on as it comes.

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace testpty {

class CSlowLine {
public:
    // line: the pty master the library's end is the slave of.
    explicit CSlowLine(int line);
    ~CSlowLine();
    CSlowLine(const CSlowLine&) = delete;
    CSlowLine& operator=(const CSlowLine&) = delete;

    bool Valid() const { return m_peer >= 0 && m_thread.joinable(); }
    // The peer's end: it reads the library's bytes here and writes its own.
    int PeerFd() const { return m_peer; }
    void SetBaud(int baud) { m_nBaud = baud; }            // 0: no pacing
    int Baud() const { return m_nBaud; }
    void SetReplyDelay(int ms) { m_nDelayMs = ms; }       // for bytes written from now on
    // Delays for the peer's next replies, one each in turn (a reply is what
    // the peer writes at once); after them the delay above holds again.
    void QueueReplyDelays(const std::vector<int>& delays);

private:
    void run();
    int m_line;
    int m_peer = -1;
    int m_inner = -1;
    int m_wake = -1;
    std::atomic<int> m_nBaud{0};
    std::atomic<int> m_nDelayMs{0};
    std::mutex m_mutex;
    std::deque<int> m_queuedDelays;
    std::thread m_thread;
};

} // namespace testpty
