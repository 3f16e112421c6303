#include "online/DialBaudRate.h"

#include <gtest/gtest.h>

namespace {

TEST(DialBaudRate, TheProtocolsBaudRateAtMost33600)
{
    structSerialInfo serial;
    structMSerialInfo modbus;
    serial.nBaudRate = 115200;
    modbus.nBaudRate = 19200;
    EXPECT_EQ(g_fDialBaudRate(0, serial, modbus), 33600);
    EXPECT_EQ(g_fDialBaudRate(1, serial, modbus), 19200);
    EXPECT_EQ(g_fDialBaudRate(5, serial, modbus), 9600);
    serial.nBaudRate = 33600;
    EXPECT_EQ(g_fDialBaudRate(0, serial, modbus), 33600);
    serial.nBaudRate = 2400;
    EXPECT_EQ(g_fDialBaudRate(0, serial, modbus), 2400);
}

} // namespace
