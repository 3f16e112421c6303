#pragma once
// CCanPDOSet: the logic of the dialog "PDO", which edits one PDO's
// transmission type, inhibit time and event timer within the edit mask the
// slave's EDS allows (bit 0 transmission type, bit 1 inhibit time, bit 2
// event timer). The fields are texts as the dialog shows them; Ok reads them.

#include <cstdint>
#include <string>

class CCanPDOSet {
public:
    enum EnumRadio { RADIO_NONE = -1, RADIO_ACYCLIC = 0, RADIO_CYCLIC, RADIO_ASYNC_MAKER, RADIO_ASYNC_PROFILE };

    CCanPDOSet(uint8_t type, uint16_t inhibit, uint16_t event, int mask);

    EnumRadio Radio() const { return m_eRadio; }
    void ChooseRadio(EnumRadio radio);

    bool RadiosEnabled() const { return m_nMask & 1; }
    bool SyncCountEnabled() const { return m_bSyncCount; }
    bool InhibitEnabled() const { return m_nMask & 2; }
    bool EventEnabled() const { return m_bEvent && (m_nMask & 4); }

    std::string strSyncCount;
    std::string strInhibit;
    std::string strEvent;

    // False (range message shown) for a field out of range; then the values stay.
    bool Ok();
    uint8_t Type() const { return m_nType; }
    uint16_t Inhibit() const { return m_nInhibit; }
    uint16_t Event() const { return m_nEvent; }

private:
    void ApplyMask();

    int m_nMask;
    uint8_t m_nType;
    uint16_t m_nInhibit;
    uint16_t m_nEvent;
    EnumRadio m_eRadio = RADIO_NONE;
    bool m_bSyncCount = false;
    bool m_bEvent = false;
};
