#pragma once
// The Modbus RTU master: one slave station over the COM port medium or the
// TCP server medium. Standard functions 3 (read holding registers) and 16
// (write multiple registers); the private function 106 with a one-byte
// sub-command (a "private request", with data a "data request"); the
// private functions 102 to 105 and 107 to 109, which carry element lists,
// watch lists and whole files in numbered pieces ("long writes" and "long
// reads"). The master also maps element names to Modbus addresses and back.
//
// The master knows no commands: a command queues its requests with the
// builders, runs Transact (or one of the self-contained exchanges) and
// reads the replies from the buffer with its decoders.
//
// Every attempt pauses 70 ms, discards what the line holds and sends. The
// wait for the reply begins once the request has left the line: the medium's
// write returns when its driver has sent the bytes, as far as the driver can
// tell, and the request's own time on the line at the set baud rate is
// counted from the write on, for what an adapter still holds or a line that
// tells nothing. A long request on a slow line is thus not given up while
// it is still being sent.
//
// After an attempt that got no reply, or only part of one, the next request
// goes out only once the line has been silent for the time-out since that
// attempt stopped waiting; what comes meanwhile is dropped. That is how far
// a late reply is told apart: one that begins within twice the time-out
// after its request left the line is either taken as that request's answer
// or dropped. One that begins later still may be taken for the answer to the
// next request of the same kind (an RTU reply names no request), so that a
// register read then succeeds with the words of the read before it; a
// slave that answers that late needs a longer time-out. A whole reply that
// was refused (an exception, a frame whose CRC is wrong, another station's)
// ends its attempt without that wait: the slave has answered, and nothing
// more of it is on its way.
//
// The time-out bounds the wait for a reply's first byte and every silence
// inside it, not the whole reply: a long reply on a slow line is read whole
// however long it takes. A reply ends as soon as its expected length has
// arrived (exception replies and functions 3 and 16), or, for the private
// functions, once its CRC is good and the line has been silent for 3.5
// characters; a reply that stops short ends after a silence of the
// time-out. It is then judged as it stands.
//
// The retry limit is the configured retry count + 1 (3 before any
// settings came); a request is tried at most the retry limit + 1 times.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommTypes.h"
#include "ModbusBuffer.h"
#include "ModbusFrame.h"
#include "ModemTalk.h"
#include "MSerial.h"
#include "ProtocolBase.h"
#include "ServerMSerial.h"

class CSoftAddrMap;

// Pauses of the master's attempts (the defaults are the working values).
struct structModbusTimings {
    int nAttemptPauseMs = 70;   // before every attempt
    int nSendRetryMs = 100;     // after a failed send
    int nReadRetryMs = 50;      // after a failed receive of a long read or a register read
    int nLongWaitExtraMs = 10000; // added to the reply wait of the long-running commands
    bool operator==(const structModbusTimings&) const = default;
};

class CModbusProtocol : public CProtocolBase {
public:
    // The most pieces one long read takes before the peer counts as broken.
    static constexpr int kMaxLongReadPieces = 4096;
    // Check kinds of a reply: 1 station and function, 2 also the
    // sub-command, 3 also the long-read sub-code and sequence.
    enum EnumCheck { CHECK_FUNCTION = 1, CHECK_SUBCOMMAND = 2, CHECK_SEQUENCE = 3 };

    explicit CModbusProtocol(CModbusBuffer* buffer);
    ~CModbusProtocol();
    CModbusProtocol(const CModbusProtocol&) = delete;
    CModbusProtocol& operator=(const CModbusProtocol&) = delete;

    // Configuration.
    int Open(const structMSerialInfo* settings); // 1 opened, 0 not
    int Reopen();
    int Close();
    void SetConfig(const structMSerialInfo* settings);
    void SetInterface(int type);
    int GetInterface() const { return m_nInterface; }
    CMSerial* GetMedium() const { return m_pCurrent; }
    CMSerial* GetSerial() const { return m_serial.get(); }
    CServerMSerial* GetServer() const { return m_server.get(); }
    // Puts another COM port medium in place of the built-in one (a test
    // line); the old one is closed and freed.
    void ReplaceSerial(std::unique_ptr<CMSerial> serial);
    CModbusBuffer* Buffer() const { return m_pBuffer; }
    int GetRetryLimit() const { return m_nRetryLimit; }
    int GetStation() const { return m_nStation; }
    int GetTimeout() const { return m_nTimeout; }
    int GetPollInterval() const { return m_nPollInterval; }
    void SetTimings(const structModbusTimings& timings) { m_timings = timings; }
    const structModbusTimings& Timings() const { return m_timings; }
    // Attempts (sends tried) since construction, for diagnostics and tests.
    uint64_t AttemptCount() const { return m_nAttempts; }
    // Waits for a silent line before a request (after an attempt that got
    // no whole reply) since construction, for diagnostics and tests.
    uint64_t QuietWaitCount() const { return m_nQuietWaits; }

    // Builders: each appends finished requests to the buffer's queue.
    int AddPrivateRequest(uint8_t subCommand);
    // kind 2: one data request [code, bytes]; kind 3: a long write in pieces
    // of 240 bytes [code, sequence, bytes] (the last with sequence 254). 0, or 38.
    int AddDataRequests(int kind, const uint8_t* bytes, size_t length, uint8_t function, uint8_t code);
    // Element lists: at most 80 bit or 60 word entries a request;
    // [sub-command (left out when 0), count, entries]. 1.
    int AddBitRequests(const CBitElemList* list, uint8_t function, uint8_t subCommand, bool withValues);
    int AddWordRequests(const CWordElemList* list, uint8_t function, uint8_t subCommand, bool withValues);
    // Watch lists: at most 120 addresses a request. 1.
    int AddWatchBitRequests(const CBitElemList* list, uint8_t function, uint8_t subCode, uint8_t unit);
    int AddWatchWordRequests(const CWordElemList* list, uint8_t function, uint8_t subCode, uint8_t unit);

    // Exchanges; the results of ModbusFrame.h.
    int Transact(int checkKind, int keep);
    int TransactData(int checkKind, uint8_t function, uint8_t subCode);
    int ReadSeries(int checkKind, uint8_t function, uint8_t subCode, const std::string& start, uint16_t count);
    int ReadHoldingRegisters(const std::string& start, uint16_t count);
    int WriteMultipleRegisters(const std::string& start, uint16_t count, const std::vector<uint16_t>* words);

    // Steps of an exchange.
    int CheckLink() const;
    int SendRequest(const structModbusFrame& request);
    int ReceiveReply(int checkKind, const structModbusFrame& request, structModbusFrame& reply);
    int ReceiveReplyOfLength(int checkKind, const structModbusFrame& request, structModbusFrame& reply,
                             size_t expected);
    static std::vector<uint8_t> SerializeRequest(const structModbusFrame& request); // empty outside 4..255 bytes
    static bool ParseReply(const uint8_t* bytes, size_t count, structModbusFrame& reply);
    static int CheckReply(int checkKind, const structModbusFrame& request, const structModbusFrame& reply);
    // Whether a receive after this request waits the long time.
    static bool IsLongRunningRequest(const structModbusFrame& request);

    // Element address map (bit map or word map).
    static bool ElemToAddr(const std::string& name, bool bitMap, uint16_t& address);
    static std::string AddrToElem(uint16_t address, bool bitMap);
    static bool ElemToAddrPair(const std::string& name, uint16_t& first, uint16_t& second);
    // The sub-command of a single command, or none.
    static std::optional<uint8_t> MapSingleCommand(EnumCmd code);
    // The code an upload sends for a transfer code, or none when refused.
    static std::optional<uint8_t> MapTransferCode(int code);

    // Conversions between element maps and entry lists. SplitElemMap: FALSE
    // for a missing or empty map or an entry without record (both lists then
    // empty); skipped counts the entries that have no address.
    bool SplitElemMap(const CSoftAddrMap* map, CWordElemList& words, CBitElemList& bits,
                      size_t* skipped = nullptr) const;
    void BitListToMap(const CBitElemList& bits, CSoftAddrMap& map, bool create) const;
    void WordListToMap(const CWordElemList& words, CSoftAddrMap& map, bool create) const;

    // Modem operations on the serial line: 0 success, -1 link not open, -2 no success.
    int ATIsConnected();
    int ATDial(const std::string& number, int tries);
    int ATSend(const std::string& text, int tries);
    int ATHangUp(int tries);
    void SetModemTimings(const structModemTimings& timings) { m_modemTimings = timings; }

private:
    // How the bytes of a reply ended: none came; a whole frame (its length
    // came, or its CRC checked out and the line fell silent); or cut short
    // (a silence of the time-out, no room left, bytes beyond its length).
    enum EnumFrameEnd { FRAME_NONE, FRAME_WHOLE, FRAME_CUT };

    structModbusFrame request(uint8_t function, std::vector<uint8_t> data) const;
    void takeMediumValues();
    void pause(int ms) const;
    // Collects one reply whose first byte comes within firstByteMs of the
    // request having left the line.
    EnumFrameEnd waitForFrame(const structModbusFrame& request, int firstByteMs, size_t expected,
                              std::vector<uint8_t>& bytes);
    int receive(int checkKind, const structModbusFrame& request, structModbusFrame& reply, int waitMs,
                size_t expected);
    // After an attempt without a whole reply: reads and drops what comes
    // until the line has been silent for the time-out since that attempt ended.
    void drainLateReplies();
    // One request with its tries: a pause before each (and the drain of a
    // late reply), a send, then `receive`; a failed send or reply is tried
    // again up to the retry limit.
    int transact(const structModbusFrame& request, int receiveRetryMs,
                 const std::function<int(structModbusFrame& reply)>& receive, structModbusFrame& reply);
    // One piece of a long read: attempts until a good reply or the retry limit.
    int readPiece(int checkKind, const structModbusFrame& request, int receiveRetryMs, structModbusFrame& reply);
    // kOk when the buffer and the link are there; else kNotOpen with the replies cleared.
    int linkReady();
    // A long read on a ready link: pieces numbered 1..253 (then 1 again) until the last one.
    int readPieces(int checkKind, uint8_t function, int receiveRetryMs,
                   const std::function<std::vector<uint8_t>(uint8_t seq)>& pieceData);
    int addWatchRequests(const std::vector<uint16_t>& addresses, uint8_t function, uint8_t subCode, uint8_t unit);

    CModbusBuffer* m_pBuffer;
    std::unique_ptr<CMSerial> m_serial;
    std::unique_ptr<CServerMSerial> m_server;
    CMSerial* m_pCurrent = nullptr;
    int m_nInterface = INTERFACE_SERIAL;
    bool m_bLongWait = false;
    // An attempt got no whole reply; its own may still be on its way.
    bool m_bLateReplyPossible = false;
    std::chrono::steady_clock::time_point m_lastFailedReceive;
    // When the last request sent will have left the line.
    std::chrono::steady_clock::time_point m_requestOnLineBy;
    EnumFrameEnd m_lastFrameEnd = FRAME_NONE; // of the last receive
    uint64_t m_nQuietWaits = 0;
    int m_nRetryLimit = 3;
    uint8_t m_nStation = 1;
    int m_nTimeout = 1000;
    int m_nPollInterval = 10;
    structModbusTimings m_timings;
    structModemTimings m_modemTimings;
    uint64_t m_nAttempts = 0;
};
