#pragma once
// The serial-port medium of the frame protocol, over a POSIX terminal device
// in raw mode, with the modem lines (DTR, carrier detect).

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "FdHandle.h"
#include "MediumBase.h"
#include "ModemLines.h"
#include "model/SettingsTypes.h"

// The device of COM port n when nothing else was chosen: /dev/ttyUSB<n-101>
// for 101-200, /dev/ttyACM<n-201> for 201-300, else /dev/ttyS<n-1>.
std::string g_fSerialDeviceForPort(int nPort);

// How long count characters take on a line of this baud rate, each with
// its start bit, data bits, parity bit (parity 0: none) and stop bits;
// 0 for a baud rate of 0 or less.
std::chrono::microseconds g_fLineTime(size_t count, int baud, int dataBits, int parity, int stopBits);

class CSerial : public CMediumBase {
public:
    enum EnumEscape { SETDTR = 5, CLRDTR = 6 };

    CSerial() = default;
    ~CSerial() override;

    int Open() override;
    int Close() override;
    size_t BytesWaiting() override;
    size_t Read(uint8_t* buffer, size_t count) override;
    void Purge() override;
    int IsOpen() override;
    void WaitForInput(int timeoutMs) override;

    // Takes a copy of the settings and opens with them (closing first). 0 for no settings.
    virtual int Init(const structSerialInfo* settings);
    // Takes a copy of the settings without opening.
    virtual void SetConfig(const structSerialInfo& settings);
    // Bytes written (all of them, or 0 when closed or the line stalls).
    // They are in the driver's hands then, not yet all on the line.
    virtual size_t Write(const uint8_t* bytes, size_t count);
    // Waits, at most maxMs, until the driver holds no more bytes to send;
    // true when it holds none. A pseudo-terminal counts no output, and no
    // driver counts what a USB adapter still holds in its own buffer: a
    // caller that must know when the bytes have gone adds their time on
    // the line as well.
    bool WaitUntilSent(int maxMs);
    // How long count characters take on the line at the settings' baud
    // rate; 0 without settings, and for a medium that is no serial line.
    virtual std::chrono::microseconds TransmitTime(size_t count);

    // Modem lines: raise or drop DTR; nonzero on success, 0 when closed or refused.
    int EscapeFunction(int function);
    // -1 closed; else raises DTR and gives 0 with the carrier on, -2 with it off
    // (also when the line has no modem status, as a pseudo-terminal).
    int CarrierState();
    // Modem lines to drive instead of the device's own (null: the device's).
    void SetModemLines(std::shared_ptr<IModemLines> lines);

    // The device file to open instead of the one named by the port number.
    void SetDeviceName(std::string path);
    std::string DeviceName() const;
    const std::optional<structSerialInfo>& Settings() const { return m_settings; }

private:
    std::optional<structSerialInfo> m_settings;
    std::string m_deviceName;
    CFdHandle m_fd;
    std::shared_ptr<IModemLines> m_pLines;
    bool m_bOpen = false;
    // Bytes taken from the device and not yet handed out (the driver's input queue).
    std::vector<uint8_t> m_received;
    mutable std::mutex m_mutex;

public:
    static constexpr size_t kInputQueueSize = 10000;
};
