#include "commcfg/canopen/CanGuardSet.h"

#include "commcfg/canopen/CanOpenText.h"

CCanGuardSet::CCanGuardSet(int capability, uint16_t heartbeat, uint16_t guardTime, uint8_t lifeFactor,
                           uint8_t errorControl)
    : m_nCapability(capability), m_nChoice(errorControl <= 2 ? errorControl : 0), m_nErrorControl(errorControl),
      m_nHeartbeat(heartbeat), m_nGuardTime(guardTime), m_nLifeFactor(lifeFactor)
{
    strHeartbeat = std::to_string(heartbeat);
    strGuardTime = std::to_string(guardTime);
    strLifeFactor = std::to_string(lifeFactor);
}

bool CCanGuardSet::RadioEnabled(int errorControl) const
{
    switch (errorControl) {
    case 0: return true;
    case 1: return m_nCapability & 1;
    case 2: return m_nCapability & 2;
    default: return false;
    }
}

bool CCanGuardSet::ReadOpenGroup()
{
    long v = 0;
    if (m_nChoice == 1) {
        if (!g_fCanOpenReadRange(strHeartbeat, 100, 65534, v)) return false;
        m_nHeartbeat = static_cast<uint16_t>(v);
    } else if (m_nChoice == 2) {
        if (!g_fCanOpenReadRange(strGuardTime, 100, 65534, v)) return false;
        m_nGuardTime = static_cast<uint16_t>(v);
        if (!g_fCanOpenReadRange(strLifeFactor, 0, 254, v)) return false;
        m_nLifeFactor = static_cast<uint8_t>(v);
    }
    return true;
}

bool CCanGuardSet::Choose(int errorControl)
{
    if (!RadioEnabled(errorControl) || errorControl == m_nChoice) return errorControl == m_nChoice;
    if (!ReadOpenGroup()) return false;
    m_nChoice = errorControl;
    if (m_nChoice == 1) strHeartbeat = std::to_string(m_nHeartbeat);
    if (m_nChoice == 2) strGuardTime = std::to_string(m_nGuardTime);
    return true;
}

bool CCanGuardSet::Ok()
{
    // Only the chosen protocol's fields count: a closed group cannot be
    // corrected, so its values are carried as they came.
    if (!ReadOpenGroup()) return false;
    m_nErrorControl = static_cast<uint8_t>(m_nChoice);
    return true;
}
