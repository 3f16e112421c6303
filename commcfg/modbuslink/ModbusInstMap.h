#pragma once
// The system block's Modbus link instructions: up to 32 instructions, each
// with a name, a kind (1 MODLINK: Modbus master transactions; 2 MVLINK:
// inverter operations), a start register in the D area and up to 32 lines
// of its kind. Keys are row indexes, 0 to 31.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

struct structMODLINKLine {
    uint16_t wIndex = 0;    // its key
    uint16_t wStopM = 0;    // stop-control bit M
    uint8_t byStation = 0;  // slave station, 0 to 255
    uint8_t byFunction = 0; // Modbus function code
    uint16_t wStart = 0;    // start address in the slave
    uint16_t wCount = 0;    // elements, 0 to 255
    uint16_t wLocalD = 0;   // local read/write register D
    bool operator==(const structMODLINKLine&) const = default;
};

struct structMVLINKLine {
    uint16_t wLead = 0;      // 0 for a new line
    uint16_t wEnableM = 0;   // enable flag M
    uint8_t byStation = 0;   // inverter station, 0 to 31
    uint8_t byOperation = 0; // 1 to 6
    uint16_t wFrequencyD = 0;
    uint16_t wReadWriteD = 0;
    bool operator==(const structMVLINKLine&) const = default;
};

struct CMODBUSInstItem {
    static constexpr uint8_t k_nMODLINK = 1, k_nMVLINK = 2;
    uint8_t byIndex = 0;
    std::string strName; // at most 8 bytes in GBK
    uint8_t byKind = 0;
    uint16_t wStart = 0; // start register D
    std::map<uint16_t, structMODLINKLine> ModLines;
    std::map<uint16_t, structMVLINKLine> MvLines;
    bool operator==(const CMODBUSInstItem&) const = default;
};

using CMODBUSInstMap = std::map<uint16_t, CMODBUSInstItem>;
constexpr int k_nModbusInstRows = 32;

// The project's record of the instructions (kept out of the image: no PLC
// record of them is known here).
constexpr const char* k_strModbusInstRecord = "~ModbusLinks";
// A layout word (1), the count, then per instruction its key, index, kind,
// start, the name (a length byte and its UTF-8 bytes), the MODLINK lines
// (count, then key and fields each) and the MVLINK lines; low byte first.
std::string g_fModbusInstBytes(const CMODBUSInstMap& map);
// False, `map` unchanged, for bytes that are not such a table (a key beyond
// 31, a name longer than its bytes, bytes left over).
bool g_fReadModbusInst(std::string_view bytes, CMODBUSInstMap& map);
