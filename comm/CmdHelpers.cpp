/*
 * Stateless steps of one command's round trip. A code is picked from CComm's PLC version as it
 * stands at the moment of the call, Exchange sends it over the command's own protocol object, and
 * TakeReplies then copies the answers out of that command's reply buffer and empties it.
 */
#include "CmdHelpers.h"

#include "Comm.h"
#include "ProCPP.h"
#include "ProCPPBuffer.h"
#include "VirtualCmd.h"
#include "platform/TextCodec.h"

namespace cmdutil {

int32_t PickCode(int32_t v1, int32_t v2)
{
    switch (CComm::m_nPLCVersion.load()) {
    case 1: return v1;
    case 2: return v2;
    default: return 0;
    }
}

uint8_t PickModbus(uint8_t v1, uint8_t v2, uint8_t other)
{
    switch (CComm::m_nPLCVersion.load()) {
    case 1: return v1;
    case 2: return v2;
    default: return other;
    }
}

uint8_t LongWriteFunction()
{
    return PickModbus(104, 107, 109);
}

uint8_t LongReadFunction()
{
    return PickModbus(105, 108, 109);
}

int Exchange(CVirtualCmd& command, int32_t code, const std::vector<uint8_t>* data, int type)
{
    CProCPP* protocol = command.GetProCPP();
    // A missing reply buffer also gives 0, so nothing is sent whose answer would have no place to
    // go.
    if (!protocol || !command.GetProCPPBuffer()) return 0;
    static const uint8_t kNone = 0;
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    if (data) {
        // data() of an empty vector may be null, which would look like no data at all, so kNone's
        // address goes out with length 0.
        bytes = data->empty() ? &kNone : data->data();
        length = data->size();
    }
    return protocol->ExecCommand(static_cast<uint8_t>(code), bytes, length, type, true);
}

std::vector<std::vector<uint8_t>> TakeReplies(CVirtualCmd& command)
{
    std::vector<std::vector<uint8_t>> out;
    CProCPPBuffer* buffer = command.GetProCPPBuffer();
    if (!buffer) return out;
    for (const structFrame& f : buffer->ReceivedFrames()) out.push_back(f.data);
    buffer->ClearReceived();
    return out;
}

bool WireText(const std::string& text, std::vector<uint8_t>& out)
{
    auto gbk = platform::g_fUtf8ToGbk(text);
    // On failure out keeps its old content.
    if (!gbk) return false;
    out.assign(gbk->begin(), gbk->end());
    return true;
}

uint16_t Big16(const std::vector<uint8_t>& data, size_t at)
{
    // With the single byte 0x12 and at 0 the result is 0x1200.
    uint16_t high = at < data.size() ? data[at] : 0;
    uint16_t low = at + 1 < data.size() ? data[at + 1] : 0;
    return static_cast<uint16_t>((high << 8) | low);
}

void PutBig16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value & 0xFF));
}

} // namespace cmdutil
