#include "Serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <thread>

#include "SerialTermios.h"

std::string g_fSerialDeviceForPort(int nPort)
{
    if (nPort >= 101 && nPort <= 200) return "/dev/ttyUSB" + std::to_string(nPort - 101);
    if (nPort >= 201 && nPort <= 300) return "/dev/ttyACM" + std::to_string(nPort - 201);
    return "/dev/ttyS" + std::to_string(nPort > 0 ? nPort - 1 : 0);
}

CSerial::~CSerial()
{
    Close();
}

void CSerial::SetDeviceName(std::string path)
{
    std::lock_guard lock(m_mutex);
    m_deviceName = std::move(path);
}

std::string CSerial::DeviceName() const
{
    std::lock_guard lock(m_mutex);
    if (!m_deviceName.empty()) return m_deviceName;
    return m_settings ? g_fSerialDeviceForPort(m_settings->nPort) : std::string();
}

int CSerial::Open()
{
    std::string device = DeviceName();
    std::lock_guard lock(m_mutex);
    if (m_bOpen) return 1;
    if (!m_settings) return 0;
    CFdHandle fd(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) return 0;
    if (::ioctl(fd.Get(), TIOCEXCL) != 0 && errno != ENOTTY) return 0; // exclusive use
    termios io{};
    if (::tcgetattr(fd.Get(), &io) != 0) return 0;
    if (!g_fSerialToTermios(*m_settings, io)) return 0;
    if (::tcsetattr(fd.Get(), TCSANOW, &io) != 0) return 0;
    ::tcflush(fd.Get(), TCIOFLUSH);
    m_fd = std::move(fd);
    m_bOpen = true;
    return 1;
}

int CSerial::Close()
{
    std::lock_guard lock(m_mutex);
    if (m_bOpen) {
        ::ioctl(m_fd.Get(), TIOCNXCL);
        m_fd.Reset();
        m_received.clear();
        m_bOpen = false;
    }
    return 1;
}

int CSerial::Init(const structSerialInfo* settings)
{
    if (!settings) return 0;
    Close();
    {
        std::lock_guard lock(m_mutex);
        m_settings = *settings;
    }
    return Open();
}

void CSerial::SetConfig(const structSerialInfo& settings)
{
    std::lock_guard lock(m_mutex);
    m_settings = settings;
}

int CSerial::IsOpen()
{
    std::lock_guard lock(m_mutex);
    return m_bOpen ? 1 : 0;
}

size_t CSerial::BytesWaiting()
{
    std::lock_guard lock(m_mutex);
    if (!m_bOpen) return 0;
    // Move what the device holds into the input queue, so that a wait on
    // the descriptor afterwards sees only new bytes.
    uint8_t chunk[512];
    while (m_received.size() < kInputQueueSize) {
        size_t room = kInputQueueSize - m_received.size();
        ssize_t got = ::read(m_fd.Get(), chunk, room < sizeof chunk ? room : sizeof chunk);
        if (got <= 0) break;
        m_received.insert(m_received.end(), chunk, chunk + got);
    }
    return m_received.size();
}

size_t CSerial::Read(uint8_t* buffer, size_t count)
{
    std::lock_guard lock(m_mutex);
    if (!m_bOpen || !buffer || count == 0) return 0;
    size_t n = count < m_received.size() ? count : m_received.size();
    std::copy(m_received.begin(), m_received.begin() + static_cast<std::ptrdiff_t>(n), buffer);
    m_received.erase(m_received.begin(), m_received.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

void CSerial::Purge()
{
    std::lock_guard lock(m_mutex);
    if (!m_bOpen) return;
    ::tcflush(m_fd.Get(), TCIFLUSH);
    uint8_t sink[512];
    while (::read(m_fd.Get(), sink, sizeof sink) > 0) {
    }
    m_received.clear();
}

void CSerial::WaitForInput(int timeoutMs)
{
    int fd;
    {
        std::lock_guard lock(m_mutex);
        if (!m_bOpen) return;
        fd = m_fd.Get();
        if (m_received.size() >= kInputQueueSize) fd = -1;
    }
    if (fd < 0) {
        CMediumBase::WaitForInput(timeoutMs); // no room to take more
        return;
    }
    // The descriptor stays valid: only Close (never concurrent with an
    // exchange on the worker) releases it.
    pollfd p{fd, POLLIN, 0};
    ::poll(&p, 1, timeoutMs);
}

size_t CSerial::Write(const uint8_t* bytes, size_t count)
{
    std::lock_guard lock(m_mutex);
    if (!m_bOpen || !bytes) return 0;
    // The line may take 50 ms per byte plus 100 ms before it counts as stalled.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100 + 50 * count);
    size_t done = 0;
    while (done < count) {
        ssize_t put = ::write(m_fd.Get(), bytes + done, count - done);
        if (put > 0) {
            done += static_cast<size_t>(put);
            continue;
        }
        if (put < 0 && errno != EAGAIN && errno != EINTR) return 0;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return 0;
        pollfd p{m_fd.Get(), POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(left.count()));
    }
    return done;
}

std::chrono::microseconds g_fLineTime(size_t count, int baud, int dataBits, int parity, int stopBits)
{
    if (baud <= 0) return std::chrono::microseconds(0);
    const int data = dataBits >= 5 && dataBits <= 8 ? dataBits : 8;
    const int bits = 1 + data + (parity != 0 ? 1 : 0) + (stopBits == 2 ? 2 : 1);
    return std::chrono::microseconds((static_cast<long long>(count) * bits * 1'000'000 + baud - 1) / baud);
}

std::chrono::microseconds CSerial::TransmitTime(size_t count)
{
    std::lock_guard lock(m_mutex);
    if (!m_settings) return std::chrono::microseconds(0);
    return g_fLineTime(count, m_settings->nBaudRate, m_settings->nDataBits, m_settings->nParity, m_settings->nStopBits);
}

bool CSerial::WaitUntilSent(int maxMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, maxMs));
    for (;;) {
        int queued = 0;
        {
            std::lock_guard lock(m_mutex);
            if (!m_bOpen) return true;
            if (::ioctl(m_fd.Get(), TIOCOUTQ, &queued) != 0) return true; // nothing to tell
        }
        if (queued <= 0) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void CSerial::SetModemLines(std::shared_ptr<IModemLines> lines)
{
    std::lock_guard lock(m_mutex);
    m_pLines = std::move(lines);
}

int CSerial::EscapeFunction(int function)
{
    std::lock_guard lock(m_mutex);
    if (!m_bOpen) return 0;
    if (m_pLines) {
        if (function != SETDTR && function != CLRDTR) return 0;
        return m_pLines->SetDTR(function == SETDTR) ? 1 : 0;
    }
    int bits = TIOCM_DTR;
    if (function == SETDTR) return ::ioctl(m_fd.Get(), TIOCMBIS, &bits) == 0 ? 1 : 0;
    if (function == CLRDTR) return ::ioctl(m_fd.Get(), TIOCMBIC, &bits) == 0 ? 1 : 0;
    return 0;
}

int CSerial::CarrierState()
{
    std::lock_guard lock(m_mutex);
    if (!m_bOpen) return -1;
    if (m_pLines) {
        m_pLines->SetDTR(true);
        return m_pLines->Carrier() ? 0 : -2;
    }
    int bits = TIOCM_DTR;
    ::ioctl(m_fd.Get(), TIOCMBIS, &bits);
    int status = 0;
    if (::ioctl(m_fd.Get(), TIOCMGET, &status) != 0) return -2;
    return (status & TIOCM_CAR) ? 0 : -2;
}
