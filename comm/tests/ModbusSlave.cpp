#include "ModbusSlave.h"

#include <fcntl.h>
#include <modbus/modbus.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace mbtest {

uint16_t Crc(const uint8_t* bytes, size_t length)
{
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

std::vector<uint8_t> Frame(uint8_t station, uint8_t function, const std::vector<uint8_t>& data, bool badCrc)
{
    std::vector<uint8_t> out;
    out.reserve(data.size() + 4);
    out.push_back(station);
    out.push_back(function);
    for (uint8_t byte : data) out.push_back(byte);
    uint16_t crc = Crc(out.data(), out.size());
    uint8_t lo = crc & 0xFF, hi = crc >> 8;
    if (badCrc) std::swap(lo, hi);
    out.push_back(lo);
    out.push_back(hi);
    return out;
}


namespace {
void wakeUp(int fd)
{
    uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(fd, &one, sizeof one);
}
} // namespace

// --- libmodbus ---

CLibModbusSlave::CLibModbusSlave(int station, int registers)
{
    if (!m_pty.Valid() || !m_line.Valid()) return;
    m_ctx = modbus_new_rtu("/dev/null", 9600, 'N', 8, 1); // the device is never opened: the pty is set below
    m_map = modbus_mapping_new(0, 0, registers, 0);
    if (!m_ctx || !m_map) return;
    modbus_set_slave(m_ctx, station);
    modbus_set_socket(m_ctx, m_line.PeerFd());
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_thread = std::thread([this] { run(); });
}

CLibModbusSlave::~CLibModbusSlave()
{
    if (m_thread.joinable()) {
        wakeUp(m_wake);
        m_thread.join();
    }
    if (m_wake >= 0) ::close(m_wake);
    if (m_map) modbus_mapping_free(m_map);
    if (m_ctx) modbus_free(m_ctx); // the descriptor belongs to the pty pair
}

void CLibModbusSlave::run()
{
    for (;;) {
        pollfd p[2] = {{m_line.PeerFd(), POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) continue;
        if (p[1].revents) return;
        if (!(p[0].revents & POLLIN)) continue;
        uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
        int rc = modbus_receive(m_ctx, query);
        if (rc <= 0) continue; // another station, or a damaged request
        ++m_nIndications;
        std::lock_guard lock(m_mutex);
        modbus_reply(m_ctx, query, rc, m_map);
    }
}

uint16_t CLibModbusSlave::Register(int address) const
{
    std::lock_guard lock(m_mutex);
    return m_map->tab_registers[address];
}

void CLibModbusSlave::SetRegister(int address, uint16_t value)
{
    std::lock_guard lock(m_mutex);
    m_map->tab_registers[address] = value;
}

std::vector<uint16_t> CLibModbusSlave::FillRegisters(int start, int count)
{
    std::vector<uint16_t> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(static_cast<uint16_t>(0x1111 * (i % 15) + i));
        SetRegister(start + i, values.back());
    }
    return values;
}

// --- scripted ---

CScriptedModbusSlave::CScriptedModbusSlave()
{
    if (!m_pty.Valid() || !m_line.Valid()) return;
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_thread = std::thread([this] { run(); });
}

CScriptedModbusSlave::~CScriptedModbusSlave()
{
    if (m_thread.joinable()) {
        wakeUp(m_wake);
        m_thread.join();
    }
    if (m_wake >= 0) ::close(m_wake);
}

void CScriptedModbusSlave::SetHandler(Handler handler)
{
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

std::vector<structRequest> CScriptedModbusSlave::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void CScriptedModbusSlave::ClearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

void CScriptedModbusSlave::run()
{
    std::vector<uint8_t> pending;
    for (;;) {
        // A request ends when the line has been quiet for 3.5 characters, 5 ms
        // at least. Bytes whose CRC does not check out yet get 50 ms: on a
        // loaded machine the line's own thread may pause in mid-request.
        const int baud = m_line.Baud();
        const int silenceMs = baud > 0 ? std::max(5, (35'000 + baud - 1) / baud) : 5;
        const bool whole = pending.size() >= 4 && Crc(pending.data(), pending.size() - 2)
                                                      == (pending[pending.size() - 2] | (pending.back() << 8));
        pollfd p[2] = {{m_line.PeerFd(), POLLIN, 0}, {m_wake, POLLIN, 0}};
        int n = ::poll(p, 2, pending.empty() ? -1 : whole ? silenceMs : std::max(silenceMs, 50));
        if (n < 0) continue;
        if (p[1].revents) return;
        if (p[0].revents & POLLIN) {
            uint8_t chunk[512];
            ssize_t got = ::read(m_line.PeerFd(), chunk, sizeof chunk);
            if (got > 0) pending.insert(pending.end(), chunk, chunk + got);
            continue;
        }
        if (pending.empty()) continue;
        structRequest request;
        request.raw = pending;
        pending.clear();
        if (request.raw.size() >= 4) {
            size_t n4 = request.raw.size();
            uint16_t crc = Crc(request.raw.data(), n4 - 2);
            request.bCrcOk = request.raw[n4 - 2] == (crc & 0xFF) && request.raw[n4 - 1] == (crc >> 8);
            request.nStation = request.raw[0];
            request.nFunction = request.raw[1];
            request.data.assign(request.raw.begin() + 2, request.raw.end() - 2);
        }
        Handler handler;
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(request);
            handler = m_handler;
        }
        if (!handler) continue;
        std::optional<std::vector<uint8_t>> reply = handler(request);
        if (reply && !reply->empty()) {
            [[maybe_unused]] auto w = ::write(m_line.PeerFd(), reply->data(), reply->size());
        }
    }
}

} // namespace mbtest
