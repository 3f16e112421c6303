// The view's commands on the PLC while the chart is monitored (write, force
// and unforce steps, unforce all, read the force table, add steps to a
// monitor table), the caret commands of the keyboard, the caret pane, the
// two context menus, the find sheet's requests and the element tooltip.

#include "SFCView.h"

#include "SFCDoc.h"

#include "docview/EditorHost.h"
#include "model/ForceTable.h"
#include "model/LDData.h"
#include "model/SoftAddr.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QTimer>
#include <QToolTip>

#include <cstdio>
#include <cstdlib>

namespace {

// The monitor-table commands are recognised by range, the eight ids from ID_MONITOR_TABLE_FIRST to
// ID_MONITOR_TABLE_LAST; no other command may take an id in between.
enum : int {
    ID_WRITE = 32966,
    ID_FORCE = 32895,
    ID_UNFORCE = 32896,
    ID_UNFORCE_ALL = 32897,
    ID_READ_FORCES = 32898,
    ID_MONITOR_TABLE_FIRST = 33074,
    ID_MONITOR_TABLE_LAST = 33081,
    ID_CARET_DOWN = 32955,
    ID_CARET_UP = 32956,
    ID_CARET_LEFT = 32957,
    ID_CARET_RIGHT = 32958,
    ID_CARET_HOME = 33042,
    ID_CARET_END = 33043,
    ID_CARET_FIRST = 33044,
    ID_CARET_LAST = 33045,
    ID_PANE_CARET = 59139,
    ID_PANE_INSERT = 59140,
};

// strText is read as UTF-8 when the menu is built, and the & marks the shortcut letter. A
// separator carries no text.
struct structMenuEntry {
    int nId; // 0: separator
    const char* strText;
};

// Menu 206: editing.
const structMenuEntry k_editMenu[] = {
    {57643, "撤消(&U)"}, {57644, "恢复(&R)"}, {0, nullptr},
    {57635, "剪切(&T)"}, {57634, "复制(&C)"}, {57637, "粘贴(&P)"}, {57632, "删除(&D)"}, {0, nullptr},
    {57642, "全选(&A)"}, {0, nullptr},
    {32864, "行插入(&I)"}, {32865, "行删除(&L)"}, {0, nullptr},
    {57636, "查找(&F)..."}, {57641, "替换(&E)..."}, {32866, "转至(&G)..."}, {0, nullptr},
    {32953, "内置梯形图(&O)"},
};

// Menu 271: while monitoring (the monitor-table submenu follows).
const structMenuEntry k_monitorMenu[] = {
    {ID_WRITE, "写入(&W)..."}, {ID_FORCE, "强制(&F)..."}, {ID_UNFORCE, "取消强制(&U)"},
    {ID_UNFORCE_ALL, "全部取消强制(&A)"}, {ID_READ_FORCES, "读取所有强制(&R)"}, {0, nullptr},
    {32953, "内置梯形图(&O)"},
};

// The leading digits of a text as a number (0 without any).
long leadingNumber(const std::string& text)
{
    // Leading blanks and tabs are skipped and reading stops at the first character that is no
    // digit: " 12abc" gives 12, while "-3" gives 0.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    long n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        if (n > 1000000000L) break; // far beyond any row
    }
    return n;
}

} // namespace

// The message goes through the host's prompter if there is a host, otherwise through the
// platform's. A non-empty value is filled into the loaded text.
void CSFCView::findMessage(unsigned id, const std::string& value) const
{
    IEditorHost* host = g_fEditorHost();
    platform::IPrompter& prompter = host ? host->Prompter() : platform::g_fPrompter();
    const std::string text = value.empty() ? g_fLoadString(id) : g_fLoadFilledString(id, {value});
    prompter.Message(text, platform::EnumPromptIcon::Information);
}

bool CSFCView::selectionHasStep() const
{
    for (const SFCElemPtr& e : m_selection)
        if (e->IsStep()) return true;
    return false;
}

// Adds one record for each selected step and skips other elements. With forcedOnly a step must
// also be found in the host's force table, so without a host or a table nothing is collected.
void CSFCView::CollectSelectedSteps(CSoftAddrMap& map, bool forcedOnly) const
{
    IEditorHost* host = g_fEditorHost();
    const CForceTable* forces = host ? host->ForceTable() : nullptr;
    for (const SFCElemPtr& e : m_selection) {
        if (!e->IsStep()) continue;
        structSoftAddr record = CSFCDoc::SoftAddrProp(*e);
        // The value the chart shows, so the dialog can propose the other one.
        record.strValue = e->GetDebugValue();
        if (forcedOnly && !(forces && forces->GetForcedResult(record))) continue;
        map.AddElem(record);
    }
}

// A key is row * columns + column, so with 32 columns key 70 is row 2, column 6. The test for cols
// keeps the division from a zero divisor.
void CSFCView::setCaretToKey(unsigned long key)
{
    const long cols = CSFCElemBase::GetMaxCols();
    if (cols <= 0) return;
    SetCaret({static_cast<int>(key / static_cast<unsigned long>(cols)), static_cast<int>(key % static_cast<unsigned long>(cols))});
}

// Returns true for each id it knows, even when the command does nothing in the present state;
// false says that the id belongs to someone else.
bool CSFCView::onlineCommand(int id)
{
    IEditorHost* host = g_fEditorHost();
    structCoordinate c = m_ptCaret;
    switch (id) {
    case ID_WRITE:
    case ID_FORCE:
    case ID_UNFORCE: {
        structCommandUI ui;
        // The same test that enables the menu entry runs again here, so a command that arrives
        // while it is disabled has no effect.
        updateOnlineCommand(id, ui);
        if (!ui.bEnabled || !host) return true;
        CSoftAddrMap map;
        // Unforce takes only the steps that are forced now; write and force take all selected
        // steps.
        CollectSelectedSteps(map, id == ID_UNFORCE);
        // Writing works on exactly one step, while force and unforce accept several.
        if (id == ID_WRITE && map.GetCount() != 1) return true;
        if (map.GetCount() == 0) return true;
        host->OpenElementValueDialog(id == ID_WRITE ? ELEMENT_VALUE_WRITE
                                     : id == ID_FORCE ? ELEMENT_VALUE_FORCE
                                                      : ELEMENT_VALUE_UNFORCE,
                                     &map);
        return true;
    }
    // Unforce all and reading the force table concern the PLC as a whole, so they need monitor
    // mode and a host but neither a selection nor an unlocked document.
    case ID_UNFORCE_ALL:
        if (host && m_nMonitorMode == 1) host->UnforceAllElements();
        return true;
    case ID_READ_FORCES:
        if (host && m_nMonitorMode == 1) host->OpenElementValueDialog(ELEMENT_VALUE_FORCE_TABLE, nullptr);
        return true;
    // The caret commands change only the local copy c and clamp it to the grid: in a grid of 10
    // rows, down from row 9 stays at row 9. The move itself is done once, after the switch.
    case ID_CARET_DOWN: c.nRow = std::min(c.nRow + 1, m_nRows - 1); break;
    case ID_CARET_UP: c.nRow = std::max(c.nRow - 1, 0); break;
    case ID_CARET_LEFT: c.nCol = std::max(c.nCol - 1, 0); break;
    case ID_CARET_RIGHT: c.nCol = std::min(c.nCol + 1, m_nCols - 1); break;
    case ID_CARET_HOME: c.nCol = 0; break;
    case ID_CARET_END: c.nCol = m_nCols - 1; break;
    case ID_CARET_FIRST: c = {0, 0}; break;
    case ID_CARET_LAST: c = {m_nRows - 1, m_nCols - 1}; break;
    // The pane ids only supply text through updateOnlineCommand, so as commands they are accepted
    // without any action.
    case ID_PANE_CARET:
    case ID_PANE_INSERT: return true;
    default:
        if (id < ID_MONITOR_TABLE_FIRST || id > ID_MONITOR_TABLE_LAST) return false;
        if (!host) return true;
        // Every selected step, in selection order; transitions and the rest are skipped.
        for (const SFCElemPtr& e : m_selection)
            if (e->IsStep()) host->AddToMonitorTable(id, e->GetSoftAddr(true, nullptr), 1);
        return true;
    }
    // A caret command: the caret goes to the cell (scrolled into view, selected anew).
    m_ptAnchor = m_ptLast = QPoint(CellRect(c).left, CellRect(c).top);
    // The anchor and the last point were both put on the new cell's top left corner first, so no
    // earlier drag start remains when the caret moves.
    SetCaret(c);
    return true;
}

// Fills ui and returns true for the ids that onlineCommand handles; for others it returns false
// and leaves ui untouched. onlineCommand relies on it for write, force and unforce.
bool CSFCView::updateOnlineCommand(int id, structCommandUI& ui)
{
    const bool online = m_nMonitorMode == 1;
    const bool unlocked = m_pDoc && !m_pDoc->IsLocked();
    const int r = m_ptCaret.nRow, c = m_ptCaret.nCol;
    switch (id) {
    case ID_WRITE: {
        SFCElemPtr one;
        // The order matters: singleSelected fills one, and only after it succeeds may IsStep be
        // called on it.
        ui.bEnabled = online && unlocked && singleSelected(one) && one->IsStep();
        return true;
    }
    case ID_FORCE: ui.bEnabled = online && unlocked && selectionHasStep(); return true;
    // The enable state comes from a trial collection: one forced step in the selection is enough,
    // even if the others are not forced.
    case ID_UNFORCE: {
        CSoftAddrMap forced;
        if (online && unlocked && !m_selection.empty()) CollectSelectedSteps(forced, true);
        ui.bEnabled = forced.GetCount() > 0;
        return true;
    }
    case ID_UNFORCE_ALL:
    case ID_READ_FORCES: ui.bEnabled = online; return true;
    case ID_CARET_DOWN: ui.bEnabled = r < m_nRows; return true;
    case ID_CARET_UP: ui.bEnabled = r > 0; return true;
    case ID_CARET_LEFT: ui.bEnabled = c > 0; return true;
    case ID_CARET_RIGHT: ui.bEnabled = c < m_nCols; return true;
    case ID_CARET_HOME: ui.bEnabled = c != 0; return true;
    case ID_CARET_END: ui.bEnabled = c < m_nCols; return true;
    case ID_CARET_FIRST: ui.bEnabled = r != 0 || c != 0; return true;
    case ID_CARET_LAST: ui.bEnabled = r < m_nRows || c < m_nCols; return true;
    case ID_PANE_CARET: {
        char text[48];
        // The pane counts from 1, so the cell (0, 4) shows as 1 and 5. In UTF-8 each of the two
        // labels takes 5 bytes, the separator 2 and each int at most 11 characters, together 34
        // bytes and the terminator, which fits the 48.
        std::snprintf(text, sizeof text, "行: %4d, 列: %4d", r + 1, c + 1);
        ui.bEnabled = true;
        ui.bHasText = true;
        ui.strText = text;
        return true;
    }
    case ID_PANE_INSERT:
        ui.bEnabled = false;
        ui.bHasText = true;
        ui.strText.clear();
        return true;
    default:
        if (id < ID_MONITOR_TABLE_FIRST || id > ID_MONITOR_TABLE_LAST) return false;
        ui.bEnabled = online && selectionHasStep();
        return true;
    }
}

// ---------------------------------------------------------------- context menus

std::unique_ptr<QMenu> CSFCView::CreateContextMenu()
{
    // The view is the menu's parent, but the caller owns it through the returned pointer. Deleting
    // a child takes it off its Qt parent, so it is not deleted a second time.
    auto menu = std::make_unique<QMenu>(this);
    const bool monitoring = m_nMonitorMode == 1;
    menu->setObjectName(monitoring ? "menu271" : "menu206");
    IEditorHost* host = g_fEditorHost();
    // The view is asked about the id first and the host only if the view does not know it; the
    // triggered action follows the same order. The enabled state is worked out once, when the
    // entry is added.
    const auto addCommand = [this, host](QMenu* to, int id, const QString& text) {
        QAction* action = to->addAction(text);
        action->setData(id);
        structCommandUI ui;
        if (OnUpdateViewCommand(id, ui)) action->setEnabled(ui.bEnabled);
        else action->setEnabled(host && host->IsCommandEnabled(id));
        // The id is captured by value because the action outlives this call, and the host is
        // fetched again when the entry is chosen instead of being kept from the time of building.
        connect(action, &QAction::triggered, this, [this, id] {
            if (!OnViewCommand(id))
                if (IEditorHost* h = g_fEditorHost()) h->ExecuteCommand(id);
        });
    };
    // The table is taken by reference, so it stays an array of known length and the loop works for
    // both menus despite their different sizes.
    const auto add = [&](const auto& table) {
        for (const structMenuEntry& entry : table) {
            if (!entry.nId) menu->addSeparator();
            else addCommand(menu.get(), entry.nId, QString::fromUtf8(entry.strText));
        }
    };
    if (!monitoring) {
        add(k_editMenu);
        return menu;
    }
    add(k_monitorMenu);
    QMenu* tables = menu->addMenu(QString::fromStdString(g_fLoadString(62835)));
    tables->setObjectName("menuMonitorTables");
    if (host)
        for (const structMonitorMenuItem& item : host->MonitorTableMenu())
            addCommand(tables, item.nCommandId, QString::fromStdString(item.strText));
    // Only steps go into a monitor table.
    tables->menuAction()->setEnabled(selectionHasStep());
    return menu;
}

void CSFCView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_pDoc) return;
    std::unique_ptr<QMenu> menu = CreateContextMenu();
    // exec returns only after the menu has closed, so the menu lives long enough although it is
    // destroyed at the end of this method.
    menu->exec(event->globalPos());
}

// ---------------------------------------------------------------- find sheet

long CSFCView::OnFindReplaceRequest(int kind, const structFindParams* request)
{
    // The result depends on the kind: 1 or 0 for find next and replace, the number of changed
    // elements for replace all, and the row counted from 1 for go to. 0 also stands for a missing
    // document or request.
    if (!m_pDoc || !request) return 0;
    const bool matchCase = request->bMatchCase, wholeWord = request->bWholeWord, down = request->bDown;
    // The caret's key is taken once, before anything moves. Replace hands the same key to both of
    // its searches even though the caret has moved by the second one.
    const unsigned long key = static_cast<unsigned long>(CSFCElemBase::GetItemKeyByCoordinate(m_ptCaret));
    switch (kind) {
    case FIND_NEXT: {
        unsigned long found = key;
        // FindNextElement takes its options by address, so even a constant one needs a variable.
        const bool include = false;
        const int n = m_pDoc->FindNextElement(&found, &key, request->strFind, &matchCase, &wholeWord, &down, &include);
        if (n == 0) {
            findMessage(62271);
            return 0;
        }
        setCaretToKey(found);
        return 1;
    }
    case FIND_REPLACE: {
        unsigned long found = key;
        const bool first = request->bNeedFindFirst;
        const int n = m_pDoc->FindNextElement(&found, &key, request->strFind, &matchCase, &wholeWord, &down, &first);
        if (n == 0) {
            findMessage(62271);
            return 0;
        }
        // The caret goes to the match before the replacement is tried, so it rests on that element
        // even if the text cannot be replaced.
        setCaretToKey(found);
        const bool replaced = m_pDoc->ReplaceElementText(static_cast<long>(found), request->strFind,
                                                         request->strReplace, matchCase, wholeWord);
        // If the first search reported more than one match, the caret moves on to the next. The
        // return value still tells only whether the replacement worked.
        if (n > 1) {
            unsigned long next = found;
            const bool include = false;
            if (m_pDoc->FindNextElement(&next, &key, request->strFind, &matchCase, &wholeWord, &down, &include) > 0)
                setCaretToKey(next);
        }
        return replaced ? 1 : 0;
    }
    case FIND_REPLACE_ALL: {
        // All matches are collected before the first change. Replacing A by AA therefore handles
        // each key once and does not find its own results again.
        CKeySet keys;
        m_pDoc->FindElements(request->strFind, &keys, matchCase, wholeWord);
        int done = 0;
        for (long k : keys) {
            if (!m_pDoc->ReplaceElementText(k, request->strFind, request->strReplace, matchCase, wholeWord)) {
                // The first failure ends the run with the caret on that element, and the earlier
                // changes stay: if the third of five fails, 2 is reported and returned.
                setCaretToKey(static_cast<unsigned long>(k));
                break;
            }
            ++done;
        }
        if (done > 0) findMessage(62272, std::to_string(done));
        return done;
    }
    case FIND_GOTO: {
        // Rows are entered counting from 1: with 100 rows, 1 to 100 are accepted, while 101 is
        // refused, as is a text without a leading number, which reads as 0.
        const long n = leadingNumber(request->strFind);
        if (n < 1 || n - 1 > m_nRows - 1) {
            findMessage(62270);
            return 0;
        }
        m_ptAnchor = m_ptLast = QPoint(k_nMargin, static_cast<int>(n - 1) * m_nGridHeight + k_nMargin);
        SetCaret({static_cast<int>(n - 1), 0});
        return n;
    }
    default: return 0;
    }
}

// ---------------------------------------------------------------- tooltip

std::string CSFCView::ToolTipText(QPoint window) const
{
    // An empty result means that there is no tooltip, also while the document is locked.
    if (!m_pDoc || m_pDoc->IsLocked()) return std::string();
    const structCoordinate cell = PointToCell(mouseToLogical(window));
    SFCElemPtr e = m_pDoc->GetSFCMap()->Lookup(cell.nRow, cell.nCol);
    if (!e) return std::string();
    std::string text = e->GetSoftAddr(false, nullptr);
    // The star marks an element whose inner ladder has no valid element. It is added before the
    // cut, so it counts towards the 79 bytes.
    if (e->HasInnerLAD() && !e->GetLDData()->HasValidElem()) text += "*";
    if (text.size() > 79) text.resize(79);
    return text;
}

bool CSFCView::viewportEvent(QEvent* event)
{
    // An empty text hides the tip at once, so that the one of the previous cell does not stay.
    // Otherwise the tip shows for up to 30 seconds.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const std::string text = ToolTipText(help->pos());
        if (text.empty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), QString::fromStdString(text), viewport(), QRect(), 30000);
        return true;
    }
    return CZoomView::viewportEvent(event);
}

// There may be no timer yet, which counts as not scrolling.
bool CSFCView::IsAutoScrolling() const { return m_pAutoScroll && m_pAutoScroll->isActive(); }
