#include "commcfg/ports/CommPortsRegistration.h"

#include "commcfg/ports/CommPSPageView.h"
#include "docview/EditorHost.h"
#include "model/DCenter.h"
#include "project/ProjCenter.h"
#include "sysblock/SysBlockPageRegistry.h"

void g_fRegisterCommPortsPage()
{
    g_fRegisterSysBlockPage(63354, [](CDCenter& centre) {
        IEditorHost* host = g_fEditorHost();
        CProjCenter* project = host ? host->ProjectCenter() : nullptr;
        const std::string model = project ? project->GetPLCModel() : std::string();
        return std::make_unique<CCommPSPage>(centre.GetModCharacter(), model);
    });
    g_fRegisterSysBlockPageView([](CSysBlockPage& page, QWidget* parent) -> CSysBlockPageView* {
        if (auto* ports = dynamic_cast<CCommPSPage*>(&page))
            return new CCommPSPageView(*ports, parent);
        return nullptr;
    });
}
