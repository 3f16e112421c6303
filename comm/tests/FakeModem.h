#pragma once
// A scripted Hayes modem for tests: it serves the master side of a
// pseudo-terminal pair (the library opens the slave as its serial port) and
// gives the library a fake pair of modem lines, DTR and DCD, which a
// pseudo-terminal lacks. It echoes what it receives while echo is on, takes
// command lines ended by CR, and answers:
//   ATE0 / ATE1      echo off / on, "OK"
//   ATD..., ATDT...  by the dial outcome: "CONNECT 9600" with the carrier
//                    raised, "NO DIALTONE", or nothing at all
//   ATH, ATH0        carrier dropped, "OK"
//   +++              "OK" (back to command mode)
//   any other AT...  "OK"
// A silent modem answers nothing, not even an echo. Dropping DTR with the
// carrier up hangs up (optionally after a delay) unless told not to.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PtyPair.h"
#include "comm/ModemLines.h"

namespace fakemodem {

enum class EnumDialOutcome { Connect, NoDialtone, Silent };

class CFakeModem;

// The modem lines as the PC's serial port sees them.
class CFakeModemLines : public IModemLines {
public:
    explicit CFakeModemLines(CFakeModem& modem) : m_modem(modem) {}
    bool SetDTR(bool on) override;
    bool Carrier() override;

private:
    CFakeModem& m_modem;
};

class CFakeModem {
public:
    CFakeModem();
    ~CFakeModem();
    CFakeModem(const CFakeModem&) = delete;
    CFakeModem& operator=(const CFakeModem&) = delete;

    bool Valid() const { return m_pty.Valid() && m_wake >= 0; }
    const std::string& SlavePath() const { return m_pty.SlavePath(); }
    std::shared_ptr<IModemLines> Lines() const { return m_lines; }

    void SetDialOutcome(EnumDialOutcome outcome);
    void SetSilent(bool silent);       // no echo, no answer
    void SetHangUpOnDTR(bool hangUp, int delayMs = 0);
    // The telephone line: raising or dropping the carrier as the far end would.
    void SetCarrier(bool on);
    bool CarrierOn() const;
    bool DTR() const;
    // Each DTR change the PC made, in order (true raised).
    std::vector<bool> DTRChanges() const;

    // Every byte the PC wrote, and the command lines the modem took.
    std::string Received() const;
    std::vector<std::string> Commands() const;
    void ClearLog();
    // Waits (at most timeoutMs) until Received() holds text.
    bool WaitForText(const std::string& text, int timeoutMs = 10000) const;

private:
    friend class CFakeModemLines;
    void serve();
    void take(char c);
    void command(const std::string& line);
    void answer(const std::string& text);
    void dtrChanged(bool on);

    testpty::CPtyPair m_pty;
    int m_wake = -1;
    std::shared_ptr<CFakeModemLines> m_lines;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_bStop = false;
    bool m_bEcho = true;
    bool m_bSilent = false;
    bool m_bCarrier = false;
    bool m_bDTR = false;
    bool m_bHangUpOnDTR = true;
    int m_nHangUpDelayMs = 0;
    std::chrono::steady_clock::time_point m_dropAt{};
    bool m_bDropPending = false;
    EnumDialOutcome m_outcome = EnumDialOutcome::Connect;
    std::string m_line;
    std::string m_received;
    std::vector<std::string> m_commands;
    std::vector<bool> m_dtrChanges;
};

} // namespace fakemodem
