#include "ModbusBuffer.h"

#include "CommAlert.h"
#include "ModbusProtocol.h"
#include "model/MonitElemBuffer.h"
#include "model/SoftAddr.h"
#include "platform/AtomicFile.h"

namespace {

uint16_t big16(const std::vector<uint8_t>& data, size_t at)
{
    uint16_t high = at < data.size() ? data[at] : 0;
    uint16_t low = at + 1 < data.size() ? data[at + 1] : 0;
    return static_cast<uint16_t>((high << 8) | low);
}

bool isBitSubCode(uint8_t code) { return code == 6 || code == 8; }
bool isWordSubCode(uint8_t code) { return code == 7 || code == 9; }

} // namespace

CModbusBuffer::~CModbusBuffer()
{
    ClearRequests();
    ClearReplies();
}

void CModbusBuffer::AddRequest(structModbusFrame frame)
{
    m_requests.push_back(std::make_unique<structModbusFrame>(std::move(frame)));
}

void CModbusBuffer::AddRequest(std::unique_ptr<structModbusFrame> frame)
{
    m_requests.push_back(std::move(frame));
}

void CModbusBuffer::ClearRequests()
{
    m_requests.clear();
}

void CModbusBuffer::AddReply(std::unique_ptr<structModbusFrame> frame)
{
    if (frame) m_replies.push_back(std::move(frame));
}

void CModbusBuffer::AddReply(structModbusFrame frame)
{
    m_replies.push_back(std::make_unique<structModbusFrame>(std::move(frame)));
}

void CModbusBuffer::ClearReplies()
{
    m_replies.clear();
}

std::vector<uint8_t> CModbusBuffer::Payload(const structModbusFrame& reply)
{
    if (reply.data.size() <= 2) return {};
    return {reply.data.begin() + 2, reply.data.end()};
}

int CModbusBuffer::WriteRepliesToFile(const std::string& path) const
{
    std::string content;
    for (const auto& reply : m_replies) {
        std::vector<uint8_t> payload = Payload(*reply);
        content.append(payload.begin(), payload.end());
    }
    if (!platform::g_fWriteFileAtomic(path, content)) return -1;
    return m_replies.empty() ? 0 : 1;
}

int CModbusBuffer::GetPLCTime(structPLCTime* time) const
{
    const structModbusFrame* reply = first();
    if (!reply) return 0;
    if (reply->nLength <= 18 || reply->data.size() < 15) {
        g_fCommAlert(comm_alert::kSeriousError);
        return -1;
    }
    const auto& d = reply->data;
    structPLCTime t;
    t.wYear = big16(d, 1);
    t.wMonth = big16(d, 3);
    t.wDay = big16(d, 5);
    t.wHour = big16(d, 7);
    t.wMinute = big16(d, 9);
    t.wSecond = big16(d, 11);
    t.wDayOfWeek = big16(d, 13);
    if (t.wYear < 1900 || t.wYear > 3000 || t.wMonth > 12 || t.wDay >= 32 || t.wHour > 24 || t.wMinute > 60
        || t.wSecond > 60 || t.wDayOfWeek > 7)
        return 0;
    if (time) *time = t;
    return 1;
}

int CModbusBuffer::GetPLCState(int32_t* state) const
{
    const structModbusFrame* reply = first();
    // The state byte follows the echoed sub-command; a reply without it says nothing.
    if (!reply || reply->nLength <= 4 || reply->data.size() < 2) return 0;
    uint8_t value = reply->data[1];
    if (value > 1) return 0;
    if (state) *state = value;
    return 1;
}

int CModbusBuffer::GetPLCInfo(structPLCInfo* info) const
{
    const structModbusFrame* reply = first();
    // Words 0 to 21 (44 bytes) are the least an information reply carries.
    if (!reply || reply->data.size() < 1 + 44) return 0;
    const auto& d = reply->data;
    structPLCInfo read;
    for (size_t w = 0; w < 22; ++w) read.wData[w] = big16(d, 1 + 2 * w);
    if (reply->nLength >= 50)
        for (size_t w = 22; w < 28; ++w) read.wData[w] = big16(d, 1 + 2 * w);
    if (reply->nLength > 61) read.wData[28] = big16(d, 1 + 2 * 28);
    if (info) *info = read;
    return 1;
}

int CModbusBuffer::GetMDIInfo(structMDIInfo* info) const
{
    const structModbusFrame* reply = first();
    if (!reply || reply->data.size() < 1 + 20) return 0;
    structMDIInfo read;
    for (size_t w = 0; w < read.wData.size(); ++w) read.wData[w] = big16(reply->data, 1 + 2 * w);
    if (info) *info = read;
    return 1;
}

int CModbusBuffer::GetRegisters(std::vector<uint16_t>* words, size_t* carried) const
{
    const structModbusFrame* reply = first();
    if (!reply || reply->data.empty() || !words) return 0;
    size_t bytes = reply->data[0];
    if (reply->data.size() < 1 + bytes) return 0; // the count says more than came
    size_t n = bytes / 2;
    if (carried) *carried = n;
    for (size_t i = 0; i < n && i < words->size(); ++i) (*words)[i] = big16(reply->data, 1 + 2 * i);
    return 1;
}

int CModbusBuffer::GetProgramCheck(structProgramCheck* record) const
{
    for (const auto& reply : m_replies) {
        if (reply->nLength > 7 && reply->data.size() >= 2) {
            if (record) record->wCheckSum = big16(reply->data, reply->data.size() - 2);
            return 1;
        }
    }
    return 0;
}

int CModbusBuffer::GetSeriesWords(std::vector<uint16_t>* words, uint16_t* count) const
{
    if (!words) return 0;
    if (m_replies.empty()) return 1;
    std::vector<uint8_t> first = Payload(*m_replies.front());
    size_t n = big16(first, 0);
    size_t wanted = 2 * n + 4;
    std::vector<uint8_t> joined;
    for (const auto& reply : m_replies) {
        std::vector<uint8_t> payload = Payload(*reply);
        joined.insert(joined.end(), payload.begin(), payload.end());
        if (joined.size() >= wanted) break;
    }
    // Fewer words than counted, or more than the caller has room for: a damaged reply.
    if (joined.size() < wanted || n > words->size()) {
        g_fCommAlert(comm_alert::kSeriousError);
        return 0;
    }
    for (size_t i = 0; i < n; ++i) (*words)[i] = big16(joined, 4 + 2 * i);
    if (count) *count = static_cast<uint16_t>(n);
    return 1;
}

std::vector<uint8_t> CModbusBuffer::joinedPayload(bool bits) const
{
    std::vector<uint8_t> joined;
    for (const auto& reply : m_replies) {
        if (reply->data.empty()) continue;
        uint8_t code = reply->data[0];
        if (bits ? !isBitSubCode(code) : !isWordSubCode(code)) continue;
        std::vector<uint8_t> payload = Payload(*reply);
        joined.insert(joined.end(), payload.begin(), payload.end());
    }
    return joined;
}

bool CModbusBuffer::ParseBitEntries(CBitElemList& out) const
{
    out.clear();
    std::vector<uint8_t> p = joinedPayload(true);
    if (p.empty() || p[0] == 0) return true;
    size_t count = p[0];
    if (p.size() != 3 * count + 1) {
        g_fCommAlert(comm_alert::kSeriousError);
        return false;
    }
    for (size_t i = 0; i < count; ++i)
        out.push_back({big16(p, 1 + 3 * i), p[3 + 3 * i]});
    return true;
}

bool CModbusBuffer::ParseWordEntries(CWordElemList& out) const
{
    out.clear();
    std::vector<uint8_t> p = joinedPayload(false);
    if (p.empty() || p[0] == 0) return true;
    size_t count = p[0];
    if (p.size() != 4 * count + 1) {
        g_fCommAlert(comm_alert::kSeriousError);
        return false;
    }
    for (size_t i = 0; i < count; ++i) out.push_back({big16(p, 1 + 4 * i), big16(p, 3 + 4 * i)});
    return true;
}

int CModbusBuffer::ReadWatchValues(CMonitElemBuffer* buffer, const CModbusProtocol& master) const
{
    if (!buffer || m_replies.empty()) return 0;
    CBitElemList bits;
    CWordElemList words;
    if (!ParseBitEntries(bits) || !ParseWordEntries(words)) return 0;
    CSoftAddrMap map;
    if (buffer->ReadMonitBuf(&map)) {
        master.WordListToMap(words, map, false);
        master.BitListToMap(bits, map, false);
    } else {
        master.BitListToMap(bits, map, true);
    }
    return buffer->WriteMonitBuf(&map, 1);
}

int CModbusBuffer::ReadForceTable(CSoftAddrMap* map, const CModbusProtocol& master) const
{
    if (!map || m_replies.empty()) return 0;
    CBitElemList bits;
    CWordElemList words;
    if (!ParseBitEntries(bits) || !ParseWordEntries(words)) return 0;
    master.BitListToMap(bits, *map, true);
    master.WordListToMap(words, *map, true);
    return 1;
}
