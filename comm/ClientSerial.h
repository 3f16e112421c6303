#pragma once
// The TCP client medium of the frame protocol: a socket to the PLC (or the
// simulator) that the protocol reads like a serial line. The TCP port is the
// registry value "SocketPort" under "Software\Halvex" when it is set; the
// first connection creates it from the settings.

#include <atomic>

#include "Serial.h"
#include "SocketStream.h"

namespace platform {
class CRegistry;
}

class CClientSerial : public CSerial {
public:
    static constexpr const char* kRegistryKey = "Software\\Halvex";
    static constexpr const char* kPortValue = "SocketPort";

    CClientSerial();
    ~CClientSerial() override;

    int Init(const structSerialInfo* settings) override;
    int Open() override;
    int Close() override;
    int IsOpen() override;
    size_t BytesWaiting() override;
    size_t Read(uint8_t* buffer, size_t count) override;
    void Purge() override;
    size_t Write(const uint8_t* bytes, size_t count) override;
    void WaitForInput(int timeoutMs) override;
    std::chrono::microseconds TransmitTime(size_t) override { return std::chrono::microseconds(0); } // no line

    // The TCP port the next connection goes to: the fixed port when one is
    // set, else "SocketPort" when it is set, else the settings' port.
    uint32_t PortFor(const structSerialInfo& settings) const;
    // The same without the fixed port.
    uint32_t ConfiguredPortFor(const structSerialInfo& settings) const;
    // A loopback port that takes the place of the configured address and
    // port (the simulator the IDE started); 0 goes back to the settings.
    void SetFixedPort(uint32_t port) { m_nFixedPort = port; }
    uint32_t FixedPort() const { return m_nFixedPort; }
    // The registry to take "SocketPort" from (not owned); null: the user's.
    void SetRegistry(platform::CRegistry* registry) { m_pRegistry = registry; }
    void SetConnectTimeout(int ms) { m_nConnectTimeoutMs = ms; }

private:
    void peerClosed();

    CSocketStream m_stream;
    std::atomic<bool> m_bConnected{false};
    platform::CRegistry* m_pRegistry = nullptr;
    int m_nConnectTimeoutMs = 10000;
    std::atomic<uint32_t> m_nFixedPort{0};
};
