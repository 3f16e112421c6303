#include "Frame.h"

#include "Crc16.h"

uint16_t g_fFrameCRC(const structFrame& record)
{
    const uint8_t head[3] = {record.nLen, record.nCmd, record.nSeq};
    uint16_t crc = g_fUpdateCRC16(0, head, 3);
    return g_fUpdateCRC16(crc, record.data.data(), record.data.size());
}

bool g_fBuildFrame(size_t length, uint8_t command, uint8_t sequence, const uint8_t* source,
                   structFrame& record, uint16_t offset)
{
    if (length > frame::kMaxData) return false;
    if (length > 0 && !source) return false;
    record.nSOH = frame::kSOH;
    record.nLen = static_cast<uint8_t>(length);
    record.nCmd = command;
    record.nSeq = sequence;
    record.data.assign(length ? source + offset : nullptr, length ? source + offset + length : nullptr);
    record.nCRC = g_fFrameCRC(record);
    record.nEOT = frame::kEOT;
    return true;
}
