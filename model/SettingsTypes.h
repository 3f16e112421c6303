#pragma once
// Value records kept in the settings store and exchanged with the
// communication library: a font description and the two link settings.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

// A font description with the fields and size (60 bytes) of the classic
// LOGFONT record; the face name is UTF-8, zero-terminated.
struct LOGFONT {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    std::array<char, 32> lfFaceName{};

    std::string FaceName() const { return std::string(lfFaceName.data(), strnlen(lfFaceName.data(), lfFaceName.size())); }
    // Copies at most 31 bytes, never cutting a UTF-8 sequence.
    void SetFaceName(const std::string& name);
    bool operator==(const LOGFONT&) const = default;
};
static_assert(sizeof(LOGFONT) == 60, "LOGFONT keeps its 60-byte layout");

// Frame-protocol link: serial line and TCP peer.
struct structSerialInfo {
    int32_t nPort = 1;          // COM port number
    int32_t nBaudRate = 19200;
    int32_t nDataBits = 8;
    int32_t nStopBits = 1;
    int32_t nParity = 0;        // 0 none, 1 odd, 2 even, 3 mark, 4 space
    uint32_t nIPAddress = 2130706433u; // 127.0.0.1, most significant byte first in dotted form
    int32_t nTCPPort = 60702;
    bool operator==(const structSerialInfo&) const = default;
};
static_assert(sizeof(structSerialInfo) == 28);

// Modbus RTU link.
struct structMSerialInfo {
    int32_t nPort = 1;
    int32_t nBaudRate = 9600;
    int32_t nDataBits = 8;
    int32_t nStopBits = 1;
    int32_t nParity = 2;        // even
    int32_t nRetry = 3;
    int32_t nStation = 1;       // low byte used
    int32_t nTimeOut = 1000;    // reply time-out in milliseconds
    uint32_t nIPAddress = 2130706433u;
    int32_t nTCPPort = 3889;
    bool operator==(const structMSerialInfo&) const = default;
};
static_assert(sizeof(structMSerialInfo) == 40);

// Dotted IPv4 text of an address held as a number, and back (false on bad text).
std::string g_fIPAddressToText(uint32_t address);
bool g_fTextToIPAddress(const std::string& text, uint32_t& address);
