#pragma once
// The system block's communication modules: one configuration object per
// module, by type (1 Profibus, 2 RS485 serial, 3 CANopen, 4 Corvane, 5 JNV,
// 6 CANBUS).

#include "model/SerialPortSetting.h"
#include "model/ExpansionModuleDef.h"

#include <cstdint>
#include <map>

enum EnumCommModalType : uint16_t {
    COMMMODAL_PROFIBUS = 1,
    COMMMODAL_SERIAL = 2,
    COMMMODAL_CANOPEN = 3,
    COMMMODAL_CORVANE = 4,
    COMMMODAL_JNV = 5,
    COMMMODAL_CANBUS = 6,
};

class CCommModalBase {
public:
    explicit CCommModalBase(uint16_t type) : m_wType(type) {}
    virtual ~CCommModalBase() = default;

    uint16_t m_wID = 0;   // the module's ID, 0 to 3
    uint16_t m_wType;     // EnumCommModalType; fixed by the class
};

// A Profibus module: its BFM area is 75 D registers of the PLC, from m_wBFMStart.
class CCommProfibus : public CCommModalBase {
public:
    static constexpr int k_nBFMWords = 75;
    CCommProfibus() : CCommModalBase(COMMMODAL_PROFIBUS) {}
    uint16_t m_wBFMStart = 0;
};

// An RS485 module: the protocol its port runs (0 none, 1 free port, 2
// Modbus) and three settings records, each with tag 0: protocol 0's (which
// no dialog edits), the Modbus one and the free-port one.
class CCommSerial : public CCommModalBase {
public:
    CCommSerial() : CCommModalBase(COMMMODAL_SERIAL)
    {
        m_wID = 255;
    }
    uint32_t m_dwReserved = 0;
    int32_t m_nProtocol = 0;
    structSerialPortSetting m_Program{0, PORTTYPE_PROGRAM};
    structSerialPortSetting m_Modbus{0, PORTTYPE_MODBUS};
    structSerialPortSetting m_FreePort{0, PORTTYPE_FREE};
};

// A module that needs no settings.
class CCommCorvane : public CCommModalBase {
public:
    CCommCorvane() : CCommModalBase(COMMMODAL_CORVANE) {}
};

// The serial item of a JNV module.
struct structSerialBFMNode {
    uint16_t ID = 6010;
    uint16_t wFirst = 0;
    uint16_t wSecond = 0;
    uint8_t byFirst = 4;
    uint8_t bySecond = 0;
    bool operator==(const structSerialBFMNode&) const = default;
};

// A JNV (GPRS) module: a word ahead of its items, its 18 register items and
// its serial item.
class CCommJNV : public CCommModalBase {
public:
    static constexpr int k_nItems = 18;
    CCommJNV() : CCommModalBase(COMMMODAL_JNV)
    {
        const uint16_t ids[k_nItems] = {9095, 9094, 7314, 7000, 5900, 5901, 5902, 5903, 6000,
                                        6001, 6002, 6003, 6004, 6005, 6006, 6007, 6008, 6009};
        const uint8_t access[k_nItems] = {0, 0, 2, 3, 1, 1, 1, 1, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
        for (int i = 0; i < k_nItems; ++i) {
            m_Items[i].ID = ids[i];
            m_Items[i].WRAttr = access[i];
        }
    }
    uint16_t m_wLead = 7000;
    BFMNode m_Items[k_nItems];
    structSerialBFMNode m_Serial;
};

// A row of a CANBUS module's receive table: CAN frames of an ID go to D
// registers while an M element enables them.
struct structCanRCVItem {
    uint16_t wIndex = 0;    // grid row - 1
    uint32_t dwFrameID = 0;
    uint16_t wD = 0;
    uint8_t byCount = 0;
    uint16_t wM = 0;
    bool operator==(const structCanRCVItem&) const = default;
};

// A row of a CANBUS module's send table; its enabling M element is kept in
// 8 bits (M0 to M255).
struct structCanSendItem {
    uint16_t wIndex = 0;
    uint16_t wD = 0;
    uint8_t byCount = 0;
    uint8_t byM = 0;
    bool operator==(const structCanSendItem&) const = default;
};

// A CANBUS module: a CAN bus reached through a configuration buffer of D
// registers (13 words plus 7 per receive or send item).
class CCommCANBUS : public CCommModalBase {
public:
    CCommCANBUS() : CCommModalBase(COMMMODAL_CANBUS) {}
    static constexpr int k_nBufferHead = 13, k_nWordsPerItem = 7;
    uint16_t m_wFirstD = 5000;
    uint8_t m_byFrameType = 0;   // 0 CAN2.0B, 1 CAN2.0A
    uint16_t m_wBaud = 125;      // kbit/s
    uint8_t m_byFrameIDInPacket = 1;
    uint8_t m_byTransfer = 0;    // 0 protocol, 1 transparent
    uint32_t m_dwFilterMask = 0;
    uint32_t m_dwFilterID = 0;
    uint8_t m_byFilterMode = 0;  // 0 none, 1 mask, 2 listed IDs
    uint8_t m_byStation = 2;
    std::map<uint16_t, structCanRCVItem> m_Receive;
    std::map<uint16_t, structCanSendItem> m_Send;

    // The buffer's words.
    long BufferWords() const
    {
        return k_nBufferHead + k_nWordsPerItem * static_cast<long>(m_Receive.size() + m_Send.size());
    }
    // The D words the module keeps, both ends included, as its notice names
    // them: from the first D to the first D + 13 + 7 per item, one word past
    // the buffer's own, so that every word the user is told of is kept free.
    long ReservedWords() const { return BufferWords() + 1; }
    long LastReservedD(long firstD) const { return firstD + ReservedWords() - 1; }
};
