#pragma once
// The PLC's CAN ports as the system block keeps them: which protocol each of
// the four ports runs and the settings of every CAN protocol of each port.
// Every protocol block begins with two bytes; bits 5-7 of the second carry
// the code of the protocol the ports page chose for that block.

#include "commcfg/CommCanOpen.h"

#include <cstdint>
#include <string>
#include <string_view>

// The protocol words of the CAN ports.
enum EnumCanProtocol : int32_t {
    CANPROTOCOL_NONE = 0,
    CANPROTOCOL_FREE = 4,
    CANPROTOCOL_J1939 = 6,
    CANPROTOCOL_MASTER = 7,
    CANPROTOCOL_SLAVE = 8,
};

// The J1939 settings of a port: the PLC's node, the address it asks for,
// the D register that keeps the address it holds after arbitration, and its
// 64-bit NAME.
class CCommJ1939 {
public:
    uint8_t m_byNodeID = 0;
    uint8_t m_byPreferredAddress = 0;
    uint16_t m_wAddressStore = 4000;
    uint32_t m_dwNameHigh = 0; // NAME bits 32-63
    uint32_t m_dwNameLow = 0;  // NAME bits 0-31

    void Copy(const CCommJ1939& other) { *this = other; }
    bool operator==(const CCommJ1939&) const = default;
};

struct structCanFreePortBlock {
    uint8_t byLine = 0;          // bits 0-2: baud code (7 = custom)
    uint8_t byFlags = 0;         // bit 4: CAN2.0B; bits 5-7: protocol code
    uint32_t dwBitTiming = 0;    // custom baud: SEG2 bits 0-2, SEG1 bits 3-6, BRP bits 8-17
    uint16_t wFrameTimeout = 0;  // ms
    bool operator==(const structCanFreePortBlock&) const = default;
};

struct structCanJ1939Block {
    uint8_t byLine = 0;
    uint8_t byFlags = 0;
    CCommJ1939 J1939;
    bool operator==(const structCanJ1939Block&) const = default;
};

struct structCanMasterBlock {
    uint8_t byLine = 0;
    uint8_t byFlags = 0;
    CCommCanOpen Master;
    bool operator==(const structCanMasterBlock&) const = default;
};

// The slave's three words: baud code (low byte) and node id (high byte),
// SYNC COB-ID, SYNC period in ms.
struct structCanSlaveBlock {
    uint8_t byLine = 0;
    uint8_t byFlags = 0;
    uint16_t wSettings[3] = {0x0104, 0x80, 0}; // node 1 at 125 kbit/s
    bool operator==(const structCanSlaveBlock&) const = default;
};

struct structCanPortBlock {
    structCanFreePortBlock FreePort;
    structCanJ1939Block J1939;
    structCanMasterBlock Master;
    structCanSlaveBlock Slave;
    bool operator==(const structCanPortBlock&) const = default;
};

struct structCanPortSetting {
    static constexpr int k_nPorts = 4;
    int32_t nProtocol[k_nPorts] = {0, 0, 0, 0};
    structCanPortBlock Ports[k_nPorts];
    bool operator==(const structCanPortSetting&) const = default;
};

// The project's record of the CAN ports (kept out of the image: no PLC
// record of the CAN settings is known here).
constexpr const char* k_strCanPortsRecord = "~CanPorts";
// A layout word (1), the four protocols (32 bits each), then per port the
// free-port block (line, flags, 32-bit timing, time-out), the J1939 block
// (line, flags, node, address, store, NAME high and low), the master's two
// bytes and the slave block (line, flags, three words), then the four
// masters' configurations (CommCanOpenBytes.h); low byte first.
std::string g_fCanPortsBytes(const structCanPortSetting& setting);
// False, `setting` unchanged, for bytes of another length or layout. Bytes
// of the first layout, without masters, keep the masters' configurations.
bool g_fReadCanPorts(std::string_view bytes, structCanPortSetting& setting);
