// The exchanges of the frame protocol (see ProCPP.h).
#include "ProCPP.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "VirtualCmd.h"

CProCPP::CProCPP(CProCPPBuffer* buffer)
    : m_pBuffer(buffer),
      m_serial(std::make_unique<CSerial>()),
      m_client(std::make_unique<CClientSerial>()),
      m_server(std::make_unique<CServerSerial>())
{
    m_pCurrent = m_serial.get();
}

CProCPP::~CProCPP()
{
    CloseCurrent();
    m_client.reset();
    m_server.reset();
    m_serial.reset();
}

void CProCPP::SetInterface(int type)
{
    std::lock_guard lock(m_mediumMutex);
    if (m_pCurrent) m_pCurrent->Close();
    switch (type) {
    case INTERFACE_SERIAL: m_pCurrent = m_serial.get(); break;
    case INTERFACE_TCP_CLIENT: m_pCurrent = m_client.get(); break;
    case INTERFACE_TCP_SERVER: m_pCurrent = m_server.get(); break;
    default: return; // the old medium stays selected, closed
    }
    m_nInterface = type;
}

int CProCPP::GetInterface() const
{
    std::lock_guard lock(m_mediumMutex);
    return m_nInterface;
}

CSerial* CProCPP::GetMedium() const
{
    std::lock_guard lock(m_mediumMutex);
    return m_pCurrent;
}

void CProCPP::ReplaceSerial(std::unique_ptr<CSerial> serial)
{
    if (!serial) return;
    std::lock_guard lock(m_mediumMutex);
    bool current = m_pCurrent == m_serial.get();
    m_serial->Close();
    m_serial = std::move(serial);
    if (current) m_pCurrent = m_serial.get();
}

void CProCPP::SetConfig(const structSerialInfo& settings)
{
    if (CSerial* medium = GetMedium()) medium->SetConfig(settings);
}

int CProCPP::OpenWith(const structSerialInfo* settings)
{
    CSerial* medium = GetMedium();
    if (!medium || !settings) return 0;
    return medium->Init(settings);
}

int CProCPP::OpenCurrent()
{
    CSerial* medium = GetMedium();
    if (!medium) return 0;
    return medium->IsOpen() ? 1 : medium->Open();
}

int CProCPP::CloseCurrent()
{
    CSerial* medium = GetMedium();
    if (!medium) return 0;
    return medium->Close();
}

bool CProCPP::IdleClose()
{
    CSerial* medium = GetMedium();
    if (!medium) return false;
    if (GetInterface() == INTERFACE_SERIAL && medium->IsOpen()) medium->Close();
    return true;
}

int CProCPP::CheckLink() const
{
    CSerial* medium = GetMedium();
    return medium && medium->IsOpen() ? procpp::kSuccess : procpp::kNotOpen;
}

int CProCPP::IsConnected()
{
    if (CheckLink() != procpp::kSuccess) return -1;
    return GetMedium()->CarrierState();
}

int CProCPP::SendFrame(const structFrame& record)
{
    int link = CheckLink();
    if (link != procpp::kSuccess) return link;
    uint8_t bytes[frame::kMaxFrame];
    if (record.data.size() > frame::kMaxData) return procpp::kShortWrite;
    size_t n = SerializeFrame(record, bytes);
    CSerial* medium = GetMedium();
    const auto writeBegan = Clock::now();
    if (medium->Write(bytes, n) != n) return procpp::kShortWrite;
    // The write returns once the driver holds the bytes; on a slow line a
    // whole frame takes a second or more from there to the PLC.
    m_lastSentOnLineBy = writeBegan + medium->TransmitTime(n);
    return procpp::kSuccess;
}

int CProCPP::sendControl(uint8_t code, uint8_t seq)
{
    structFrame record;
    g_fBuildFrame(0, code, seq, nullptr, record);
    return SendFrame(record);
}

int CProCPP::SendAck(uint8_t seq) { return sendControl(frame::kACK, seq); }
int CProCPP::SendNak(uint8_t seq) { return sendControl(frame::kNAK, seq); }
int CProCPP::SendCancel() { return sendControl(frame::kCAN, frame::kSeqSingle); }

int CProCPP::ExecCommand(uint8_t command, const uint8_t* data, size_t length, int type, bool expectReply)
{
    if (CheckLink() != procpp::kSuccess) return procpp::kNotOpen;
    if (type < 1 || type > 4) return procpp::kBadFrame;
    // What cannot be carried is refused before anything is sent: one frame
    // holds 240 bytes, long data has a 16-bit count.
    if ((type == 2 || type == 4) && data && length > frame::kMaxData) return procpp::kBadFrame;
    if (type == 3 && data && length > 0xFFFF) return procpp::kBadFrame;

    int result = exchange(command, data, length, type, expectReply);
    // Ended by the PLC's own word (its closing status, a refusal, its CAN), or not: then it may still answer.
    const bool ended =
        result == procpp::kSuccess || result == procpp::kErrorStatus || result == procpp::kCancelled;
    m_bLateReplyPossible = !ended;
    if (!ended) m_lastExchangeEnd = Clock::now();
    return result;
}

int CProCPP::exchange(uint8_t command, const uint8_t* data, size_t length, int type, bool expectReply)
{
    m_pBuffer->ClearReceived();
    m_pBuffer->ClearSend();
    // What the PLC still sends of an exchange that ended early must not pass for this one's answer.
    if (m_bLateReplyPossible) {
        int quiet = waitForQuiet(m_lastExchangeEnd);
        if (quiet != procpp::kSuccess) return quiet;
    }
    CSerial* medium = GetMedium();
    medium->Purge();
    m_bLongCommand = IsLongCommand(command);
    m_bCarrier = GetInterface() == INTERFACE_SERIAL && medium->CarrierState() == 0;

    int result = SendRequest(command, type, data, length);
    if (result == procpp::kSuccess && type == 3) result = SendLongData(data, length, command);
    m_pBuffer->ClearSend();
    if (result != procpp::kSuccess) return result;
    if (!expectReply) return procpp::kSuccess;
    return RecvStatus(type);
}

int CProCPP::waitForQuiet(Clock::time_point lastHeard)
{
    const auto quiet = std::chrono::milliseconds(std::max(1, m_timings.nReplyPolls * m_timings.nPollMs));
    const auto giveUp = Clock::now() + 10 * quiet;
    for (;;) {
        if (CheckLink() != procpp::kSuccess) return procpp::kNotOpen;
        if (CVirtualCmd::RunningIsAbandoned()) return procpp::kAborted;
        CSerial* medium = GetMedium();
        auto now = Clock::now();
        if (medium->BytesWaiting() > 0) {
            medium->Purge();
            lastHeard = now;
        }
        if (now - lastHeard >= quiet || now >= giveUp) return procpp::kSuccess;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(lastHeard + quiet - now).count();
        medium->WaitForInput(static_cast<int>(std::clamp<long long>(left, 1, std::max(1, m_timings.nPollMs))));
    }
}

int CProCPP::sendWithRetries(const structFrame& record, uint8_t expectedSeq, bool delayFirst)
{
    int outOfStep = 0;
    for (int sending = 1; sending <= 4; ++sending) {
        if (delayFirst && m_timings.nRequestDelayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_timings.nRequestDelayMs));
        int sent = SendFrame(record);
        if (sent != procpp::kSuccess) return sent;
        structFrame answer;
        int got = RecvFrame(expectedSeq, answer);
        if (got == procpp::kSuccess) {
            switch (answer.nCmd) {
            case frame::kACK: return procpp::kSuccess;
            case frame::kNAK:
                if (sending == 4) return procpp::kNakLimit;
                continue;
            case frame::kCAN: return procpp::kCancelled;
            case frame::kError: return procpp::kErrorStatus;
            default: got = procpp::kBadFrame; break;
            }
        }
        if (got == procpp::kNotOpen) return got;
        if (m_bOutOfStep && got != procpp::kAborted && outOfStep < procpp::kMaxOutOfStep) {
            // The rest of an earlier exchange's answer came first (a PLC that
            // thawed): once the line is quiet, this frame goes again, the
            // sending not counted.
            ++outOfStep;
            got = waitForQuiet(Clock::now());
            if (got == procpp::kSuccess) {
                --sending;
                continue;
            }
            if (got == procpp::kNotOpen) return got;
        }
        if (got == procpp::kAborted) {
            SendCancel();
            return got;
        }
        if (sending == 4) {
            SendCancel();
            return got;
        }
    }
    return procpp::kNoReply;
}

int CProCPP::SendRequest(uint8_t command, int type, const uint8_t* data, size_t length)
{
    structFrame request;
    int made = MakeRequest(command, type, data, length, &request);
    if (made != procpp::kSuccess) return made;
    return sendWithRetries(request, request.nSeq, true);
}

int CProCPP::SendLongData(const uint8_t* data, size_t length, uint8_t command)
{
    if (SplitFrames(data, length, command) == 0) return procpp::kSuccess;
    for (const structFrame& record : m_pBuffer->SendFrames()) {
        if (record.nSOH != frame::kSOH) return procpp::kNoLongFrame;
        int result = sendWithRetries(record, record.nSeq, false);
        if (result != procpp::kSuccess) return result;
    }
    return procpp::kSuccess;
}

int CProCPP::RecvFrame(uint8_t expectedSeq, structFrame& record)
{
    const int maxEmpty = m_bLongCommand ? m_timings.nLongControlPolls : m_timings.nControlPolls;
    const int quiet = m_bCarrier ? m_timings.nCarrierQuietPolls : m_timings.nQuietPolls;
    int empty = 0;
    int unchanged = 0;
    size_t last = 0;
    m_bOutOfStep = false;
    for (;;) {
        if (CheckLink() != procpp::kSuccess) return procpp::kNotOpen;
        if (CVirtualCmd::RunningIsAbandoned()) return procpp::kAborted;
        CSerial* medium = GetMedium();
        size_t waiting = medium->BytesWaiting();
        if (CheckLink() != procpp::kSuccess) return procpp::kNotOpen;
        if (waiting == 0) {
            if (!stillSending() && ++empty > maxEmpty) return procpp::kNoReply;
        } else if (waiting < frame::kOverhead) {
            if (waiting == last) {
                if (++unchanged >= quiet) {
                    // A piece of a frame.
                    uint8_t sink[frame::kOverhead];
                    medium->Read(sink, waiting);
                    m_bOutOfStep = true;
                    return procpp::kBadFrame;
                }
            } else {
                last = waiting;
            }
        } else {
            uint8_t bytes[frame::kOverhead];
            if (medium->Read(bytes, frame::kOverhead) != frame::kOverhead) return procpp::kBadFrame;
            if (bytes[1] != 0) {
                // A data frame where a control frame belongs: drop what came.
                std::vector<uint8_t> sink(medium->BytesWaiting());
                if (!sink.empty()) medium->Read(sink.data(), sink.size());
                m_bOutOfStep = true;
                return procpp::kBadFrame;
            }
            if (!ParseFrame(bytes, frame::kOverhead, record)) return procpp::kBadFrame;
            switch (record.nCmd) {
            case frame::kACK:
            case frame::kNAK:
            case frame::kCAN:
            case frame::kError: {
                int checked = CheckFrame(record, expectedSeq);
                // No frame starts or ends there: the line is out of step.
                m_bOutOfStep = checked == procpp::kNoSOH || checked == procpp::kNoEOT;
                return checked;
            }
            default:
                // Another status, or bytes out of step.
                m_bOutOfStep = true;
                return procpp::kBadFrame;
            }
        }
        medium->WaitForInput(m_timings.nPollMs);
    }
}

int CProCPP::RecvReply(structFrame& record, uint8_t expectedSeq)
{
    const int quiet = m_bCarrier ? m_timings.nCarrierQuietPolls : m_timings.nQuietPolls;
    int empty = 0;
    int unchanged = 0;
    std::vector<uint8_t> got;
    for (;;) {
        if (CheckLink() != procpp::kSuccess) return procpp::kNotOpen;
        if (CVirtualCmd::RunningIsAbandoned()) return procpp::kAborted;
        CSerial* medium = GetMedium();
        size_t waiting = medium->BytesWaiting();
        if (CheckLink() != procpp::kSuccess) return procpp::kNotOpen;
        if (waiting > 0) {
            size_t at = got.size();
            got.resize(at + waiting);
            got.resize(at + medium->Read(got.data() + at, waiting));
            unchanged = 0;
            // A run that is exactly one whole frame needs no quiet period.
            if (got.size() >= frame::kOverhead && got[0] == frame::kSOH
                && got.size() == static_cast<size_t>(got[1]) + frame::kOverhead && got.back() == frame::kEOT)
                break;
        } else if (got.empty()) {
            if (!stillSending() && ++empty > m_timings.nReplyPolls) return procpp::kNoReply;
        } else if (++unchanged >= quiet) {
            break;
        }
        medium->WaitForInput(m_timings.nPollMs);
    }
    auto frameBytes = SplitReply(got.size(), got.data(), expectedSeq);
    if (!frameBytes) return procpp::kBadFrame;
    if (!ParseFrame(frameBytes->data(), frameBytes->size(), record)) return procpp::kBadFrame;
    return CheckFrame(record, expectedSeq);
}

int CProCPP::RecvStatus(int type)
{
    uint8_t expected = 1;
    int failures = 0;
    for (;;) {
        uint8_t required = (type == 1 || type == 2) ? frame::kSeqSingle : expected;
        structFrame reply;
        int got = RecvReply(reply, required);
        if (got == procpp::kNotOpen) return got;
        if (got == procpp::kAborted) {
            SendCancel();
            return got;
        }
        int failure = procpp::kNoReply;
        if (got == procpp::kSuccess) {
            if (reply.nLen == 0) {
                switch (reply.nCmd) {
                case frame::kEnd:
                case frame::kEndAlt:
                    SendAck(reply.nSeq);
                    return procpp::kSuccess;
                case frame::kError:
                    SendAck(reply.nSeq);
                    return procpp::kErrorStatus;
                case frame::kCAN: return procpp::kCancelled;
                default: failure = procpp::kBadFrame; break; // a status of no defined code
                }
            } else {
                int acked = SendAck(reply.nSeq);
                if (acked == procpp::kNotOpen) return acked;
                failures = 0;
                expected = frame::NextSeq(expected);
                if (reply.nCmd == frame::kDiscard) continue;
                m_pBuffer->AddReceivedFrame(std::move(reply));
                if (type == 2) return procpp::kSuccess;
                continue;
            }
        }
        if (++failures >= 4) {
            SendCancel();
            return failure;
        }
        if (SendNak(expected) == procpp::kNotOpen) return procpp::kNotOpen;
    }
}
