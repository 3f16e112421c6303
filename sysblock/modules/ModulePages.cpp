#include "sysblock/modules/ModulePages.h"

#include "model/DCenter.h"
#include "sysblock/SysBlockSheet.h"
#include "sysblock/modules/InnerADPTDAPage.h"
#include "sysblock/modules/TeshuMoKuaiPage.h"

std::unique_ptr<CSysBlockPage> g_fMakeModulePage(unsigned captionId, CDCenter& centre)
{
    switch (captionId) {
    case 63356:
        return std::make_unique<CTeshuMoKuaiPage>(
            centre.GetHardwareFile(), static_cast<int16_t>(centre.GetModCharacter().MaxModalCount),
            centre.GetHardwareLexer());
    case 63462: return std::make_unique<CInnerADPTDAPage>(centre.GetHardwareFile(), centre.GetHardwareLexer());
    default: return nullptr;
    }
}

void g_fRegisterModulePages() { g_fAddSysBlockPageMaker(&g_fMakeModulePage); }
