/*
 * Registers the ports page with the system-block sheet as a caption, ranks and two factories, so
 * no page is built at registration.
 */
#include "commcfg/ports/CommPortsRegistration.h"

#include "commcfg/ports/CommPSPageView.h"
#include "docview/EditorHost.h"
#include "model/DCenter.h"
#include "model/StringIds.h"
#include "project/ProjCenter.h"
#include "sysblock/SysBlockPageRegistry.h"
#include "sysblock/SysBlockPageView.h"

void g_fRegisterCommPortsPage()
{
    g_fRegisterSysBlockPage({
        .nCaptionId = k_nIdsPageCommPorts,
        .fnOffered = g_fOfferedAlways(),
        .nTabRank = 70,
        .nOkRank = 70,
        .fnMakePage =
            [](CDCenter& centre) {
                // The model name is read when the page is made, so it follows the project of that
                // moment. Without a host or a project the name is empty.
                IEditorHost* host = g_fEditorHost();
                CProjCenter* project = host ? host->ProjectCenter() : nullptr;
                const std::string model = project ? project->GetPLCModel() : std::string();
                return std::make_unique<CCommPSPage>(centre.GetModCharacter(), model);
            },
        .fnMakeView = g_fSysBlockPageView<CCommPSPage, CCommPSPageView>(),
    });
}
