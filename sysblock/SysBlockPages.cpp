#include "sysblock/SysBlockPages.h"

#include "sysblock/SysBlockPageRegistry.h"

std::vector<unsigned> g_fSystemBlockPages(const structModCharacter& features, const std::string& hardwareFile)
{
    std::vector<unsigned> pages;
    for (const structSysBlockPageDescriptor& page : g_fSysBlockPageDescriptors())
        if (page.fnOffered && page.fnOffered(features, hardwareFile))
            pages.push_back(page.nCaptionId);
    return pages;
}
