// The ladder view's menu and toolbar commands and their enabling.

#include "LadderView.h"

#include "LadderCommandIds.h"
#include "LadderDoc.h"

#include "docview/EditorHost.h"
#include "model/SimpleDatas.h"
#include "tables/gridview/QtGridClipboard.h"

#include <algorithm>

namespace {

constexpr unsigned k_nMsgCommentRow = 62265;

struct structDialogCommand {
    int nId;
    int nKind;
    const char* strMnemonic;
    unsigned nTitle;
};
constexpr structDialogCommand k_simple[] = {
    {ldcmd::ID_CONTACT_NO, LD_CONTACT_NO, "LD", 63099},
    {ldcmd::ID_CONTACT_NC, LD_CONTACT_NC, "LDI", 63100},
    {ldcmd::ID_STEP, LD_STEP_COIL, "STL", 63101},
    {ldcmd::ID_COIL, LD_COIL, "OUT", 63102},
};
struct structDirectCommand {
    int nId;
    int nKind;
};
constexpr structDirectCommand k_direct[] = {
    {ldcmd::ID_CONTACT_RISE, LD_CONTACT_RISE}, {ldcmd::ID_CONTACT_FALL, LD_CONTACT_FALL},
    {ldcmd::ID_HLINE, LD_HLINE},               {ldcmd::ID_VLINE, LD_VLINE},
    {ldcmd::ID_INVERT, LD_INVERT},
};

long commentLinesSetting()
{
    long lines = 0;
    if (CResourceCenter::m_pSimpleDatas) CResourceCenter::m_pSimpleDatas->Get("nElemCommentLine", lines);
    return lines;
}

} // namespace

bool CLadderView::IsReadOnly() const
{
    IEditorHost* host = g_fEditorHost();
    if (!host) return false;
    return (m_bMonitoring && !host->IsOnlineModify()) || host->HasPendingAction();
}

void CLadderView::PlaceDirect(int kind)
{
    if (!m_pDoc || m_pDoc->IsLocked()) return;
    if (!CanEditCaretRow()) {
        CLadderDoc::ShowMessage(k_nMsgCommentRow);
        return;
    }
    const bool vline = kind == LD_VLINE;
    if (!m_pDoc->CanPlaceElement(kind, vline, m_caret.nRow, m_caret.nCol, m_pDoc->IsOverwriteMode(), true)) return;
    structCheckResult result;
    result.nScope = 3;
    result.nElemType = static_cast<uint16_t>(kind);
    const bool placed = vline ? m_pDoc->InsertVLine(nullptr, false) : m_pDoc->InsertElement(result, nullptr, false, false);
    if (placed) FullRefresh();
}

void CLadderView::OnEditDelete()
{
    if (!m_pDoc || m_pDoc->IsLocked()) return;
    int r1, r2, c1, c2;
    SelectedCells(r1, r2, c1, c2);
    m_pDoc->DeleteRange(r1, r2, c1, c2, nullptr);
    UpdateCaret(true, false, false);
    FullRefresh();
}

bool CLadderView::OnViewCommand(int id)
{
    if (!m_pDoc) return false;
    structCommandUI ui;
    if (!OnUpdateViewCommand(id, ui)) return false;
    if (!ui.bEnabled) return true;
    for (const auto& c : k_simple)
        if (c.nId == id) return InsertSimpleElement(c.nKind, c.strMnemonic, c.nTitle), true;
    for (const auto& c : k_direct)
        if (c.nId == id) return PlaceDirect(c.nKind), true;
    switch (id) {
    case ldcmd::ID_COMPARE: InsertComplexElement(LD_COMPARE, 63103, std::string()); return true;
    case ldcmd::ID_BOX: InsertComplexElement(LD_BOX, 63098, std::string()); return true;
    case ldcmd::ID_CALL: InsertCall(); return true;
    case ldcmd::ID_DELETE_VLINE:
        if (m_pDoc->DeleteVLine(m_caret.nRow, m_caret.nCol)) FullRefresh();
        return true;
    case ldcmd::ID_UNDO: m_pDoc->Undo(); FullRefresh(); return true;
    case ldcmd::ID_REDO: m_pDoc->Redo(); FullRefresh(); return true;
    case ldcmd::ID_CUT: OnEditCut(); return true;
    case ldcmd::ID_COPY: OnEditCopy(); return true;
    case ldcmd::ID_PASTE: OnEditPaste(); return true;
    case ldcmd::ID_DELETE: OnEditDelete(); return true;
    case ldcmd::ID_SELECT_ALL: SelectAll(); return true;
    case ldcmd::ID_TOGGLE_CONTACT: m_pDoc->ToggleContact(m_caret.nRow, m_caret.nCol); FullRefresh(); return true;
    case ldcmd::ID_ROW_INSERT:
        if (m_pDoc->InsertRow(m_caret.nRow)) UpdateCaret(true, false, false);
        FullRefresh();
        return true;
    case ldcmd::ID_ROW_DELETE: {
        int r1, r2, c1, c2;
        SelectedCells(r1, r2, c1, c2);
        for (int n = r1; n <= r2; ++n) m_pDoc->DeleteRow(r1);
        UpdateCaret(true, false, false);
        FullRefresh();
        return true;
    }
    case ldcmd::ID_EDIT_GLOBALS: EditGlobalVariables(); return true;
    case ldcmd::ID_BLOCK_COMMENT: InsertBlockCommentRow(); return true;
    case ldcmd::ID_LOCATE_SFC:
        if (m_pDoc->GetOwner()) m_pDoc->GetOwner()->LocateElement(m_pDoc);
        return true;
    case ldcmd::ID_COMMENT_LINES_0:
    case ldcmd::ID_COMMENT_LINES_2:
    case ldcmd::ID_COMMENT_LINES_4: {
        const long lines = (id - ldcmd::ID_COMMENT_LINES_0) * 2;
        if (lines == commentLinesSetting() || !CResourceCenter::m_pSimpleDatas) return true;
        CResourceCenter::m_pSimpleDatas->Set("nElemCommentLine", lines);
        RecalcGridSize(false);
        m_pDoc->RefreshAll();
        return true;
    }
    case ldcmd::ID_FORMAT: {
        long align = 0;
        if (CResourceCenter::m_pSimpleDatas) CResourceCenter::m_pSimpleDatas->Get("LDAlignCol", align);
        if (align == 0) {
            const int W = std::max(1, static_cast<int>(g_LDGridSize.nWidth));
            const int width = std::max(0, GetVisibleDocRect().Width() - m_pDoc->GetLeftMargin());
            align = std::clamp(width / W, CLDData::nMinCol + 1, CLDData::nMaxCol + 1);
        }
        m_pDoc->FormatDiagram(static_cast<int>(align));
        FullRefresh();
        return true;
    }
    case ldcmd::ID_PRINT: Print(); return true;
    case ldcmd::ID_PRINT_PREVIEW: PrintPreview(); return true;
    default: return OnOnlineCommand(id);
    }
}

bool CLadderView::SelectionHasElement() const
{
    if (HasSelection()) return true;
    return m_pDoc && m_pDoc->GetCellElem(m_caret.nRow, m_caret.nCol) != nullptr;
}

bool CLadderView::OnUpdateViewCommand(int id, structCommandUI& ui)
{
    if (!m_pDoc) return false;
    const bool locked = m_pDoc->IsLocked();
    const bool readOnly = IsReadOnly();
    const bool normal = !readOnly && !locked;
    for (const auto& c : k_simple)
        if (c.nId == id) return ui.bEnabled = normal, true;
    for (const auto& c : k_direct)
        if (c.nId == id) return ui.bEnabled = normal, true;
    switch (id) {
    case ldcmd::ID_COMPARE:
    case ldcmd::ID_BOX:
    case ldcmd::ID_CALL:
    case ldcmd::ID_DELETE_VLINE:
    case ldcmd::ID_ROW_INSERT:
    case ldcmd::ID_ROW_DELETE:
    case ldcmd::ID_BLOCK_COMMENT: ui.bEnabled = normal; return true;
    case ldcmd::ID_UNDO: ui.bEnabled = normal && m_pDoc->CanUndo(); return true;
    case ldcmd::ID_REDO: ui.bEnabled = normal && m_pDoc->CanRedo(); return true;
    case ldcmd::ID_CUT:
    case ldcmd::ID_DELETE: ui.bEnabled = normal && SelectionHasElement(); return true;
    case ldcmd::ID_COPY: ui.bEnabled = !locked && SelectionHasElement(); return true;
    case ldcmd::ID_PASTE: {
        CQtGridClipboard desktop;
        std::string bytes;
        const bool open = desktop.Open();
        ui.bEnabled = normal && open && desktop.GetData(ClipFormat(), bytes);
        if (open) desktop.Close();
        return true;
    }
    case ldcmd::ID_SELECT_ALL: ui.bEnabled = !locked; return true;
    case ldcmd::ID_TOGGLE_CONTACT: {
        LDElemPtr e = m_pDoc->GetElemByCoor(m_caret.nRow, m_caret.nCol);
        ui.bEnabled = normal && e && e->GetType() >= LD_CONTACT_NO && e->GetType() <= LD_CONTACT_FALL;
        return true;
    }
    case ldcmd::ID_EDIT_GLOBALS: {
        LDElemPtr e = m_pDoc->GetData()->GetElemAt(m_caret.nRow, m_caret.nCol);
        const int k = e ? e->GetType() : -1;
        ui.bEnabled = normal && e && k != LD_CONTACT_RISE && k != LD_CONTACT_FALL && k != LD_HLINE && k != LD_VLINE &&
                      k != LD_INVERT && k != LD_BLOCK_COMMENT;
        return true;
    }
    case ldcmd::ID_LOCATE_SFC: ui.bEnabled = m_pDoc->IsInnerLadder() && !locked; return true;
    case ldcmd::ID_COMMENT_LINES_0:
    case ldcmd::ID_COMMENT_LINES_2:
    case ldcmd::ID_COMMENT_LINES_4:
        ui.bEnabled = !locked;
        ui.bHasCheck = true;
        ui.bChecked = commentLinesSetting() == (id - ldcmd::ID_COMMENT_LINES_0) * 2;
        return true;
    case ldcmd::ID_FORMAT: ui.bEnabled = !locked; return true;
    case ldcmd::ID_PRINT:
    case ldcmd::ID_PRINT_PREVIEW: ui.bEnabled = !locked && !m_bMonitoring; return true;
    case ldcmd::ID_PRINT_SETUP: ui.bEnabled = !m_bMonitoring; return false;  // the application runs it
    case ldcmd::ID_STATUS_POS:
        ui.bEnabled = true;
        ui.bHasText = true;
        ui.strText = CaretStatusText();
        return true;
    default: return OnUpdateOnlineCommand(id, ui);
    }
}
