// The modem's answers to the AT dialogue: dialling, a command line and the
// hang-up, with the answers and the carrier taken from the input. The first
// byte chooses the dialogue (bits 0-1), whether "NO DIALTONE" counts (bit 2)
// and the tries (bits 3-4); then each read of the empty line takes a carrier
// byte (bit 0: carrier up) and a length byte with that many bytes of answer. The
// dialogue ends with one of its results and only ever writes whole lines the
// modem can take.
#include "FuzzInput.h"

#include "comm/ModemTalk.h"

namespace {

class CScriptedModem : public IModemPort {
public:
    explicit CScriptedModem(std::string_view script) : m_script(script) {}
    bool IsOpen() override { return true; }
    size_t Write(const uint8_t* bytes, size_t count) override
    {
        written.append(reinterpret_cast<const char*>(bytes), count);
        return count;
    }
    // A read of an empty line takes the next step of the script: the
    // carrier, and what the modem says (a step without words reads nothing).
    size_t Read(uint8_t* buffer, size_t count) override
    {
        if (m_pending.empty())
            Step();
        const size_t n = std::min(count, m_pending.size());
        std::copy(m_pending.begin(), m_pending.begin() + static_cast<long>(n), buffer);
        m_pending.erase(0, n);
        return n;
    }
    void Discard() override { m_pending.clear(); }
    bool SetDTR(bool on) override
    {
        m_bDTR = on;
        return true;
    }
    bool Carrier() override { return m_bDTR && m_bCarrier; }
    std::string written;

private:
    void Step()
    {
        if (m_at + 2 > m_script.size())
            return;
        m_bCarrier = m_script[m_at] & 1;
        const size_t length = std::min<size_t>(static_cast<uint8_t>(m_script[m_at + 1]), m_script.size() - m_at - 2);
        m_pending.append(m_script.substr(m_at + 2, length));
        m_at += 2 + length;
    }

    std::string_view m_script;
    size_t m_at = 0;
    std::string m_pending;
    bool m_bDTR = false;
    bool m_bCarrier = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t choice = data[0];
    CScriptedModem modem(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    structModemTimings timings;
    for (int* wait : {&timings.nDialPollMs, &timings.nRedialPauseMs, &timings.nEscapeSettleMs, &timings.nLinePollMs,
                      &timings.nDTRHoldMs, &timings.nCarrierPollMs, &timings.nEscapePollMs, &timings.nHangUpPollMs})
        *wait = 0;
    CModemTalk talk(modem, timings);
    const int tries = 1 + (choice >> 3 & 3);
    int result = 0;
    switch (choice & 3) {
    case 0: result = talk.Dial("ATDT", "0123456789", choice & 4, tries); break;
    case 1: result = talk.Send("AT&F", tries); break;
    case 2: result = talk.Send("ATS0=1", tries); break;
    default: result = talk.HangUp(tries); break;
    }
    g_fFuzzCheck(result == 0 || result == -2 || (result == -3 && (choice & 3) == 0 && (choice & 4)),
                 "the dialogue ends with one of its results");
    for (char c : modem.written)
        g_fFuzzCheck(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F), "only printable lines go to the modem");
    return 0;
}
