#pragma once
// The TCP server medium of the Modbus master: it listens on the settings'
// address and port, takes one peer and presents it like a COM port. The
// peer's link notices are those of the frame protocol's server (+501 to the
// main window).

#include "MSerial.h"

class CServerSerial;

class CServerMSerial : public CMSerial {
public:
    CServerMSerial();

    // Starts listening; 1 when listening (not yet connected), 0 on failure.
    int Init(const structMSerialInfo* settings) override;
    int Open() override; // connected or not; never listens by itself
    size_t Write(const uint8_t* bytes, size_t count) override;
    int GetTimeout() override { return 10000; }
    int GetPollInterval() override { return 200; }
    int GetStation() override { return 1; }
    int GetSilenceMs() override { return 20; }
    // A socket has no line time: what it sends is there at once.
    std::chrono::microseconds TransmitTime(size_t) override { return std::chrono::microseconds(0); }

    CServerSerial& Server();
};
