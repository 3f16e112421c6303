// Find and replace across the project (commands 33097 and 33137): the
// dialogs of the text editors, fed with the project's programs, the open
// windows and the frame's save and reload.

#include "MainFrame.h"
#include "TarvikApp.h"

#include "docview/ChildFrame.h"
#include "docview/MDIDocBase.h"
#include "editors/text/ProjectFindDlg.h"
#include "model/FileProp.h"

namespace {

bool isSearchedProgram(int fileType)
{
    return fileType == k_nFileIL || fileType == k_nFileLD || fileType == k_nFileSFC || fileType == k_nFileDataBlock;
}

} // namespace

void CMainFrame::registerProjectFindHandlers()
{
    const auto run = [this](bool bReplace) {
        CTarvikApp* app = CTarvikApp::Instance();
        if (!app || !app->IsProjectOpen()) return;
        structProjectFindServices services;
        services.fnSaveAll = [this] { return SaveAllDocuments(); };
        services.fnProgramPaths = [this, app](int scope) {
            std::vector<std::string> paths;
            const auto add = [&](int fileId) {
                structFileProp entry;
                std::string path;
                if (app->GetFileProp(fileId, entry) && isSearchedProgram(entry.FileType) &&
                    app->GetFilePathByID(fileId, path))
                    paths.push_back(path);
            };
            if (scope == 0) {
                if (const std::list<structFileProp>* files = app->GetFileList())
                    for (const structFileProp& entry : *files) add(entry.nFileID);
                return paths;
            }
            // The open windows from the active one on; only the active one for the current program.
            CChildFrame* active = ActiveChild();
            if (active && active->GetActiveDocument()) add(active->GetActiveDocument()->GetFileID());
            if (scope == 2) return paths;
            for (CChildFrame* child : Children())
                if (child != active && child->GetActiveDocument()) add(child->GetActiveDocument()->GetFileID());
            return paths;
        };
        services.fnReloadOpenPrograms = [this, app] {
            // Every open program shows its file as the run left it; every window is drawn anew.
            // Reloading a chart closes the windows of its inner ladders, so each window is
            // looked at only while it stands.
            for (const QPointer<CChildFrame>& child : GuardedChildren()) {
                if (!child) continue;
                CMDIDocBase* document = child->GetActiveDocument();
                structFileProp entry;
                if (document && app->GetFileProp(document->GetFileID(), entry) && isSearchedProgram(entry.FileType))
                    document->ReloadFromFile();
                child->RefreshViews();
                child->RedrawViews();
            }
        };
        services.fnProgramName = [app](const std::string& path) {
            int id = 0;
            structFileProp entry;
            return app->GetFileIDByName(path, id) && app->GetFileProp(id, entry) ? entry.Caption : std::string();
        };
        CProjectFindDlg dialog(bReplace, std::move(services), this);
        dialog.exec();
        // The cross reference follows the programs, whichever way the replace dialog closed.
        if (bReplace) app->RebuildCrossRef();
    };
    m_router.SetHandler(33097, [run](int) { run(false); });
    // Replacing writes the programs: never in a project opened read-only.
    m_router.SetHandler(33137, [run](int) { run(true); }, [] {
        return !(CTarvikApp::Instance() && CTarvikApp::Instance()->IsProjectReadOnly());
    });
}
