// The view's editing commands: the six element kinds at the caret, the
// branch and merge patterns, rows, delete, undo and redo, select all, an
// element's properties and its inner ladder, and copy, cut and paste
// through the clipboard under "SFC Clip Format". Every change goes to the
// document as one undoable step.

#include "SFCView.h"

#include "SFCClip.h"
#include "SFCDoc.h"
#include "SFCInputSet.h"
#include "SFCTransSet.h"

#include "compiler/StringChecker.h"
#include "docview/EditorHost.h"
#include "model/DCenter.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"
#include "tables/grid/GridClipboard.h"
#include "tables/gridview/QtGridClipboard.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

// The clipboard's contents could not be taken (the ladder's paste says the same).
constexpr unsigned k_nMsgPasteFailed = 63093;

// Command ids the view answers here. OnViewCommand and OnUpdateViewCommand must treat the same
// ids; one found in neither the insert table nor their switches goes on to the line tools or the
// online commands.
enum : int {
    ID_INIT_STEP = 32845,
    ID_STEP = 32846,
    ID_TRANSITION = 32847,
    ID_JUMP = 32848,
    ID_RESET = 32947,
    ID_LADDER_BLOCK = 32853,
    ID_SELECTION_BRANCH = 32849,
    ID_SELECTION_MERGE = 32850,
    ID_PARALLEL_BRANCH = 32851,
    ID_PARALLEL_MERGE = 32852,
    ID_MODIFY = 32952,
    ID_INNER_LADDER = 32953,
    ID_INSERT_ROW = 32864,
    ID_DELETE_ROWS = 32865,
    ID_DELETE = 57632,
    ID_UNDO = 57643,
    ID_REDO = 57644,
    ID_SELECT_ALL = 57642,
    ID_COPY = 57634,
    ID_CUT = 57635,
    ID_PASTE = 57637,
};

// The insert command of each element type, 0 initial step to 5 reset.
constexpr int k_aInsertCommands[] = {ID_INIT_STEP, ID_STEP, ID_LADDER_BLOCK, ID_TRANSITION, ID_JUMP, ID_RESET};

// The element type an insert command makes, or -1.
int insertedType(int id)
{
    // The loop runs up to and including SFC_RESET, so the table needs one entry for each type, in
    // the order of the type values. The index found is the element type itself.
    for (int type = 0; type <= SFC_RESET; ++type)
        if (k_aInsertCommands[type] == id) return type;
    return -1;
}

// Null when no editor host is set. Callers then number new elements without the global variable
// list and without a hardware lexer.
CDCenter* dataCenter()
{
    IEditorHost* host = g_fEditorHost();
    return host ? host->DataCenter() : nullptr;
}

// Falls back to the platform's prompter when there is no host, so a refusal is still reported.
void message(const std::string& text)
{
    IEditorHost* host = g_fEditorHost();
    platform::IPrompter& prompter = host ? host->Prompter() : platform::g_fPrompter();
    prompter.Message(text, platform::EnumPromptIcon::Warning);
}

// Only the first occurrence of the mark is replaced, and a text without the mark comes back
// unchanged. With mark "%d" and value "3", "X%d" becomes "X3".
std::string fill(unsigned id, const std::string& mark, const std::string& value)
{
    std::string text = g_fLoadString(id);
    const size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), value);
    return text;
}

// The four direction flags say on which sides the line leaves its cell. Neighbouring pieces join
// only when their flags match: a piece with right set needs left set on the one beside it.
SFCElemPtr makeLine(int row, int col, bool up, bool down, bool left, bool right, bool parallel)
{
    SFCElemPtr e(CSFCElemBase::CreateElem(SFC_LINE));
    e->SetCoordinate(row, col);
    static_cast<CSFCLine*>(e.Get())->SetFlags(up, down, left, right, parallel);
    return e;
}

// Where a new transition's "TRANS" stands: in the column the ladder's outputs
// align to ("LDAlignCol": 0 the right end, else that column counted from 1),
// within the inner ladder and with room for a contact before it.
int transColumn()
{
    // Stays 0, the right end, when no settings object exists. Otherwise the setting counts from 1
    // and the column from 0, so 8 means column 7 before the limits apply.
    long align = 0;
    if (CResourceCenter::m_pSimpleDatas) align = CResourceCenter::m_pSimpleDatas->GetNumber("LDAlignCol", 0);
    if (align <= 0) return CLDData::nMaxColInner;
    return static_cast<int>(std::clamp<long>(align - 1, CLDData::nMinCol + 1, CLDData::nMaxColInner));
}

// Makes a detached element that only knows its cell. It enters the program when InsertAtCaret or
// PlaceElementList hands it to the document.
SFCElemPtr makeElem(int type, int row, int col)
{
    SFCElemPtr e(CSFCElemBase::CreateElem(type));
    e->SetCoordinate(row, col);
    // A new transition's condition is the one box of a transition ladder.
    if (type == SFC_TRANS && e->GetLDData()) e->GetLDData()->InitAsTrans(transColumn());
    return e;
}

} // namespace

// The dialog is initialised already: the plain modal loop runs it.
int CSFCView::runDialog(QDialog& dialog) { return m_fnRunDialog ? m_fnRunDialog(dialog) : dialog.QDialog::exec(); }

// The limits are the model's largest grid, not the view's current m_nRows and m_nCols, so a cell
// beyond the present extent can still be usable.
bool CSFCView::CanBeUsed(int row, int col)
{
    return row >= 0 && col >= 0 && row < CSFCElemBase::GetMaxRows() && col < CSFCElemBase::GetMaxCols();
}

// On false, out is left as it was, so callers must test the result before they use the element.
bool CSFCView::singleSelected(SFCElemPtr& out) const
{
    if (m_selection.size() != 1) return false;
    out = m_selection.front();
    return true;
}

// ---------------------------------------------------------------- inserting

bool CSFCView::InsertAtCaret(const SFCElemPtr& elem, bool moveDown)
{
    if (!m_pDoc || !elem) return false;
    // The caret follows the element's own coordinate, whatever cell it was on before, so the focus
    // set again below belongs to the cell being filled.
    SetCaret(elem->GetCoordinate());
    // What lies in the cell is replaced in the same step.
    CSFCElemList one;
    one.AddTail(elem);
    m_pDoc->PlaceElements(&one);
    // The rectangle is the same but its contents have changed. Setting it again brings the
    // selection in line with the new element.
    SetFocusRect(m_rcFocus);
    if (moveDown) SetCaret({elem->GetRow() + 1, elem->GetCol()});
    return true;
}

bool CSFCView::PlaceElementList(CSFCElemList& list)
{
    if (!m_pDoc || list.empty()) return false;
    // The union starts from the first element's cell rather than from an empty rectangle, so the
    // focus spans just the cells of the list.
    structSFCRect area = CellRect(list.front()->GetCoordinate());
    for (const SFCElemPtr& e : list) area = area.United(CellRect(e->GetCoordinate()));
    if (area.IsEmpty()) return false;
    for (const SFCElemPtr& e : list)
        if (e->GetType() == SFC_TRANS && e->GetLDData()) e->GetLDData()->InitAsTrans(transColumn());
    // The area was worked out beforehand and the transitions already hold their ladders, so the
    // document receives finished elements in a single call, which makes the whole list one undo
    // step.
    m_pDoc->PlaceElements(&list);
    SetFocusRect(area);
    UpdateScrollSizes();
    return true;
}

// Picks the first free step number for the caret's cell. An empty pointer means that no number was
// free or allowed and the user has been told, so the caller inserts nothing.
SFCElemPtr CSFCView::newStep(int type)
{
    CDCenter* dc = dataCenter();
    const CGVTList* globals = dc ? dc->GetGVTList() : nullptr;
    IHWLexer* hardware = dc ? dc->GetHardwareLexer() : nullptr;
    // The model's highest step is the starting limit. GetSFCRange receives both bounds by
    // reference and can fit them to the hardware before the search uses the upper one.
    unsigned low = 0, high = CSFCData::k_nHighestStep;
    CStringChecker::GetSFCRange(low, high, hardware);
    const long n = m_pDoc->GetSFCData()->GetFirstUnuseID(type, globals, high);
    // A number can be unused and still be refused for this step type on the hardware, so both
    // tests are needed.
    if (n < 0 || !CStringChecker::CheckIDInRange(n, type, hardware)) {
        message(fill(62759, "%s", g_fLoadString(type == SFC_INIT_STEP ? 62573 : 62574)));
        return {};
    }
    return m_pDoc->CreateStepElement("S" + std::to_string(n), "", m_ptCaret);
}

SFCElemPtr CSFCView::newJump(int type)
{
    // Without a settings object the dialog is shown. With the setting off, the element gets "S0"
    // at once and the user can change it later through its properties.
    bool ask = true;
    if (CResourceCenter::m_pSimpleDatas) CResourceCenter::m_pSimpleDatas->Get("bShowRetJumpDlg", ask);
    SFCElemPtr e = makeElem(type, m_ptCaret.nRow, m_ptCaret.nCol);
    if (!ask) {
        e->SetSoftAddr("S0");
        return e;
    }
    // The dialog of a jump for both, so that both get "S0" proposed.
    CSFCInputSet dialog(m_pDoc->GetSFCData(), SFC_JUMP, CSFCInputSet::MODE_ADD, "", "", this);
    // Cancelling returns an empty pointer. The element made above was never given to the document,
    // so nothing has to be undone.
    if (!dialog.OnInitDialog() || runDialog(dialog) != QDialog::Accepted) return {};
    std::string address;
    dialog.GetAddressText(address);
    e->SetSoftAddr(address);
    return e;
}

void CSFCView::InsertByType(unsigned type)
{
    // This bound also protects the table index below. The type is unsigned, so a negative number
    // converted by a caller becomes a large one and is refused here too.
    if (!m_pDoc || type > SFC_RESET) return;
    EnsureRectVisible(m_rcFocus);
    OnViewCommand(k_aInsertCommands[type]);
}

bool CSFCView::CanDropAt(int x, int y)
{
    // Tests the visible window first. Even a point within it may lie beyond the grid's last cell,
    // and PointToCell decides which cell that gives.
    if (!viewport()->rect().contains(x, y)) return false;
    const structCoordinate cell = PointToCell(mouseToLogical(QPoint(x, y)));
    // The caret moves while the drag is still under way, to show the target cell. Repainting only
    // on a change of cell keeps small mouse movements from redrawing the view.
    if (cell.nRow != m_ptCaret.nRow || cell.nCol != m_ptCaret.nCol) {
        SetCaret(cell);
        viewport()->repaint();
    }
    return true;
}

void CSFCView::DropAt(int x, int y, int type)
{
    if (!m_pDoc || !viewport()->rect().contains(x, y)) return;
    SetCaret(PointToCell(mouseToLogical(QPoint(x, y))));
    // The drop point is the cell, not an earlier drag of the mouse.
    m_ptAnchor = m_ptLast = QPoint(CellRect(m_ptCaret).left, CellRect(m_ptCaret).top);
    // A negative type only moves the caret. The test must come before the cast to unsigned.
    if (type >= 0) InsertByType(static_cast<unsigned>(type));
}

// Each pattern fills two rows and two columns from the caret's cell. With the caret at row 4,
// column 2, it uses rows 4 and 5, columns 2 and 3, and the caret ends at row 6, column 2.
void CSFCView::insertPattern(int id)
{
    const int r = m_ptCaret.nRow, c = m_ptCaret.nCol;
    CSFCElemList list;
    switch (id) {
    case ID_SELECTION_BRANCH:
        // In a selection each branch has its own transition, so the line comes first and a
        // transition hangs under both of its ends. The left piece also leads up to what precedes
        // it.
        list.assign({makeLine(r, c, true, true, false, true, false), makeLine(r, c + 1, false, true, true, false, false),
                makeElem(SFC_TRANS, r + 1, c + 1), makeElem(SFC_TRANS, r + 1, c)});
        break;
    case ID_SELECTION_MERGE:
        // The mirror image of the branch: both transitions stand above the line, and only the left
        // piece leads on downwards.
        list.assign({makeElem(SFC_TRANS, r, c), makeElem(SFC_TRANS, r, c + 1),
                makeLine(r + 1, c + 1, true, false, true, false, false), makeLine(r + 1, c, true, true, false, true, false)});
        break;
    case ID_PARALLEL_BRANCH:
        // Parallel branches share one transition, which stands above the line. Both pieces carry
        // the parallel flag, and both lead down into their branch.
        list.assign({makeElem(SFC_TRANS, r, c), makeLine(r + 1, c, true, true, false, true, true),
                makeLine(r + 1, c + 1, false, true, true, false, true)});
        break;
    case ID_PARALLEL_MERGE:
        // Both branches come into the line from above, and the single shared transition follows it
        // in the left column.
        list.assign({makeLine(r, c, true, true, false, true, true), makeLine(r, c + 1, true, false, true, false, true),
                makeElem(SFC_TRANS, r + 1, c)});
        break;
    default: return;
    }
    PlaceElementList(list);
    SetCaret({r + 2, c});
}

// ---------------------------------------------------------------- rows, delete, select all

void CSFCView::deleteRows()
{
    // Turns the focus edges into row numbers. With rows 22 high, top 49 and bottom 93 give 45/22 =
    // 2 and 87/22 = 3. Without the 1 taken from the bottom, 88/22 would give 4 and delete a row
    // too many.
    const int first = (m_rcFocus.top - k_nMargin + 1) / m_nGridHeight;
    const int last = (m_rcFocus.bottom - k_nMargin - 1) / m_nGridHeight;
    // Each deletion moves the rows below up: the same row each time.
    for (int i = first; i <= last; ++i) m_pDoc->DeleteRow(first);
    m_pDoc->UpdateViews();
}

void CSFCView::selectAll()
{
    // Spans the whole grid, empty cells included. At 16 columns of 72 and 32 rows of 22, the right
    // edge is 1157 and the bottom 709.
    SetFocusRect({k_nMargin, k_nMargin, m_nCols * m_nGridWidth + k_nMargin, m_nRows * m_nGridHeight + k_nMargin});
    viewport()->update();
}

// ---------------------------------------------------------------- properties

bool CSFCView::ModifyElement(const SFCElemPtr& elem)
{
    if (!m_pDoc || !elem || elem->GetType() == SFC_LINE || elem->GetType() == 8) return false;
    // The dialogs work on a clone. Cancelling leaves the element untouched, and the document gets
    // the old and the new state together, as undo needs.
    SFCElemPtr copy(elem->Clone());
    if (elem->GetType() == SFC_TRANS) {
        // A transition has only its comment edited here; its condition lies in its inner ladder.
        CSFCTransSet dialog(this);
        dialog.m_strComment = copy->GetComment();
        dialog.OnInitDialog();
        if (runDialog(dialog) != QDialog::Accepted) return false;
        copy->SetComment(dialog.m_strComment);
    } else {
        CSFCInputSet dialog(m_pDoc->GetSFCData(), elem->GetType(), CSFCInputSet::MODE_MODIFY,
                            copy->GetSoftAddr(false, nullptr), copy->GetComment(), this);
        if (!dialog.OnInitDialog() || runDialog(dialog) != QDialog::Accepted) return false;
        std::string address = copy->GetText(), comment = copy->GetComment();
        dialog.GetAddressText(address);
        // The typed address goes through the document's conversion before it is stored, so the
        // clone never holds the raw dialog text.
        m_pDoc->ConvertAddressText(address);
        copy->SetSoftAddr(address);
        copy->SetComment(dialog.GetComment(comment));
    }
    m_pDoc->ModifyElement(elem, copy);
    return false;
}

// ---------------------------------------------------------------- clipboard

unsigned CSFCView::ClipFormat()
{
    // Registered once, on first use. Copying and pasting must both take the id from here to find
    // the same data.
    static const unsigned format = g_fRegisterClipboardFormat("SFC Clip Format");
    return format;
}

bool CSFCView::OnEditCopy(IGridClipboard* clipboard)
{
    // Asks for an unlocked program rather than for CanEdit, since copying changes nothing.
    if (!m_pDoc || m_pDoc->IsLocked() || m_selection.empty()) return false;
    CQtGridClipboard desktop;
    IGridClipboard& board = clipboard ? *clipboard : desktop;
    if (!board.Open()) return false;
    const bool done = board.SetData(ClipFormat(), g_fWriteSFCClip(m_selection));
    board.Close();
    return done;
}

bool CSFCView::OnEditCut(IGridClipboard* clipboard)
{
    // The copy comes first and must succeed; otherwise the elements would be deleted with nothing
    // on the clipboard to paste back.
    if (!CanEdit() || !OnEditCopy(clipboard)) return false;
    return OnViewCommand(ID_DELETE);
}

namespace {

// The clipboard's SFC block (the desktop's clipboard without one given);
// false when it cannot be opened or holds none.
bool readClipBlock(IGridClipboard* clipboard, std::string& bytes)
{
    CQtGridClipboard desktop;
    IGridClipboard& board = clipboard ? *clipboard : desktop;
    if (!board.Open()) return false;
    const bool has = board.GetData(CSFCView::ClipFormat(), bytes);
    // Closed before the bytes are parsed, so the clipboard is not held open while a paste error is
    // on screen.
    board.Close();
    return has;
}

} // namespace

// Only tells whether data in this format is present. A damaged block still passes and is refused
// later by OnEditPaste.
bool CSFCView::CanPaste(IGridClipboard* clipboard) const
{
    std::string bytes;
    return readClipBlock(clipboard, bytes);
}

bool CSFCView::OnEditPaste(IGridClipboard* clipboard)
{
    std::string bytes;
    if (!CanEdit() || !readClipBlock(clipboard, bytes)) return false;
    CSFCElemList block;
    std::string error;
    if (!g_fReadSFCClip(bytes, block, error)) {
        // Another process may have put anything there: nothing of it is placed.
        message(g_fLoadString(k_nMsgPasteFailed) + "\n" + error);
        return false;
    }
    // The block goes in at the caret's cell. If the document refuses it, the old selection stays
    // as it was.
    if (!m_pDoc->PasteElements(block, m_ptCaret)) return false;
    // The pasted block is the selection, so a copy or delete takes all of it.
    for (const SFCElemPtr& e : m_selection) e->Select(false);
    // The selection is assigned directly and the focus rectangle is not moved, so the next
    // SetFocusRect gathers it anew.
    m_selection = block;
    for (const SFCElemPtr& e : m_selection) e->Select(true);
    UpdateScrollSizes();
    viewport()->update();
    return true;
}

// ---------------------------------------------------------------- the commands

bool CSFCView::OnViewCommand(int id)
{
    if (!m_pDoc) return false;
    SFCElemPtr one;
    if (const int type = insertedType(id); type >= 0) {
        // Must come before the element is made, because newStep, newJump and makeElem take their
        // cell from the caret.
        CollapseToMouseCell();
        SFCElemPtr e;
        if (type == SFC_INIT_STEP || type == SFC_STEP) e = newStep(type);
        else if (type == SFC_JUMP || type == SFC_RESET) e = newJump(type);
        else e = makeElem(type, m_ptCaret.nRow, m_ptCaret.nCol);
        if (e && type == SFC_LAD_BLOCK) {
            CDCenter* dc = dataCenter();
            const long n = m_pDoc->GetSFCData()->GetFirstUnuseID(SFC_LAD_BLOCK, dc ? dc->GetGVTList() : nullptr);
            e->SetSoftAddr(fill(62790, "%d", std::to_string(n)));
        }
        // An empty element means that the user cancelled or no number was free. The command still
        // counts as handled, so true is returned either way.
        if (e) InsertAtCaret(e, true);
        return true;
    }
    switch (id) {
    case ID_SELECTION_BRANCH:
    case ID_SELECTION_MERGE:
    case ID_PARALLEL_BRANCH:
    case ID_PARALLEL_MERGE: insertPattern(id); return true;
    case ID_INSERT_ROW: m_pDoc->InsertRow(m_ptCaret.nRow); return true;
    case ID_DELETE_ROWS: deleteRows(); return true;
    case ID_DELETE:
        if (CanEdit() && !m_selection.empty()) m_pDoc->ClearElements(&m_selection);
        return true;
    case ID_UNDO: m_pDoc->Undo(); return true;
    case ID_REDO: m_pDoc->Redo(); return true;
    case ID_SELECT_ALL: selectAll(); return true;
    case ID_MODIFY:
        if (singleSelected(one)) ModifyElement(one);
        return true;
    case ID_INNER_LADDER:
        if (singleSelected(one)) m_pDoc->OpenInnerLadder(one);
        return true;
    case ID_COPY: OnEditCopy(); return true;
    case ID_CUT: OnEditCut(); return true;
    case ID_PASTE: OnEditPaste(); return true;
    default:
        // For ids unknown here, the result of onlineCommand tells the caller whether the view
        // handled the command.
        if (!IsLineTool(id)) return onlineCommand(id);
        runLineTool(id);
        return true;
    }
}

// Returns true when the id belongs to the view, whether enabled or not; the state itself goes into
// ui.bEnabled.
bool CSFCView::OnUpdateViewCommand(int id, structCommandUI& ui)
{
    if (!m_pDoc) return false;
    const bool edit = CanEdit();
    const int r = m_ptCaret.nRow, c = m_ptCaret.nCol;
    SFCElemPtr one;
    if (insertedType(id) >= 0) {
        ui.bEnabled = edit;
        return true;
    }
    switch (id) {
    case ID_INSERT_ROW:
    case ID_DELETE_ROWS: ui.bEnabled = edit; return true;
    // Asks for one row more than the other patterns, so the row where the caret lands must exist
    // too. In a model of 100 rows, caret row 97 passes and 98 does not.
    case ID_SELECTION_BRANCH: ui.bEnabled = edit && CanBeUsed(r + 2, c + 1); return true;
    case ID_SELECTION_MERGE:
    case ID_PARALLEL_BRANCH:
    case ID_PARALLEL_MERGE: ui.bEnabled = edit && CanBeUsed(r + 1, c + 1); return true;
    case ID_MODIFY: {
        // With no single element selected the type is -1, which matches none of the types below,
        // so the command is disabled.
        const int type = singleSelected(one) ? one->GetType() : -1;
        ui.bEnabled = edit && (type == SFC_INIT_STEP || type == SFC_STEP || type == SFC_LAD_BLOCK ||
                               type == SFC_JUMP || type == SFC_RESET);
        return true;
    }
    // Needs no right to edit, only an unlocked program, because opening the ladder changes
    // nothing. The order matters: one is filled by singleSelected before it is used.
    case ID_INNER_LADDER: ui.bEnabled = !m_pDoc->IsLocked() && singleSelected(one) && one->HasInnerLAD(); return true;
    case ID_DELETE:
    case ID_CUT: ui.bEnabled = edit && !m_selection.empty(); return true;
    case ID_UNDO: ui.bEnabled = edit && m_pDoc->CanUndo(); return true;
    case ID_REDO: ui.bEnabled = edit && m_pDoc->CanRedo(); return true;
    case ID_SELECT_ALL: ui.bEnabled = !m_pDoc->IsLocked(); return true;
    case ID_COPY: ui.bEnabled = !m_pDoc->IsLocked() && !m_selection.empty(); return true;
    // The edit test comes first, so the clipboard is opened only when pasting would be allowed at
    // all.
    case ID_PASTE: ui.bEnabled = edit && CanPaste(); return true;
    default:
        if (!IsLineTool(id)) return updateOnlineCommand(id, ui);
        ui.bEnabled = isLineToolEnabled(id);
        return true;
    }
}
