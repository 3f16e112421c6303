// CMainFrame: the document windows (the application's document host) and the
// project commands of the File menu.

#include "docview/ChildFrame.h"
#include "docview/CommandIds.h"
#include "CommandTable.h"
#include "CompileDispatch.h"
#include "MainFrame.h"
#include "ProjProperty.h"
#include "ProgramLibraryDlg.h"
#include "RecentFileList.h"
#include "ToolbarIcons.h"
#include "docview/MDIDocBase.h"
#include "docview/PlaceholderDoc.h"
#include "FindSheet.h"
#include "TarvikApp.h"
#include "WorkspaceBar.h"
#include "ZhiLingBar.h"

#include "model/FileHelpers.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"
#include "project/ProjCenter.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Keeps the document windows of the frame and runs the project, import, find and status commands
// around them. A document is found through its window: the lookups walk the list Children builds
// from the MDI area, so no separate register has to be kept in step. Windows either own a document
// read from a file or show one kept by somebody else, and the two kinds are closed differently.
// Loops that delete windows walk guarded pointers, because closing one window may remove others.
// Project work is passed on to the application object.
constexpr int k_nProgramImport = 33031;
constexpr int k_nProgramExport = 33032;
constexpr int k_nForeignImport = 33127;

// The tab's picture: the editor switch's for a program, the program's own for the rest.
QIcon childIcon(int fileType)
{
    // Programs borrow the picture of their editor switch command, so LD takes that of 32868.
    // Another type yields 0, which leaves the icon null and falls through to the program's own
    // picture.
    const int editorCommand = fileType == k_nFileIL ? 32867 : fileType == k_nFileLD ? 32868
                              : fileType == k_nFileSFC ? 32869 : 0;
    const QIcon icon = editorCommand ? CToolbarIcons::CommandIcon(editorCommand) : QIcon();
    return icon.isNull() ? CToolbarIcons::ProgramIcon() : icon;
}

} // namespace

// Returns an empty string when neither source names an existing folder, so the result is either a
// directory that was there at the time of the check or nothing.
std::string g_fOpenProjectFolder(const CTarvikApp& app)
{
    // The folder of the project used last, else the folder new projects were made in.
    if (const CRecentFileList* recent = app.RecentFileList())
        for (const std::string& entry : recent->Entries()) {
            // Entries are tried in list order and one whose folder has gone is passed over, so a
            // deleted project does not spoil the choice.
            const std::string folder = platform::g_fDirectoryOf(entry);
            if (!folder.empty() && platform::g_fPathIsDirectory(folder)) return folder;
        }
    std::string base;
    // Trailing separators are cut off before the check, but one character always stays: "/work//"
    // becomes "/work", while "/" remains the root instead of turning empty.
    if (CResourceCenter::m_pSimpleDatas) CResourceCenter::m_pSimpleDatas->Get("RecentProjPath", base);
    while (base.size() > 1 && (base.back() == '/' || base.back() == '\\')) base.pop_back();
    return !base.empty() && platform::g_fPathIsDirectory(base) ? base : std::string();
}

// Without an MDI area the list is empty, which lets callers loop over it untested. Subwindows of
// another class are left out by the cast.
QList<CChildFrame*> CMainFrame::Children() const
{
    QList<CChildFrame*> children;
    if (!m_pMdiArea) return children;
    for (QMdiSubWindow* window : m_pMdiArea->subWindowList())
        if (auto* child = qobject_cast<CChildFrame*>(window)) children.push_back(child);
    return children;
}

// QPointer turns null when its window is deleted, so a loop that closes windows can test an entry
// before touching it. The plain list from Children would keep dangling pointers.
QList<QPointer<CChildFrame>> CMainFrame::GuardedChildren() const
{
    QList<QPointer<CChildFrame>> children;
    for (CChildFrame* child : Children()) children.push_back(child);
    return children;
}

CChildFrame* CMainFrame::ActiveChild() const
{
    // The current window also while another top-level window (the splash, a
    // dialog, another program) has the focus: the area's active one is null then.
    return m_pMdiArea ? qobject_cast<CChildFrame*>(m_pMdiArea->currentSubWindow()) : nullptr;
}

// Compares addresses, so a document counts as open here only while a window shows that very
// object. Null means no window has it.
CChildFrame* CMainFrame::childOf(const CMDIDocBase* document) const
{
    for (CChildFrame* child : Children())
        if (child->GetActiveDocument() == document) return child;
    return nullptr;
}

// 9 is the answer when no child window is current.
int CMainFrame::GetActiveViewType()
{
    CChildFrame* child = ActiveChild();
    return child ? child->GetActiveViewType() : 9;
}

CMDIDocBase* CMainFrame::FindFileWindow(int fileId)
{
    for (CChildFrame* child : Children())
        if (child->GetActiveFileID() == fileId) return child->GetActiveDocument();
    return nullptr;
}

void CMainFrame::ActivateDocument(CMDIDocBase* document)
{
    // No test of the area is needed: without one Children is empty and childOf finds nothing.
    if (CChildFrame* child = childOf(document)) m_pMdiArea->setActiveSubWindow(child);
}

CMDIDocBase* CMainFrame::OpenDocumentFile(structDocTemplate& docTemplate, const std::string& path)
{
    // The document is read before any window is made. If reading fails, the unique_ptr frees it on
    // return and the area stays untouched.
    std::unique_ptr<CMDIDocBase> document = g_fCreateTemplateDocument(docTemplate);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool read = document->OnOpenDocument(path);
    QApplication::restoreOverrideCursor();
    if (!read) return nullptr;
    // The plain pointer has to be taken before the move below, which leaves the unique_ptr empty.
    // It stays usable as long as the window keeps the document.
    CMDIDocBase* shown = document.get();
    auto* child = new CChildFrame(std::move(document), docTemplate);
    child->setWindowIcon(childIcon(docTemplate.nFileType));
    // The watch is set before the window enters the area, so state changes from the first showing
    // on are already seen.
    watchChild(child);
    m_pMdiArea->addSubWindow(child);
    // Every child shows maximised, whatever was asked.
    child->showMaximized();
    m_pMdiArea->setActiveSubWindow(child);
    child->ActivateEditorView();
    return shown;
}

// Shows a document that the caller goes on owning. A second call for the same document brings its
// window to the front and returns true, and the onClosed passed then is dropped; the callback from
// the first call stays in force. False means there is no area or no template for the file type.
bool CMainFrame::ShowKeptDocument(CMDIDocBase& document, int fileType, std::function<void()> onClosed)
{
    if (!m_pMdiArea) return false;
    if (CChildFrame* child = childOf(&document)) {
        m_pMdiArea->setActiveSubWindow(child);
        return true;
    }
    CTarvikApp* app = CTarvikApp::Instance();
    structDocTemplate* docTemplate = app ? app->Templates().GetDocTemplate(fileType) : nullptr;
    if (!docTemplate) return false;
    auto* child = new CChildFrame(document, *docTemplate, std::move(onClosed));
    child->setWindowIcon(childIcon(fileType));
    watchChild(child);
    m_pMdiArea->addSubWindow(child);
    child->showMaximized();
    m_pMdiArea->setActiveSubWindow(child);
    child->ActivateEditorView();
    return true;
}

void CMainFrame::watchChild(CChildFrame* child)
{
    // The area may leave the window in front un-maximised when another one
    // goes; it is maximised again once the area has settled.
    connect(child, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates, Qt::WindowStates now) {
        if (!(now & Qt::WindowMaximized) && !m_bMaximizing)
            QTimer::singleShot(0, this, [this] { KeepChildrenMaximized(); });
    });
    // Waits for the event loop because the area is still handling the removal when destroyed is
    // emitted. With the frame as the timer's context, a pending call is dropped if the frame
    // itself goes.
    connect(child, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, [this] { KeepChildrenMaximized(); }); });
}

void CMainFrame::KeepChildrenMaximized()
{
    // Maximising a window can make the area activate it again: once is enough.
    if (m_bMaximizing) return;
    // While the flag is set, state changes caused by showMaximized start no further timer in
    // watchChild, which would otherwise keep the two calling each other.
    m_bMaximizing = true;
    if (CChildFrame* child = ActiveChild())
        if (!child->isMaximized()) child->showMaximized();
    m_bMaximizing = false;
}

// Closes the window of a document shown through ShowKeptDocument; a window that owns its document
// is left alone. The link to the document is given up before the window closes and is deleted.
void CMainFrame::CloseKeptDocument(CMDIDocBase& document)
{
    CChildFrame* child = childOf(&document);
    if (!child || !child->IsKeptDocument()) return;
    child->ForgetKeptDocument();
    child->CloseWithoutQuestion();
    delete child;
}

CMDIDocBase* CMainFrame::ActiveDocument()
{
    CChildFrame* child = ActiveChild();
    return child ? child->GetActiveDocument() : nullptr;
}

IEditorLocation* CMainFrame::ActiveLocationTarget()
{
    CChildFrame* child = ActiveChild();
    if (!child) return nullptr;
    auto* target = dynamic_cast<IEditorLocation*>(child->GetActiveDocument());
    // The views are refreshed even when the document offers no location interface and null is
    // returned.
    child->RefreshViews();
    return target;
}

void CMainFrame::CloseAllDocumentsWaiting()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Closing an SFC program closes the windows of its inner ladders with it.
    for (const QPointer<CChildFrame>& child : GuardedChildren()) {
        // An entry is null here when an earlier pass of the loop took that window down too.
        if (!child) continue;
        child->CloseWithoutQuestion();
        delete child.data();
    }
    QApplication::restoreOverrideCursor();
}

// One failed save does not stop the loop: the remaining windows are still saved, and the result
// turns false. With no windows open the result is true.
bool CMainFrame::SaveAllDocuments()
{
    // A project opened read-only is another IDE's to write.
    if (CTarvikApp* app = CTarvikApp::Instance(); app && app->IsProjectReadOnly()) return false;
    bool all = true;
    for (CChildFrame* child : Children()) {
        if (!child->SaveModifiedDocument()) all = false;
        child->RefreshViews();
    }
    return all;
}

bool CMainFrame::RebaseDocumentPaths()
{
    CTarvikApp* app = CTarvikApp::Instance();
    if (!app || !app->GetProjCenter()) return false;
    const std::string folder = app->GetProjCenter()->GetProjectFolder();
    for (CChildFrame* child : Children()) {
        // An inner ladder has no file of its own; its SFC program moves.
        CMDIDocBase* document = child->IsKeptDocument() ? nullptr : child->GetActiveDocument();
        // The slash makes the prefix test stop at a folder boundary: with folder "/p/a", "/p/a/x"
        // is left as it is, while "/p/ab/x" counts as outside and is rebased.
        if (document && document->GetPathName().rfind(folder + "/", 0) != 0) app->RebaseDocumentPath(document);
    }
    return true;
}

// Goes on after a match, so several windows with the same file id are all closed.
void CMainFrame::CloseFileWindow(int fileId)
{
    for (const QPointer<CChildFrame>& child : GuardedChildren())
        if (child && child->GetActiveFileID() == fileId) {
            child->CloseWithoutQuestion();
            delete child.data();
        }
}

// A document shown in more than one window is listed once, at the place of its first window.
std::vector<CMDIDocBase*> CMainFrame::OpenDocuments()
{
    std::vector<CMDIDocBase*> documents;
    for (CChildFrame* child : Children())
        if (CMDIDocBase* document = child->GetActiveDocument();
            document && std::find(documents.begin(), documents.end(), document) == documents.end())
            documents.push_back(document);
    return documents;
}

bool CMainFrame::AnyDocumentModified()
{
    for (CChildFrame* child : Children())
        if (child->GetActiveDocument() && child->GetActiveDocument()->IsModified()) return true;
    return false;
}

void CMainFrame::RefreshWorkspaceBars()
{
    // The project tree follows the project; the instruction tree keeps its set.
    if (m_pProjectTree) m_pProjectTree->RefreshTree();
    m_pWorkspaceBar->setWindowTitle(QString::fromStdString(g_fLoadString(63024)));
    m_pInstructionBar->setWindowTitle(QString::fromStdString(g_fLoadString(63026)));
}

void CMainFrame::ClearWorkspaceBars()
{
    if (m_pProjectTree) m_pProjectTree->ClearTree();
    if (m_pInstructionTree) m_pInstructionTree->ClearTree();
}

void CMainFrame::UpdateInstructionTree(bool force)
{
    if (m_pInstructionTree) m_pInstructionTree->UpdateInstructionTree(force);
}

void CMainFrame::FocusActiveChildFrame()
{
    if (CChildFrame* child = ActiveChild()) child->ActivateEditorView();
}

void CMainFrame::registerProjectHandlers()
{
    registerProjectFindHandlers();
    // Asks for the application anew at each command instead of holding a pointer from registration
    // time.
    auto app = [] { return CTarvikApp::Instance(); };
    m_router.SetHandler(cmd::ID_FILE_NEW_PROJECT, [app](int) {
        std::string model;
        if (app()) app()->NewProject(0, model, 0);
    });
    m_router.SetHandler(cmd::ID_FILE_OPEN_PROJECT, [app](int) {
        std::string path;
        const std::vector<platform::structFileFilter> filters = {{"Tarvik", "*.tvp"}};
        if (app() && platform::g_fPrompter().OpenFile(g_fCommandTip(32859), filters, g_fOpenProjectFolder(*app()), path))
            app()->OpenProject(path);
    });
    m_router.SetHandler(cmd::ID_FILE_SAVE_PROJECT, [app](int) {
        if (app()) app()->SaveCurrentProject();
    });
    m_router.SetHandler(cmd::ID_FILE_SAVE_PROJECT_AS, [app](int) {
        if (app()) app()->SaveProject(1);
    });
    // If SaveModifiedProject returns false, the project stays open.
    m_router.SetHandler(cmd::ID_FILE_CLOSE_PROJECT, [app](int) {
        if (app() && app()->SaveModifiedProject()) app()->CloseProject(false, true);
    });
    // Enabled unless a project is open read-only; without an application the entry stays enabled,
    // but its handler does nothing.
    m_router.SetHandler(
        cmd::ID_CHANGE_PLC_TYPE, [app](int) { if (app()) app()->ChangeProjectPLCType(); },
        [app] { return !(app() && app()->IsProjectReadOnly()); });
    m_router.SetHandler(
        cmd::ID_FILE_SAVE,
        [this](int) {
            if (CChildFrame* child = ActiveChild()) {
                child->SaveModifiedDocument();
                child->RefreshViews();
            }
        },
        [this] { return ActiveChild() && ActiveChild()->GetActiveDocument()->CanSave(); });
    m_router.SetHandler(k_nProgramExport, [this](int) { g_fRunProgramLibraryDlg(*this, true); });
    m_router.SetHandler(k_nProgramImport, [this](int) { g_fRunProgramLibraryDlg(*this, false); });
    m_router.SetHandler(k_nForeignImport, [this](int) { ImportForeignProgram(); });
    // Four consecutive ids share one handler, which tells them apart by the command number it
    // receives. The enabling test receives no number, so it captures its own id.
    for (int id = 57616; id <= 57619; ++id)
        m_router.SetHandler(
            id, [app](int command) { if (app()) app()->OnOpenRecentProject(command); },
            [app, id] { return app() && app()->IsRecentProjectEnabled(id); });
}

void CMainFrame::ImportForeignProgram()
{
    CTarvikApp* app = CTarvikApp::Instance();
    std::string text;
    if (!app || !app->NewProjectFromMitsFile(CProjProperty::k_nModeForeign, text) || !m_pDispatch) return;
    // The folder's old files must be gone before the job starts, so that none of them mix with
    // what it works on there.
    if (CProjCenter* project = app->GetProjCenter()) g_fDeleteFiles(project->GetSubFolderPath(62300), "*.*");
    // The job converts the file into the project's programs; its end takes them in or closes the project.
    m_pDispatch->StartCompile(PENDING_IMPORT, FilePropList{}, CMP_IMPORT_FOREIGN);
}

void CMainFrame::SetStatusText(const std::string& text)
{
    // The text is stored even while a prompt occupies the pane, so it is not lost when the pane
    // cannot show it yet. Empty text is replaced by string 64019.
    m_strStatusText = QString::fromStdString(text.empty() ? g_fLoadString(64019) : text);
    if (QLabel* pane = StatusPane(0); pane && !m_bPrompting) pane->setText(m_strStatusText);
}

// Returns 0 as well when the view in front does not take find requests. The request is a local
// copy, so the pointer given to the view is valid only during the call.
long CMainFrame::OnFindReplaceRequest(int kind)
{
    // No sheet, or a sheet without its window: nobody asked.
    if (!m_pFindSheet || !m_pFindSheet->HasWindow()) return 0;
    CChildFrame* child = ActiveChild();
    auto* target = child ? dynamic_cast<IFindRequestTarget*>(child->ActiveView()) : nullptr;
    if (!target) return 0;
    const structFindParams request = m_pFindSheet->Request();
    return target->OnFindReplaceRequest(kind, &request);
}

void CMainFrame::ShowFindReplaceDlg(int page)
{
    CChildFrame* child = ActiveChild();
    if (!m_pFindSheet || !child || !child->ActiveView()) return;
    // The window is made on first use and again after UpdateFindReplaceDlg has destroyed it. It
    // must exist before the page is chosen and the field focused.
    if (!m_pFindSheet->HasWindow()) m_pFindSheet->CreateSheetWindow(CResourceCenter::m_pSimpleDatas);
    if (CMDIDocBase* document = child->GetActiveDocument()) m_pFindSheet->EnableReplace(document->IsReadOnly() ? 0 : 1);
    m_pFindSheet->SelectPage(page);
    m_pFindSheet->raise();
    m_pFindSheet->activateWindow();
    m_pFindSheet->FocusField();
}

// Follows a change of document while the sheet is open: a read-only document turns replacing off,
// and no document at all takes the window away. The sheet object itself remains for the next
// ShowFindReplaceDlg.
void CMainFrame::UpdateFindReplaceDlg(CMDIDocBase* document)
{
    if (!m_pFindSheet || !m_pFindSheet->HasWindow()) return;
    if (document) m_pFindSheet->EnableReplace(document->IsReadOnly() ? 0 : 1);
    else m_pFindSheet->DestroyWindow();
}
