#include "sysblock/SysBlockPageRegistry.h"

#include "model/ModCharacter.h"
#include "sysblock/SysBlockPage.h"

#include <algorithm>
#include <map>

namespace {

std::map<unsigned, structSysBlockPageDescriptor>& Pages()
{
    static std::map<unsigned, structSysBlockPageDescriptor> pages;
    return pages;
}

} // namespace

SysBlockPageOffer g_fOfferedAlways()
{
    return [](const structModCharacter&, const std::string&) { return true; };
}

SysBlockPageOffer g_fOfferedBy(uint16_t structModCharacter::*word)
{
    return [word](const structModCharacter& features, const std::string&) { return features.*word != 0; };
}

void g_fRegisterSysBlockPage(structSysBlockPageDescriptor descriptor)
{
    const unsigned id = descriptor.nCaptionId;
    Pages()[id] = std::move(descriptor);
}

std::vector<structSysBlockPageDescriptor> g_fSysBlockPageDescriptors()
{
    std::vector<structSysBlockPageDescriptor> pages;
    for (const auto& [id, page] : Pages())
        pages.push_back(page);
    std::stable_sort(pages.begin(), pages.end(),
                     [](const auto& a, const auto& b) { return a.nTabRank < b.nTabRank; });
    return pages;
}

const structSysBlockPageDescriptor* g_fFindSysBlockPage(unsigned captionId)
{
    const auto it = Pages().find(captionId);
    return it != Pages().end() ? &it->second : nullptr;
}
