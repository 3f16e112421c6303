#include "sysblock/SysBlockRegistration.h"

#include "docview/EditorHost.h"
#include "docview/IntEventChooserHook.h"
#include "model/DCenter.h"
#include "sysblock/IntListSetDlg.h"
#include "docview/SystemBlockHook.h"
#include "sysblock/SBSet.h"
#include "sysblock/SysBlockOwnPages.h"

void g_fRegisterSystemBlockSheet()
{
    g_fRegisterSysBlockOwnPages();
    g_fSetSystemBlockSheet([](int startPage) {
        IEditorHost* host = g_fEditorHost();
        CDCenter* centre = host ? host->DataCenter() : nullptr;
        if (!centre)
            return;
        const bool editable = !host->IsOnlineModify() && host->IsMonitoring() != 1;
        CSBSet sheet(*centre, startPage, editable);
        sheet.exec();
    });
    g_fSetIntEventChooser([](const std::string& title, IHWLexer* hardware, const IntProgramList& programs,
                             int& event) {
        IEditorHost* host = g_fEditorHost();
        CDCenter* centre = host ? host->DataCenter() : nullptr;
        const bool qxnw = centre && centre->GetModCharacter().SerialQXNW != 0;
        std::vector<structIntProgram> list;
        for (const auto& [caption, number] : programs)
            list.push_back({caption, number});
        CIntListSetDlg dialog(QString::fromStdString(title), hardware, qxnw, list, event);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        event = dialog.Current();
        return true;
    });
}
