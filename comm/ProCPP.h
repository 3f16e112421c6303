#pragma once
// The frame protocol's exchanges over the selected medium (serial port, TCP
// client or TCP server): requests with up to four sendings, long data in
// numbered frames, and the reply phase with its acknowledgements, NAKs and
// cancellation. Received data frames stay in the buffer for the command.
//
// Results: 1 success, -3 error status with an unexpected SEQ, -4 no SOH,
// -5 no EOT, -6 CRC mismatch, -7 no usable reply in time, -9 link not open,
// -10 unexpected or malformed frame, -11 no long data frame to send,
// -13 NAK to the fourth sending, -14 frame not written whole, -15 error
// status from the PLC, -19 no record for a request, -21 the PLC cancelled,
// -23 the caller gave the command up (the PLC is sent CAN).
//
// An exchange that ends before the PLC's closing status (no answer in time,
// an answer that could not be used, a command given up) may still be
// answered, late: a PLC that was frozen answers what it had been sent once
// it thaws. So the next exchange first leaves the line until it has been
// quiet for the reply wait. And whatever comes where the PLC's control frame
// for a request or data frame belongs but is none (a data frame, a status, a
// piece of a frame) is taken for the rest of such an answer: the line is left
// until it is quiet again and the frame goes once more, a sending that does
// not count against its four (this up to four times a frame). The rest of an
// old answer is thus neither taken for the new request's answer nor for a
// failure of it.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ClientSerial.h"
#include "CommTypes.h"
#include "Frame.h"
#include "ModemTalk.h"
#include "ProCPPBuffer.h"
#include "Serial.h"
#include "ServerSerial.h"

namespace procpp {
constexpr int kSuccess = 1;
constexpr int kBadSeq = -3;
constexpr int kNoSOH = -4;
constexpr int kNoEOT = -5;
constexpr int kBadCRC = -6;
constexpr int kNoReply = -7;
constexpr int kNotOpen = -9;
constexpr int kBadFrame = -10;
constexpr int kNoLongFrame = -11;
constexpr int kNakLimit = -13;
constexpr int kShortWrite = -14;
constexpr int kErrorStatus = -15;
constexpr int kNoRecord = -19;
constexpr int kCancelled = -21;
constexpr int kAborted = -23;
// Sendings of a frame answered only by what is left of an earlier exchange
// that do not count against the four.
constexpr int kMaxOutOfStep = 4;
} // namespace procpp

class CProCPP {
public:
    explicit CProCPP(CProCPPBuffer* buffer);
    ~CProCPP();
    CProCPP(const CProCPP&) = delete;
    CProCPP& operator=(const CProCPP&) = delete;

    // One exchange. data null: no data (and no long data for type 3);
    // non-null with length 0: long data of no bytes (the closing frame alone).
    int ExecCommand(uint8_t command, const uint8_t* data, size_t length, int type, bool expectReply);

    // Media.
    void SetInterface(int type);
    int GetInterface() const;
    CSerial* GetMedium() const; // the current medium, or null
    CSerial* GetSerial() const { return m_serial.get(); }
    CClientSerial* GetClient() const { return m_client.get(); }
    CServerSerial* GetServer() const { return m_server.get(); }
    // Puts another serial medium in place of the built-in one (a test line,
    // a modem adapter); the old one is closed and freed.
    void ReplaceSerial(std::unique_ptr<CSerial> serial);
    void SetConfig(const structSerialInfo& settings); // copy, no open
    int OpenWith(const structSerialInfo* settings);   // copy and open
    int OpenCurrent();                                 // open with the settings held
    int CloseCurrent();
    // The worker's idle close: ends a serial link; TCP links stay. True when
    // there was a medium to consider.
    bool IdleClose();

    int CheckLink() const;
    int IsConnected();

    // Modem operations on the serial line (see ModemTalk.h): 0 success,
    // -1 link not open, -2 no success, -3 "NO DIALTONE" (dialling).
    int ATDial(const std::string& number, int tries);
    int ATSend(const std::string& line, int tries);
    int ATHangUp(int tries);
    void SetModemTimings(const structModemTimings& timings) { m_modemTimings = timings; }

    void SetTimings(const structFrameTimings& timings) { m_timings = timings; }
    const structFrameTimings& Timings() const { return m_timings; }
    CProCPPBuffer* Buffer() const { return m_pBuffer; }

    // Steps of an exchange.
    int SendFrame(const structFrame& record);
    int SendRequest(uint8_t command, int type, const uint8_t* data, size_t length);
    int SendLongData(const uint8_t* data, size_t length, uint8_t command);
    int RecvFrame(uint8_t expectedSeq, structFrame& record);
    int RecvReply(structFrame& record, uint8_t expectedSeq);
    int RecvStatus(int type);
    int SendAck(uint8_t seq);
    int SendNak(uint8_t seq);
    int SendCancel();
    // Appends the frames of long data to the send queue; the number appended.
    size_t SplitFrames(const uint8_t* data, size_t length, uint8_t command);

    // Frames.
    static size_t SerializeFrame(const structFrame& record, uint8_t* out);
    static std::vector<uint8_t> SerializeFrame(const structFrame& record);
    static int ParseFrame(const uint8_t* bytes, size_t count, structFrame& record);
    static int CheckFrame(const structFrame& record, uint8_t expectedSeq);
    static std::optional<std::vector<uint8_t>> SplitReply(size_t count, const uint8_t* bytes, uint8_t expectedSeq);
    // Frames of long data including the closing frame (0 for no data), and
    // the size of the last data frame.
    static size_t GetFrameCount(const uint8_t* data, size_t length, size_t* lastLength = nullptr);
    static int MakeRequest(uint8_t command, int type, const uint8_t* data, size_t length, structFrame* record);
    static bool IsLongCommand(uint8_t command);

private:
    using Clock = std::chrono::steady_clock;
    int sendControl(uint8_t code, uint8_t seq);
    int sendWithRetries(const structFrame& record, uint8_t expectedSeq, bool delayFirst);
    int exchange(uint8_t command, const uint8_t* data, size_t length, int type, bool expectReply);
    // Discards what the line brings until it has been quiet for the reply
    // wait since `lastHeard` (bounded: a line that never goes quiet is left
    // after ten such waits). 1, or -9 / -23 when the link went or the
    // command was given up.
    int waitForQuiet(Clock::time_point lastHeard);
    // Whether the last frame sent may still be on its way down the line: no
    // answer can have begun, so the wait for one has not begun either.
    bool stillSending() const { return Clock::now() < m_lastSentOnLineBy; }

    CProCPPBuffer* m_pBuffer;
    std::unique_ptr<CSerial> m_serial;
    std::unique_ptr<CClientSerial> m_client;
    std::unique_ptr<CServerSerial> m_server;
    int m_nInterface = INTERFACE_SERIAL;
    CSerial* m_pCurrent = nullptr;
    mutable std::mutex m_mediumMutex;
    bool m_bLongCommand = false;
    bool m_bCarrier = false;
    bool m_bLateReplyPossible = false; // the last exchange ended before its closing status
    bool m_bOutOfStep = false;         // RecvFrame found no control frame but the rest of another answer
    Clock::time_point m_lastExchangeEnd;
    Clock::time_point m_lastSentOnLineBy; // when the last frame written has left the line
    structFrameTimings m_timings;
    structModemTimings m_modemTimings;
};
