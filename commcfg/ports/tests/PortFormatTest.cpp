// The format word of a port's settings record, field by field, and the baud
// lists of the port dialogs.

#include "commcfg/ports/PortFormat.h"

#include <gtest/gtest.h>

TEST(PortFormat, EveryFieldRoundTripsThroughTheWord)
{
    struct Case {
        uint16_t word;
        structPortFormat fields;
    };
    auto fields = [](int baud, bool two, int parity, bool seven, int flags, int protocol) {
        structPortFormat f;
        f.nBaudCode = baud;
        f.bTwoStopBits = two;
        f.nParity = parity;
        f.bSevenDataBits = seven;
        f.bStartChar = flags & 1;
        f.bEndChar = flags & 2;
        f.bCharTimeout = flags & 4;
        f.bFrameTimeout = flags & 8;
        f.bBit11 = flags & 16;
        f.bBit12 = flags & 32;
        f.nProtocol = protocol;
        return f;
    };
    const Case cases[] = {
        {0x2402, fields(2, false, PARITY_NONE, false, 8, 1)},   // the free port's default
        {0x4022, fields(2, false, PARITY_EVEN, false, 0, 2)},   // Modbus default
        {0x4008, fields(0, true, PARITY_NONE, false, 0, 2)},    // Modbus on a fixed port 0
        {0x6020, fields(0, false, PARITY_EVEN, false, 0, 3)},   // QXbus default
        {0x0037, fields(7, false, PARITY_ODD, false, 0, 0)},
        {0x004E, fields(6, true, PARITY_NONE, true, 0, 0)},
        {0x0780, fields(0, false, PARITY_NONE, false, 15, 0)},
        {0x1800, fields(0, false, PARITY_NONE, false, 48, 0)},
        {0xE005, fields(5, false, PARITY_NONE, false, 0, 7)},
        {0xFFFF, fields(7, true, PARITY_ODD, true, 63, 7)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g_fDecodePortFormat(c.word), c.fields) << std::hex << c.word;
        EXPECT_EQ(g_fEncodePortFormat(c.fields), c.word) << std::hex << c.word;
    }
    // Bit 4 alone is no parity and is not written back.
    EXPECT_EQ(g_fDecodePortFormat(0x0010).nParity, PARITY_NONE);
    EXPECT_EQ(g_fEncodePortFormat(g_fDecodePortFormat(0x2412)), 0x2402);
}

TEST(PortFormat, BaudCodesAndListPositions)
{
    // code → position in "1200" … "115200"
    const int positions[8] = {5, 4, 3, 2, 1, 0, 6, 7};
    for (int code = 0; code < 8; ++code) {
        EXPECT_EQ(g_fBaudPosition(code), positions[code]);
        EXPECT_EQ(g_fBaudCodeOfPosition(positions[code]), code);
        EXPECT_EQ(std::stoi(k_baudTexts[positions[code]]), k_baudOfCode[code]);
        // Without the two high rates their codes show no entry.
        EXPECT_EQ(g_fBaudPosition(code, 6), code < 6 ? positions[code] : -1);
    }
    // No selection is code 0.
    EXPECT_EQ(g_fBaudCodeOfPosition(-1), 0);
    EXPECT_EQ(g_fBaudCodeOfPosition(8), 0);
}
