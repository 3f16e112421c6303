#include "sysblock/SysBlockSheet.h"

#include "model/DCenter.h"
#include "sysblock/SysBlockPageRegistry.h"
#include "sysblock/SysBlockPages.h"
#include "sysblock/SysBlockRecords.h"

#include <algorithm>

CSysBlockSheet::CSysBlockSheet(CDCenter& centre) : m_centre(centre)
{
    g_fLoadSysBlockInfo(*centre.GetSysBlockInfoPtr(), m_info, centre.GetHardwareLexer());
    m_vecOffered = g_fSystemBlockPages(centre.GetModCharacter(), centre.GetHardwareLexer());
    for (unsigned id : m_vecOffered) {
        const structSysBlockPageDescriptor* descriptor = g_fFindSysBlockPage(id);
        if (!descriptor || !descriptor->fnMakePage)
            continue;
        if (std::unique_ptr<CSysBlockPage> page = descriptor->fnMakePage(centre)) {
            m_vecPages.push_back(std::move(page));
            m_vecOkRanks.push_back(descriptor->nOkRank);
        }
    }
}

size_t CSysBlockSheet::StartPage(int offeredIndex) const
{
    if (offeredIndex < 0 || offeredIndex >= static_cast<int>(m_vecOffered.size()))
        return 0;
    const unsigned id = m_vecOffered[offeredIndex];
    for (size_t i = 0; i < m_vecPages.size(); ++i)
        if (m_vecPages[i]->CaptionId() == id)
            return i;
    return 0;
}

void CSysBlockSheet::ShowPage(size_t index)
{
    if (index >= m_vecPages.size() || m_vecPages[index]->m_bShown)
        return;
    m_vecPages[index]->Load(m_info);
    m_vecPages[index]->m_bShown = true;
}

std::vector<size_t> CSysBlockSheet::OkOrder() const
{
    std::vector<size_t> order(m_vecPages.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return m_vecOkRanks[a] < m_vecOkRanks[b]; });
    return order;
}

CSysBlockSheet::structOkResult CSysBlockSheet::OnOK()
{
    std::vector<size_t> order = OkOrder();
    std::erase_if(order, [&](size_t i) { return !m_vecPages[i]->m_bShown; });
    for (size_t i : order)
        m_vecPages[i]->m_bError = false;
    for (size_t i : order) {
        if (std::optional<structPageError> error = m_vecPages[i]->Validate()) {
            m_vecPages[i]->m_bError = true;
            return {false, i, *error};
        }
    }
    structSysBlockInfo stored = m_info;
    std::set<EnumSysBlockPart> parts;
    for (size_t i : order) {
        m_vecPages[i]->Store(stored);
        const std::set<EnumSysBlockPart> own = m_vecPages[i]->Parts();
        parts.insert(own.begin(), own.end());
    }
    g_fStoreSysBlockParts(*m_centre.GetSysBlockInfoPtr(), stored, parts);
    m_info = stored;
    m_centre.SetModifyFlag(true);
    return {true, 0, {}};
}
