#pragma once
// One Modbus RTU request or reply, the element entry lists of the master,
// and the master's result codes.
//
// On the wire a frame is: station, function, data, CRC low byte, CRC high
// byte; every 16-bit value inside the data goes high byte first.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace modbus {
// Results of the master's exchanges (0 is success; other values are the
// exception code of an exception reply).
constexpr int kOk = 0;
constexpr int kOtherFunction = 1; // another function, or an exception without a code
constexpr int kOtherStation = 2;
constexpr int kNoAddress = 3;      // the element name has no Modbus address
constexpr int kOtherSubCommand = 7;
constexpr int kNotOpen = 32;
constexpr int kNotWritten = 33;    // not written whole, an empty queue entry, or a request too long to send
constexpr int kBadReply = 34;      // unusable reply (size, unconfirmed register write, endless long read)
constexpr int kBadCRC = 35;
constexpr int kOtherSubCode = 36;
constexpr int kOtherSequence = 37;
constexpr int kBadKind = 38;       // a data request of another kind, or a refused transfer code
constexpr int kNoReply = 39;

constexpr uint8_t kPrivateFunction = 106;
constexpr uint8_t kReadRegisters = 3;
constexpr uint8_t kWriteRegisters = 16;
constexpr uint8_t kLastSequence = 254;
constexpr size_t kPieceSize = 240;   // data bytes of one piece of a long write
constexpr size_t kMinFrame = 4;
constexpr size_t kMaxFrame = 255;
constexpr size_t kReplyRoom = 256;   // one reply is read into this many bytes
} // namespace modbus

struct structModbusFrame {
    uint16_t nLength = 4; // station, function, data and the two CRC bytes: data length + 4
    uint8_t nStation = 0;
    uint8_t nFunction = 0;
    std::vector<uint8_t> data;
    uint16_t nCRC = 0;    // computed for a request; received with a reply
};

// A request with its length and CRC filled in.
structModbusFrame g_fMakeModbusFrame(uint8_t station, uint8_t function, std::vector<uint8_t> data);

// Entries of the element lists: Modbus bit address with its value 1 or 0,
// Modbus word address with its 16-bit value.
struct structBitElemAndValue {
    uint16_t nAddr = 0;
    uint8_t nValue = 0;
    bool operator==(const structBitElemAndValue&) const = default;
};
struct structWordElemAndValue {
    uint16_t nAddr = 0;
    uint16_t nValue = 0;
    bool operator==(const structWordElemAndValue&) const = default;
};
using CBitElemList = std::vector<structBitElemAndValue>;
using CWordElemList = std::vector<structWordElemAndValue>;
