#pragma once
// CCanGuardSet: the logic of the dialog "错误控制", which chooses how the
// master supervises one slave: not at all, by its heartbeat or by node
// guarding. The heartbeat producer time is the slave's; guard time and life
// time factor are the master's, shared by every guarded slave.
// Capability: bit 0 the slave's EDS has heartbeat (1017), bit 1 node guarding (100C).

#include <cstdint>
#include <string>

class CCanGuardSet {
public:
    CCanGuardSet(int capability, uint16_t heartbeat, uint16_t guardTime, uint8_t lifeFactor, uint8_t errorControl);

    bool RadioEnabled(int errorControl) const;
    int Choice() const { return m_nChoice; }
    // False when the radio is closed or a field of the open group is out of range.
    bool Choose(int errorControl);
    bool HeartbeatGroupEnabled() const { return m_nChoice == 1; }
    bool GuardingGroupEnabled() const { return m_nChoice == 2; }

    std::string strHeartbeat;
    std::string strGuardTime;
    std::string strLifeFactor;

    // Checks the fields of the chosen protocol only; false (range message shown) keeps the dialog open.
    bool Ok();
    uint8_t ErrorControl() const { return m_nErrorControl; }
    uint16_t Heartbeat() const { return m_nHeartbeat; }
    uint16_t GuardTime() const { return m_nGuardTime; }
    uint8_t LifeFactor() const { return m_nLifeFactor; }

private:
    bool ReadOpenGroup();

    int m_nCapability;
    int m_nChoice;
    uint8_t m_nErrorControl;
    uint16_t m_nHeartbeat;
    uint16_t m_nGuardTime;
    uint8_t m_nLifeFactor;
};
