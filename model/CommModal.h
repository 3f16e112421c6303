#pragma once
// The system block's communication modules: one configuration object per
// module, by type (1 Profibus, 2 RS485 serial, 3 CANopen, 4 Corvane, 5 JNV,
// 6 CANBUS).

#include <cstdint>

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
