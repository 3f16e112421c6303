#include "commcfg/canopen/CanPDOSet.h"

#include "commcfg/canopen/CanOpenText.h"

CCanPDOSet::CCanPDOSet(uint8_t type, uint16_t inhibit, uint16_t event, int mask)
    : m_nMask(mask), m_nType(type), m_nInhibit(inhibit), m_nEvent(event)
{
    strSyncCount = "1";
    if (type >= 1 && type <= 240) {
        m_eRadio = RADIO_CYCLIC;
        m_bSyncCount = true;
        strSyncCount = std::to_string(type);
        m_nEvent = 0;
    } else if (type == 0) {
        m_eRadio = RADIO_ACYCLIC;
        m_nEvent = 0;
    } else if (type == 254 || type == 255) {
        m_eRadio = type == 254 ? RADIO_ASYNC_MAKER : RADIO_ASYNC_PROFILE;
        m_bEvent = true;
    }
    strInhibit = std::to_string(m_nInhibit);
    strEvent = std::to_string(m_nEvent);
}

void CCanPDOSet::ChooseRadio(EnumRadio radio)
{
    if (radio == m_eRadio || !RadiosEnabled()) return;
    m_eRadio = radio;
    strSyncCount = "1";
    m_bSyncCount = radio == RADIO_CYCLIC;
    m_bEvent = radio == RADIO_ASYNC_MAKER || radio == RADIO_ASYNC_PROFILE;
    if (!m_bEvent) strEvent = "0";
    ApplyMask();
}

void CCanPDOSet::ApplyMask()
{
    // A field the mask closes shows 0, and 0 is what OK takes.
    if (!(m_nMask & 2)) strInhibit = "0";
    if (!(m_nMask & 4)) strEvent = "0";
}

bool CCanPDOSet::Ok()
{
    long inhibit = 0, event = 0, count = 0;
    if (!g_fCanOpenReadRange(strInhibit, 0, 65535, inhibit)) return false;
    if (!g_fCanOpenReadRange(strEvent, 0, 65535, event)) return false;
    // The cyclic type counts 1 to 240 SYNC periods; more would not fit the type's meaning.
    if (m_eRadio == RADIO_CYCLIC && !g_fCanOpenReadRange(strSyncCount, 1, 240, count)) return false;
    switch (m_eRadio) {
    case RADIO_ACYCLIC: m_nType = 0; break;
    case RADIO_CYCLIC: m_nType = static_cast<uint8_t>(count); break;
    case RADIO_ASYNC_MAKER: m_nType = 254; break;
    case RADIO_ASYNC_PROFILE: m_nType = 255; break;
    case RADIO_NONE: break;
    }
    m_nInhibit = static_cast<uint16_t>(inhibit);
    m_nEvent = static_cast<uint16_t>(event);
    return true;
}
