#include "commcfg/modbuslink/ModbusLinkRegistration.h"

#include "commcfg/modbuslink/MODMOVLinkPageView.h"
#include "model/DCenter.h"
#include "sysblock/SysBlockPageRegistry.h"

void g_fRegisterModbusLinkPage()
{
    g_fRegisterSysBlockPage(63381, [](CDCenter& centre) {
        return std::make_unique<CMODMOVLinkPage>(centre.GetSysBlockInfoPtr(), centre.GetHardwareLexer());
    });
    g_fRegisterSysBlockPageView([](CSysBlockPage& page, QWidget* parent) -> CSysBlockPageView* {
        if (auto* links = dynamic_cast<CMODMOVLinkPage*>(&page))
            return new CMODMOVLinkPageView(*links, parent);
        return nullptr;
    });
}
