#pragma once
// The TCP server medium of the frame protocol: listens on the settings'
// address and port, takes one peer (then stops listening) and reads it like
// a serial line. Link notices go to the main window: +501 with 1 when the
// peer is accepted, 0 when it leaves.

#include <atomic>
#include <mutex>
#include <thread>

#include "Serial.h"
#include "SocketStream.h"

class CServerSerial : public CSerial {
public:
    CServerSerial();
    ~CServerSerial() override;

    // Starts listening; 1 when listening (not yet connected), 0 on failure.
    int Init(const structSerialInfo* settings) override;
    int Open() override;
    int Close() override;
    // Open while a peer is connected.
    int IsOpen() override;
    size_t BytesWaiting() override;
    size_t Read(uint8_t* buffer, size_t count) override;
    void Purge() override;
    size_t Write(const uint8_t* bytes, size_t count) override;
    void WaitForInput(int timeoutMs) override;
    std::chrono::microseconds TransmitTime(size_t) override { return std::chrono::microseconds(0); } // no line
    int GetTimeout() override { return 10000; }
    int GetPollInterval() override { return 200; }

    bool IsListening() const { return m_bListening; }
    // The port actually listened on (useful with port 0).
    uint16_t ListeningPort() const { return m_nListeningPort; }

private:
    void acceptLoop(int listener, int wake);
    void stopListening();

    CSocketStream m_peer;
    std::atomic<bool> m_bConnected{false};
    std::atomic<bool> m_bListening{false};
    std::atomic<uint16_t> m_nListeningPort{0};
    CFdHandle m_listener;
    CFdHandle m_wake;
    std::thread m_acceptor;
    std::mutex m_mutex;
};
