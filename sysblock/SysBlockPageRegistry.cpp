#include "sysblock/SysBlockPageRegistry.h"

#include "sysblock/SysBlockPage.h"

#include <map>

namespace {

std::map<unsigned, SysBlockPageMaker>& Makers()
{
    static std::map<unsigned, SysBlockPageMaker> makers;
    return makers;
}

} // namespace

void g_fRegisterSysBlockPage(unsigned captionId, SysBlockPageMaker maker)
{
    Makers()[captionId] = std::move(maker);
}

std::unique_ptr<CSysBlockPage> g_fMakeRegisteredSysBlockPage(unsigned captionId, CDCenter& centre)
{
    const auto it = Makers().find(captionId);
    return it != Makers().end() && it->second ? it->second(centre) : nullptr;
}
