#include "ModemTalk.h"

#include <algorithm>
#include <chrono>
#include <thread>

structModemTimings structModemTimings::Scaled(int divisor, int floorMs) const
{
    structModemTimings t = *this;
    if (divisor <= 1) return t;
    for (int* wait : {&t.nDialPollMs, &t.nRedialPauseMs, &t.nEscapeSettleMs, &t.nLinePollMs, &t.nDTRHoldMs,
                      &t.nCarrierPollMs, &t.nEscapePollMs, &t.nHangUpPollMs})
        *wait = std::max(std::max(1, floorMs), *wait / divisor);
    return t;
}

bool CModemTalk::IsSendable(const std::string& line)
{
    if (line.size() > kMaxLine) return false;
    return std::all_of(line.begin(), line.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x7F;
    });
}

void CModemTalk::sleep(int ms) const
{
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool CModemTalk::write(const std::string& text)
{
    m_port.Discard();
    return m_port.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size()) == text.size();
}

bool CModemTalk::holds(const std::string& text, const char* upper, const char* lower)
{
    return text.find(upper) != std::string::npos || text.find(lower) != std::string::npos;
}

int CModemTalk::readFor(std::string& text, std::initializer_list<structWord> words)
{
    uint8_t chunk[kChunk];
    for (;;) {
        size_t n = m_port.Read(chunk, kChunk);
        if (n == 0) return -1;
        text.append(reinterpret_cast<const char*>(chunk), n);
        if (text.size() > kKeep) text.erase(0, text.size() - kKeep);
        int index = 0;
        for (const structWord& word : words) {
            if (word.upper && holds(text, word.upper, word.lower)) return index;
            ++index;
        }
    }
}

int CModemTalk::startLine(const std::string& command, std::string& line)
{
    if (!m_port.IsOpen()) return -1;
    if (!IsSendable(command)) return -2;
    line = command + "\r\n";
    m_port.SetDTR(true);
    return 0;
}

int CModemTalk::Dial(const std::string& prefix, const std::string& number, bool noDialtone, int tries)
{
    std::string line;
    if (int refused = startLine(prefix + number, line)) return refused;
    for (int t = 0; t < tries; ++t) {
        std::string answer;
        write(line);
        for (int i = 0; i < m_timings.nDialPolls; ++i) {
            sleep(m_timings.nDialPollMs);
            if (m_port.Carrier()) return 0;
            int word = readFor(answer, {{"CONNECT", "connect"}, {noDialtone ? "NO DIALTONE" : nullptr, "no dialtone"}});
            if (word == 0) return 0;
            if (word == 1) return -3;
        }
        // No answer in time: back to command mode and on-hook.
        m_port.SetDTR(false);
        write("+++ATH\r\n");
        sleep(m_timings.nEscapeSettleMs);
        m_port.SetDTR(true);
        if (t + 1 < tries) sleep(m_timings.nRedialPauseMs);
    }
    return -2;
}

int CModemTalk::Send(const std::string& command, int tries)
{
    std::string line;
    if (int refused = startLine(command, line)) return refused;
    for (int t = 0; t < tries; ++t) {
        std::string answer;
        write(line);
        for (int i = 0; i < m_timings.nLinePolls; ++i) {
            sleep(m_timings.nLinePollMs);
            if (readFor(answer, {{"OK", "ok"}}) == 0) return 0;
        }
    }
    return -2;
}

int CModemTalk::HangUp(int tries)
{
    if (!m_port.IsOpen()) return -1;
    m_port.SetDTR(true);
    sleep(m_timings.nDTRHoldMs);
    if (m_port.SetDTR(false)) {
        for (int i = 0; i < m_timings.nCarrierPolls; ++i) {
            sleep(m_timings.nCarrierPollMs);
            if (!m_port.Carrier()) return 0;
        }
    }
    bool escaped = false;
    for (int t = 0; t < tries && !escaped; ++t) {
        std::string answer;
        write("+++");
        for (int i = 0; i < m_timings.nEscapePolls && !escaped; ++i) {
            sleep(m_timings.nEscapePollMs);
            escaped = readFor(answer, {{"OK", "ok"}}) == 0;
        }
    }
    if (!escaped) return -2;
    for (int t = 0; t < tries; ++t) {
        write("+++ATH0\r\n");
        for (int i = 0; i < m_timings.nHangUpPolls; ++i) {
            sleep(m_timings.nHangUpPollMs);
            if (!m_port.Carrier()) return 0;
        }
    }
    return -2;
}
