// Frame-level operations of CProCPP: serialising, parsing, checking,
// splitting a received run of bytes, segmentation and requests.
#include "ProCPP.h"

#include <algorithm>

// Copies the fields as they stand: LEN and CRC come from the record and are not worked out here.
// The caller must provide room for the data plus the seven framing bytes, since nothing checks the
// size of out. The CRC goes high byte first, the order ParseFrame reads.
size_t CProCPP::SerializeFrame(const structFrame& record, uint8_t* out)
{
    size_t n = 0;
    out[n++] = record.nSOH;
    out[n++] = record.nLen;
    out[n++] = record.nCmd;
    out[n++] = record.nSeq;
    std::copy(record.data.begin(), record.data.end(), out + n);
    n += record.data.size();
    out[n++] = static_cast<uint8_t>(record.nCRC >> 8);
    out[n++] = static_cast<uint8_t>(record.nCRC & 0xFF);
    out[n++] = record.nEOT;
    return n;
}

std::vector<uint8_t> CProCPP::SerializeFrame(const structFrame& record)
{
    std::vector<uint8_t> out(record.data.size() + frame::kOverhead);
    out.resize(SerializeFrame(record, out.data()));
    return out;
}

// Returns 1 or 0, not one of the procpp codes, and leaves the record untouched on 0. LEN decides
// the size: with LEN 5, at least 12 bytes must be there, and bytes beyond those are ignored. Marks
// and CRC are copied unjudged; CheckFrame tests them.
int CProCPP::ParseFrame(const uint8_t* bytes, size_t count, structFrame& record)
{
    if (!bytes || count < frame::kOverhead) return 0;
    size_t len = bytes[1];
    if (count < len + frame::kOverhead) return 0; // the run is shorter than its LEN says
    record.nSOH = bytes[0];
    record.nLen = bytes[1];
    record.nCmd = bytes[2];
    record.nSeq = bytes[3];
    record.data.assign(bytes + 4, bytes + 4 + len);
    record.nCRC = static_cast<uint16_t>((bytes[4 + len] << 8) | bytes[5 + len]);
    record.nEOT = bytes[6 + len];
    return 1;
}

// The first failing test decides the result, so a frame with a wrong end mark gives -5 even if its
// CRC is wrong too. A SEQ mismatch is reported for an error status alone; for other frames the
// caller has to compare SEQ itself.
int CProCPP::CheckFrame(const structFrame& record, uint8_t expectedSeq)
{
    if (record.nSOH != frame::kSOH) return procpp::kNoSOH;
    if (record.nEOT != frame::kEOT) return procpp::kNoEOT;
    // An error status carries the SEQ of the frame it answers, or that of a
    // single reply: a PLC that refuses a whole download says so after its
    // closing frame with SEQ 255.
    if (record.nCmd == frame::kError && record.nSeq != expectedSeq && record.nSeq != frame::kSeqSingle)
        return procpp::kBadSeq;
    if (record.data.size() != record.nLen || g_fFrameCRC(record) != record.nCRC) return procpp::kBadCRC;
    return procpp::kSuccess;
}

std::optional<std::vector<uint8_t>> CProCPP::SplitReply(size_t count, const uint8_t* bytes, uint8_t expectedSeq)
{
    if (!bytes) return std::nullopt;
    if (count == frame::kOverhead) {
        if (bytes[0] == frame::kSOH && bytes[6] == frame::kEOT && bytes[1] == 0)
            return std::vector<uint8_t>(bytes, bytes + count);
        return std::nullopt;
    }
    if (count > frame::kOverhead && count <= frame::kMaxFrame) {
        // LEN 3 in a run of 20 bytes gives whole = 10, so the first 10 bytes are returned. The
        // test against count keeps the copy inside the run.
        size_t whole = static_cast<size_t>(bytes[1]) + frame::kOverhead;
        if (bytes[0] == frame::kSOH && bytes[count - 1] == frame::kEOT && bytes[3] == expectedSeq && whole <= count)
            return std::vector<uint8_t>(bytes, bytes + whole); // bytes after the first frame are dropped
    }
    return std::nullopt;
}

size_t CProCPP::GetFrameCount(const uint8_t* data, size_t length, size_t* lastLength)
{
    if (lastLength) *lastLength = 0;
    if (!data) return 0;
    size_t full = length / frame::kMaxData;
    size_t rest = length % frame::kMaxData;
    size_t frames = full + (rest ? 1 : 0);
    // Two full frames and one byte over give full = 2, rest = 1: four frames with the closing one,
    // and a last length of 1. An exact multiple reports a full last frame instead of 0.
    if (lastLength) *lastLength = rest ? rest : (full ? frame::kMaxData : 0);
    return frames + 1; // the closing frame
}

size_t CProCPP::SplitFrames(const uint8_t* data, size_t length, uint8_t command)
{
    size_t frames = GetFrameCount(data, length);
    if (frames == 0) return 0;
    for (size_t n = 1; n <= frames; ++n) {
        // SEQ runs from 1 to kMaxSeq and then starts at 1 again, never 0. The closing frame takes
        // the next number in the same run.
        uint8_t seq = static_cast<uint8_t>((n - 1) % frame::kMaxSeq + 1);
        structFrame record;
        if (n < frames) {
            size_t offset = (n - 1) * frame::kMaxData;
            size_t size = std::min(frame::kMaxData, length - offset);
            g_fBuildFrame(size, command, seq, data + offset, record);
        } else {
            g_fBuildFrame(0, frame::kEnd, seq, nullptr, record);
        }
        // Frames go behind whatever the queue already holds; it is not cleared here.
        m_pBuffer->AddSendFrame(std::move(record));
    }
    return frames;
}

// Types 1 and 2 carry the single SEQ, 3 and 4 the long one. Types 2 and 4 put the data in the
// request itself, while 1 and 3 ignore it here. An unknown type or a frame that cannot be built
// gives -10.
int CProCPP::MakeRequest(uint8_t command, int type, const uint8_t* data, size_t length, structFrame* record)
{
    if (!record) return procpp::kNoRecord;
    switch (type) {
    case 1: return g_fBuildFrame(0, command, frame::kSeqSingle, nullptr, *record) ? 1 : procpp::kBadFrame;
    case 2: return g_fBuildFrame(data ? length : 0, command, frame::kSeqSingle, data, *record) ? 1 : procpp::kBadFrame;
    case 3: return g_fBuildFrame(0, command, frame::kSeqLong, nullptr, *record) ? 1 : procpp::kBadFrame;
    case 4: return g_fBuildFrame(data ? length : 0, command, frame::kSeqLong, data, *record) ? 1 : procpp::kBadFrame;
    default: return procpp::kBadFrame;
    }
}

bool CProCPP::IsLongCommand(uint8_t command)
{
    static constexpr uint8_t kLong[] = {54, 56, 57, 61, 63, 69, 80, 81, 82, 83, 87, 89, 90, 91, 129, 145, 146, 147};
    return std::find(std::begin(kLong), std::end(kLong), command) != std::end(kLong);
}
