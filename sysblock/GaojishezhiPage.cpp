/*
 * Moves the advanced switches between the record's byte and the page's own copy, ignoring those
 * the model does not offer.
 */
#include "sysblock/GaojishezhiPage.h"

bool CgaojishezhiPage::Offered(EnumSwitch which) const
{
    if (which == SWITCH_NO_BATTERY)
        return m_bBattery;
    if (which == SWITCH_NO_FORMAT)
        return m_bFormat;
    return true;
}

void CgaojishezhiPage::SetChecked(EnumSwitch which, bool on)
{
    m_bySwitch = static_cast<uint8_t>(on ? m_bySwitch | which : m_bySwitch & ~which);
}

void CgaojishezhiPage::Load(const structSysBlockInfo& info)
{
    m_bySwitch = 0;
    // With neither battery nor format support, a stored 0x15 loads as 0x04.
    for (EnumSwitch which : {SWITCH_NO_BATTERY, SWITCH_KEEP_ELEMENTS, SWITCH_DATA_BLOCK, SWITCH_NO_FORMAT})
        if (Offered(which) && (info.Advanced.bySwitch & which))
            m_bySwitch = static_cast<uint8_t>(m_bySwitch | which);
}

void CgaojishezhiPage::Store(structSysBlockInfo& info) const
{
    // Built from zero, so bits outside the four switches are cleared. Offered is tested again
    // because SetChecked accepts any switch.
    uint8_t value = 0;
    for (EnumSwitch which : {SWITCH_NO_BATTERY, SWITCH_KEEP_ELEMENTS, SWITCH_DATA_BLOCK, SWITCH_NO_FORMAT})
        if (Offered(which) && (m_bySwitch & which))
            value = static_cast<uint8_t>(value | which);
    info.Advanced.bySwitch = value;
    info.Advanced.bySecond = 0;
}
