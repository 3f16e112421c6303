// The Modbus master's modem operations on its serial line (see ModbusProtocol.h).
#include <chrono>
#include <thread>

#include "ModbusProtocol.h"

namespace {
void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool contains(const std::string& text, const char* a, const char* b)
{
    return text.find(a) != std::string::npos || text.find(b) != std::string::npos;
}

bool writeLine(CMSerial& medium, const std::string& line)
{
    return medium.Write(reinterpret_cast<const uint8_t*>(line.data()), line.size()) == line.size();
}

constexpr size_t kChunk = 20;
constexpr size_t kKeepBelow = 40;
} // namespace

void CModbusProtocol::collectModemText(std::string& text)
{
    uint8_t chunk[kChunk];
    size_t n = m_pCurrent->Read(chunk, kChunk);
    if (n && text.size() + n < kKeepBelow) text.append(reinterpret_cast<const char*>(chunk), n);
}

int CModbusProtocol::ATIsConnected()
{
    if (CheckLink() != modbus::kOk) return -1;
    return m_pCurrent->CheckCarrier() == 0 ? 0 : -2;
}

int CModbusProtocol::ATDial(const std::string& number, int tries)
{
    if (CheckLink() != modbus::kOk) return -1;
    std::string line = "ATDT" + number + "\r\n";
    m_pCurrent->EscapeFunction(CSerial::SETDTR);
    for (int t = 0; t < tries; ++t) {
        std::string text;
        writeLine(*m_pCurrent, line);
        for (int i = 0; i < 30; ++i) {
            sleepMs(1000);
            if (m_pCurrent->CheckCarrier() == 0) return 0;
            collectModemText(text);
            if (contains(text, "CONNECT", "connect")) return 0;
        }
        m_pCurrent->EscapeFunction(CSerial::CLRDTR);
        writeLine(*m_pCurrent, "+++ATH\r\n");
        sleepMs(500);
        m_pCurrent->EscapeFunction(CSerial::SETDTR);
        if (t + 1 < tries) sleepMs(20 * 500);
    }
    return -2;
}

int CModbusProtocol::ATSend(const std::string& text, int tries)
{
    if (CheckLink() != modbus::kOk) return -1;
    if (text.size() > kKeepBelow) return -2;
    std::string line = text + "\r\n";
    m_pCurrent->EscapeFunction(CSerial::SETDTR);
    for (int t = 0; t < tries; ++t) {
        std::string answer;
        writeLine(*m_pCurrent, line);
        for (int i = 0; i < 3; ++i) {
            sleepMs(500);
            collectModemText(answer);
            if (contains(answer, "OK", "ok")) return 0;
        }
    }
    return -2;
}

int CModbusProtocol::ATHangUp(int tries)
{
    if (CheckLink() != modbus::kOk) return -1;
    m_pCurrent->EscapeFunction(CSerial::SETDTR);
    sleepMs(1000);
    if (m_pCurrent->EscapeFunction(CSerial::CLRDTR)) {
        for (int i = 0; i < 4; ++i) {
            sleepMs(1000);
            if (m_pCurrent->CheckCarrier() != 0) return 0;
        }
    }
    bool answered = false;
    for (int t = 0; t < tries && !answered; ++t) {
        std::string answer;
        writeLine(*m_pCurrent, "+++");
        for (int i = 0; i < 10 && !answered; ++i) {
            sleepMs(500);
            collectModemText(answer);
            answered = contains(answer, "OK", "ok");
        }
    }
    if (!answered) return -2;
    for (int t = 0; t < tries; ++t) {
        writeLine(*m_pCurrent, "+++ATH0\r\n");
        for (int i = 0; i < 3; ++i) {
            sleepMs(500);
            if (m_pCurrent->CheckCarrier() != 0) return 0;
        }
    }
    return -2;
}
