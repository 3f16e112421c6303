/*
 * Packs and unpacks the 16-bit format word and converts between baud codes and list positions.
 * Decoding and encoding use the same bit numbers, so a change to one needs the same change in the
 * other.
 */
#include "commcfg/ports/PortFormat.h"

structPortFormat g_fDecodePortFormat(uint16_t word)
{
    auto bit = [word](int n) { return ((word >> n) & 1) != 0; };
    structPortFormat f;
    f.nBaudCode = word & 0x07;
    f.bTwoStopBits = bit(3);
    // Bit 5 decides first: 0x20 alone is even, 0x30 is odd, and 0x10 alone is no parity.
    f.nParity = !bit(5) ? PARITY_NONE : bit(4) ? PARITY_ODD : PARITY_EVEN;
    f.bSevenDataBits = bit(6);
    f.bStartChar = bit(7);
    f.bEndChar = bit(8);
    f.bCharTimeout = bit(9);
    f.bFrameTimeout = bit(10);
    f.bBit11 = bit(11);
    f.bBit12 = bit(12);
    f.nProtocol = word >> 13;
    return f;
}

uint16_t g_fEncodePortFormat(const structPortFormat& f)
{
    unsigned word = static_cast<unsigned>(f.nBaudCode) & 0x07;
    auto set = [&word](bool on, int n) {
        if (on)
            word |= 1u << n;
    };
    set(f.bTwoStopBits, 3);
    set(f.nParity == PARITY_ODD, 4);
    set(f.nParity == PARITY_ODD || f.nParity == PARITY_EVEN, 5);
    set(f.bSevenDataBits, 6);
    set(f.bStartChar, 7);
    set(f.bEndChar, 8);
    set(f.bCharTimeout, 9);
    set(f.bFrameTimeout, 10);
    set(f.bBit11, 11);
    set(f.bBit12, 12);
    word |= (static_cast<unsigned>(f.nProtocol) & 0x07) << 13;
    return static_cast<uint16_t>(word);
}

int g_fBaudPosition(int code, int listSize)
{
    if (code < 0 || code > 7)
        return -1;
    // Codes 0-5 run from 38400 down to 1200 while the list runs upwards, so they are mirrored:
    // code 2 (9600) is position 3. Codes 6 and 7 keep their number.
    const int position = code <= 5 ? 5 - code : code;
    return position < listSize ? position : -1;
}

int g_fBaudCodeOfPosition(int position)
{
    if (position < 0 || position > 7)
        return 0;
    return position <= 5 ? 5 - position : position;
}
