#include "commcfg/canopen/CanOpenPagesRegistration.h"

#include "commcfg/can/CanOpenMasterHook.h"
#include "commcfg/canopen/CanOpenMasterSheetDlg.h"
#include "docview/EditorHost.h"
#include "model/DCenter.h"

void g_fRegisterCanOpenMasterSheet()
{
    g_fSetCanOpenMasterSheet(
        [](CCommCanOpen& master, EdsFileMap& owned, const structEdsFolders& folders) {
            EdsCatalogue catalogue;
            for (auto& [name, eds] : owned) catalogue[name] = eds.get();
            CDCenter* centre = g_fEditorHost() ? g_fEditorHost()->DataCenter() : nullptr;
            IHWLexer* lexer = centre ? centre->GetHardwareLexer() : nullptr;
            // Imported files join the ports page's catalogue whatever the sheet's result.
            auto adopt = [&owned](const std::string& name, std::unique_ptr<CEdsCfgData> eds) {
                CEdsCfgData* entry = eds.get();
                owned[name] = std::move(eds);
                return entry;
            };
            CCanOpenMasterSheetDlg sheet(master, catalogue, lexer, centre, folders, adopt);
            return g_fRunCanOpenMasterSheet()(sheet) == QDialog::Accepted;
        });
}

std::function<int(QDialog&)>& g_fRunCanOpenMasterSheet()
{
    static std::function<int(QDialog&)> run = [](QDialog& dialog) { return dialog.exec(); };
    return run;
}
