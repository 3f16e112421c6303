#pragma once
// Modbus RTU slaves on the master side of a pseudo-terminal pair, for the
// tests of the Modbus master (the library opens SlavePath() as its COM port).
// Each talks through a line that can be made slow (a baud rate) and late (a
// reply delay), as a real line and a busy PLC are:
// - CLibModbusSlave: libmodbus answering functions 3 and 16 (and their
//   exceptions) from its own register table, as an independent peer;
// - CScriptedModbusSlave: a script for the private functions that libmodbus
//   does not speak; it frames requests by line silence and checks their CRC
//   with its own bitwise routine.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PtyPair.h"
#include "SlowLine.h"

struct _modbus;
struct _modbus_mapping_t;

namespace mbtest {

uint16_t Crc(const uint8_t* bytes, size_t length); // bitwise CRC-16/MODBUS
// station, function, data and the CRC (low byte first); badCrc swaps the CRC bytes.
std::vector<uint8_t> Frame(uint8_t station, uint8_t function, const std::vector<uint8_t>& data, bool badCrc = false);

using testpty::CPtyPair;
using testpty::CSlowLine;

class CLibModbusSlave {
public:
    // Holding registers 0..registers-1; answers only the station given.
    explicit CLibModbusSlave(int station = 1, int registers = 10000);
    ~CLibModbusSlave();
    const std::string& SlavePath() const { return m_pty.SlavePath(); }
    bool Valid() const { return m_pty.Valid() && m_line.Valid() && m_ctx && m_map; }
    CSlowLine& Line() { return m_line; }
    uint16_t Register(int address) const;
    void SetRegister(int address, uint16_t value);
    // Fills count registers from start with values that differ from their
    // neighbours' and returns them.
    std::vector<uint16_t> FillRegisters(int start, int count);
    int Indications() const { return m_nIndications; } // requests received for this station

private:
    void run();
    CPtyPair m_pty;
    CSlowLine m_line{m_pty.Master()};
    _modbus* m_ctx = nullptr;
    _modbus_mapping_t* m_map = nullptr;
    int m_wake = -1;
    std::atomic<int> m_nIndications{0};
    mutable std::mutex m_mutex;
    std::thread m_thread;
};

// Register reads that take more than a second on their line: as many words
// as one reply carries at 2400 baud, 60 at 1200.
struct structSlowRead {
    int nBaud;
    uint16_t nWords;
};
inline constexpr structSlowRead k_SlowReads[] = {{2400, 125}, {1200, 60}};

struct structRequest {
    std::vector<uint8_t> raw;
    bool bCrcOk = false;
    uint8_t nStation = 0;
    uint8_t nFunction = 0;
    std::vector<uint8_t> data;
};

class CScriptedModbusSlave {
public:
    // The reply bytes for a request, or none to stay silent.
    using Handler = std::function<std::optional<std::vector<uint8_t>>(const structRequest&)>;
    CScriptedModbusSlave();
    ~CScriptedModbusSlave();
    const std::string& SlavePath() const { return m_pty.SlavePath(); }
    int SlaveFd() const { return m_pty.SlaveFd(); }
    bool Valid() const { return m_pty.Valid() && m_line.Valid(); }
    CSlowLine& Line() { return m_line; }
    void SetHandler(Handler handler);
    std::vector<structRequest> Requests() const;
    void ClearRequests();

private:
    void run();
    CPtyPair m_pty;
    CSlowLine m_line{m_pty.Master()};
    int m_wake = -1;
    Handler m_handler;
    std::vector<structRequest> m_requests;
    mutable std::mutex m_mutex;
    std::thread m_thread;
};

} // namespace mbtest
