/*
 * Plays the modem's side of the serial line from a background thread. The thread reads what the PC
 * writes, gathers it into command lines, keeps a log and writes the scripted answers back. The
 * carrier and DTR states travel apart from the bytes: the PC side reaches them through
 * CFakeModemLines, the test through the setters and getters. The thread and these callers share
 * all the state under m_mutex. The byte handlers below serve() take no lock of their own, because
 * serve() calls them with it held.
 */
#include "FakeModem.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

namespace fakemodem {

bool CFakeModemLines::SetDTR(bool on)
{
    m_modem.dtrChanged(on);
    return true;
}

bool CFakeModemLines::Carrier()
{
    return m_modem.CarrierOn();
}

// Without a usable pty no thread starts, m_wake stays -1 and Lines() gives a null pointer, so a
// test has to check Valid() first.
CFakeModem::CFakeModem()
{
    if (!m_pty.Valid()) return;
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_lines = std::make_shared<CFakeModemLines>(*this);
    m_thread = std::thread([this] { serve(); });
}

// The order matters: set the stop flag, wake the poll, join, and close m_wake last, since the
// thread polls that descriptor until it ends.
CFakeModem::~CFakeModem()
{
    {
        std::lock_guard lock(m_mutex);
        m_bStop = true;
    }
    if (m_wake >= 0) {
        uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(m_wake, &one, sizeof one);
    }
    if (m_thread.joinable()) m_thread.join();
    if (m_wake >= 0) ::close(m_wake);
}

void CFakeModem::serve()
{
    for (;;) {
        // The 5 ms limit of this poll also serves as the clock for a delayed hang-up. With no
        // limit, a due m_dropAt would go unnoticed until the PC wrote another byte.
        pollfd fds[2] = {{m_pty.Master(), POLLIN, 0}, {m_wake, POLLIN, 0}};
        ::poll(fds, 2, 5);
        std::unique_lock lock(m_mutex);
        if (m_bStop) return;
        if (m_bDropPending && std::chrono::steady_clock::now() >= m_dropAt) {
            m_bDropPending = false;
            m_bCarrier = false;
        }
        if (!(fds[0].revents & POLLIN)) continue;
        char chunk[256];
        ssize_t n = ::read(m_pty.Master(), chunk, sizeof chunk);
        for (ssize_t i = 0; i < n; ++i) take(chunk[i]);
        m_changed.notify_all();
    }
}

void CFakeModem::answer(const std::string& text)
{
    if (m_bSilent) return;
    [[maybe_unused]] auto n = ::write(m_pty.Master(), text.data(), text.size());
}

void CFakeModem::take(char c)
{
    m_received.push_back(c);
    if (m_bEcho) answer(std::string(1, c));
    // Drops the LF of a CR LF pair: the CR has already ended the command and emptied m_line.
    if (c == '\n' && m_line.empty()) return;
    if (c == '\r') {
        std::string line = m_line;
        m_line.clear();
        if (!line.empty()) command(line);
        return;
    }
    m_line.push_back(c);
    // The escape has no CR after it, so it is recognised as soon as it is the whole line so far. A
    // silent modem leaves the three characters in m_line, where they become the start of the next
    // command line.
    if (m_line == "+++" && !m_bSilent) {
        m_line.clear();
        m_commands.push_back("+++");
        answer("\r\nOK\r\n");
    }
}

void CFakeModem::command(const std::string& line)
{
    // Logged as typed and before the silence check, so a test can see commands that got no answer.
    // Only the comparisons below use the upper-case copy.
    m_commands.push_back(line);
    if (m_bSilent) return; // a dead modem does nothing
    std::string upper;
    for (char c : line) upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    if (upper.rfind("AT", 0) != 0) {
        answer("\r\nERROR\r\n");
        return;
    }
    if (upper == "ATE0" || upper == "ATE1") {
        m_bEcho = upper == "ATE1";
        answer("\r\nOK\r\n");
    } else if (upper.rfind("ATD", 0) == 0) {
        switch (m_outcome) {
        case EnumDialOutcome::Connect:
            m_bCarrier = true;
            answer("\r\nCONNECT 9600\r\n");
            break;
        case EnumDialOutcome::NoDialtone: answer("\r\nNO DIALTONE\r\n"); break;
        case EnumDialOutcome::Silent: break;
        }
    } else if (upper == "ATH" || upper == "ATH0") {
        m_bCarrier = false;
        answer("\r\nOK\r\n");
    } else {
        answer("\r\nOK\r\n");
    }
}

void CFakeModem::dtrChanged(bool on)
{
    std::lock_guard lock(m_mutex);
    // Only real changes are logged. DTR starts low, so a first SetDTR(false) leaves no entry.
    if (on != m_bDTR) m_dtrChanges.push_back(on);
    m_bDTR = on;
    if (!on && m_bCarrier && m_bHangUpOnDTR) {
        if (m_nHangUpDelayMs <= 0) {
            m_bCarrier = false;
        } else if (!m_bDropPending) {
            // The first drop fixes the deadline: with a delay of 200 ms the carrier falls at the
            // first pass of serve() from 200 ms on. Further SetDTR(false) calls do not postpone
            // it, and raising DTR again does not cancel it.
            m_bDropPending = true;
            m_dropAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_nHangUpDelayMs);
        }
    }
}

void CFakeModem::SetDialOutcome(EnumDialOutcome outcome)
{
    std::lock_guard lock(m_mutex);
    m_outcome = outcome;
}

void CFakeModem::SetSilent(bool silent)
{
    std::lock_guard lock(m_mutex);
    m_bSilent = silent;
}

void CFakeModem::SetHangUpOnDTR(bool hangUp, int delayMs)
{
    std::lock_guard lock(m_mutex);
    m_bHangUpOnDTR = hangUp;
    m_nHangUpDelayMs = delayMs;
}

void CFakeModem::SetCarrier(bool on)
{
    std::lock_guard lock(m_mutex);
    m_bCarrier = on;
    // Cancels a delayed hang-up, which would otherwise take down a carrier raised here.
    m_bDropPending = false;
}

bool CFakeModem::CarrierOn() const
{
    std::lock_guard lock(m_mutex);
    return m_bCarrier;
}

bool CFakeModem::DTR() const
{
    std::lock_guard lock(m_mutex);
    return m_bDTR;
}

std::vector<bool> CFakeModem::DTRChanges() const
{
    std::lock_guard lock(m_mutex);
    return m_dtrChanges;
}

std::string CFakeModem::Received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

std::vector<std::string> CFakeModem::Commands() const
{
    std::lock_guard lock(m_mutex);
    return m_commands;
}

void CFakeModem::ClearLog()
{
    std::lock_guard lock(m_mutex);
    m_received.clear();
    m_commands.clear();
    m_dtrChanges.clear();
}

bool CFakeModem::WaitForText(const std::string& text, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    // The condition is tested before waiting, so text that has already arrived counts. Since
    // m_received accumulates, the text may also come in several reads.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_received.find(text) != std::string::npos; });
}

} // namespace fakemodem
