// The serial medium on pseudo-terminal pairs, and the settings-to-termios mapping.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "FakePLC.h"
#include "comm/Serial.h"
#include "comm/SerialTermios.h"

namespace {

// Each row gives the settings and the flags expected from them. Rows with ok false hold
// placeholders in the remaining columns, because nothing else is checked once the conversion is
// refused.
TEST(SerialTermios, Mapping)
{
    // size and parityBits are compared after masking, so they must list every expected bit of
    // their group and a missing or extra bit fails.
    struct Case { int baud, data, parity, stop; bool ok; speed_t speed; tcflag_t size, parityBits; bool twoStop; };
    const Case cases[] = {
        {1200, 8, 0, 1, true, B1200, CS8, 0, false},
        {2400, 7, 1, 2, true, B2400, CS7, PARENB | PARODD, true},
        {4800, 8, 2, 1, true, B4800, CS8, PARENB, false},
        {9600, 7, 3, 1, true, B9600, CS7, PARENB | PARODD | CMSPAR, false},
        {19200, 8, 4, 2, true, B19200, CS8, PARENB | CMSPAR, true},
        {38400, 8, 0, 0, true, B38400, CS8, 0, false},   // other stop values: one stop bit
        {57600, 8, 0, 3, true, B57600, CS8, 0, false},
        {115200, 8, 0, 15, true, B115200, CS8, 0, false},
        {14400, 8, 0, 1, false, B0, 0, 0, false},         // no such rate
        {9600, 9, 0, 1, false, B0, 0, 0, false},
        {9600, 8, 5, 1, false, B0, 0, 0, false},
    };
    for (const Case& c : cases) {
        structSerialInfo s;
        s.nBaudRate = c.baud;
        s.nDataBits = c.data;
        s.nParity = c.parity;
        s.nStopBits = c.stop;
        termios io{};
        io.c_cflag = CRTSCTS | CSTOPB | PARENB; // leftovers that must go
        io.c_lflag = ICANON | ECHO;
        // The structure goes in with flags already set, so the mapping has to clear bits as well
        // as set them: with parity 0, for example, the PARENB set above must be gone.
        ASSERT_EQ(g_fSerialToTermios(s, io), c.ok) << c.baud << " " << c.data << " " << c.parity;
        if (!c.ok) continue;
        EXPECT_EQ(cfgetospeed(&io), c.speed);
        EXPECT_EQ(cfgetispeed(&io), c.speed);
        EXPECT_EQ(io.c_cflag & CSIZE, c.size);
        EXPECT_EQ(io.c_cflag & (PARENB | PARODD | CMSPAR), c.parityBits) << c.parity;
        EXPECT_EQ((io.c_cflag & CSTOPB) != 0, c.twoStop) << c.stop;
        EXPECT_EQ(io.c_cflag & CRTSCTS, 0u);
        EXPECT_EQ(io.c_lflag & (ICANON | ECHO), 0u);
        // CREAD turns the receiver on and CLOCAL makes the line ignore the modem control signals,
        // so both are needed for a plain three-wire link.
        EXPECT_NE(io.c_cflag & CREAD, 0u);
        EXPECT_NE(io.c_cflag & CLOCAL, 0u);
    }
}

// Connects a CSerial to the slave side of a fake PLC's pseudo-terminal; the device name is set
// first, so Init() opens that line.
class SerialOnPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        plc = fakeplc::CFakePLC::OnPty();
        ASSERT_TRUE(plc);
        serial.SetDeviceName(plc->SlavePath());
    }
    // Waits (bounded) until at least n bytes are counted.
    size_t waitFor(size_t n)
    {
        size_t got = 0;
        // Gives up after 500 rounds and returns the last count, which may be below n, so callers
        // must compare the result when they depend on it.
        for (int i = 0; i < 500 && (got = serial.BytesWaiting()) < n; ++i) serial.WaitForInput(10);
        return got;
    }
    std::unique_ptr<fakeplc::CFakePLC> plc;
    CSerial serial;
};

TEST_F(SerialOnPty, BytesArriveInOrderAndPurgeEmpties)
{
    structSerialInfo s;
    s.nBaudRate = 115200;
    ASSERT_EQ(serial.Init(&s), 1);
    EXPECT_EQ(serial.IsOpen(), 1);
    std::vector<uint8_t> sent;
    // The value wraps after 255, so bytes 256 to 299 repeat 0 to 43 and each byte value gets sent
    // at least once.
    for (int i = 0; i < 300; ++i) sent.push_back(static_cast<uint8_t>(i));
    plc->Send(sent);
    ASSERT_EQ(waitFor(300), 300u);
    std::vector<uint8_t> got(300);
    EXPECT_EQ(serial.Read(got.data(), 100), 100u);
    EXPECT_EQ(serial.Read(got.data() + 100, 500), 200u);
    EXPECT_EQ(got, sent);
    EXPECT_EQ(serial.BytesWaiting(), 0u);

    plc->Send({1, 2, 3});
    // The bytes must have arrived before the purge; any still on their way could turn up after it.
    ASSERT_EQ(waitFor(3), 3u);
    serial.Purge();
    EXPECT_EQ(serial.BytesWaiting(), 0u);

    const uint8_t out[4] = {9, 8, 7, 6};
    EXPECT_EQ(serial.Write(out, 4), 4u);
    // The peer takes in the bytes at its own pace, so the test polls for up to about a second
    // before it compares them.
    for (int i = 0; i < 500 && plc->RawBytes().size() < 4; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(plc->RawBytes(), (std::vector<uint8_t>{9, 8, 7, 6}));
}

TEST_F(SerialOnPty, BaudAndStopBitsReadBack)
{
    // A pseudo-terminal keeps the baud rate and the stop bits it is given.
    for (auto [baud, stop, speed] : {std::tuple{19200, 2, B19200}, std::tuple{115200, 1, B115200}}) {
        structSerialInfo s;
        s.nBaudRate = baud;
        s.nStopBits = stop;
        // The second round calls Init() on a port that is already open, so new settings must
        // replace the old ones.
        ASSERT_EQ(serial.Init(&s), 1);
        termios io{};
        ASSERT_TRUE(plc->LineSettings(io));
        EXPECT_EQ(cfgetospeed(&io), speed);
        EXPECT_EQ((io.c_cflag & CSTOPB) != 0, stop == 2);
    }
}

TEST_F(SerialOnPty, ClosedPortAnswersNothing)
{
    structSerialInfo s;
    ASSERT_EQ(serial.Init(&s), 1);
    plc->Send({1, 2, 3});
    // Leaves unread bytes behind, so the zeros after closing show that a closed port hides them,
    // not that nothing had come.
    waitFor(3);
    EXPECT_EQ(serial.Close(), 1);
    EXPECT_EQ(serial.IsOpen(), 0);
    uint8_t buffer[8];
    EXPECT_EQ(serial.BytesWaiting(), 0u);
    EXPECT_EQ(serial.Read(buffer, 8), 0u);
    EXPECT_EQ(serial.Write(buffer, 8), 0u);
    // -1 marks an unknown state, since 0 would read as an open line without a carrier.
    EXPECT_EQ(serial.CarrierState(), -1);
    EXPECT_EQ(serial.EscapeFunction(CSerial::SETDTR), 0);
    // Open again with the settings it holds.
    EXPECT_EQ(serial.Open(), 1);
}

TEST(Serial, MissingDeviceOrSettingsFail)
{
    CSerial serial;
    // Open() relies on settings given earlier through Init(), so a new object can't open anything.
    EXPECT_EQ(serial.Open(), 0); // no settings
    EXPECT_EQ(serial.Init(nullptr), 0);
    serial.SetDeviceName("/dev/tarvik-no-such-line");
    structSerialInfo s;
    EXPECT_EQ(serial.Init(&s), 0);
    EXPECT_EQ(serial.IsOpen(), 0);
}

// The ranges start at 1, 101 and 201, and the device index is the distance from the start: 4 - 1 =
// 3 gives ttyS3, and 203 - 201 = 2 gives ttyACM2.
TEST(Serial, PortNumberNamesDevice)
{
    EXPECT_EQ(g_fSerialDeviceForPort(1), "/dev/ttyS0");
    EXPECT_EQ(g_fSerialDeviceForPort(4), "/dev/ttyS3");
    EXPECT_EQ(g_fSerialDeviceForPort(101), "/dev/ttyUSB0");
    EXPECT_EQ(g_fSerialDeviceForPort(203), "/dev/ttyACM2");
}

} // namespace
