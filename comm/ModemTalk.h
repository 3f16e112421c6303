#pragma once
// CModemTalk: the AT dialogue with a Hayes modem on a serial line, shared by
// both protocols: send a command line and await "OK", dial and await
// "CONNECT" or the carrier, hang up by DTR or by the escape sequence.
//
// Results: 0 success, -1 link not open, -2 no success within the tries (also
// a line the modem cannot take: longer than 40 characters or holding a
// control character, refused before anything is written), -3 "NO DIALTONE"
// (dialling, where the dialect recognises it).
//
// The modem's answer is read 20 bytes at a time into a rolling text of the
// last 64 bytes of the try, so that an echoed command line never pushes the
// answer out of sight; each chunk is searched for the expected word in upper
// or lower case. What the modem said before a line is written (the rest of
// an earlier answer, a "CONNECT" that the carrier overtook) is dropped, so
// that it never passes for the answer to the new line.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

// Waits of the modem dialogue; the defaults are the working values.
struct structModemTimings {
    int nDialPollMs = 1000;     // one look at carrier and answer while dialling
    int nDialPolls = 30;
    int nRedialPauseMs = 10000; // between two dial tries
    int nEscapeSettleMs = 500;  // after the hang-up line of a failed dial, before DTR rises again
    int nLinePollMs = 500;      // one look at the answer to a command line
    int nLinePolls = 3;
    int nDTRHoldMs = 1000;      // DTR stays raised this long before the hang-up drops it
    int nCarrierPollMs = 1000;  // one look at the carrier after the DTR drop
    int nCarrierPolls = 4;
    int nEscapePollMs = 500;    // one look at the answer to "+++"
    int nEscapePolls = 10;
    int nHangUpPollMs = 500;    // one look at the carrier after "+++ATH0"
    int nHangUpPolls = 3;
    // The same waits, each divided by divisor but not below floorMs.
    structModemTimings Scaled(int divisor, int floorMs = 1) const;
    bool operator==(const structModemTimings&) const = default;
};

// What the dialogue needs of a serial medium.
class IModemPort {
public:
    virtual ~IModemPort() = default;
    virtual bool IsOpen() = 0;
    virtual size_t Write(const uint8_t* bytes, size_t count) = 0; // bytes written
    virtual size_t Read(uint8_t* buffer, size_t count) = 0;       // received bytes, at most count
    virtual void Discard() = 0;                                   // drops what was received
    virtual bool SetDTR(bool on) = 0;
    virtual bool Carrier() = 0; // raises DTR and reads carrier detect
};

class CModemTalk {
public:
    static constexpr size_t kMaxLine = 40; // the modem's command buffer
    static constexpr size_t kChunk = 20;
    static constexpr size_t kKeep = 64;

    CModemTalk(IModemPort& port, const structModemTimings& timings) : m_port(port), m_timings(timings) {}

    // Dials "<prefix><number>\r\n". noDialtone: "NO DIALTONE" ends the try with -3.
    int Dial(const std::string& prefix, const std::string& number, bool noDialtone, int tries);
    // Sends "<line>\r\n" and awaits "OK".
    int Send(const std::string& line, int tries);
    // Drops DTR and watches the carrier go; else escapes and sends "+++ATH0".
    int HangUp(int tries);

    // A line the modem takes: at most 40 characters, printable ASCII only.
    static bool IsSendable(const std::string& line);

private:
    // The line of a command, with DTR raised; 0, or the refusal (-1, -2) before anything is written.
    int startLine(const std::string& command, std::string& line);
    // False when the caller gave the command up meanwhile (the dialogue then ends).
    bool sleep(int ms) const;
    bool write(const std::string& text);
    struct structWord {
        const char* upper; // null: not looked for
        const char* lower;
    };
    // Reads what arrived into the rolling text; the index of the first word
    // that showed, or -1 when none did.
    int readFor(std::string& text, std::initializer_list<structWord> words);
    static bool holds(const std::string& text, const char* upper, const char* lower);

    IModemPort& m_port;
    structModemTimings m_timings;
};

// The dialogue's view of a serial medium of either protocol (CSerial,
// CMSerial): the carrier test raises DTR, as the media's own tests do.
template <class Medium>
class CModemPortOn : public IModemPort {
public:
    explicit CModemPortOn(Medium* medium) : m_pMedium(medium) {}
    bool IsOpen() override { return m_pMedium && m_pMedium->IsOpen(); }
    size_t Write(const uint8_t* bytes, size_t count) override { return m_pMedium->Write(bytes, count); }
    size_t Read(uint8_t* buffer, size_t count) override
    {
        size_t waiting = m_pMedium->BytesWaiting();
        return waiting ? m_pMedium->Read(buffer, count < waiting ? count : waiting) : 0;
    }
    void Discard() override { m_pMedium->Purge(); }
    bool SetDTR(bool on) override { return m_pMedium->EscapeFunction(on ? kRaiseDTR : kDropDTR) != 0; }
    bool Carrier() override
    {
        if constexpr (requires { m_pMedium->CheckCarrier(); }) return m_pMedium->CheckCarrier() == 0;
        else return m_pMedium->CarrierState() == 0;
    }

private:
    static constexpr int kRaiseDTR = 5;
    static constexpr int kDropDTR = 6;
    Medium* m_pMedium;
};
