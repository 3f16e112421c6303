#pragma once
// The caller's records that PLC commands fill in or send.

#include <array>
#include <cstdint>
#include <string>

// The PLC's run state.
enum EnumPLCState : int32_t {
    PLC_STOP = 0,
    PLC_RUN = 1,
};

// The kind of the program being watched.
enum EnumProgType : int32_t {
    PROG_MAIN = 0,
    PROG_SUBROUTINE = 1,
    PROG_INTERRUPT = 2,
    PROG_DATAFILE = 3, // goes to the PLC as 0
};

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
