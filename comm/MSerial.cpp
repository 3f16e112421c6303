#include "MSerial.h"

#include <chrono>

CMSerial::CMSerial() : m_pLine(std::make_unique<CSerial>()) {}

CMSerial::CMSerial(std::unique_ptr<CSerial> line) : m_pLine(std::move(line)) {}

CMSerial::~CMSerial()
{
    m_pLine->Close();
}

structSerialInfo CMSerial::LineSettings(const structMSerialInfo& settings)
{
    structSerialInfo line;
    line.nPort = settings.nPort;
    line.nBaudRate = settings.nBaudRate;
    line.nDataBits = settings.nDataBits;
    line.nStopBits = settings.nStopBits;
    line.nParity = settings.nParity;
    line.nIPAddress = settings.nIPAddress;
    line.nTCPPort = settings.nTCPPort;
    return line;
}

int CMSerial::PollIntervalForBaud(int baud)
{
    switch (baud) {
    case 1200: return 160;
    case 2400: return 100;
    case 4800: return 80;
    case 9600: return 60;
    default: return 50;
    }
}

int CMSerial::Open()
{
    std::lock_guard lock(m_mutex);
    if (m_pLine->IsOpen()) return 1;
    if (!m_settings) return 0;
    m_pLine->SetConfig(LineSettings(*m_settings));
    return m_pLine->Open() ? 1 : 0;
}

int CMSerial::Close()
{
    m_pLine->Close();
    return 1;
}

int CMSerial::Init(const structMSerialInfo* settings)
{
    if (!settings) return 0;
    Close();
    SetConfig(settings);
    return Open();
}

void CMSerial::SetConfig(const structMSerialInfo* settings)
{
    if (!settings) return;
    std::lock_guard lock(m_mutex);
    m_settings = *settings;
}

std::optional<structMSerialInfo> CMSerial::Settings() const
{
    std::lock_guard lock(m_mutex);
    return m_settings;
}

void CMSerial::SetDeviceName(std::string path)
{
    m_pLine->SetDeviceName(std::move(path));
}

int CMSerial::IsOpen()
{
    return m_pLine->IsOpen();
}

size_t CMSerial::BytesWaiting()
{
    return m_pLine->BytesWaiting();
}

size_t CMSerial::Read(uint8_t* buffer, size_t count)
{
    if (!buffer || count == 0) return 0;
    size_t waiting = m_pLine->BytesWaiting();
    if (waiting == 0) return 0;
    return m_pLine->Read(buffer, count < waiting ? count : waiting);
}

void CMSerial::Purge()
{
    m_pLine->Purge();
}

void CMSerial::WaitForInput(int timeoutMs)
{
    m_pLine->WaitForInput(timeoutMs);
}

size_t CMSerial::Write(const uint8_t* bytes, size_t count)
{
    const size_t written = m_pLine->Write(bytes, count);
    // A line that has not sent them in twice their time and a second more
    // has stalled: the reply wait that follows then finds nothing.
    if (written) {
        const auto allowed = std::chrono::duration_cast<std::chrono::milliseconds>(2 * TransmitTime(written));
        m_pLine->WaitUntilSent(static_cast<int>(allowed.count()) + 1000);
    }
    return written;
}

std::chrono::microseconds CMSerial::TransmitTime(size_t count)
{
    std::optional<structMSerialInfo> settings = Settings();
    if (!settings) return std::chrono::microseconds(0);
    return g_fLineTime(count, settings->nBaudRate, settings->nDataBits, settings->nParity, settings->nStopBits);
}

size_t CMSerial::ReadAll(uint8_t* buffer, size_t size)
{
    if (!buffer) return 0;
    size_t got = 0;
    while (got < size) {
        if (BytesWaiting() == 0) {
            auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(10);
            while (BytesWaiting() == 0 && std::chrono::steady_clock::now() < until) WaitForInput(2);
            if (BytesWaiting() == 0) break;
        }
        if (Read(buffer + got, 1) != 1) break;
        ++got;
    }
    return got;
}

int CMSerial::GetTimeout()
{
    std::lock_guard lock(m_mutex);
    return m_settings ? m_settings->nTimeOut : 1000;
}

int CMSerial::GetStation()
{
    std::lock_guard lock(m_mutex);
    return m_settings ? (m_settings->nStation & 0xFF) : 1;
}

int CMSerial::GetPollInterval()
{
    int baud;
    {
        std::lock_guard lock(m_mutex);
        baud = m_settings ? m_settings->nBaudRate : 0;
    }
    int interval = PollIntervalForBaud(baud);
    return CheckCarrier() == 0 ? 2 * interval : interval;
}

int CMSerial::GetSilenceMs()
{
    int baud;
    {
        std::lock_guard lock(m_mutex);
        baud = m_settings ? m_settings->nBaudRate : 0;
    }
    return baud > 0 ? 38500 / baud + 1 : 5;
}

int CMSerial::EscapeFunction(int code)
{
    return m_pLine->EscapeFunction(code);
}

int CMSerial::CheckCarrier()
{
    return m_pLine->CarrierState();
}

void CMSerial::SetModemLines(std::shared_ptr<IModemLines> lines)
{
    m_pLine->SetModemLines(std::move(lines));
}
