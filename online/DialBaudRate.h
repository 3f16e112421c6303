#pragma once
// The line speed handed to the modem dial-up: the baud rate of the link
// settings of the protocol in use (9600 for an unknown protocol), at most
// 33600.

#include "model/SettingsTypes.h"

inline int g_fDialBaudRate(int protocol, const structSerialInfo& serial, const structMSerialInfo& modbus)
{
    long long baud = 9600;
    if (protocol == 0) baud = serial.nBaudRate;
    else if (protocol == 1) baud = modbus.nBaudRate;
    return baud > 33600 ? 33600 : static_cast<int>(baud);
}
