// Replies of a PLC as the communication library reads them: frame-protocol
// frames and their element records, and Modbus RTU replies checked against
// the requests the library sends.
#include "FuzzInput.h"

#include "comm/ModbusFrame.h"
#include "comm/ModbusProtocol.h"
#include "comm/ProCPP.h"
#include "comm/ProtocolBase.h"
#include "model/SoftAddr.h"

#include <vector>

namespace {

void FrameReply(const uint8_t* data, size_t size)
{
    structFrame frame;
    if (CProCPP::ParseFrame(data, size, frame) == 1) {
        CProCPP::CheckFrame(frame, frame.nSeq);
        const std::vector<uint8_t> back = CProCPP::SerializeFrame(frame);
        structFrame again;
        g_fFuzzCheck(CProCPP::ParseFrame(back.data(), back.size(), again) == 1, "a serialized frame parses");
    }
    for (uint8_t seq : {1, 2, 255})
        CProCPP::SplitReply(size, data, seq);
    // Element records of a reply in frames of up to 240 bytes.
    std::vector<std::vector<uint8_t>> frames;
    for (size_t at = 0; at < size; at += 240)
        frames.emplace_back(data + at, data + std::min(size, at + 240));
    CSoftAddrMap created;
    CProtocolBase::ReadElemRecords(frames, created, true);
    CProtocolBase::ReadElemRecords(frames, created, false);
}

void ModbusReply(const uint8_t* data, size_t size)
{
    structModbusFrame reply;
    if (!CModbusProtocol::ParseReply(data, size, reply))
        return;
    const structModbusFrame requests[] = {
        g_fMakeModbusFrame(1, 3, {0x00, 0x00, 0x00, 0x0A}),
        g_fMakeModbusFrame(1, 16, {0x00, 0x00, 0x00, 0x01, 0x02, 0x12, 0x34}),
        g_fMakeModbusFrame(1, 80, {0x07, 0xD0, 0x00}),
        g_fMakeModbusFrame(reply.nStation, reply.nFunction, {}),
    };
    for (const structModbusFrame& request : requests)
        for (int kind = 0; kind < 8; ++kind)
            CModbusProtocol::CheckReply(kind, request, reply);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] % 2)
        ModbusReply(data + 1, size - 1);
    else
        FrameReply(data + 1, size - 1);
    return 0;
}
