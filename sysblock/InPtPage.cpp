/*
 * Turns the record's input mask into a flag and a list index that can be edited, and turns them
 * back into a mask with at most one bit set.
 */
#include "sysblock/InPtPage.h"

std::vector<std::string> CInPtPage::Entries() const
{
    if (m_bLow)
        return {"X00", "X01", "X02", "X03", "X04", "X05", "X06", "X07",
                "X10", "X11", "X12", "X13", "X14", "X15", "X16", "X17"};
    return {"X30", "X31", "X32", "X33", "X34", "X35"};
}

void CInPtPage::Load(const structSysBlockInfo& info)
{
    const uint16_t mask = info.RunInput.wMask;
    if (mask == 0) {
        m_bNoInput = true;
        m_nSelection = 0;
        return;
    }
    m_bNoInput = false;
    m_nSelection = -1;
    // Scans downwards, so the highest set bit that the list covers wins: 0x0005 selects entry 2,
    // and Store then writes 0x0004.
    for (int bit = static_cast<int>(Entries().size()) - 1; bit >= 0; --bit) {
        if (mask & (1u << bit)) {
            m_nSelection = bit;
            break;
        }
    }
}

void CInPtPage::Defaults()
{
    m_bNoInput = true;
    m_nSelection = 0;
}

// A selection of -1 leaves wMask untouched, so a mask that Load could not match, such as 0x0100
// with the six-entry list, survives.
void CInPtPage::Store(structSysBlockInfo& info) const
{
    if (m_bNoInput)
        info.RunInput.wMask = 0;
    else if (m_nSelection >= 0 && m_nSelection < static_cast<int>(Entries().size()))
        info.RunInput.wMask = static_cast<uint16_t>(1u << m_nSelection);
}
