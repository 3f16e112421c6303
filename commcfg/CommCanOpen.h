#pragma once
// The CANopen master configuration: bus parameters, the slave nodes with
// their PDOs, and the two maps that place every mapped PDO object in D words.
// It is the configuration of a CAN port run as master and, as module type 3,
// of a CANopen communication module.

#include "model/CommModal.h"

#include <cstdint>
#include <list>
#include <string>

constexpr int k_nCanOpenMaxSlaves = 32;
constexpr int k_nCanOpenPdosPerDirection = 4;
constexpr int k_nCanOpenPdoEntries = 8;
constexpr int k_nCanOpenPdoBits = 64;
constexpr int k_nCanOpenMapEntries = 256;
constexpr uint16_t k_nNoAccessAddress = 0xFFFF;

// Bytes an object of a mapping entry takes (its length in bits in the low
// byte): 1, 2 or 4; 0 for lengths the master does not support.
inline uint8_t g_fCanOpenEntrySize(uint32_t entry)
{
    switch (entry & 0xFF) {
    case 8: return 1;
    case 16: return 2;
    case 32: return 4;
    default: return 0;
    }
}

struct structPdoParam_Cfg {
    uint8_t marker = 127;
    uint8_t direction = 0;          // 1 receive PDO, 0 transmit PDO (slave's side)
    uint8_t transmissionType = 0;
    uint8_t mappedCount = 0;        // 0 to 8
    uint16_t commIndex = 0;         // 0x1400 + n or 0x1800 + n
    uint16_t inhibitTime = 50;      // 100 µs units
    uint16_t eventTimer = 100;      // ms
    uint32_t cobId = 0;
    uint32_t mapping[k_nCanOpenPdoEntries] = {};     // index << 16 | sub << 8 | bits
    uint8_t entrySize[k_nCanOpenPdoEntries] = {};    // 1, 2 or 4 bytes
    uint16_t accessAddress[k_nCanOpenPdoEntries] = {k_nNoAccessAddress, k_nNoAccessAddress,
        k_nNoAccessAddress, k_nNoAccessAddress, k_nNoAccessAddress, k_nNoAccessAddress,
        k_nNoAccessAddress, k_nNoAccessAddress};

    uint16_t MappingIndex() const { return static_cast<uint16_t>(commIndex | 0x200); }
    bool operator==(const structPdoParam_Cfg&) const = default;
};

struct structSLAVEINFO {
    uint32_t VendorNumber = 0;
    uint32_t ProductNumber = 0;
    uint32_t deviceType = 0;
    uint32_t txChangeMask = 0;
    uint32_t txCobId[k_nCanOpenPdosPerDirection] = {};
    uint32_t rxChangeMask = 0;
    uint32_t rxCobId[k_nCanOpenPdosPerDirection] = {};
    uint8_t nodeId = 0;
    uint8_t FileVersion = 0;
    uint8_t FileRevision = 0;
    uint8_t errorControl = 0;       // 0 none, 1 heartbeat, 2 node guarding
    uint8_t txInUse = 0;
    uint8_t rxInUse = 0;
    uint8_t txCount = 0;
    uint8_t rxCount = 0;
    uint16_t heartbeatTime = 200;
    uint8_t nodeCopy = 0;
    uint8_t heartbeatNumber = 0;
    structPdoParam_Cfg rxPdo[k_nCanOpenPdosPerDirection];
    structPdoParam_Cfg txPdo[k_nCanOpenPdosPerDirection];
    // File name (without folder) of the EDS the slave was built from; empty
    // for slaves read from older configurations, which are found by identity.
    std::string edsFileName;

    structSLAVEINFO()
    {
        for (auto& p : rxPdo) p.direction = 1;
    }
    bool operator==(const structSLAVEINFO&) const = default;
};

struct structCanOpenVarMap {
    uint16_t count = 0;
    uint16_t start = 0;
    uint8_t size[k_nCanOpenMapEntries] = {};
    uint16_t address[k_nCanOpenMapEntries] = {};
    bool operator==(const structCanOpenVarMap&) const = default;
};

class CCommCanOpen : public CCommModalBase {
public:
    CCommCanOpen() : CCommModalBase(COMMMODAL_CANOPEN) {}

    int32_t baudRate = 6;           // 1 = 10 kbit/s ... 8 = 1 Mbit/s
    uint16_t syncPeriod = 0;
    uint16_t syncCobId = 0x80;
    std::list<structSLAVEINFO> slaves;  // ascending node id, at most 32
    uint16_t guardTime = 0;
    uint8_t lifeTimeFactor = 0;
    structCanOpenVarMap txMap;      // objects the master sends (slaves' receive PDOs)
    structCanOpenVarMap rxMap;      // objects the master receives (slaves' transmit PDOs)

    void SetRxVarMapStart(uint16_t d) { rxMap.start = d; }
    void SetTxVarMapStart(uint16_t d) { txMap.start = d; }
    void Copy(const CCommCanOpen& other) { *this = other; }
    bool operator==(const CCommCanOpen& o) const
    {
        return m_wID == o.m_wID && baudRate == o.baudRate && syncPeriod == o.syncPeriod && syncCobId == o.syncCobId
            && slaves == o.slaves && guardTime == o.guardTime && lifeTimeFactor == o.lifeTimeFactor
            && txMap == o.txMap && rxMap == o.rxMap;
    }
};
