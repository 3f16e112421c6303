#pragma once
// The COM port medium of the Modbus master. It keeps its own copy of the
// Modbus settings (port, line settings, retries, station, reply time-out)
// and drives the line through a frame-protocol serial medium, which does
// the terminal work (raw mode, exclusive use, modem lines). The master takes
// the station, the reply time-out and the poll interval from here.

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "MediumBase.h"
#include "Serial.h"
#include "model/SettingsTypes.h"

class CMSerial : public CMediumBase {
public:
    CMSerial();
    ~CMSerial() override;
    CMSerial(const CMSerial&) = delete;
    CMSerial& operator=(const CMSerial&) = delete;

    int Open() override;  // 1 when open (also when it was already); 0 without settings or on failure
    int Close() override; // 1
    size_t BytesWaiting() override;
    size_t Read(uint8_t* buffer, size_t count) override;
    void Purge() override;
    int IsOpen() override;
    int GetTimeout() override;      // the settings' reply time-out (1000 without settings)
    int GetPollInterval() override; // by baud rate, doubled over a modem connection
    int GetStation() override;      // the settings' station (low byte; 1 without settings)
    void WaitForInput(int timeoutMs) override;

    // Closes, takes a copy of the settings and opens; 0 for a null record.
    virtual int Init(const structMSerialInfo* settings);
    // Every waiting byte, read while each next byte comes within 10 ms, up to size.
    virtual size_t ReadAll(uint8_t* buffer, size_t size);
    // Bytes written; 0 while closed. It returns once the driver has sent
    // them, as far as the driver tells (see CSerial::WaitUntilSent).
    virtual size_t Write(const uint8_t* bytes, size_t count);
    // How long count characters take on the line at the settings' baud
    // rate, each with its start bit, data bits, parity bit and stop bits;
    // 0 without settings, and for a medium that is no serial line.
    virtual std::chrono::microseconds TransmitTime(size_t count);
    // The line silence that ends a frame whose length is not known: 3.5
    // characters of 11 bits at the baud rate, rounded up to whole ms.
    virtual int GetSilenceMs();

    // Takes a copy of the settings without reopening (a null record changes nothing).
    void SetConfig(const structMSerialInfo* settings);
    // Raises (5) or drops (6) DTR; 0 while closed or refused.
    int EscapeFunction(int code);
    // 0 carrier present, -2 absent, -1 closed. Raises DTR.
    int CheckCarrier();
    // Modem lines to drive instead of the device's own (see CSerial).
    void SetModemLines(std::shared_ptr<IModemLines> lines);

    // The device to open instead of the one named by the port number.
    void SetDeviceName(std::string path);
    std::optional<structMSerialInfo> Settings() const;

    // The line settings of a Modbus record as the serial medium takes them.
    static structSerialInfo LineSettings(const structMSerialInfo& settings);
    // The poll interval of a baud rate on a line without carrier.
    static int PollIntervalForBaud(int baud);

protected:
    explicit CMSerial(std::unique_ptr<CSerial> line);
    CSerial& Line() { return *m_pLine; }

private:
    std::unique_ptr<CSerial> m_pLine;
    std::optional<structMSerialInfo> m_settings;
    mutable std::mutex m_mutex; // held while opening and while the settings change
};
