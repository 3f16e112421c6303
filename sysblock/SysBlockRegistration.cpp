#include "sysblock/SysBlockRegistration.h"

#include "docview/EditorHost.h"
#include "docview/SystemBlockHook.h"
#include "sysblock/SBSet.h"

void g_fRegisterSystemBlockSheet()
{
    g_fSetSystemBlockSheet([](int startPage) {
        IEditorHost* host = g_fEditorHost();
        CDCenter* centre = host ? host->DataCenter() : nullptr;
        if (!centre)
            return;
        const bool editable = !host->IsOnlineModify() && host->IsMonitoring() != 1;
        CSBSet sheet(*centre, startPage, editable);
        sheet.exec();
    });
}
