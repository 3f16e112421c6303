#include "sysblock/SysBlockSheet.h"

#include "model/DCenter.h"
#include "sysblock/ConMDIPage.h"
#include "sysblock/GaojishezhiPage.h"
#include "sysblock/InFiPage.h"
#include "sysblock/InPtPage.h"
#include "sysblock/IntPage.h"
#include "sysblock/OutTPage.h"
#include "sysblock/SavePage.h"
#include "sysblock/SysBlockPageRegistry.h"
#include "sysblock/SysBlockPages.h"
#include "sysblock/SysBlockRecords.h"
#include "sysblock/TerminalPage.h"
#include "sysblock/TimeSetpage.h"

#include <algorithm>

namespace {

// The page of a caption id, when this library builds it.
std::unique_ptr<CSysBlockPage> MakePage(unsigned id, CDCenter& centre)
{
    const structModCharacter& f = centre.GetModCharacter();
    switch (id) {
    case 63348: return std::make_unique<CSavePage>(f.SaveAreaMode);
    case 63349: return std::make_unique<COutTPage>(f.SaveGroupNum);
    case 63351: return std::make_unique<CTimeSetpage>(f.BatterySupport != 0);
    case 63350: return std::make_unique<CInFiPage>(f.FilterMode);
    case 63352: return std::make_unique<CInPtPage>(f.InputPoint0to17 != 0);
    case 63353: return std::make_unique<CgaojishezhiPage>(f.BatterySupport != 0, f.FormatForbid != 0);
    case 63355: return std::make_unique<CintPage>(centre.GetHardwareLexer());
    case 63358: return std::make_unique<CconMDIPage>(centre.GetLinkedData());
    case 63400: return std::make_unique<CTerminalInPage>();
    case 63401: return std::make_unique<CTerminalOutPage>();
    default: return g_fMakeRegisteredSysBlockPage(id, centre);
    }
}

// The sheet's OK order, which is not quite the tab order.
int OkRank(unsigned id)
{
    static const unsigned order[] = {63348, 63349, 63351, 63350, 63352, 63353, 63354, 63355,
                                     63356, 63381, 63357, 63358, 63365, 63400, 63401, 63462};
    const auto* at = std::find(std::begin(order), std::end(order), id);
    return static_cast<int>(at - std::begin(order));
}

} // namespace

CSysBlockSheet::CSysBlockSheet(CDCenter& centre) : m_centre(centre)
{
    g_fLoadSysBlockInfo(*centre.GetSysBlockInfoPtr(), m_info);
    m_vecOffered = g_fSystemBlockPages(centre.GetModCharacter(), centre.GetHardwareLexer());
    for (unsigned id : m_vecOffered)
        if (std::unique_ptr<CSysBlockPage> page = MakePage(id, centre))
            m_vecPages.push_back(std::move(page));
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

CSysBlockSheet::structOkResult CSysBlockSheet::OnOK()
{
    std::vector<size_t> order;
    for (size_t i = 0; i < m_vecPages.size(); ++i)
        if (m_vecPages[i]->m_bShown)
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return OkRank(m_vecPages[a]->CaptionId()) < OkRank(m_vecPages[b]->CaptionId());
    });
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
