#pragma once
// The caller's records that PLC commands fill in or send.

#include "model/FileProp.h"

#include <array>
#include <cstdint>
#include <string>

// The PLC's run state.
enum EnumPLCState : int32_t {
    PLC_STOP = 0,
    PLC_RUN = 1,
};

// The kind of the program being watched is the file list's program kind
// (EnumProgType); "not a program" goes to the PLC as 0.

// PLC information: 29 words (product code, firmware version in thousandths,
// capacity, errors, battery, scan times, states, I/O points, module words,
// serial port settings).
struct structPLCInfo {
    std::array<uint16_t, 29> wData{};
    uint16_t ProductCode() const { return wData[0]; }
    uint16_t FirmwareVersion() const { return wData[1]; }
};

// The PLC's clock.
struct structPLCTime {
    uint16_t wYear = 0;
    uint16_t wMonth = 0;
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wDayOfWeek = 0;
    bool operator==(const structPLCTime&) const = default;
};

// Information of an attached inverter: series, software version, customer
// version, rated capacity, voltage and current, run state bits, three errors.
struct structMDIInfo {
    std::array<uint16_t, 10> wData{};
};

// The checksum of the program that the PLC holds.
struct structProgramCheck {
    std::string strText; // the caller's, not used by the library
    uint16_t wCheckSum = 0;
};
