// The frame's side of the program export and import dialogs: the windows of
// the project's files, saving the project and refreshing its panes.

#include "ProgramLibraryDlg.h"

#include "MainFrame.h"
#include "TarvikApp.h"

namespace {

class CFrameLibraryHost : public ILibraryHost {
public:
    CFrameLibraryHost(CMainFrame& frame, CTarvikApp& app) : m_frame(frame), m_app(app) {}
    bool IsFileWindowOpen(int fileId) override { return m_frame.FindFileWindow(fileId) != nullptr; }
    void CloseFileWindow(int fileId) override { m_frame.CloseFileWindow(fileId); }
    void OpenFileByID(int fileId) override { m_app.OpenFileByID(fileId); }
    bool SaveCurrentProject() override { return m_app.SaveCurrentProject(); }
    void RefreshWorkspaceBars() override { m_frame.RefreshWorkspaceBars(); }
    void ShowRowCell(int, int) override {}

private:
    CMainFrame& m_frame;
    CTarvikApp& m_app;
};

} // namespace

void g_fRunProgramLibraryDlg(CMainFrame& frame, bool exporting)
{
    CTarvikApp* app = CTarvikApp::Instance();
    // The import writes into the project: a project open read-only is asked about first.
    if (!app || !app->GetProjCenter() || (!exporting && !app->MayWriteProject()) || !app->SaveCurrentProject()) return;
    CFrameLibraryHost host(frame, *app);
    if (exporting) {
        CExportPrgSet dialog(*app->GetProjCenter(), host, &frame);
        dialog.exec();
    } else {
        CImpPrgSet dialog(*app->GetProjCenter(), host, &frame);
        dialog.exec();
    }
}
