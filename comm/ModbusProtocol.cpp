// The Modbus master's configuration, frames and exchanges (see ModbusProtocol.h).
#include "ModbusProtocol.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include "ModbusCrc.h"
#include "VirtualCmd.h"

namespace {

using Clock = std::chrono::steady_clock;

bool crcOk(const uint8_t* bytes, size_t count)
{
    if (count < modbus::kMinFrame) return false;
    uint16_t crc = g_fCalcModbusCRC(bytes, count - 2);
    return bytes[count - 2] == (crc & 0xFF) && bytes[count - 1] == (crc >> 8);
}

// The length a reply will have, as far as its first bytes tell; 0 when unknown.
size_t expectedLength(const structModbusFrame& request, const std::vector<uint8_t>& got, size_t given)
{
    if (got.size() >= 2 && got[1] == (request.nFunction | 0x80)) return 5; // exception reply
    if (given) return given;
    if (request.nFunction == modbus::kReadRegisters && got.size() >= 3) return 5u + got[2];
    if (request.nFunction == modbus::kWriteRegisters) return 8;
    return 0;
}

// The retry limit of a settings record: its retry count + 1 (a request is
// then tried at most that limit + 1 times).
int retryLimitOf(const structMSerialInfo& settings)
{
    return std::clamp(settings.nRetry, 0, std::numeric_limits<int>::max() - 1) + 1;
}

bool isDownloadCode(uint8_t code)
{
    switch (code) {
    case 33: case 34: case 35: case 73: case 74: case 75:
    case 93: case 94: case 95: case 96: case 97: case 98: return true;
    default: return false;
    }
}

} // namespace

structModbusFrame g_fMakeModbusFrame(uint8_t station, uint8_t function, std::vector<uint8_t> data)
{
    structModbusFrame frame;
    frame.nStation = station;
    frame.nFunction = function;
    frame.data = std::move(data);
    frame.nLength = static_cast<uint16_t>(std::min<size_t>(frame.data.size() + 4, 0xFFFF));
    std::vector<uint8_t> head{station, function};
    head.insert(head.end(), frame.data.begin(), frame.data.end());
    frame.nCRC = g_fCalcModbusCRC(head.data(), head.size());
    return frame;
}

// --- configuration ---

CModbusProtocol::CModbusProtocol(CModbusBuffer* buffer)
    : m_pBuffer(buffer), m_serial(std::make_unique<CMSerial>()), m_server(std::make_unique<CServerMSerial>())
{
    m_pCurrent = m_serial.get();
}

CModbusProtocol::~CModbusProtocol()
{
    Close();
    m_server.reset();
    m_serial.reset();
}

void CModbusProtocol::ReplaceSerial(std::unique_ptr<CMSerial> serial)
{
    if (!serial) return;
    const bool current = m_pCurrent == m_serial.get();
    m_serial->Close();
    m_serial = std::move(serial);
    if (current) m_pCurrent = m_serial.get();
}

void CModbusProtocol::takeMediumValues()
{
    if (!m_pCurrent) return;
    m_nPollInterval = m_pCurrent->GetPollInterval();
    m_nTimeout = m_pCurrent->GetTimeout();
    m_nStation = static_cast<uint8_t>(m_pCurrent->GetStation());
}

int CModbusProtocol::Open(const structMSerialInfo* settings)
{
    if (!m_pCurrent || !settings) return 0;
    m_nRetryLimit = retryLimitOf(*settings);
    m_nStation = static_cast<uint8_t>(settings->nStation & 0xFF);
    m_nTimeout = settings->nTimeOut;
    if (!m_pCurrent->Init(settings)) return 0;
    takeMediumValues();
    return 1;
}

void CModbusProtocol::SetConfig(const structMSerialInfo* settings)
{
    if (!settings) return;
    m_nRetryLimit = retryLimitOf(*settings);
    m_nStation = static_cast<uint8_t>(settings->nStation & 0xFF);
    if (m_pCurrent) m_pCurrent->SetConfig(settings);
    // Both media keep the settings, so that a later change of interface finds them.
    if (m_serial.get() != m_pCurrent) m_serial->SetConfig(settings);
    if (m_server.get() != m_pCurrent) m_server->SetConfig(settings);
    takeMediumValues();
}

int CModbusProtocol::Reopen()
{
    if (!m_pCurrent) return 0;
    takeMediumValues();
    return m_pCurrent->Open();
}

int CModbusProtocol::Close()
{
    return m_pCurrent ? m_pCurrent->Close() : 0;
}

void CModbusProtocol::SetInterface(int type)
{
    m_nInterface = type;
    if (m_pCurrent) m_pCurrent->Close();
    if (type == INTERFACE_SERIAL) m_pCurrent = m_serial.get();
    else if (type == INTERFACE_TCP_SERVER) m_pCurrent = m_server.get();
    // A TCP client has no Modbus medium: the one selected before stays.
}

void CModbusProtocol::pause(int ms) const
{
    CVirtualCmd::PauseUnlessAbandoned(ms);
}

structModbusFrame CModbusProtocol::request(uint8_t function, std::vector<uint8_t> data) const
{
    return g_fMakeModbusFrame(m_nStation, function, std::move(data));
}

// --- frames ---

std::vector<uint8_t> CModbusProtocol::SerializeRequest(const structModbusFrame& request)
{
    size_t length = request.data.size() + 4;
    if (length < modbus::kMinFrame || length > modbus::kMaxFrame) return {};
    std::vector<uint8_t> out{request.nStation, request.nFunction};
    out.insert(out.end(), request.data.begin(), request.data.end());
    out.push_back(static_cast<uint8_t>(request.nCRC & 0xFF));
    out.push_back(static_cast<uint8_t>(request.nCRC >> 8));
    return out;
}

bool CModbusProtocol::ParseReply(const uint8_t* bytes, size_t count, structModbusFrame& reply)
{
    if (!bytes || count < modbus::kMinFrame || count > modbus::kMaxFrame) return false;
    reply.nLength = static_cast<uint16_t>(count);
    reply.nStation = bytes[0];
    reply.nFunction = bytes[1];
    reply.data.assign(bytes + 2, bytes + count - 2);
    reply.nCRC = static_cast<uint16_t>(bytes[count - 2] | (bytes[count - 1] << 8));
    return true;
}

int CModbusProtocol::CheckReply(int checkKind, const structModbusFrame& request, const structModbusFrame& reply)
{
    if (reply.nLength < modbus::kMinFrame) return modbus::kBadReply;
    std::vector<uint8_t> head{reply.nStation, reply.nFunction};
    head.insert(head.end(), reply.data.begin(), reply.data.end());
    if (g_fCalcModbusCRC(head.data(), head.size()) != reply.nCRC) return modbus::kBadCRC;
    if (reply.nStation != request.nStation) return modbus::kOtherStation;
    if (reply.nFunction != request.nFunction) {
        if (reply.nFunction == (request.nFunction | 0x80) && !reply.data.empty() && reply.data[0] != 0)
            return reply.data[0];
        return modbus::kOtherFunction;
    }
    auto byteAt = [](const std::vector<uint8_t>& d, size_t i) -> int { return i < d.size() ? d[i] : -1; };
    if (checkKind == CHECK_SUBCOMMAND) {
        if (reply.data.empty() || byteAt(reply.data, 0) != byteAt(request.data, 0)) return modbus::kOtherSubCommand;
    } else if (checkKind == CHECK_SEQUENCE) {
        if (reply.data.empty() || byteAt(reply.data, 0) != byteAt(request.data, 0)) return modbus::kOtherSubCode;
        int seq = byteAt(reply.data, 1);
        if (seq < 0 || (seq != byteAt(request.data, 1) && seq != modbus::kLastSequence)) return modbus::kOtherSequence;
    }
    return modbus::kOk;
}

bool CModbusProtocol::IsLongRunningRequest(const structModbusFrame& request)
{
    if (request.nFunction != modbus::kPrivateFunction || request.data.empty()) return false;
    uint8_t sub = request.data[0];
    return (sub >= 18 && sub <= 22) || (sub >= 50 && sub <= 54) || sub == 61 || sub == 63 || sub == 69 || sub == 87
           || sub == 89 || sub == 91;
}

// --- sending and receiving ---

int CModbusProtocol::CheckLink() const
{
    return m_pCurrent && m_pCurrent->IsOpen() ? modbus::kOk : modbus::kNotOpen;
}

int CModbusProtocol::SendRequest(const structModbusFrame& request)
{
    if (CheckLink() != modbus::kOk) return modbus::kNotOpen;
    std::vector<uint8_t> bytes = SerializeRequest(request);
    // A request that cannot go out whole is refused before anything is written.
    if (bytes.empty()) return modbus::kNotWritten;
    ++m_nAttempts;
    const auto writeBegan = Clock::now();
    if (m_pCurrent->Write(bytes.data(), bytes.size()) != bytes.size()) return modbus::kNotWritten;
    // No reply can begin before the request has left the line. The medium's
    // write returns once its driver has sent the bytes, as far as the driver
    // tells; what a USB adapter still holds, or a line that tells nothing,
    // is covered by the request's own time on the line since the write began.
    m_requestOnLineBy = std::max(Clock::now(), writeBegan + m_pCurrent->TransmitTime(bytes.size()));
    return modbus::kOk;
}

CModbusProtocol::EnumFrameEnd CModbusProtocol::waitForFrame(const structModbusFrame& request, int firstByteMs,
                                                             size_t expected, std::vector<uint8_t>& got)
{
    got.clear();
    // The wait for the first byte counts from when the request was on the line.
    const auto start = std::max(Clock::now(), m_requestOnLineBy);
    const auto firstByteBy = start + std::chrono::milliseconds(std::max(0, firstByteMs));
    // Once a reply has begun, only a silence this long ends it unfinished: a
    // long reply on a slow line may take longer than the time-out to arrive.
    const auto gapLimit = std::chrono::milliseconds(std::max(1, m_nTimeout));
    const auto frameGap = std::chrono::milliseconds(std::max(1, m_pCurrent->GetSilenceMs()));
    auto lastByte = start;
    for (;;) {
        // A command whose caller gave it up waits for nothing more.
        if (CVirtualCmd::RunningIsAbandoned()) return FRAME_NONE;
        uint8_t chunk[modbus::kReplyRoom];
        size_t room = modbus::kReplyRoom - got.size();
        size_t n = room ? m_pCurrent->Read(chunk, room) : 0;
        auto now = Clock::now();
        if (n) {
            got.insert(got.end(), chunk, chunk + n);
            lastByte = now;
        }
        Clock::time_point next;
        if (got.empty()) {
            if (now >= firstByteBy) return FRAME_NONE;
            next = firstByteBy;
        } else {
            // A reply of known length is whole when that length has come; it is judged as it stands.
            size_t length = expectedLength(request, got, expected);
            if (length && got.size() >= length) {
                // Bytes beyond its length make it no clean reply: more may follow them.
                const bool overlong = got.size() > length;
                got.resize(length);
                return overlong ? FRAME_CUT : FRAME_WHOLE;
            }
            if (got.size() >= modbus::kReplyRoom) return FRAME_CUT;
            // One of unknown length ends at a short silence once its CRC checks out.
            bool checksOut = !length && crcOk(got.data(), got.size());
            if (checksOut && now - lastByte >= frameGap) return FRAME_WHOLE;
            // Anything else ends when the line stays silent for the time-out: a cut reply.
            if (now - lastByte >= gapLimit) return FRAME_CUT;
            next = lastByte + (checksOut ? frameGap : gapLimit);
        }
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
        m_pCurrent->WaitForInput(static_cast<int>(std::max<long long>(1, wait)));
    }
}

void CModbusProtocol::drainLateReplies()
{
    if (!m_bLateReplyPossible) return;
    const auto quiet = std::chrono::milliseconds(std::max(1, m_nTimeout));
    auto lastHeard = m_lastFailedReceive;
    uint8_t sink[modbus::kReplyRoom];
    for (;;) {
        // A closed line has nothing to drain, and a given-up command waits for nothing;
        // the next attempt drains again.
        if (CheckLink() != modbus::kOk || CVirtualCmd::RunningIsAbandoned()) return;
        bool heard = false;
        while (m_pCurrent->Read(sink, sizeof sink)) heard = true;
        auto now = Clock::now();
        if (heard) lastHeard = now;
        if (now - lastHeard >= quiet) break;
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(lastHeard + quiet - now).count();
        m_pCurrent->WaitForInput(static_cast<int>(std::max<long long>(1, wait)));
    }
    m_bLateReplyPossible = false;
    ++m_nQuietWaits;
}

int CModbusProtocol::receive(int checkKind, const structModbusFrame& request, structModbusFrame& reply, int waitMs,
                             size_t expected)
{
    if (CheckLink() != modbus::kOk) return modbus::kNotOpen;
    std::vector<uint8_t> bytes;
    int result;
    m_lastFrameEnd = waitForFrame(request, waitMs, expected, bytes);
    if (m_lastFrameEnd == FRAME_NONE) {
        result = modbus::kNoReply;
    } else if (bytes.size() < modbus::kMinFrame || !ParseReply(bytes.data(), bytes.size(), reply)) {
        result = modbus::kBadReply;
    } else {
        result = CheckReply(checkKind, request, reply);
    }
    if (result != modbus::kOk && m_pBuffer) m_pBuffer->ClearReplies();
    return result;
}

int CModbusProtocol::ReceiveReply(int checkKind, const structModbusFrame& request, structModbusFrame& reply)
{
    int wait = m_nTimeout;
    if (m_bLongWait || IsLongRunningRequest(request)) wait += m_timings.nLongWaitExtraMs;
    int poll = std::max(1, m_nPollInterval);
    // The first byte is awaited for as many whole poll steps as the wait holds, the last one included.
    int waitMs = (wait / poll + 1) * poll;
    return receive(checkKind, request, reply, waitMs, 0);
}

int CModbusProtocol::ReceiveReplyOfLength(int checkKind, const structModbusFrame& request, structModbusFrame& reply,
                                          size_t expected)
{
    int waitMs = (m_nTimeout / 10 + 1) * 10;
    return receive(checkKind, request, reply, waitMs, expected);
}

// --- exchanges ---

int CModbusProtocol::Transact(int checkKind, int keep)
{
    if (!m_pBuffer) return modbus::kNotOpen;
    if (CheckLink() != modbus::kOk) {
        m_pBuffer->ClearRequests();
        m_pBuffer->ClearReplies();
        return modbus::kNotOpen;
    }
    int result = modbus::kOk;
    for (const auto& entry : m_pBuffer->Requests()) {
        if (!entry || SerializeRequest(*entry).empty()) {
            result = modbus::kNotWritten; // nothing to send, now or on a retry
            break;
        }
        const structModbusFrame& req = *entry;
        // The last piece of a file download waits the long time for its reply.
        const bool longWait =
            req.data.size() >= 2 && req.data[1] == modbus::kLastSequence && isDownloadCode(req.data[0]);
        structModbusFrame reply;
        result = transact(req, 0, [&](structModbusFrame& r) {
            m_bLongWait = longWait;
            int received = ReceiveReply(checkKind, req, r);
            m_bLongWait = false;
            return received;
        }, reply);
        if (result != modbus::kOk) break;
        if (keep == 1) m_pBuffer->AddReply(std::move(reply));
    }
    m_pBuffer->ClearRequests();
    if (result != modbus::kOk) m_pBuffer->ClearReplies();
    return result;
}

int CModbusProtocol::transact(const structModbusFrame& req, int receiveRetryMs,
                              const std::function<int(structModbusFrame& reply)>& receive, structModbusFrame& reply)
{
    for (int attempt = 0;; ++attempt) {
        pause(m_timings.nAttemptPauseMs);
        // A reply still on its way to an earlier request must not pass for this one's.
        drainLateReplies();
        m_pCurrent->Purge();
        int sent = SendRequest(req);
        if (sent != modbus::kOk) {
            if (attempt >= m_nRetryLimit) return sent;
            pause(m_timings.nSendRetryMs);
            continue;
        }
        m_lastFrameEnd = FRAME_NONE;
        int received = receive(reply);
        if (received == modbus::kOk) return modbus::kOk;
        // No reply, or one cut short: the rest of it, or the reply itself,
        // may still come, late. A whole reply that was refused (an
        // exception, a bad CRC, another station's) ended this attempt: the
        // slave has answered, and nothing more of it is on its way.
        if (m_lastFrameEnd != FRAME_WHOLE) {
            m_bLateReplyPossible = true;
            m_lastFailedReceive = Clock::now();
        }
        if (attempt >= m_nRetryLimit) return received;
        pause(receiveRetryMs);
    }
}

int CModbusProtocol::readPiece(int checkKind, const structModbusFrame& req, int receiveRetryMs,
                               structModbusFrame& reply)
{
    return transact(req, receiveRetryMs, [&](structModbusFrame& r) { return ReceiveReply(checkKind, req, r); }, reply);
}

int CModbusProtocol::linkReady()
{
    if (!m_pBuffer) return modbus::kNotOpen;
    if (CheckLink() != modbus::kOk) {
        m_pBuffer->ClearReplies();
        return modbus::kNotOpen;
    }
    return modbus::kOk;
}

int CModbusProtocol::readPieces(int checkKind, uint8_t function, int receiveRetryMs,
                                const std::function<std::vector<uint8_t>(uint8_t seq)>& pieceData)
{
    uint8_t seq = 1;
    for (int piece = 0; piece < kMaxLongReadPieces; ++piece) {
        structModbusFrame reply;
        int result = readPiece(checkKind, request(function, pieceData(seq)), receiveRetryMs, reply);
        if (result != modbus::kOk) {
            m_pBuffer->ClearReplies();
            return result;
        }
        bool last = reply.data.size() >= 2 && reply.data[1] == modbus::kLastSequence;
        m_pBuffer->AddReply(std::move(reply));
        if (last) return modbus::kOk;
        seq = seq >= 253 ? 1 : static_cast<uint8_t>(seq + 1);
    }
    // A peer that never sends the last piece would hold the worker for ever.
    m_pBuffer->ClearReplies();
    return modbus::kBadReply;
}

int CModbusProtocol::TransactData(int checkKind, uint8_t function, uint8_t subCode)
{
    if (int ready = linkReady(); ready != modbus::kOk) return ready;
    return readPieces(checkKind, function, m_timings.nReadRetryMs,
                      [subCode](uint8_t seq) { return std::vector<uint8_t>{subCode, seq}; });
}

int CModbusProtocol::ReadSeries(int checkKind, uint8_t function, uint8_t subCode, const std::string& start,
                                uint16_t count)
{
    if (int ready = linkReady(); ready != modbus::kOk) return ready;
    uint16_t address = 0;
    if (!ElemToAddr(start, false, address)) return modbus::kNoAddress;
    return readPieces(checkKind, function, m_timings.nSendRetryMs, [=](uint8_t seq) {
        return std::vector<uint8_t>{subCode,
                                    seq,
                                    static_cast<uint8_t>(count >> 8),
                                    static_cast<uint8_t>(count & 0xFF),
                                    static_cast<uint8_t>(address >> 8),
                                    static_cast<uint8_t>(address & 0xFF)};
    });
}

int CModbusProtocol::ReadHoldingRegisters(const std::string& start, uint16_t count)
{
    if (!m_pBuffer) return modbus::kNotOpen;
    if (CheckLink() != modbus::kOk) return modbus::kNotOpen;
    uint16_t address;
    if (!ElemToAddr(start, false, address)) return modbus::kNoAddress;
    structModbusFrame req = request(modbus::kReadRegisters,
                                    {static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address & 0xFF),
                                     static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count & 0xFF)});
    const size_t expected = static_cast<size_t>(count) * 2 + 5;
    structModbusFrame reply;
    const int result = transact(req, m_timings.nReadRetryMs, [&](structModbusFrame& r) {
        return ReceiveReplyOfLength(CHECK_FUNCTION, req, r, expected);
    }, reply);
    if (result == modbus::kOk) m_pBuffer->AddReply(std::move(reply));
    return result;
}

int CModbusProtocol::WriteMultipleRegisters(const std::string& start, uint16_t count,
                                            const std::vector<uint16_t>* words)
{
    if (!m_pBuffer) return modbus::kNotOpen;
    if (CheckLink() != modbus::kOk) return modbus::kNotOpen;
    uint16_t address;
    if (!ElemToAddr(start, false, address)) return modbus::kNoAddress;
    // Fewer words than counted, or more than one request can carry (123): nothing is sent.
    if (!words || words->size() < count || static_cast<size_t>(count) * 2 + 9 > modbus::kMaxFrame)
        return modbus::kNotWritten;
    std::vector<uint8_t> data{static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address & 0xFF),
                              static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count & 0xFF),
                              static_cast<uint8_t>(count * 2)};
    for (size_t i = 0; i < count; ++i) {
        data.push_back(static_cast<uint8_t>((*words)[i] >> 8));
        data.push_back(static_cast<uint8_t>((*words)[i] & 0xFF));
    }
    structModbusFrame req = request(modbus::kWriteRegisters, std::move(data));
    structModbusFrame reply;
    return transact(req, m_timings.nReadRetryMs, [&](structModbusFrame& r) {
        int received = ReceiveReplyOfLength(CHECK_FUNCTION, req, r, 8);
        // The reply echoes address and count; anything else did not confirm the write.
        if (received == modbus::kOk &&
            !(r.data.size() >= 4 && std::equal(req.data.begin(), req.data.begin() + 4, r.data.begin())))
            received = modbus::kBadReply;
        return received;
    }, reply);
}

// --- builders ---

int CModbusProtocol::AddPrivateRequest(uint8_t subCommand)
{
    if (m_pBuffer) m_pBuffer->AddRequest(request(modbus::kPrivateFunction, {subCommand}));
    return 0;
}

int CModbusProtocol::AddDataRequests(int kind, const uint8_t* bytes, size_t length, uint8_t function, uint8_t code)
{
    if (!m_pBuffer) return modbus::kBadKind;
    m_pBuffer->ClearRequests();
    if (kind == 2) {
        std::vector<uint8_t> data{code};
        if (bytes) data.insert(data.end(), bytes, bytes + length);
        m_pBuffer->AddRequest(request(function, std::move(data)));
        return 0;
    }
    if (kind != 3 || !MapTransferCode(code)) return modbus::kBadKind;
    if (!bytes || length == 0) return 0;
    size_t pieces = (length + modbus::kPieceSize - 1) / modbus::kPieceSize;
    for (size_t i = 1; i <= pieces; ++i) {
        size_t from = (i - 1) * modbus::kPieceSize;
        size_t size = std::min(modbus::kPieceSize, length - from);
        uint8_t seq = i == pieces ? modbus::kLastSequence : static_cast<uint8_t>((i - 1) % 253 + 1);
        std::vector<uint8_t> data{code, seq};
        data.insert(data.end(), bytes + from, bytes + from + size);
        m_pBuffer->AddRequest(request(function, std::move(data)));
    }
    return 0;
}

namespace {

// The data of the requests for an element list: at most `perRequest`
// entries each, every entry its address (high byte first) and, for writes,
// its value in `valueBytes` bytes.
template <class List>
std::vector<std::vector<uint8_t>> elemListPieces(const List& list, size_t perRequest, uint8_t subCommand,
                                                 bool withValues, int valueBytes)
{
    std::vector<std::vector<uint8_t>> pieces;
    for (size_t from = 0; from < list.size(); from += perRequest) {
        const size_t to = std::min(list.size(), from + perRequest);
        std::vector<uint8_t> data;
        if (subCommand) data.push_back(subCommand);
        data.push_back(static_cast<uint8_t>(to - from));
        for (size_t i = from; i < to; ++i) {
            const auto& e = list[i];
            data.push_back(static_cast<uint8_t>(e.nAddr >> 8));
            data.push_back(static_cast<uint8_t>(e.nAddr & 0xFF));
            if (!withValues) continue;
            if (valueBytes == 2) data.push_back(static_cast<uint8_t>(e.nValue >> 8));
            data.push_back(static_cast<uint8_t>(e.nValue & 0xFF));
        }
        pieces.push_back(std::move(data));
    }
    return pieces;
}

} // namespace

int CModbusProtocol::AddBitRequests(const CBitElemList* list, uint8_t function, uint8_t subCommand, bool withValues)
{
    if (!list || list->empty() || !m_pBuffer) return 1;
    for (auto& data : elemListPieces(*list, 80, subCommand, withValues, 1))
        m_pBuffer->AddRequest(request(function, std::move(data)));
    return 1;
}

int CModbusProtocol::AddWordRequests(const CWordElemList* list, uint8_t function, uint8_t subCommand,
                                     bool withValues)
{
    if (!list || list->empty() || !m_pBuffer) return 1;
    for (auto& data : elemListPieces(*list, 60, subCommand, withValues, 2))
        m_pBuffer->AddRequest(request(function, std::move(data)));
    return 1;
}

int CModbusProtocol::addWatchRequests(const std::vector<uint16_t>& addresses, uint8_t function, uint8_t subCode,
                                      uint8_t unit)
{
    if (addresses.empty() || !m_pBuffer) return 1;
    constexpr size_t kPerRequest = 120;
    size_t requests = (addresses.size() + kPerRequest - 1) / kPerRequest;
    for (size_t i = 1; i <= requests; ++i) {
        size_t from = (i - 1) * kPerRequest;
        size_t to = std::min(addresses.size(), from + kPerRequest);
        uint8_t seq = i == requests ? modbus::kLastSequence : static_cast<uint8_t>(i);
        std::vector<uint8_t> data{subCode, seq, unit, 0};
        if (i == 1) data.push_back(static_cast<uint8_t>(to - from));
        for (size_t a = from; a < to; ++a) {
            data.push_back(static_cast<uint8_t>(addresses[a] >> 8));
            data.push_back(static_cast<uint8_t>(addresses[a] & 0xFF));
        }
        m_pBuffer->AddRequest(request(function, std::move(data)));
    }
    return 1;
}

int CModbusProtocol::AddWatchBitRequests(const CBitElemList* list, uint8_t function, uint8_t subCode, uint8_t unit)
{
    if (!list) return 1;
    std::vector<uint16_t> addresses;
    for (const auto& e : *list) addresses.push_back(e.nAddr);
    return addWatchRequests(addresses, function, subCode, unit);
}

int CModbusProtocol::AddWatchWordRequests(const CWordElemList* list, uint8_t function, uint8_t subCode, uint8_t unit)
{
    if (!list) return 1;
    std::vector<uint16_t> addresses;
    for (const auto& e : *list) addresses.push_back(e.nAddr);
    return addWatchRequests(addresses, function, subCode, unit);
}
