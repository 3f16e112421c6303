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

    // The TCP port the next connection goes to: "SocketPort" when it is set, else the settings' port.
    uint32_t PortFor(const structSerialInfo& settings) const;
    // The registry to take "SocketPort" from (not owned); null: the user's.
    void SetRegistry(platform::CRegistry* registry) { m_pRegistry = registry; }
    void SetConnectTimeout(int ms) { m_nConnectTimeoutMs = ms; }

private:
    void peerClosed();

    CSocketStream m_stream;
    std::atomic<bool> m_bConnected{false};
    platform::CRegistry* m_pRegistry = nullptr;
    int m_nConnectTimeoutMs = 10000;
};
