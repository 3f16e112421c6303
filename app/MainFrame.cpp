/*
 * Runs the main window: it builds menus, toolbars, status panes and docks, routes commands and
 * keeps their enabled and checked states current. An action's command goes through ExecuteCommand,
 * which offers it to the active view first and then to m_router with a snapshot from FrameState.
 * UpdateCommandUI asks the same two in the same order, so the items reflect the route a command
 * takes. The actions in m_actions live as long as the frame, while m_menuOnlyActions is emptied at
 * each rebuild of the menu bar. Create has to succeed before the window is used; closeEvent
 * decides whether it may close.
 */
#include "MainFrame.h"

#include "platform/qt/QtBusyWaiter.h"
#include "ModemPane.h"
#include "PLCStatePane.h"
#include "platform/qt/MacStyle.h"

#include "AboutDlg.h"
#include "comm/Comm.h"
#include "docview/CommandIds.h"
#include "docview/ViewCommandTarget.h"
#include "CommandTable.h"
#include "docview/ChildFrame.h"
#include "docview/EditorMenu.h"
#include "FindSheet.h"
#include "docview/MDIDocBase.h"
#include "FrameCloseGuard.h"
#include "LanguageList.h"
#include "ModelLibraryQuery.h"
#include "OutputBar.h"
#include "QtTranslation.h"
#include "platform/qt/WindowFit.h"
#include "SettingsDefaults.h"
#include "SplashWnd.h"
#include "TarvikApp.h"
#include "ToolbarIcons.h"
#include "WizardCommands.h"
#include "RecentFileList.h"
#include "WorkspaceBar.h"
#include "ZhiLingBar.h"

#include "help/viewer/HelpViewer.h"
#include "online/PLCControl.h"

#include "model/Crypter.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/FileHelpers.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "platform/PathUtil.h"
#include "platform/Registry.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLineEdit>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyleFactory>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <set>

namespace {

// createActions gives the Cut, Copy and Paste keys to these same ids; ExecuteCommand tests them to
// keep those keys inside the zoom box.
constexpr int k_nCut = 57635;
constexpr int k_nCopy = 57634;
constexpr int k_nPaste = 57637;

QString loadText(unsigned id) { return QString::fromStdString(g_fLoadString(id)); }

unsigned long colorRef(const QColor& c) { return g_fRGB(c.red(), c.green(), c.blue()); }

// True for the ids of toolbars, whose check mark UpdateCommandUI takes from the bar's visibility.
bool isBarToggle(int id)
{
    for (const auto& bar : g_fToolbars())
        if (bar.nBarId == id) return true;
    return false;
}

constexpr int k_nSymbolCommand = 32938;
constexpr int k_nMainMenuResource = 128;
constexpr int k_nFileMenu = 64001;
constexpr int k_nPLCMenu = 64004;
// Recent projects take consecutive ids from here: four entries use 57616 to 57619, and an entry's
// index is its id less this value.
constexpr int k_nRecentFirst = 57616;
constexpr int k_nRecentEntries = 4;

QTreeWidget* makeTree(QWidget* parent)
{
    auto* tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setFrameShape(QFrame::NoFrame);
    tree->setRootIsDecorated(true);
    tree->setUniformRowHeights(true);
    return tree;
}

} // namespace

// Sets up only the waiter and the find sheet; the bars, panes and actions come in Create, which
// can report a failure.
CMainFrame::CMainFrame()
{
    setObjectName("MainFrame");
    // While the UI thread waits for a PLC command it goes on serving the
    // window and shows that the command runs, with a way to give it up.
    m_pBusyWaiter = std::make_unique<platform::CQtBusyWaiter>();
    // In a Chinese UI the waiter keeps the texts it starts with.
    if (!g_fIsChineseUI())
        m_pBusyWaiter->SetTexts(QStringLiteral("The command is running, please wait..."), QStringLiteral("Cancel"));
    // The find sheet lives as long as the frame.
    m_pFindSheet = new CFRDlg(62757, this, 0);
    // The sheet's help is the help of the window it works on.
    connect(m_pFindSheet, &CFRDlg::helpRequested, this, [this] { ShowHelpContext(0); });
    m_pFindSheet->SetOwner([this](int kind) { return OnFindReplaceRequest(kind); });
}

CMainFrame::~CMainFrame()
{
    // The document area outlives this part of the object: its activation
    // signals must not reach the frame while it goes.
    if (m_pMdiArea) disconnect(m_pMdiArea, nullptr, this, nullptr);
    // A project closed after the frame has nothing of the frame's to close.
    if (CTarvikApp* app = CTarvikApp::Instance()) app->SetClosePort({});
    // The protocol version in use is remembered for the next run.
    if (CResourceCenter::m_pSimpleDatas) CResourceCenter::m_pSimpleDatas->Set("nPLCVersion", static_cast<int>(CComm::m_nPLCVersion.load()));
    // The protocol version was read from CComm above, before this call takes the link down.
    CComm::Destroy();
    m_pBusyWaiter.reset();
    if (m_nCommTarget) platform::CMessagePort::Instance().Unregister(m_nCommTarget);
    // The output pane is a child of the frame and is deleted only after this body, by the base
    // class, so the error centre lets go of it first.
    CErrorCenter::SetOutputWnd(0);
    CErrorCenter::Destroy();
    CCrypter::Destroy();
    CSplashWnd::HideSplashScreen();
    // The sheet's callbacks reach into the frame, so it is deleted here while the frame's members
    // still exist, not later with the other children.
    delete m_pFindSheet;
    m_pFindSheet = nullptr;
    delete m_pHelpViewer;
    m_pHelpViewer = nullptr;
}

// The order of the steps matters: actions before the toolbars that show them, bars and panes
// before they are arranged and before handlers capture their pointers, default settings before the
// find sheet reads them. A second call after success does nothing.
bool CMainFrame::Create()
{
    if (m_bCreated) return true;
    // Qt's own texts speak the UI language too.
    g_fInstallQtTranslation(static_cast<int>(g_fGetUILangID()));
    // Every dialog opens at a size that shows its fields and its tables' columns.
    g_fInstallWindowFitter(QCoreApplication::instance());
    setWindowIcon(CToolbarIcons::ProgramIcon());
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks | QMainWindow::AllowNestedDocks);

    // The documents: tabs at the top with icons and close buttons.
    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setObjectName("MdiArea");
    m_pMdiArea->setViewMode(QMdiArea::TabbedView);
    m_pMdiArea->setTabsClosable(true);
    m_pMdiArea->setTabsMovable(true);
    m_pMdiArea->setDocumentMode(true);
    m_pMdiArea->setTabPosition(QTabWidget::North);
    // A window that closes hands the front to the one used before it.
    m_pMdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    m_pMdiArea->setBackground(QColor(0xe4, 0xe8, 0xee));
    setCentralWidget(m_pMdiArea);
    // The find sheet follows the active document's read-only state.
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this] {
        // The active child may be null, as after the last window has closed. The find sheet is
        // then not told, but the menu bar still has to go back to the main menu.
        if (CChildFrame* child = ActiveChild()) UpdateFindReplaceDlg(child->GetActiveDocument());
        // The documents stay tabs filling the area, whichever window went;
        // the bar carries the menus of the window now in front.
        KeepChildrenMaximized();
        // A menu resource of -1 means that no menu bar is loaded yet; LoadMenuBar sets it, and
        // before that there is nothing to rebuild.
        if (m_nMenuResource != -1) UpdateMenuBarForActiveChild();
    });
    // The focus going between a program's editor and its local variable pane
    // changes the menus (after the window has taken note of its active view).
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (m_nMenuResource != -1) UpdateMenuBarForActiveChild();
    }, Qt::QueuedConnection);

    // The menu bar (its items come from LoadMenuBar).
    menuBar()->setObjectName("MenuBar");
    menuBar()->setAccessibleName(loadText(62685));
    createActions();

    // The steps run from left to right and stop at the first failure. The toolbars look their
    // buttons up with Action, so createActions comes before them.
    if (!createToolbars() || !createStatusBar() || !createPanes()) return false;
    // Without an application object there is no dispatch, and UpdateCommandUI leaves out the
    // editor switch.
    if (CTarvikApp* app = CTarvikApp::Instance()) m_pDispatch = std::make_unique<CCompileDispatch>(*app);
    ArrangeControlBars();
    registerHandlers();

    // Fills in the settings from which the find sheet and the protocol version are read just
    // below.
    InitDefaultSettings();
    ApplyCommSettings();
    // The find sheet takes the last texts and options once, at set-up.
    m_pFindSheet->InitFromSettings(CResourceCenter::m_pSimpleDatas);
    int version = 0;
    if (CResourceCenter::m_pSimpleDatas && CResourceCenter::m_pSimpleDatas->Get("nPLCVersion", version))
        CComm::m_nPLCVersion = version;

    // This size holds until a stored geometry replaces it. The restore has to follow the creation
    // of bars and docks, because Qt matches a saved layout to them by object name.
    resize(1280, 800);
    RestoreWorkspaceState();
    UpdateFrameTitle();
    CSplashWnd::ShowSplashScreen(this);
    ResetVisualManager();

    // Enabled states and check marks are polled four times a second, so a change that no command
    // or menu caused still shows within about a quarter of a second.
    auto* idle = new QTimer(this);
    connect(idle, &QTimer::timeout, this, &CMainFrame::UpdateCommandUI);
    idle->start(250);
    // UpdateCommandUI uses the docks, status panes and several actions without a null test;
    // FillRecentProjects waits for this flag before it calls it.
    m_bCreated = true;
    UpdateCommandUI();
    return true;
}

// Makes one shared action per command, owned by the frame, which menus and toolbars both show.
// Each starts disabled until UpdateCommandUI finds it allowed. The zoom box's entry in m_actions
// is added later by createToolbars.
void CMainFrame::createActions()
{
    // A check mark shows only on a checkable action, so a command whose mark UpdateCommandUI sets
    // has to be listed here or in one of the groups below.
    const std::set<int> checkable = {59392, 59393, 32959, 32854, 32972, 32917, 33011, 33016, 32803, 32804,
                                     32805, 32938, 33055, 32899, 32893, 33112};
    for (int id : g_fAllCommandIds()) {
        if (id == cmd::ID_ZOOM_COMBO) continue; // the zoom box is a widget of its toolbar
        auto* action = new QAction(QString::fromStdString(g_fCommandText(id)), this);
        action->setData(id);
        action->setObjectName(QString("cmd%1").arg(id));
        const QString tip = QString::fromStdString(g_fCommandTip(id));
        action->setToolTip(tip);
        action->setStatusTip(QString::fromStdString(g_fCommandPrompt(id)));
        action->setIcon(CToolbarIcons::CommandIcon(id));
        action->setIconVisibleInMenu(true);
        action->setCheckable(checkable.count(id) != 0);
        action->setEnabled(false);
        // A click flips a checkable action's mark before the command runs; the update afterwards
        // puts the mark back to the real state, also when the command was refused.
        connect(action, &QAction::triggered, this, [this, id] {
            ExecuteCommand(id);
            UpdateCommandUI();
        });
        m_actions[id] = action;
    }
    // Marking one action of a group clears the others, and ExclusiveOptional also allows a group
    // without a mark. The ids have to be among g_fAllCommandIds, since operator[] would otherwise
    // add a null action and use it.
    auto exclusive = [this](std::initializer_list<int> ids) {
        auto* group = new QActionGroup(this);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        for (int id : ids) {
            m_actions[id]->setCheckable(true);
            group->addAction(m_actions[id]);
        }
    };
    exclusive({32874, 32875, 32876, 32877, 32878, 32879, 32880});
    exclusive({33123, 33124, 33125});
    exclusive({32867, 32868, 32869});
    m_actions[cmd::ID_FILE_NEW_PROJECT]->setShortcut(QKeySequence::New);
    m_actions[cmd::ID_FILE_OPEN_PROJECT]->setShortcut(QKeySequence::Open);
    m_actions[cmd::ID_FILE_SAVE_PROJECT]->setShortcut(QKeySequence::Save);
    m_actions[57643]->setShortcut(QKeySequence::Undo);
    // Redo answers Ctrl+Y and Ctrl+Shift+Z in every editor, whatever the desktop's own redo key.
    QList<QKeySequence> redo{QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
    // The desktop's own redo keys are added behind the two fixed ones, without repeats, so Ctrl+Y
    // stays the first and is the one menus show.
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Redo))
        if (!redo.contains(key)) redo << key;
    m_actions[57644]->setShortcuts(redo);
    m_actions[57635]->setShortcut(QKeySequence::Cut);
    m_actions[57634]->setShortcut(QKeySequence::Copy);
    m_actions[57637]->setShortcut(QKeySequence::Paste);
    m_actions[57636]->setShortcut(QKeySequence::Find);
    m_actions[57641]->setShortcut(QKeySequence::Replace);
    m_actions[57607]->setShortcut(QKeySequence::Print);
    m_actions[32992]->setShortcut(QKeySequence(Qt::Key_F7));
    m_actions[cmd::ID_APP_EXIT]->setMenuRole(QAction::QuitRole);
    m_actions[cmd::ID_APP_ABOUT]->setMenuRole(QAction::AboutRole);
}

// Builds a popup and, by calling itself, the popups inside it. Each inner menu has the outer one
// as parent and is deleted with it, while the command actions belong to the frame and outlast the
// menu.
QMenu* CMainFrame::buildMenu(const structMenuItem& item, QWidget* parent)
{
    auto* menu = new QMenu(loadText(static_cast<unsigned>(item.nId)), parent);
    menu->setObjectName(QString("menu%1").arg(item.nId));
    menu->setToolTipsVisible(false);
    for (const auto& child : item.children) {
        switch (child.nKind) {
        case structMenuItem::EnumKind::Separator: menu->addSeparator(); break;
        case structMenuItem::EnumKind::Popup: menu->addMenu(buildMenu(child, menu)); break;
        case structMenuItem::EnumKind::Command:
            // A command that has no action is left out of the menu.
            if (QAction* a = Action(child.nId)) menu->addAction(a);
            break;
        }
    }
    // States are refreshed as the menu opens, without waiting for the timer.
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
    return menu;
}

// Makes an action for one menu, such as an editor's item or a recent project. The menu owns it, so
// it dies when the bar is rebuilt; m_menuOnlyActions holds it meanwhile so that UpdateCommandUI
// can enable it. A null "before" appends the item at the end.
QAction* CMainFrame::addMenuOnlyAction(QMenu* menu, int id, const QString& text, QAction* before)
{
    auto* action = new QAction(text, menu);
    action->setData(id);
    action->setObjectName(QString("menuCmd%1").arg(id));
    action->setStatusTip(QString::fromStdString(g_fCommandPrompt(id)));
    action->setIcon(CToolbarIcons::CommandIcon(id));
    action->setIconVisibleInMenu(true);
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id] {
        ExecuteCommand(id);
        UpdateCommandUI();
    });
    menu->insertAction(before, action);
    m_menuOnlyActions.emplace(id, action);
    return action;
}

// Adds the active editor's items to the bar, either behind a separator in a popup of the main menu
// or in a popup of their own. Own popups are inserted before the same PLC entry one after another,
// so they keep their order; without a PLC menu they go to the end.
void CMainFrame::addEditorMenus(QMenuBar* bar, const std::vector<structEditorMenu>& menus)
{
    // The PLC menu follows the editors' own popups.
    QAction* beforePLC = nullptr;
    for (QAction* popup : bar->actions())
        if (popup->menu() && popup->menu()->objectName() == QString("menu%1").arg(k_nPLCMenu)) beforePLC = popup;
    for (const structEditorMenu& editorMenu : menus) {
        QMenu* target = nullptr;
        if (editorMenu.nMainPopup != 0) {
            // The popup is found by the name buildMenu gave it; if the bar has none, this editor's
            // group is skipped.
            target = bar->findChild<QMenu*>(QString("menu%1").arg(editorMenu.nMainPopup));
            if (!target) continue;
            target->addSeparator();
        } else {
            target = new QMenu(QString::fromStdString(editorMenu.strCaption), bar);
            target->setObjectName("EditorMenu");
            connect(target, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
            bar->insertMenu(beforePLC, target);
        }
        for (const structEditorMenuItem& item : editorMenu.items) {
            if (item.nCommand == 0) {
                target->addSeparator();
                continue;
            }
            // An item without a text of its own takes the command's usual text.
            const std::string text = item.strText.empty() ? g_fCommandText(item.nCommand) : item.strText;
            addMenuOnlyAction(target, item.nCommand, QString::fromStdString(text), nullptr);
        }
    }
}

// Rebuilds the whole bar: main menu first, then the active window's menus inserted into it, then
// the recent projects. It also notes which window kind and pane the bar was built for, which
// UpdateMenuBarForActiveChild compares.
void CMainFrame::LoadMenuBar()
{
    QMenuBar* bar = menuBar();
    // These maps point to actions owned by the old popups. They are emptied before the popups go,
    // so that UpdateCommandUI does not touch a deleted action.
    m_menuOnlyActions.clear();
    m_recentActions.clear();
    bar->clear();
    // The old popups go with the bar's next event loop turn; their names must not be found again.
    for (QMenu* old : bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        old->setObjectName(QString());
        old->deleteLater();
    }
    for (const auto& item : g_fMainMenu()) bar->addMenu(buildMenu(item, bar));
    CChildFrame* child = ActiveChild();
    // Without a window the bar counts as that of resource 128, the same value
    // UpdateMenuBarForActiveChild works out.
    m_nMenuResource = child ? child->MenuResourceId() : k_nMainMenuResource;
    m_bMenuForPane = child && child->IsTableViewActive();
    if (child) addEditorMenus(bar, child->EditorMenus());
    if (QMenu* file = bar->findChild<QMenu*>(QString("menu%1").arg(k_nFileMenu)))
        connect(file, &QMenu::aboutToShow, this, &CMainFrame::FillRecentProjects);
    FillRecentProjects();
}

// Window and focus changes come often, so the bar is rebuilt only when the menu resource or the
// active pane differs from what LoadMenuBar noted.
void CMainFrame::UpdateMenuBarForActiveChild()
{
    CChildFrame* child = ActiveChild();
    const int wanted = child ? child->MenuResourceId() : k_nMainMenuResource;
    const bool pane = child && child->IsTableViewActive();
    if (wanted != m_nMenuResource || pane != m_bMenuForPane) LoadMenuBar();
}

// Replaces the recent projects in the File menu. It runs after each rebuild of the bar and again
// whenever the File menu opens, so it first takes out what the last run put in, its separator
// included.
void CMainFrame::FillRecentProjects()
{
    QMenu* file = menuBar()->findChild<QMenu*>(QString("menu%1").arg(k_nFileMenu));
    if (!file) return;
    for (QAction* old : m_recentActions) {
        // The entry leaves the map before the action is deleted, because UpdateCommandUI goes
        // through the map on each pass. The search is by pointer, as m_recentActions holds no ids.
        for (auto it = m_menuOnlyActions.begin(); it != m_menuOnlyActions.end();)
            it = it->second == old ? m_menuOnlyActions.erase(it) : std::next(it);
        file->removeAction(old);
        // Deleted only when control is back in the event loop, since the action may be the one
        // whose signal is still being handled.
        old->deleteLater();
    }
    m_recentActions.clear();
    // The entries stand above the separator before Exit, as "&1 path".
    QAction* exitAction = Action(cmd::ID_APP_EXIT);
    const QList<QAction*> items = file->actions();
    const qsizetype exitAt = items.indexOf(exitAction);
    // The place is the separator directly above Exit, or Exit itself when no separator stands
    // there.
    QAction* before = exitAt > 0 && items[exitAt - 1]->isSeparator() ? items[exitAt - 1] : exitAction;
    CTarvikApp* app = CTarvikApp::Instance();
    const CRecentFileList* recent = app ? app->RecentFileList() : nullptr;
    const int count = recent ? std::min(recent->GetCount(), k_nRecentEntries) : 0;
    for (int i = 0; i < count; ++i) {
        QString path = QString::fromStdString(recent->GetEntry(i));
        // A single ampersand in a path would be read as the mark of a shortcut letter. The path is
        // filled in after the number, so a "%1" in it is not taken for a place marker.
        path.replace("&", "&&");
        m_recentActions.push_back(
            addMenuOnlyAction(file, k_nRecentFirst + i, QString("&%1 %2").arg(i + 1).arg(path), before));
    }
    if (count > 0) {
        // A separator of their own above them (the one below stays Exit's).
        QAction* separator = new QAction(file);
        // With two projects the menu ends in: separator, &1, &2, separator, Exit. This separator
        // is kept in m_recentActions so that the next run removes it with the entries.
        separator->setSeparator(true);
        file->insertAction(m_recentActions.front(), separator);
        m_recentActions.push_back(separator);
    }
    if (m_bCreated) UpdateCommandUI();
}

// Makes the toolbars from the table, where id 0 stands for a separator and a command without an
// action is skipped. The barId property is what ToolBar searches by.
bool CMainFrame::createToolbars()
{
    for (const auto& info : g_fToolbars()) {
        auto* bar = new QToolBar(loadText(static_cast<unsigned>(info.nCaptionId)), this);
        bar->setObjectName(info.strName);
        bar->setProperty("barId", info.nBarId);
        bar->setIconSize(QSize(20, 20));
        bar->setMovable(true);
        bar->setFloatable(true);
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        for (int id : info.buttons) {
            if (id == 0) {
                bar->addSeparator();
            } else if (id == cmd::ID_ZOOM_COMBO) {
                m_pZoomCombo = new CZoomComboButton(bar);
                m_pZoomCombo->setObjectName("ZoomCombo");
                m_pZoomCombo->FillZoomList();
                m_pZoomCombo->setToolTip(loadText(32997));
                // The box's wrapping action goes into m_actions under the zoom command, so
                // UpdateCommandUI enables and disables the box like a button.
                QAction* holder = bar->addWidget(m_pZoomCombo);
                holder->setData(cmd::ID_ZOOM_COMBO);
                holder->setEnabled(false);
                m_actions[cmd::ID_ZOOM_COMBO] = holder;
                // The chosen index is not passed on; the handler set in registerHandlers reads it
                // from the box.
                connect(m_pZoomCombo, qOverload<int>(&QComboBox::activated), this, [this] {
                    m_router.Execute(cmd::ID_ZOOM_COMBO, FrameState());
                });
            } else if (QAction* a = Action(id)) {
                bar->addAction(a);
            }
        }
        // The bar's own menu: the bars to show and the customisation.
        bar->setContextMenuPolicy(Qt::PreventContextMenu);
        m_toolbars.push_back(bar);
    }
    // The frame counts on seven toolbars; with another number Create fails.
    return m_toolbars.size() == 7;
}

// Makes five panes: the message text, then modem, run state, insert or overwrite mode and
// position. Other methods reach them by index, 0 for the message and 3 and 4 for the last two, so
// the order must not change.
bool CMainFrame::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar");
    bar->setSizeGripEnabled(false);
    m_strStatusText = loadText(64019);
    auto* message = new QLabel(m_strStatusText, bar);
    message->setObjectName("StatusPane0");
    bar->addWidget(message, 1);
    m_statusPanes.push_back(message);
    // The width at index i belongs to pane i + 1, as pane 0 stretches over the rest of the bar.
    const int widths[] = {g_fIsChineseUI() ? 120 : 150, 70, 40, 150};
    for (int i = 0; i < 4; ++i) {
        QLabel* pane = i == 0 ? new CModemPane(bar) : i == 1 ? new CPLCStatePane(bar) : new QLabel(bar);
        pane->setObjectName(QString("StatusPane%1").arg(i + 1));
        pane->setAlignment(i == 2 ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
        pane->setFrameShape(QFrame::StyledPanel);
        pane->setFrameShadow(QFrame::Sunken);
        // The run state's pane is as wide as its picture and text need (never narrower than designed).
        if (auto* state = qobject_cast<CPLCStatePane*>(pane)) state->SetLeastWidth(widths[i]);
        else pane->setFixedWidth(widths[i]);
        bar->addPermanentWidget(pane);
        m_statusPanes.push_back(pane);
    }
    return m_statusPanes.size() == 5;
}

bool CMainFrame::createPanes()
{
    const auto features = QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable
        | QDockWidget::DockWidgetClosable;
    CTarvikApp* app = CTarvikApp::Instance();
    // Without an application object two plain docks with empty trees take the places of the real
    // ones, so the code that arranges and toggles them needs no special case.
    if (app) {
        m_pProjectTree = new CWorkspaceBar(this, *app);
        m_pWorkspaceBar = m_pProjectTree;
        m_pInstructionTree = new CZhiLingBar(this, *app);
        m_pInstructionBar = m_pInstructionTree;
        // Only the program editors ask for their instruction set; other windows keep the one on show.
        connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this] {
            if (m_pInstructionTree && ActiveChild()) m_pInstructionTree->OnEditorViewActivated(GetActiveViewType());
        });
    } else {
        m_pWorkspaceBar = new QDockWidget(loadText(63024), this);
        m_pWorkspaceBar->setObjectName("WorkspaceBar");
        m_pWorkspaceBar->setWidget(makeTree(m_pWorkspaceBar));
        m_pInstructionBar = new QDockWidget(loadText(63026), this);
        m_pInstructionBar->setObjectName("ZhiLingBar");
        m_pInstructionBar->setWidget(makeTree(m_pInstructionBar));
    }
    m_pWorkspaceBar->setProperty("barId", cmd::ID_VIEW_WORKSPACE);
    m_pWorkspaceBar->setFeatures(features);
    m_pInstructionBar->setProperty("barId", cmd::ID_VIEW_INSTRUCTIONS);
    m_pInstructionBar->setFeatures(features);

    m_pOutputBar = new COutputBar(this);
    m_pOutputBar->setProperty("barId", cmd::ID_VIEW_OUTPUT);
    m_pOutputBar->setFeatures(features);
    m_pOutputBar->SetFrame(this);
    m_pOutputBar->SetHideCommand([this] { ExecuteCommand(32974); });
    m_pOutputBar->SetHelpHandler([this](const std::string& code) { ShowHelpKeyword(code); });
    // Messages of the error centre go to this pane from here on; the destructor undoes it.
    CErrorCenter::SetOutputWnd(m_pOutputBar->Target());
    return true;
}

// Lays out the bars and docks in their default places. It runs before RestoreWorkspaceState, so a
// stored layout replaces it. ToolBar has to find each id used here, since the results go on
// without a null test.
void CMainFrame::ArrangeControlBars()
{
    auto bar = [this](int id) { return ToolBar(id); };
    // One row: standard, compile, PLC (and the bookmark bar, hidden); the next: SFC, ladder (and zoom, hidden).
    for (int id : {59392, 32854, 32972, 32959}) addToolBar(Qt::TopToolBarArea, bar(id));
    addToolBarBreak(Qt::TopToolBarArea);
    for (int id : {33011, 32917, 33016}) addToolBar(Qt::TopToolBarArea, bar(id));
    bar(32959)->hide();
    bar(33016)->hide();

    // The trees share the left side as tabs (the project tree in front), the output pane the bottom.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    // The left area takes both left corners, so the trees stand at full height and the output pane
    // begins to their right.
    setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
    addDockWidget(Qt::LeftDockWidgetArea, m_pWorkspaceBar);
    addDockWidget(Qt::LeftDockWidgetArea, m_pInstructionBar);
    // Joining the docks may put the second one in front, so the project tree is raised afterwards.
    tabifyDockWidget(m_pWorkspaceBar, m_pInstructionBar);
    m_pWorkspaceBar->raise();
    addDockWidget(Qt::BottomDockWidgetArea, m_pOutputBar);
    resizeDocks({m_pWorkspaceBar}, {220}, Qt::Horizontal);
    resizeDocks({m_pOutputBar}, {150}, Qt::Vertical);
}

// Sets the style and the font for the whole application. When Fusion cannot be made the current
// style stays, and when none of the listed faces is installed the font stays.
void CMainFrame::ResetVisualManager()
{
    // The IDE's look over Qt's Fusion style.
    if (QStyle* fusion = QStyleFactory::create("Fusion")) qApp->setStyle(new CMacStyle(fusion));
    // A face that has the Chinese glyphs, so that the UI's own texts render.
    const QStringList families = QFontDatabase::families();
    // The first face of this list that is installed is used, so the order is an order of
    // preference.
    for (const char* face : {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans SC"}) {
        if (families.contains(face)) {
            QFont font(face);
            font.setPointSize(9);
            qApp->setFont(font);
            break;
        }
    }
}

// Hands the settings code what it cannot find out without Qt: the palette's colours, the documents
// folder and a way to get the first model.
void CMainFrame::InitDefaultSettings()
{
    if (!CResourceCenter::m_pSimpleDatas) return;
    const QPalette palette = qApp->palette();
    structSettingsEnvironment env;
    env.clrWindow = colorRef(palette.color(QPalette::Base));
    env.clrHighlight = colorRef(palette.color(QPalette::Highlight));
    env.clrHighlightText = colorRef(palette.color(QPalette::HighlightedText));
    env.clrMenuText = colorRef(palette.color(QPalette::WindowText));
    // Passed as a function, so the model library is queried only if the settings code calls it.
    env.fnFirstModel = [] { return g_fQueryFirstModel(g_fGetConfigPath()); };
    env.strDocumentsPath = platform::g_fDocumentsDirectory();
    g_fInitDefaultSettings(*CResourceCenter::m_pSimpleDatas, env);
}

// Connects command ids to the code that carries them out for the frame. It runs after the bars and
// panes exist, because the toolbar handlers capture their pointers here.
void CMainFrame::registerHandlers()
{
    for (const auto& info : g_fToolbars()) {
        QToolBar* toolbar = ToolBar(info.nBarId);
        // Toolbars pass false because they do not share a tab group as the docks do, and need no
        // raising.
        m_router.SetHandler(info.nBarId, [this, toolbar](int) { toggleBar(toolbar, false); });
    }
    m_router.SetHandler(cmd::ID_VIEW_STATUS_BAR, [this](int) { toggleBar(statusBar(), false); });
    m_router.SetHandler(cmd::ID_VIEW_WORKSPACE, [this](int) { toggleBar(m_pWorkspaceBar, true); });
    m_router.SetHandler(cmd::ID_VIEW_INSTRUCTIONS, [this](int) { toggleBar(m_pInstructionBar, true); });
    m_router.SetHandler(cmd::ID_VIEW_OUTPUT, [this](int) { toggleBar(m_pOutputBar, true); });
    m_router.SetHandler(cmd::ID_APP_ABOUT, [this](int) { onAbout(); });
    m_router.SetHandler(cmd::ID_APP_EXIT, [this](int) { close(); });
    m_router.SetHandler(33019, [this](int) { g_fRunInstructionWizard(this); });
    m_router.SetHandlerRange(cmd::ID_ZOOM_50, cmd::ID_ZOOM_200, [this](int id) { onZoomScale(id); });
    m_router.SetHandler(
        cmd::ID_ZOOM_COMBO,
        [this](int) {
            // The scale is stored as well as applied: UpdateCommandUI reads it back to mark the
            // menu item and to set the box.
            const long percent = CZoomComboButton::PercentOfIndex(m_pZoomCombo->currentIndex());
            if (CResourceCenter::m_pSimpleDatas) CResourceCenter::m_pSimpleDatas->Set("nZoomScale", percent);
            // Views that become active later take the stored scale.
            if (CMDIDocBase* document = ActiveDocument()) document->SetZoom(static_cast<int>(percent));
        },
        [this] { return m_pZoomCombo != nullptr; });
    m_router.SetHandler(33052, [this](int) { OnHelpTopics(); });
    m_router.SetHandler(cmd::ID_TOGGLE_OVERWRITE, [this](int) { ToggleOverwriteMode(); });
    m_router.SetHandler(57636, [this](int) { ShowFindReplaceDlg(0); });
    m_router.SetHandler(57641, [this](int) { ShowFindReplaceDlg(1); });
    m_router.SetHandler(32866, [this](int) { ShowFindReplaceDlg(2); });
    registerProjectHandlers();
    registerCompileHandlers();
    registerOnlineCoreHandlers();
    registerTransferHandlers();
    registerMonitorHandlers();
    registerInfoHandlers();
    registerWindowHandlers();
    registerModemHandlers();
    registerGPRSHandlers();
}

void CMainFrame::toggleBar(QWidget* bar, bool activate)
{
    if (!bar) return;
    // isHidden tells whether the bar itself was put away; isVisible would also be false while the
    // frame is not shown, and the bar would then not toggle.
    const bool show = bar->isHidden();
    bar->setVisible(show);
    // A dock shown again may lie behind another tab, so it is brought to the front.
    if (show && activate) bar->raise();
}

void CMainFrame::onZoomScale(int id)
{
    long percent = 100;
    // The zoom ids are consecutive and run in the order of the box's entries: ID_ZOOM_50 is index
    // 0, the next id index 1. UpdateCommandUI relies on the same match. An id outside the range
    // gives 100 percent.
    if (id >= cmd::ID_ZOOM_50 && id <= cmd::ID_ZOOM_200) percent = CZoomComboButton::PercentOfIndex(id - cmd::ID_ZOOM_50);
    if (CResourceCenter::m_pSimpleDatas) CResourceCenter::m_pSimpleDatas->Set("nZoomScale", percent);
    if (CMDIDocBase* document = ActiveDocument()) document->SetZoom(static_cast<int>(percent));
    if (m_pZoomCombo) m_pZoomCombo->SetZoomPercent(static_cast<int>(percent));
}

void CMainFrame::onAbout()
{
    CAboutDlg dialog(this);
    dialog.exec();
}

// Flips the mode between 0 for insert and 1 for overwrite and returns the new value; the status
// pane follows at the next UpdateCommandUI.
int CMainFrame::ToggleOverwriteMode()
{
    m_nOverwriteMode = m_nOverwriteMode ? 0 : 1;
    return m_nOverwriteMode;
}

// Gathers in one value what the router needs to allow or refuse a command. Nothing is cached, so
// each call sees the present state; without an application object the project and model fields
// keep their defaults.
structFrameState CMainFrame::FrameState() const
{
    structFrameState state;
    CTarvikApp* app = CTarvikApp::Instance();
    state.bProjectOpen = app && app->IsProjectOpen();
    state.nPendingAction = GetPendingAction();
    state.bMonitoring = m_nMonitoring != 0;
    state.bOnlineModify = m_bOnlineModify != 0;
    state.bHasActiveChild = ActiveChild() != nullptr;
    // The casts here and below are needed because the methods called are not const.
    state.nActiveViewType = const_cast<CMainFrame*>(this)->GetActiveViewType();
    state.bActiveProgramEditable = false;
    if (app && app->IsProjectOpen())
        if (CMDIDocBase* document = const_cast<CMainFrame*>(this)->ActiveDocument()) {
            structFileProp entry;
            // A document counts as editable only when the project knows its file and the file is
            // not encrypted; a failed lookup leaves it false.
            state.bActiveProgramEditable = app->GetFileProp(document->GetFileID(), entry) && !entry.bCrypted;
        }
    state.bSerialInterface = m_link.m_nInterface == 0;
    state.nInterface = m_link.m_nInterface;
    state.nProtocal = m_link.m_nProtocal;
    if (app) {
        if (CDCenter* centre = app->GetDCenter()) {
            state.bHasDataCenter = true;
            state.bQXNWSeries = centre->GetModCharacter().SerialQXNW != 0;
            state.bInverterMenu = centre->GetModCharacter().MenuVQCUPRG != 0;
            state.bSupportETC = centre->GetModCharacter().SupportETC != 0;
        }
        // The model is asked for only with a project open; otherwise its text stays empty.
        if (app->IsProjectOpen()) app->GetPLCType(state.strPLCModel);
    }
    return state;
}

// Null when no window is open or when its view does not take commands; callers then turn to the
// router.
IViewCommandTarget* CMainFrame::ActiveCommandTarget() const
{
    CChildFrame* child = ActiveChild();
    return child ? dynamic_cast<IViewCommandTarget*>(child->ActiveView()) : nullptr;
}

// Tries three places in order: the focused zoom field for Cut, Copy and Paste, the active view,
// then the frame's router. The result tells whether the command was taken.
bool CMainFrame::ExecuteCommand(int id)
{
    // While the zoom box has the focus, the edit keys belong to the focused field, not to the editor.
    if (g_fZoomBoxHasFocus() && (id == k_nCut || id == k_nCopy || id == k_nPaste)) {
        // The key is used up even when the focused widget is no text field, so it never reaches
        // the editor behind the box.
        if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            if (id == k_nCut) field->cut();
            if (id == k_nCopy) field->copy();
            if (id == k_nPaste) field->paste();
        }
        return true;
    }
    // A true result from OnUpdateViewCommand means that the view answers for the command. If it
    // disables it, the search ends here and the router is not asked; if it does not carry it out,
    // the router gets its turn.
    if (IViewCommandTarget* view = ActiveCommandTarget()) {
        structCommandUI ui;
        // A command the view disables is not run, as from a menu.
        if (view->OnUpdateViewCommand(id, ui) && !ui.bEnabled) return false;
        if (view->OnViewCommand(id)) return true;
    }
    return m_router.Execute(id, FrameState());
}

// Brings actions, check marks and status panes up to date. It runs on the timer, after each
// command and when a menu opens. Setting a mark does not emit triggered, so a refresh cannot start
// a command.
void CMainFrame::UpdateCommandUI()
{
    // One snapshot serves the whole pass, so the items are judged by the same state.
    const structFrameState state = FrameState();
    IViewCommandTarget* view = ActiveCommandTarget();
    // A view that answers for an id settles its state alone, and the router's rule is not asked.
    // This is the order ExecuteCommand follows.
    auto apply = [&](int id, QAction* action, bool menuOnly) {
        structCommandUI ui;
        if (view && view->OnUpdateViewCommand(id, ui)) {
            action->setEnabled(ui.bEnabled);
            // An editor's own item carries the check mark its view gives.
            if (ui.bHasCheck && menuOnly) action->setCheckable(true);
            if (ui.bHasCheck) action->setChecked(ui.bChecked);
            return;
        }
        // No view answered: the router decides on the snapshot, and a toolbar's item is checked
        // while its bar is visible.
        action->setEnabled(m_router.IsEnabled(id, state));
        if (isBarToggle(id)) action->setChecked(ToolBar(id) && ToolBar(id)->isVisible());
    };
    for (auto& [id, action] : m_actions) apply(id, action, false);
    // The active editor's menu items and the recent projects.
    for (auto& [id, action] : m_menuOnlyActions) apply(id, action, true);
    // The editor switch: the radio mark on the editor on show.
    if (m_pDispatch) {
        // Types 0 to 2 are the commands 32867 to 32869, which form one exclusive group, so at most
        // one of them carries the mark.
        const structSwitchState switchState = m_pDispatch->SwitchState(m_nMonitoring != 0);
        for (int type = 0; type < 3; ++type)
            if (QAction* a = Action(32867 + type))
                a->setChecked(g_fEditorSwitchUI(type, switchState).bChecked);
    }
    updateMonitorCommandUI();
    if (QAction* symbols = Action(k_nSymbolCommand)) symbols->setChecked(IsShowSymbol());
    // These lines use the result of Action directly, so each id here needs an action from
    // createActions.
    Action(cmd::ID_VIEW_STATUS_BAR)->setChecked(statusBar()->isVisible());
    Action(cmd::ID_VIEW_WORKSPACE)->setChecked(m_pWorkspaceBar->isVisible());
    Action(cmd::ID_VIEW_INSTRUCTIONS)->setChecked(m_pInstructionBar->isVisible());
    Action(cmd::ID_VIEW_OUTPUT)->setChecked(m_pOutputBar->isVisible());
    // The scale in use carries the check mark while a window is open.
    long zoom = 100;
    // With no stored scale the value stays 100, and a stored scale that matches no item leaves
    // them all without a mark.
    if (CResourceCenter::m_pSimpleDatas) CResourceCenter::m_pSimpleDatas->Get("nZoomScale", zoom);
    for (int id = cmd::ID_ZOOM_50; id <= cmd::ID_ZOOM_200; ++id)
        Action(id)->setChecked(state.bHasActiveChild && CZoomComboButton::PercentOfIndex(id - cmd::ID_ZOOM_50) == zoom);
    if (m_pZoomCombo && ActiveDocument()) m_pZoomCombo->SetZoomPercent(static_cast<int>(zoom));
    // The insert/overwrite pane shows its text only while a text or ladder view is active.
    // A view with panes of its own (the text editors) gives their texts.
    structCommandUI mode, position;
    // A view that answers gives the text, and the pane is empty when it disables the indicator or
    // gives none; without an answer the frame's own mode is shown.
    if (view && view->OnUpdateViewCommand(cmd::ID_INDICATOR_OVR, mode))
        m_statusPanes[3]->setText(mode.bEnabled && mode.bHasText ? QString::fromStdString(mode.strText) : QString());
    else {
        const bool ovr = g_fIsCommandAllowed(cmd::ID_INDICATOR_OVR, state);
        m_statusPanes[3]->setText(ovr ? loadText(m_nOverwriteMode ? 63032 : 63031) : QString());
    }
    if (view && view->OnUpdateViewCommand(cmd::ID_INDICATOR_POS, position))
        m_statusPanes[4]->setText(position.bEnabled && position.bHasText ? QString::fromStdString(position.strText) : QString());
    else
        m_statusPanes[4]->clear();
}

bool CMainFrame::event(QEvent* event)
{
    // The prompt is the message pane's text for a while, not a message of the
    // bar's own drawn over the pane: the bar shows its panes again whenever it
    // lays them out, and the two would stand one over the other.
    if (event->type() == QEvent::StatusTip) {
        // An empty tip means that the pointer has left the item, and the standing text comes back.
        // A tip can arrive before the panes exist, hence the test below.
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        m_bPrompting = !tip.isEmpty();
        if (!m_statusPanes.isEmpty()) m_statusPanes[0]->setText(m_bPrompting ? tip : m_strStatusText);
        // The event ends here; passed on, it would make the base class show the tip as a message
        // of the bar.
        return true;
    }
    return QMainWindow::event(event);
}

// Null for an unknown id. Items that exist only in one menu are not found here, as they are kept
// in m_menuOnlyActions.
QAction* CMainFrame::Action(int id) const
{
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QToolBar* CMainFrame::ToolBar(int barId) const
{
    for (QToolBar* bar : m_toolbars)
        if (bar->property("barId").toInt() == barId) return bar;
    return nullptr;
}

QLabel* CMainFrame::StatusPane(int index) const
{
    return index >= 0 && index < m_statusPanes.size() ? m_statusPanes[index] : nullptr;
}

// With a project open the title reads "name - [path]", followed by the read-only text when that
// applies; otherwise it is the name alone.
void CMainFrame::UpdateFrameTitle()
{
    QString title = loadText(128);
    CTarvikApp* app = CTarvikApp::Instance();
    if (app && app->IsProjectOpen()) {
        title += " - [" + QString::fromStdString(app->GetProjectFilePath()) + "]";
        if (app->IsProjectReadOnly()) title += " " + loadText(64603);
    }
    setWindowTitle(title);
}

void CMainFrame::ShowOutputBar(bool show)
{
    if (m_pOutputBar->isVisible() != show) m_pOutputBar->setVisible(show);
}

void CMainFrame::SaveWorkspaceState()
{
    platform::CRegistry& registry = platform::CRegistry::CurrentUser();
    platform::CRegistryBatch batch(registry);
    // Both are binary and may hold zero bytes, so the strings below are made with an explicit
    // length.
    const QByteArray state = saveState();
    const QByteArray geometry = saveGeometry();
    registry.SetBinary(k_strWorkspaceKey, "State", std::string(state.constData(), static_cast<size_t>(state.size())));
    registry.SetBinary(k_strWorkspaceKey, "Geometry",
                       std::string(geometry.constData(), static_cast<size_t>(geometry.size())));
}

// The geometry is put back first, so that the docks are laid out in a window of the right size.
// The result speaks for the bar and dock layout only; a restored geometry alone still gives false.
bool CMainFrame::RestoreWorkspaceState()
{
    const platform::CRegistry& registry = platform::CRegistry::CurrentUser();
    std::string state, geometry;
    bool restored = false;
    if (registry.QueryBinary(k_strWorkspaceKey, "Geometry", geometry))
        restoreGeometry(QByteArray(geometry.data(), static_cast<qsizetype>(geometry.size())));
    if (registry.QueryBinary(k_strWorkspaceKey, "State", state))
        restored = restoreState(QByteArray(state.data(), static_cast<qsizetype>(state.size())));
    return restored;
}

// Runs the close guard, then the project's save question, and accepts the event only when both let
// it pass. Each refusal ignores the event, which keeps the window open.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    structCloseHooks hooks;
    hooks.fnDestroyFindSheet = [this] { if (m_pFindSheet) m_pFindSheet->DestroyWindow(); };
    hooks.fnIsMonitoring = [this] { return m_nMonitoring != 0; };
    hooks.fnStopMonitoring = [this] { StopMonitoring(); };
    // In online modify a model that knows the state is told it ends.
    hooks.fnIsOnlineModify = [this] { return m_bOnlineModify != 0; };
    hooks.fnLeaveOnlineModify = [this] { SetOnlineModifyState(false); };
    // The busy flag is passed by reference because the guard clears it, so a close request dropped
    // for it can succeed the next time.
    const EnumCloseDecision decision = g_fHandleCloseRequest(m_pOutputBar->BusyFlag(), GetPendingAction(), hooks);
    if (decision != EnumCloseDecision::Close) {
        event->ignore();
        return;
    }
    // The open project is closed before the window goes, after its save question.
    if (CTarvikApp* app = CTarvikApp::Instance()) {
        // The answer is needed before CloseProject runs; if the user cancels, the project stays
        // open with the window.
        if (!app->SaveModifiedProject()) {
            event->ignore();
            return;
        }
        app->CloseProject(false, true);
    }
    CSplashWnd::HideSplashScreen();
    // With saving switched off, or after the UI language has changed, the stored layout is left as
    // it is.
    if (m_bSaveWorkspace && !g_fIsLanguageChanged()) SaveWorkspaceState();
    event->accept();
}
