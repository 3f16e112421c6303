/*
 * Builds outgoing frames and computes the CRC-16/XMODEM that frames and flash blocks share.
 */
#include "sim/Communication.h"

#include "sim/FlashBlock.h"

#include <cstring>

namespace sim {

void CCommunication::package(uint8_t length, uint8_t command, uint8_t sequence, const uint8_t* data,
                             S_FRAME_SHEET* frame, uint16_t offset)
{
    if (!frame)
        return;
    // A length of 250 is cut to 240, not refused.
    if (length > k_nFrameMaxData)
        length = k_nFrameMaxData;
    frame->start = k_nFrameStart;
    frame->len = data ? length : 0;
    frame->cmd = command;
    frame->seq = sequence;
    // memmove, so the source may lie inside the frame's own data.
    if (frame->len)
        std::memmove(frame->data, data + offset, frame->len);
    // Comes after the other fields because FrameCrc reads LEN, CMD, SEQ and data back from the
    // frame.
    frame->crc = FrameCrc(*frame);
    frame->end = k_nFrameEnd;
}

uint16_t CCommunication::FrameCrc(const S_FRAME_SHEET& frame)
{
    uint8_t bytes[3 + 256];
    bytes[0] = frame.len;
    bytes[1] = frame.cmd;
    bytes[2] = frame.seq;
    std::memcpy(bytes + 3, frame.data, frame.len);
    return g_fCrc16Xmodem(bytes, 3u + frame.len);
}

uint16_t CCommunication::crc_ccitt(const uint8_t* bytes, unsigned length)
{
    return g_fCrc16Xmodem(bytes, length);
}

} // namespace sim
