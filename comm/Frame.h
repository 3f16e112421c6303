#pragma once
// One frame of the PLC's frame protocol, in memory and on the wire:
// 0x01, LEN, CMD, SEQ, DATA (LEN bytes), CRC high, CRC low, 0x04.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace frame {
constexpr uint8_t kSOH = 0x01;
constexpr uint8_t kEOT = 0x04;
constexpr size_t kMaxData = 240;            // data bytes of one frame
constexpr size_t kOverhead = 7;             // SOH, LEN, CMD, SEQ, CRC (2), EOT
constexpr size_t kMaxFrame = kMaxData + kOverhead;
constexpr uint8_t kSeqSingle = 255;         // requests of types 1 and 2, their replies, the PC's CAN
constexpr uint8_t kSeqLong = 0;             // requests of types 3 and 4
constexpr uint8_t kMaxSeq = 253;            // numbered frames run 1..253, then 1 again

// Control and status codes.
constexpr uint8_t kACK = 6;
constexpr uint8_t kNAK = 21;
constexpr uint8_t kCAN = 24;
constexpr uint8_t kEnd = 5;       // PLC: done; PC: closing frame of long data
constexpr uint8_t kEndAlt = 51;   // PLC: done
constexpr uint8_t kError = 52;    // PLC: refused or failed
constexpr uint8_t kDiscard = 255; // CMD of a PLC data frame whose data is to be dropped

// The number that follows seq among the numbered frames.
inline uint8_t NextSeq(uint8_t seq) { return seq >= kMaxSeq ? 1 : static_cast<uint8_t>(seq + 1); }
} // namespace frame

struct structFrame {
    uint8_t nSOH = frame::kSOH;
    uint8_t nLen = 0;
    uint8_t nCmd = 0;
    uint8_t nSeq = 0;
    std::vector<uint8_t> data; // nLen bytes, owned
    uint16_t nCRC = 0;
    uint8_t nEOT = frame::kEOT;
};

// Fills a frame record with `length` bytes from source + offset and its CRC.
// False (record untouched) when length exceeds 240 or the source is missing.
bool g_fBuildFrame(size_t length, uint8_t command, uint8_t sequence, const uint8_t* source,
                   structFrame& record, uint16_t offset = 0);
// The CRC a frame ought to carry (over LEN, CMD, SEQ and DATA).
uint16_t g_fFrameCRC(const structFrame& record);
