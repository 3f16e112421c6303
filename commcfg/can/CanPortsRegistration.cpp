#include "commcfg/can/CanPortsRegistration.h"

#include "commcfg/can/CCPSPageView.h"
#include "model/DCenter.h"
#include "sysblock/SysBlockPageRegistry.h"

void g_fRegisterCanPortsPage()
{
    g_fRegisterSysBlockPage(63365, [](CDCenter& centre) {
        return std::make_unique<CCPSPage>(centre.GetModCharacter(), centre.GetSysBlockInfoPtr(),
                                          structEdsFolders::OfThisUser());
    });
    g_fRegisterSysBlockPageView([](CSysBlockPage& page, QWidget* parent) -> CSysBlockPageView* {
        if (auto* can = dynamic_cast<CCPSPage*>(&page))
            return new CCPSPageView(*can, parent);
        return nullptr;
    });
}
