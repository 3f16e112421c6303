#include "sysblock/modules/ModulesPageRegistration.h"

#include "sysblock/modules/InnerADPTDAPageView.h"
#include "sysblock/modules/ModulePages.h"
#include "sysblock/modules/TeshuMoKuaiPageView.h"

namespace {

CSysBlockPageView* MakeView(CSysBlockPage& page, QWidget* parent)
{
    if (auto* p = dynamic_cast<CTeshuMoKuaiPage*>(&page))
        return new CTeshuMoKuaiPageView(*p, parent);
    if (auto* p = dynamic_cast<CInnerADPTDAPage*>(&page))
        return new CInnerADPTDAPageView(*p, parent);
    return nullptr;
}

} // namespace

void g_fRegisterSpecialModules()
{
    g_fRegisterModulePages();
    g_fRegisterSysBlockPageView(&MakeView);
}
