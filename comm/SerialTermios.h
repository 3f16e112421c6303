#pragma once
// The line settings of a serial link as termios flags: raw 8-bit transfer,
// no flow control, the baud rate, data bits, parity and stop bits of the
// settings record.

#include <termios.h>

#include "model/SettingsTypes.h"

// Fills `io` (starting from its current content) from the settings. False
// for a baud rate, data-bit count or parity the line cannot take. Stop bits
// 2 give two stop bits; any other value one.
bool g_fSerialToTermios(const structSerialInfo& settings, termios& io);
// The termios speed constant of a baud rate; B0 when there is none.
speed_t g_fBaudToSpeed(int baud);
