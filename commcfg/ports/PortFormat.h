#pragma once
// The format word of a serial port's settings record, field by field. The
// free-port, Modbus and QXbus settings share its low byte (the line format);
// the high byte holds the protocol's flags, with the protocol in bits 13-15.
//
//   bits 0-2  baud code (k_baudOfCode)     bit 7   start character on (free port)
//   bit 3     two stop bits                bit 8   end character on (free port)
//   bit 4     odd parity (with bit 5)      bit 9   inter-character time-out on
//   bit 5     parity on                    bit 10  inter-frame time-out on
//   bit 6     seven data bits              bit 11  Modbus: ASCII framing
//   bit 12    free port: high and low byte valid; Modbus: master
//   bits 13-15 the protocol (EnumPortType)

#include <cstdint>

// Parity as the dialogs list it: "不校验", "奇校验", "偶校验".
enum EnumPortParity { PARITY_NONE = 0, PARITY_ODD = 1, PARITY_EVEN = 2 };

struct structPortFormat {
    int nBaudCode = 0;
    bool bTwoStopBits = false;
    int nParity = PARITY_NONE;
    bool bSevenDataBits = false;
    bool bStartChar = false;
    bool bEndChar = false;
    bool bCharTimeout = false;
    bool bFrameTimeout = false;
    bool bBit11 = false;
    bool bBit12 = false;
    int nProtocol = 0;

    bool operator==(const structPortFormat& other) const = default;
};

// Bit 4 without bit 5 reads as no parity and is not written back.
structPortFormat g_fDecodePortFormat(uint16_t word);
uint16_t g_fEncodePortFormat(const structPortFormat& format);

// The baud lists of the port dialogs: "1200" … "38400", then "57600" and
// "115200" where offered.
constexpr const char* k_baudTexts[8] = {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
constexpr int k_baudOfCode[8] = {38400, 19200, 9600, 4800, 2400, 1200, 57600, 115200};
// The list position of a baud code; -1 for 57600 and 115200 when the list
// has only six entries.
int g_fBaudPosition(int code, int listSize = 8);
// The baud code of a list position; no selection (or a position off the
// list) gives code 0.
int g_fBaudCodeOfPosition(int position);
