#pragma once
// CMainFrame: the IDE's main window. It makes the menu bar, seven toolbars,
// the status bar of five panes, the project tree, instruction tree and output
// panes, and keeps the state the whole IDE shares (the pending action, the
// overwrite flag, the link settings). Commands carry their numeric id; the
// router runs them and the rules of CommandTable enable them.

#include "CommSettings.h"
#include "CommandRouter.h"
#include "CompileDispatch.h"
#include "DocumentHost.h"
#include "GDIItems.h"
#include "OutputBar.h"
#include "QtTimerDriver.h"
#include "model/SettingsTypes.h"
#include "online/MonitorControl.h"
#include "online/OnlineFrame.h"
#include "online/ProcessLauncher.h"
#include "platform/qt/ZoomComboButton.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QComboBox;
class QDialog;
class QLabel;
class QMdiArea;
class QMenu;
class QMenuBar;
class QToolBar;
class QTreeWidget;
class QDockWidget;
class CHelpViewer;
class COutputBar;
class CFRDlg;
class CChildFrame;
class CWorkspaceBar;
class CZhiLingBar;
class IViewCommandTarget;

class CPLCControl;
class CLVTList;
namespace platform {
class CQtBusyWaiter;
}
class CFrameTransfer;

class CTarvikApp;
// The folder the Open Project dialog starts in: that of the last project used
// (the first entry of the recent list whose folder exists), else the folder new
// projects were last made in, else "" (the dialog's own choice).
std::string g_fOpenProjectFolder(const CTarvikApp& app);

class CMainFrame : public QMainWindow, public IDocumentHost, public IOnlineFrame {
    Q_OBJECT
public:
    // Registry key of the saved window layout.
    static constexpr const char* k_strWorkspaceKey = "Software\\Halvex\\Tarvik\\Settings 1.0\\MainFrame";

    CMainFrame();
    ~CMainFrame() override;

    // The frame's creation; false when a bar or pane could not be made.
    bool Create();
    void InitDefaultSettings();
    void ArrangeControlBars();
    void ResetVisualManager();
    // Builds the menu bar: the frame's menus, the active editor's menus, the recent projects.
    void LoadMenuBar();
    // Builds the bar again when the active window wants other menus than the bar shows.
    void UpdateMenuBarForActiveChild();
    // The File menu's recent projects ("&1 path" ...), from the application's list.
    void FillRecentProjects();
    // The template menu resource the bar shows (128: the frame's own, no window active).
    int MenuResourceOnShow() const { return m_nMenuResource; }
    void UpdateFrameTitle() override;
    void ShowOutputBar(bool show);
    bool HasPendingAction() const override { return GetPendingAction() != 0; }
    int GetPendingAction() const { return m_pDispatch ? m_pDispatch->GetPendingAction() : m_nPendingAction; }
    int IsMonitoring() const override { return m_nMonitoring; }
    bool IsOnlineModify() const override { return m_bOnlineModify != 0; }
    // The link goes to the simulated PLC ("工作在仿真状态").
    bool IsSimulating() const;
    int GetActiveViewType() override;
    void SetMonitoring(int on)
    {
        m_nMonitoring = on;
        UpdateFindReplaceDlg(ActiveDocument());
    }

    // The document windows (IDocumentHost).
    CMDIDocBase* FindFileWindow(int fileId) override;
    void ActivateDocument(CMDIDocBase* document) override;
    CMDIDocBase* OpenDocumentFile(structDocTemplate& docTemplate, const std::string& path) override;
    CMDIDocBase* ActiveDocument() override;
    IEditorLocation* ActiveLocationTarget() override;
    void CloseAllDocumentsWaiting() override;
    bool SaveAllDocuments() override;
    bool RebaseDocumentPaths() override;
    void CloseFileWindow(int fileId) override;
    bool AnyDocumentModified() override;
    std::vector<CMDIDocBase*> OpenDocuments() override;
    void RefreshWorkspaceBars() override;
    void ClearWorkspaceBars() override;
    void FocusActiveChildFrame() override;
    // What the editors ask of the window (IDocumentHost, through the editor host).
    platform::TargetId FrameTarget() override { return m_nCommTarget; }
    void SetStatusText(const std::string& text) override;
    bool ExecuteFrameCommand(int id) override { return m_router.Execute(id, FrameState()); }
    bool IsFrameCommandEnabled(int id) override { return m_router.IsEnabled(id, FrameState()); }
    void ShowFindSheet(int page) override { ShowFindReplaceDlg(page); }
    void OpenElementValueDialog(int mode, const CSoftAddrMap* elements) override { OpenDebugSetDlg(mode, elements); }
    bool ShowKeptDocument(CMDIDocBase& document, int fileType, std::function<void()> onClosed) override;
    void CloseKeptDocument(CMDIDocBase& document) override;
    CChildFrame* ActiveChild() const;
    QList<CChildFrame*> Children() const;
    // The same, each guarded: a window that closes while the list is walked reads as null.
    QList<QPointer<CChildFrame>> GuardedChildren() const;
    // ---- the window commands (MainFrameWindows.cpp) ----
    // 32989 and 33015: every document window from the active one on (the
    // active one kept when asked), each after its save question; inner
    // ladders of SFC programs are left to their program.
    void CloseAllDocuments(bool keepActive);
    // The active document window fills the area under its tab (a closed tab
    // must not leave the next one as a small window).
    void KeepChildrenMaximized();
    // The last opened window becomes the current one when none is (once the frame shows and has the focus).
    void ActivateFirstChildIfNone();
    // Closes one window after its document's save question; false when kept.
    bool CloseChildAsking(CChildFrame* child);
    // 32938: flips "bShowSymbol" and tells every open document.
    void OnSymbolAddressing();
    bool IsShowSymbol() const;
    // Whether the toolbars' buttons carry their text beside the icon (kept with the layout).
    void SetToolbarTextLabels(bool on);
    // The local variable list of the open window of that project file, or null.
    CLVTList* GetFileWindowLVTList(int fileId);
    int ToggleOverwriteMode();
    int IsOverwriteMode() const { return m_nOverwriteMode; }

    void SetPendingAction(int action) override
    {
        m_nPendingAction = action;
        if (m_pDispatch) m_pDispatch->SetPendingAction(action);
    }
    // The compile commands and the compile-finished dispatch (null without an application).
    CCompileDispatch* CompileDispatch() const { return m_pDispatch.get(); }
    // The drawing resources and link settings from the settings store, handed to the communication library.
    void ApplyCommSettings();
    const CGDIItems& GDIItems() const { return m_GDIItems; }
    const structPCLinkState& LinkSettings() const { return m_link; }
    structPCLinkState& LinkState() override { return m_link; }
    // Command 32992 and the editor switch 32867 (IL), 32868 (LD), 32869 (SFC).
    void OnCompile();
    void ConvertActiveProgram(int type);
    // The online operations' view of the frame (IOnlineFrame).
    platform::TargetId CommTarget() override { return m_nCommTarget; }
    CDCenter* DataCenter() override;
    CProjCenter* ProjectCenter() override;
    using IOnlineFrame::ReportCommResult;
    void ReportCommResult(int result, const std::string& operation, const std::string& firstList,
                          const std::string& secondList, int variant) override;
    bool StopPLCIfRunning(bool ask) override;
    bool RunPLCIfStopped() override;
    void RunStateFound(int state, bool byCommand) override;
    bool CheckDownloadPassword() override;
    bool CheckMonitorPassword() override;
    // A handler of a communication result message (WM_USER+106, +203, +204 ...) posted to CommTarget().
    void SetCommMessageHandler(uint32_t message, std::function<platform::LRESULT(platform::WPARAM, platform::LPARAM)> handler);
    // The question guard of the run-state notification (raised while the stop command asks).
    int IsAskingLeaveOnline() const { return m_bAskingLeaveOnline; }
    // The PLC control commands (run, stop, reset, erasing); null before Create.
    CPLCControl* PLCControl() const { return m_pPLCControl.get(); }
    // The dialog runners and the random source of the control commands (tests replace them).
    void SetPLCControlHooks(const struct structPLCControlHooks& hooks);
    // Download, upload, comparison and the compile-result file with their dialog runners; null before Create.
    CFrameTransfer* Transfer() const { return m_pTransfer.get(); }
    // How the tool commands start programs beside the IDE (Sim, Power); tests record the child.
    void SetToolProcessStarter(ProcessStarter starter);
    // Sets the dial baud rate from the link settings of the protocol in use.
    void GetDialBaudRate();
    int DialBaudRate() const { return m_nDialBaud; }
    // The state the enabling rules see.
    structFrameState FrameState() const;
    // Re-evaluates every command's enabled and checked state (also run when idle).
    void UpdateCommandUI();

    // ---- monitoring and online modify (MainFrameMonitor.cpp) ----
    // The monitoring logic and its timers (null before Create).
    CMonitorControl* MonitorControl() const { return m_pMonitor.get(); }
    CQtTimerDriver* MonitorTimers() const { return m_pMonitorTimers.get(); }
    // The modem dial-up's carrier watch (timer 4); null before Create.
    CQtTimerDriver* ModemTimers() const;
    void OnMonitor();
    void OnOnlineModify();
    void StartMonitoring();
    void StopMonitoring();
    // Enters or leaves online modify; false when the PLC refused.
    bool SetOnlineModifyState(bool on);
    void SolidifyPLCProgram();
    void UnforceAllElements() override;
    // The question guard (raised while a persist question is open).
    void SetAskingLeaveOnline(int asking);
    CForceTable* GetForceTable() override;
    // SetMonitorMode on the document of every MDI child, from the active one on.
    void SetMonitorModeAll(bool on);
    // The open documents and the find sheet learn the online-modify flag.
    void UpdateOnlineModifyMode();
    // The element value backup (33138), restore (33139) and the data block from RAM (33024).
    void OnBackupRAM();
    void OnRestoreRAM();
    void OnDataBlockFromRAM();
    // The element value dialog in a mode (0 force, 1 write, 2 unforce, 3 the force table) for the elements.
    void OpenDebugSetDlg(int mode, const CSoftAddrMap* elements);
    // Runs a dialog of these commands modally (tests replace the runner); the dialog's end code.
    int RunMonitorDialog(QDialog& dialog);
    std::function<int(QDialog&)> m_fnRunMonitorDialog;

    CCommandRouter& Router() { return m_router; }
    // The active editor view when it handles commands of its own, or null.
    IViewCommandTarget* ActiveCommandTarget() const;
    // Runs a command: the active view first, then the frame's handlers; false when nobody ran it.
    bool ExecuteCommand(int id);
    QAction* Action(int id) const;
    QToolBar* ToolBar(int barId) const;
    QList<QToolBar*> ToolBars() const { return m_toolbars; }
    QLabel* StatusPane(int index) const;
    QDockWidget* WorkspaceBar() const { return m_pWorkspaceBar; }
    QDockWidget* InstructionBar() const { return m_pInstructionBar; }
    // The two trees (null when the frame was made without an application).
    CWorkspaceBar* ProjectTree() const { return m_pProjectTree; }
    CZhiLingBar* InstructionTree() const { return m_pInstructionTree; }
    // Rebuilds the instruction tree for the active editor (always when forced).
    void UpdateInstructionTree(bool force) override;
    COutputBar* OutputBar() const { return m_pOutputBar; }
    QMdiArea* MdiArea() const { return m_pMdiArea; }
    CFRDlg* FindSheet() const { return m_pFindSheet; }
    CFRDlg* GetFindReplaceDlg() const { return m_pFindSheet; }
    // A request of the find sheet goes on to the active view.
    long OnFindReplaceRequest(int kind);
    // Opens the find sheet on page 0 (find), 1 (replace) or 2 (go to) for the active view.
    void ShowFindReplaceDlg(int page);
    // Another document became active (or its read-only state changed): replacing
    // follows it; without a document the sheet window closes.
    void UpdateFindReplaceDlg(CMDIDocBase* document);
    QComboBox* ZoomCombo() const { return m_pZoomCombo; }
    // The help's index file ("Help/Tarvik.idx" beside the program).
    void SetHelpFilePath(const std::string& path) { m_strHelpPath = path; }
    // Help (nothing in the English UI): the index at the keyword, and its
    // page when the index has it; the contents on a context's topic (0: the
    // topic of the active window); the contents on the start page (33052,
    // which in the English UI says where the help is).
    void ShowHelpKeyword(const std::string& keyword) override;
    void ShowHelpContext(unsigned context) override;
    void OnHelpTopics();
    // The help window; null until help was first asked for.
    CHelpViewer* HelpViewer() const { return m_pHelpViewer; }

    // Whether the window layout is written at close (not after a change of the UI language).
    void SetSaveWorkspace(bool save) { m_bSaveWorkspace = save; }
    void SaveWorkspaceState();
    bool RestoreWorkspaceState();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Once the frame has the focus, a window opened while it was hidden becomes the current one.
    void changeEvent(QEvent* event) override;
    // A command's prompt stands in the message pane while the pointer rests on it.
    bool event(QEvent* event) override;
    // F1 that no window below handled: the help of the active window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createActions();
    QMenu* buildMenu(const struct structMenuItem& item, QWidget* parent);
    // An item of a menu of its own (an editor's item, a recent project) that runs a command.
    QAction* addMenuOnlyAction(QMenu* menu, int id, const QString& text, QAction* before);
    void addEditorMenus(QMenuBar* bar, const std::vector<struct structEditorMenu>& menus);
    bool createToolbars();
    bool createStatusBar();
    bool createPanes();
    void registerHandlers();
    void toggleBar(QWidget* bar, bool activate);
    void onZoomScale(int id);
    void onAbout();
    void registerProjectHandlers();
    // A new project from a foreign program file, filled by the import job.
    void ImportForeignProgram();
    void registerProjectFindHandlers();
    void registerCompileHandlers();
    void refreshLadderViews(int option, int result);
    void registerOnlineCoreHandlers();
    void registerClockAndCardHandlers();
    void registerTransferHandlers();
    friend class CFrameTransfer;
    void registerMonitorHandlers();
    // Copies the monitoring logic's flags into the frame's own.
    void syncMonitorState();
    void updateMonitorCommandUI();
    void registerInfoHandlers();
    void registerWindowHandlers();
    void registerModemHandlers();
    void registerGPRSHandlers();
    CChildFrame* childOf(const CMDIDocBase* document) const;
    // Keeps a new document window maximised under its tab.
    void watchChild(CChildFrame* child);

    CCommandRouter m_router;
    std::map<int, QAction*> m_actions;
    // Items of the bar's editor menus and recent projects: the same command may stand twice.
    std::multimap<int, QAction*> m_menuOnlyActions;
    std::vector<QAction*> m_recentActions;
    int m_nMenuResource = -1;
    // The bar shows the local variable pane's menus (the pane has the focus).
    bool m_bMenuForPane = false;
    bool m_bMaximizing = false;
    QList<QToolBar*> m_toolbars;
    QList<QLabel*> m_statusPanes;
    // The message pane's own text, shown again when a prompt goes; whether a prompt stands.
    QString m_strStatusText;
    bool m_bPrompting = false;
    QMdiArea* m_pMdiArea = nullptr;
    QDockWidget* m_pWorkspaceBar = nullptr;
    QDockWidget* m_pInstructionBar = nullptr;
    CWorkspaceBar* m_pProjectTree = nullptr;
    CZhiLingBar* m_pInstructionTree = nullptr;
    COutputBar* m_pOutputBar = nullptr;
    CZoomComboButton* m_pZoomCombo = nullptr;
    CFRDlg* m_pFindSheet = nullptr;
    std::string m_strHelpPath;
    CHelpViewer* m_pHelpViewer = nullptr;
    // The help window, made and opened on the help folder when first needed.
    CHelpViewer* helpViewer();

    // Without an application (tests of the bare frame) the pending action lives here.
    int m_nPendingAction = 0;
    std::unique_ptr<CCompileDispatch> m_pDispatch;
    CGDIItems m_GDIItems;
    structPCLinkState m_link;
    int m_nOverwriteMode = 1;
    int m_nMonitoring = 0;
    int m_bOnlineModify = 0;
    int m_bAskingLeaveOnline = 0;
    int m_nDialBaud = 9600;
    platform::TargetId m_nCommTarget = 0;
    std::map<uint32_t, std::function<platform::LRESULT(platform::WPARAM, platform::LPARAM)>> m_commHandlers;
    std::unique_ptr<CPLCControl> m_pPLCControl;
    std::shared_ptr<CFrameTransfer> m_pTransfer;
    // Monitoring: the window side, the timers and the logic (destroyed in reverse order).
    std::unique_ptr<IMonitorHost> m_pMonitorHost;
    std::unique_ptr<CQtTimerDriver> m_pMonitorTimers;
    std::unique_ptr<CMonitorControl> m_pMonitor;
    // The information, link-settings and tool commands (MainFrameInfo.cpp).
    std::shared_ptr<struct structInfoCommands> m_pInfoCommands;
    // The modem dial-up (MainFrameModem.cpp).
    std::shared_ptr<struct structModemDialUp> m_pModem;
    std::shared_ptr<struct structGPRSService> m_pGPRS;
    bool m_bSaveWorkspace = true;
    bool m_bCreated = false;
    std::unique_ptr<platform::CQtBusyWaiter> m_pBusyWaiter;
};
