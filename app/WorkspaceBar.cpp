/*
 * Draws the project tree from the logic's nodes and carries out the logic's requests for dialogs,
 * windows and wizards. A user action selects a node, runs a command on the logic and then calls
 * rebuild, which redraws only if the logic's revision differs from the one last shown. Nodes and
 * widget items are tied by a map that is renewed with each redraw, so item pointers must not be
 * kept across one. Renaming runs from StartRename through Qt's item editor to the closeEditor
 * handler, which hands the text back to the logic. Requests that concern documents go to the main
 * frame or the application instance.
 */
#include "WorkspaceBar.h"
#include "editors/lcd/LCDConfigDialogs.h"
#include "editors/lcd/LCDDoc.h"
#include "editors/lcd/LCDEditorRegistration.h"
#include "editors/lcd/LCDFilePropDlg.h"

#include "docview/CommandIds.h"
#include "docview/IntEventChooserHook.h"
#include "FilePropSet.h"
#include "CryptSetDlg.h"
#include "MainFrame.h"
#include "docview/ChildFrame.h"
#include "docview/MDIDocBase.h"
#include "TarvikApp.h"
#include "WizardCommands.h"
#include "wizards/host/BuildZhiLing.h"

#include "model/StringTable.h"

#include <QAbstractItemDelegate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace {
QString text(const std::string& s) { return QString::fromStdString(s); }
} // namespace

// The logic receives this object as its host before the tree widget exists. That works because its
// constructor only stores the pointer and calls nothing on it.
CWorkspaceBar::CWorkspaceBar(CMainFrame* frame, CTarvikApp& app)
    : QDockWidget(text(g_fLoadString(63024)), frame), m_pFrame(frame), m_logic(app, this)
{
    setObjectName("WorkspaceBar");
    m_pTree = new QTreeWidget(this);
    m_pTree->setObjectName("WorkspaceTree");
    m_pTree->setHeaderHidden(true);
    m_pTree->setFrameShape(QFrame::NoFrame);
    m_pTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // With no edit triggers an editor opens only through StartRename, so the logic has agreed to
    // the rename before any typing starts.
    m_pTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTree->installEventFilter(this);
    setWidget(m_pTree);
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Clearing and refilling the widget also changes the current item. Without this guard a
        // rebuild would overwrite the logic's selection, partly with null.
        if (!m_bRebuilding) m_logic.Select(nodeOf(item));
    });
    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        m_logic.Select(nodeOf(item));
        m_logic.OnOpen();
        if (m_pFrame) m_pFrame->FocusActiveChildFrame();
        rebuild();
    });
    connect(m_pTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QTreeWidgetItem* item = m_pTree->itemAt(at)) {
            m_pTree->setCurrentItem(item);
            // Selecting directly is needed because setCurrentItem sends no signal when the item is
            // already current. A click on empty space skips this block, so the menu then belongs
            // to the node selected before.
            m_logic.Select(nodeOf(item));
        }
        if (QMenu* menu = BuildContextMenu(this)) {
            menu->exec(m_pTree->viewport()->mapToGlobal(at));
            // The bar is the menu's parent, so without this each right-click would leave a menu
            // alive until the bar is destroyed.
            delete menu;
        }
    });
    connect(m_pTree->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
                // Ignores closings that belong to no rename the logic knows of.
                if (!m_logic.IsLabelEditing()) return;
                auto* line = qobject_cast<QLineEdit*>(editor);
                const std::string edited = line ? line->text().toStdString() : std::string();
                // Escape closes the editor with RevertModelCache. Enter or loss of focus gives
                // another hint, so the text typed so far counts as the new name.
                const bool cancelled = hint == QAbstractItemDelegate::RevertModelCache || !line;
                const bool done = m_logic.EndRename(cancelled ? nullptr : &edited);
                // By now the widget item may hold the typed text, even if the logic refused it.
                // Resetting the shown revision makes rebuild run although the logic may not have
                // changed, which restores the logic's own text.
                m_nShown = ~0u;
                rebuild();
                // Must follow the rebuild, since the old item is gone and the editor has to open
                // on its replacement.
                if (!done) StartRename();
            });
}

CWorkspaceBar::~CWorkspaceBar() = default;

void CWorkspaceBar::RefreshTree()
{
    m_logic.RefreshTree();
    rebuild();
}

void CWorkspaceBar::ClearTree()
{
    m_logic.ClearTree();
    rebuild();
}

structTreeNode* CWorkspaceBar::nodeOf(QTreeWidgetItem* item) const
{
    // The map runs from node to item, so the reverse search is linear. A null item finds nothing,
    // because only created items are stored. The cast only undoes the const of the map's key type;
    // the nodes belong to the logic and are not const.
    for (auto& [node, shown] : m_items)
        if (shown == item) return const_cast<structTreeNode*>(node);
    return nullptr;
}

QTreeWidgetItem* CWorkspaceBar::ItemOf(const structTreeNode* node) const
{
    // A null node is allowed and gives null, so callers can pass the logic's selection unchecked.
    auto it = m_items.find(node);
    return it == m_items.end() ? nullptr : it->second;
}

void CWorkspaceBar::addChildren(QTreeWidgetItem* parent, const structTreeNode& node)
{
    for (const auto& child : node.children) {
        // Passing the parent attaches the item at once, so the widget owns it and m_items only
        // refers to it.
        auto* item = new QTreeWidgetItem(parent, {text(child->strText)});
        item->setData(0, Qt::UserRole, child->nData);
        m_items[child.get()] = item;
        addChildren(item, *child);
        item->setExpanded(child->bExpanded);
    }
}

// Replaces all items instead of patching them. The initial m_nShown of ~0u differs from the
// logic's starting revision 0, so the first call draws even an untouched tree.
void CWorkspaceBar::rebuild()
{
    if (m_nShown == m_logic.Revision()) return;
    m_bRebuilding = true;
    m_pTree->clear();
    // The items were just deleted by clear, so the map must be emptied with them.
    m_items.clear();
    if (const structTreeNode* root = m_logic.Root()) {
        auto* item = new QTreeWidgetItem(m_pTree, {text(root->strText)});
        m_items[root] = item;
        addChildren(item, *root);
        item->setExpanded(root->bExpanded);
        // Restores the highlight from the logic while the guard is still set, so the selection
        // isn't sent back to it.
        if (QTreeWidgetItem* selected = ItemOf(m_logic.Selected())) m_pTree->setCurrentItem(selected);
    }
    m_nShown = m_logic.Revision();
    m_bRebuilding = false;
}

// Returns null when the logic offers no menu for the selection. The caller may delete the menu
// early; otherwise the given parent does.
QMenu* CWorkspaceBar::BuildContextMenu(QWidget* parent)
{
    const structTreeMenu chosen = m_logic.ContextMenu();
    if (chosen.nMenuId == 0) return nullptr;
    auto* menu = new QMenu(parent);
    menu->setObjectName(QString("menu%1").arg(chosen.nMenuId));
    for (int id : chosen.items) {
        if (id == 0) {
            menu->addSeparator();
            continue;
        }
        // One number serves as both string id and command id, so each command needs a caption
        // under its own id in the string table.
        QAction* action = menu->addAction(text(g_fLoadString(static_cast<unsigned>(id))));
        action->setData(id);
        // This is the only check made here: OnCommand runs disabled commands too, while a disabled
        // action never triggers. The state is taken when the menu is built.
        action->setEnabled(m_logic.IsEnabled(id));
        connect(action, &QAction::triggered, this, [this, id] {
            // Renaming needs the widget's editor, so it bypasses OnCommand, and the closing editor
            // does the rebuild.
            if (id == treecmd::ID_RENAME || id == treecmd::ID_RENAME_GVT) {
                StartRename();
                return;
            }
            m_logic.OnCommand(id);
            rebuild();
        });
    }
    return menu;
}

void CWorkspaceBar::StartRename()
{
    std::string label;
    QTreeWidgetItem* item = ItemOf(m_logic.Selected());
    // The item is tested first, so the logic doesn't enter its editing state when there is nothing
    // to open an editor on.
    if (!item || !m_logic.BeginRename(label)) return;
    // Tree items are not editable by default, and editItem would refuse without this flag. The
    // next rebuild drops it together with the item.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_pTree->editItem(item);
    // The newest editor is the one just opened (a closed one may wait for its deletion).
    const QList<QLineEdit*> editors = m_pTree->findChildren<QLineEdit*>();
    if (!editors.isEmpty()) editors.back()->setMaxLength(CWorkSpaceTreeCtrl::k_nMaxLabel);
}

bool CWorkspaceBar::eventFilter(QObject* watched, QEvent* event)
{
    // While a label is edited, Delete must act on the text and not remove the selected item. The
    // event is passed on afterwards in either case.
    if (watched == m_pTree && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && !m_logic.IsLabelEditing()) {
        m_logic.OnDeleteKey();
        rebuild();
    }
    return QDockWidget::eventFilter(watched, event);
}

// Runs the dialog modally over the given logic object, so the handlers below can hold references
// to locals that live until exec returns.
bool CWorkspaceBar::RunFilePropSet(CFilePropSet& logic)
{
    QDialog dialog(this);
    dialog.setObjectName("FilePropSet");
    dialog.setWindowTitle(text(logic.m_strTitle));
    auto* form = new QFormLayout(&dialog);
    auto* name = new QLineEdit(text(logic.m_strName), &dialog);
    name->setObjectName("Name");
    name->setMaxLength(static_cast<int>(CFilePropSet::k_nNameMax));
    auto* author = new QLineEdit(text(logic.m_strAuthor), &dialog);
    author->setMaxLength(static_cast<int>(CFilePropSet::k_nAuthorMax));
    auto* desc = new QLineEdit(text(logic.m_strDesc), &dialog);
    desc->setMaxLength(static_cast<int>(CFilePropSet::k_nDescMax));
    form->addRow("程序名称：", name);
    form->addRow("作者：", author);
    if (logic.ShowsEventRow()) {
        auto* row = new QWidget(&dialog);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        auto* event = new QLabel(text(logic.m_strEventText), row);
        rowLayout->addWidget(event, 1);
        // The chooser is an optional hook. Without it the row still shows the event text, but
        // offers no button.
        if (g_fHasIntEventChooser()) {
            auto* choose = new QPushButton(QStringLiteral("…"), row);
            choose->setObjectName("ChooseEvent");
            choose->setEnabled(logic.OkEnabled());
            rowLayout->addWidget(choose);
            connect(choose, &QPushButton::clicked, &dialog, [&logic, event] {
                // The copy goes in as the current event and comes back as the chosen one. If the
                // chooser returns false it is discarded and the logic keeps its number.
                int number = logic.m_nIntNumber;
                if (!g_fChooseIntEvent(logic.m_strTitle, logic.Hardware(), logic.InterruptPrograms(), number)) return;
                // A chosen event reaches the logic object at once, unlike the text fields, which
                // are copied when OK is pressed.
                logic.OnEventChosen(number);
                event->setText(text(logic.m_strEventText));
            });
        }
        form->addRow("中断事件：", row);
    }
    form->addRow("程序说明：", desc);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setEnabled(logic.OkEnabled());
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        logic.m_strName = name->text().toStdString();
        logic.m_strAuthor = author->text().toStdString();
        logic.m_strDesc = desc->text().toStdString();
        // The logic decides whether the input is accepted. On refusal the dialog stays open with
        // the typed text, and the focus returns to the name.
        if (logic.OnOK()) dialog.accept();
        else name->setFocus();
    });
    return dialog.exec() == QDialog::Accepted;
}

bool CWorkspaceBar::RunLCDFileProp(CLCDFilePropDlg& dialog) { return g_fRunLCDFilePropDlg(this, dialog); }

void CWorkspaceBar::ShowLcdConfig(const std::string& /*path*/) { g_fRunLCDConfigSheet(this); }

void CWorkspaceBar::SetLcdScreenNumber(int fileId, int number)
{
    CTarvikApp* app = CTarvikApp::Instance();
    IDocumentHost* host = app ? app->DocumentHost() : nullptr;
    // The cast gives null for a window that isn't a screen document as well as for a file that
    // isn't open, and both end the call without a change.
    auto* screen = host ? dynamic_cast<CLCDDoc*>(host->FindFileWindow(fileId)) : nullptr;
    // The number is stored in one byte and 0 is not accepted. Without the upper limit, 256 would
    // be stored as 0.
    if (!screen || number < 1 || number > 255)
        return;
    // The open screen takes its new number; its file follows when it is saved.
    screen->Screen().m_byScreenID = static_cast<uint8_t>(number);
    screen->SetModifiedFlag(true);
    screen->UpdateTitle();
}

bool CWorkspaceBar::RunCryptSet(const std::string& path, bool encrypt, bool& allPrograms)
{
    CTarvikApp* app = CTarvikApp::Instance();
    // Without an application instance the dialog isn't run, the result is false and allPrograms
    // keeps its value.
    return app && g_fRunCryptSetDlg(this, m_pFrame, *app, path, encrypt, allPrograms);
}

bool CWorkspaceBar::RunProjectPassword(std::string& password) { return g_fRunProjectPasswordDlg(this, password); }

namespace {
constexpr int k_nCommConfigCommand = 32892; // "串口配置(&F)"
} // namespace

void CWorkspaceBar::ChangeProjectPLCType()
{
    if (m_pFrame) m_pFrame->Router().Execute(cmd::ID_CHANGE_PLC_TYPE, m_pFrame->FrameState());
}

void CWorkspaceBar::OpenGlobalTable(int fileType, int tableId, const std::string& /*name*/)
{
    CTarvikApp* app = CTarvikApp::Instance();
    if (!m_pFrame || !app) return;
    // The path depends on the file type alone, so tables of one type share it. A window is
    // therefore recognised by path and table index together: with table 1 open, a request for
    // table 2 matches the path but not the index and opens a second window.
    const std::string path = app->GetFileNameByType(fileType);
    // One window per table: an open one comes to the front.
    for (CChildFrame* child : m_pFrame->Children()) {
        CMDIDocBase* shown = child->GetActiveDocument();
        if (shown && shown->m_nTableIndex == tableId && shown->GetPathName() == path) {
            m_pFrame->ActivateDocument(shown);
            return;
        }
    }
    structDocTemplate* docTemplate = app->GetDocTemplate(fileType);
    CMDIDocBase* document = docTemplate ? m_pFrame->OpenDocumentFile(*docTemplate, path) : nullptr;
    if (!document) return;
    int fileId = -1;
    // If no file id is known for the path, the document keeps the id it already has.
    if (app->GetFileIDByName(path, fileId)) document->SetFileID(fileId);
    // The index can be set only once the document exists, so the refresh and the title update come
    // after it. It is also what lets the search above find this window next time.
    document->m_nTableIndex = tableId;
    document->RefreshAll();
    document->SetTitle("");
    document->UpdateTitle();
}

void CWorkspaceBar::OpenCommConfigDlg()
{
    if (m_pFrame) m_pFrame->ExecuteCommand(k_nCommConfigCommand);
}

// Does nothing when the program has no open window. An empty path leaves the document's path as it
// is and renews only the title.
void CWorkspaceBar::UpdateRenamedProgram(int fileId, const std::string& path)
{
    CTarvikApp* app = CTarvikApp::Instance();
    CMDIDocBase* document = m_pFrame ? m_pFrame->FindFileWindow(fileId) : nullptr;
    if (!document || !app) return;
    document->SetTitle("");
    if (!path.empty()) document->SetPathName(path, false);
    document->UpdateTitle();
}

std::vector<std::string> CWorkspaceBar::WizardNames()
{
    std::vector<std::string> names;
    // A wizard host is made for each call and released at its end. If none can be made the list is
    // empty, and the tree then shows no entries under its wizards node.
    if (auto guide = g_fMakeWizardHost(this)) guide->ScanGuides(names);
    return names;
}

bool CWorkspaceBar::RunWizard(const std::string& name)
{
    auto guide = g_fMakeWizardHost(this);
    // A missing wizard host counts as no program unit made.
    return guide && guide->RunInstruction(name);
}

bool CWorkspaceBar::ModifyWizardUnit(const std::string& caption, const std::string& path, int fileId)
{
    auto guide = g_fMakeWizardHost(this);
    return guide && guide->ModifyGuide(caption, path, fileId);
}
