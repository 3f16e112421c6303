#include "ModemTalk.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "VirtualCmd.h"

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

bool CModemTalk::sleep(int ms) const
{
    return CVirtualCmd::PauseUnlessAbandoned(ms);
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
        bool givenUp = false;
        for (int i = 0; i < m_timings.nDialPolls && !givenUp; ++i) {
            givenUp = !sleep(m_timings.nDialPollMs);
            if (m_port.Carrier()) return 0;
            int word = readFor(answer, {{"CONNECT", "connect"}, {noDialtone ? "NO DIALTONE" : nullptr, "no dialtone"}});
            if (word == 0) return 0;
            if (word == 1) return -3;
        }
        // No answer in time: back to command mode and on-hook.
        m_port.SetDTR(false);
        write("+++ATH\r\n");
        // The modem needs its settle time even when the dial was given up.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, m_timings.nEscapeSettleMs)));
        m_port.SetDTR(true);
        // A dial given up is not tried again (the line is on-hook already).
        if (givenUp || CVirtualCmd::RunningIsAbandoned()) return -2;
        if (t + 1 < tries && !sleep(m_timings.nRedialPauseMs)) return -2;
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
            if (!sleep(m_timings.nLinePollMs)) return -2;
            if (readFor(answer, {{"OK", "ok"}}) == 0) return 0;
        }
    }
    return -2;
}

int CModemTalk::HangUp(int tries)
{
    if (!m_port.IsOpen()) return -1;
    m_port.SetDTR(true);
    if (!sleep(m_timings.nDTRHoldMs)) return -2;
    if (m_port.SetDTR(false)) {
        for (int i = 0; i < m_timings.nCarrierPolls; ++i) {
            if (!sleep(m_timings.nCarrierPollMs)) return -2;
            if (!m_port.Carrier()) return 0;
        }
    }
    bool escaped = false;
    for (int t = 0; t < tries && !escaped; ++t) {
        std::string answer;
        write("+++");
        for (int i = 0; i < m_timings.nEscapePolls && !escaped; ++i) {
            if (!sleep(m_timings.nEscapePollMs)) return -2;
            escaped = readFor(answer, {{"OK", "ok"}}) == 0;
        }
    }
    if (!escaped) return -2;
    for (int t = 0; t < tries; ++t) {
        write("+++ATH0\r\n");
        for (int i = 0; i < m_timings.nHangUpPolls; ++i) {
            if (!sleep(m_timings.nHangUpPollMs)) return -2;
            if (!m_port.Carrier()) return 0;
        }
    }
    return -2;
}
