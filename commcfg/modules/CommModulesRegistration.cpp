#include "commcfg/modules/CommModulesRegistration.h"

#include "commcfg/modules/CCMCPageView.h"
#include "model/DCenter.h"
#include "sysblock/SysBlockPageRegistry.h"

void g_fRegisterCommModulesPage()
{
    g_fRegisterSysBlockPage(63357, [](CDCenter& centre) {
        return std::make_unique<CCMCPage>(centre.GetModCharacter(), centre.GetSysBlockInfoPtr(),
                                          centre.GetHardwareLexer(), structEdsFolders::OfThisUser());
    });
    g_fRegisterSysBlockPageView([](CSysBlockPage& page, QWidget* parent) -> CSysBlockPageView* {
        if (auto* modules = dynamic_cast<CCMCPage*>(&page))
            return new CCMCPageView(*modules, parent);
        return nullptr;
    });
}
