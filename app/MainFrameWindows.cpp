// CMainFrame: the commands of the Window menu and of the windows as a whole:
// close all, close all but the active one, save all, the window list, symbol
// addressing, the customisation, the print setup, the system options and
// hiding the output pane.

#include "CompileDispatch.h"
#include "CustomizeDlg.h"
#include "MainFrame.h"
#include "OptionSet.h"
#include "TarvikApp.h"
#include "WindowListDlg.h"

#include "docview/ChildFrame.h"
#include "docview/MDIDocBase.h"
#include "docview/SharedPrinter.h"
#include "model/SimpleDatas.h"
#include "platform/Registry.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QPageSetupDialog>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

namespace {

constexpr int k_nCloseAll = 32989;
constexpr int k_nCloseAllButActive = 33015;
constexpr int k_nSaveAll = 33008;
constexpr int k_nSymbolAddressing = 32938;
constexpr int k_nWindowList = 32823;
constexpr int k_nCustomize = 32770;
constexpr int k_nPrintSetup = 57606;
constexpr int k_nHideOutputBar = 32974;
constexpr int k_nOptions = 33022;
constexpr const char* k_strToolbarText = "ToolbarTextLabels";

} // namespace

void CMainFrame::ActivateFirstChildIfNone()
{
    if (!m_pMdiArea || m_pMdiArea->currentSubWindow()) return;
    const QList<CChildFrame*> children = Children();
    if (children.isEmpty()) return;
    // Windows added while the area was hidden never become current: they are
    // handed to the shown area again, in their order.
    for (CChildFrame* child : children) {
        m_pMdiArea->removeSubWindow(child);
        m_pMdiArea->addSubWindow(child);
        child->showMaximized();
    }
    CChildFrame* last = children.back();
    m_pMdiArea->setActiveSubWindow(last);
    last->ActivateEditorView();
    UpdateInstructionTree(true);
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        ActivateFirstChildIfNone();
        // Back in the program: a project file that vanished or changed meanwhile is said (once the event is over).
        QTimer::singleShot(0, this, [] {
            CTarvikApp* app = CTarvikApp::Instance();
            if (app && app->IsProjectOpen() && !QApplication::activeModalWidget()) app->CheckProjectFileOnDisk();
        });
    }
}

bool CMainFrame::CloseChildAsking(CChildFrame* child)
{
    if (!child) return false;
    CMDIDocBase* document = child->GetActiveDocument();
    if (document && !document->SaveModified()) return false;
    child->CloseWithoutQuestion();
    delete child;
    return true;
}

void CMainFrame::CloseAllDocuments(bool keepActive)
{
    // From the active window on, the most recently active first.
    QList<QMdiSubWindow*> order = m_pMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    std::reverse(order.begin(), order.end());
    QList<QPointer<CChildFrame>> chosen;
    for (QMdiSubWindow* window : order) {
        auto* child = qobject_cast<CChildFrame*>(window);
        if (!child) continue;
        if (keepActive && child == ActiveChild()) continue;
        if (child->IsKeptDocument()) continue;
        chosen.push_back(child);
    }
    // A refusal keeps that window; the others still close.
    // A closing SFC program takes its inner-ladder windows with it.
    for (const QPointer<CChildFrame>& child : chosen)
        if (child) CloseChildAsking(child.data());
    UpdateCommandUI();
}

bool CMainFrame::IsShowSymbol() const
{
    return CResourceCenter::IsShowSymbol();
}

void CMainFrame::OnSymbolAddressing()
{
    const bool on = !IsShowSymbol();
    if (CResourceCenter::m_pSimpleDatas) CResourceCenter::m_pSimpleDatas->Set("bShowSymbol", on ? 1 : 0);
    for (CChildFrame* child : Children())
        if (CMDIDocBase* document = child->GetActiveDocument()) document->SetShowSymbol(on);
    if (QAction* action = Action(k_nSymbolAddressing)) action->setChecked(on);
}

void CMainFrame::SetToolbarTextLabels(bool on)
{
    for (QToolBar* bar : m_toolbars) bar->setToolButtonStyle(on ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    platform::CRegistry::CurrentUser().SetDWORD(k_strWorkspaceKey, k_strToolbarText, on ? 1u : 0u);
}

CLVTList* CMainFrame::GetFileWindowLVTList(int fileId)
{
    // The active window first, then the others in their order.
    QList<CChildFrame*> children = Children();
    if (CChildFrame* active = ActiveChild()) {
        children.removeAll(active);
        children.push_front(active);
    }
    for (CChildFrame* child : children)
        if (child->GetActiveFileID() == fileId && child->GetActiveDocument())
            return child->GetActiveDocument()->GetLVTList();
    return nullptr;
}

void CMainFrame::registerWindowHandlers()
{
    m_router.SetHandler(k_nCloseAll, [this](int) { CloseAllDocuments(false); });
    m_router.SetHandler(
        k_nCloseAllButActive, [this](int) { CloseAllDocuments(true); },
        [this] {
            // Not from an inner ladder of an SFC program.
            CChildFrame* active = ActiveChild();
            return !(active && active->IsKeptDocument());
        });
    m_router.SetHandler(k_nSaveAll, [this](int) { SaveAllDocuments(); }, [] {
        return !(CTarvikApp::Instance() && CTarvikApp::Instance()->IsProjectReadOnly());
    });
    m_router.SetHandler(k_nSymbolAddressing, [this](int) { OnSymbolAddressing(); });
    m_router.SetHandler(k_nWindowList, [this](int) {
        CWindowListDlg dialog(*this);
        dialog.exec();
    });
    m_router.SetHandler(k_nCustomize, [this](int) {
        CCustomizeDlg dialog(*this);
        dialog.exec();
    });
    m_router.SetHandler(k_nPrintSetup, [this](int) {
        QPageSetupDialog dialog(&g_fSharedPrinter(), this);
        dialog.exec();
    });
    m_router.SetHandler(k_nHideOutputBar, [this](int) { ShowOutputBar(false); });
    m_router.SetHandler(k_nOptions, [this](int) {
        if (g_fRunOptionSet(this)) close();
    });
    uint32_t text = 0;
    if (platform::CRegistry::CurrentUser().QueryDWORD(k_strWorkspaceKey, k_strToolbarText, text) && text)
        SetToolbarTextLabels(true);
}
