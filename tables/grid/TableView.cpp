#include "tables/grid/TableView.h"

#include "model/StringTable.h"
#include "platform/Prompter.h"
#include "tables/grid/CmdGrid.h"
#include "tables/grid/GridClipCodec.h"
#include "tables/grid/ElementAddress.h"
#include "tables/grid/GridSpreadsheet.h"

#include <algorithm>
#include <cstdio>

CTableView::CTableView() = default;

CTableView::~CTableView()
{
    m_clipList.clear();
    m_undo.DropCommands();
}

platform::IPrompter& CTableView::Prompter() { return m_pPrompter ? *m_pPrompter : platform::g_fPrompter(); }

void CTableView::ShowMessage(unsigned id, int number)
{
    std::string text = g_fLoadString(id);
    size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(number));
    Prompter().Message(text, platform::EnumPromptIcon::Information);
}

void CTableView::ShowImportFailed(unsigned id, const std::string& reason)
{
    // The user learns why: what the file is, or where and how it is damaged.
    std::string text = g_fLoadString(id);
    if (!reason.empty()) text += "\n" + reason;
    Prompter().Message(text, platform::EnumPromptIcon::Information);
}

void CTableView::MarkModified()
{
    m_bModified = true;
    if (m_fnDocumentModified) m_fnDocumentModified();
}

// ---------------------------------------------------------------- the grid

void CTableView::GetSelection(int& top, int& bottom, int& left, int& right)
{
    m_grid.GetSelection(top, bottom, left, right);
}

void CTableView::GotoCell(int row, int col)
{
    if (row < m_grid.TopRow() || row > m_grid.BottomRow()) m_grid.ShowRow(row);
    m_grid.SetSelectionMode(GRID_SELECT_CELLS);
    m_grid.SetCurrent(row, col == 0 ? 1 : col);
}

void CTableView::ResetSelection()
{
    m_grid.ClearRowMarks();
    m_grid.SetCurrent(m_grid.Row(), m_grid.Col());
}

void CTableView::SetRowNumbers(int fromRow)
{
    char number[24];
    for (int r = std::max(fromRow, 1); r < m_grid.Rows(); ++r) {
        std::snprintf(number, sizeof number, " %d ", r);
        m_grid.SetText(r, 0, number);
    }
}

void CTableView::SortTable(int col)
{
    if (col < 1 || col >= m_grid.Cols()) return;
    m_bSortAscending = !m_bSortAscending;
    int n = m_grid.Rows() - 1;
    while (n > 1 && m_grid.Text(n, col).empty()) --n;
    if (n >= 1) {
        m_grid.Select(1, col, n, m_grid.Cols() - 1);
        SortByColumn(col);
    }
    m_undo.DropCommands();
    NumberRows(1);
    ResetSelection();
    StoreGrid();
    m_grid.SetCurrent(0, 0);
}

void CTableView::SortSelectionByText(int col)
{
    int top, bottom, left, right;
    m_grid.GetSelection(top, bottom, left, right);
    m_grid.Sort(top, bottom, col, m_bSortAscending ? GRID_SORT_ASCENDING : GRID_SORT_DESCENDING);
}

void CTableView::SortSelectionByAddress(int col)
{
    int top, bottom, left, right;
    m_grid.GetSelection(top, bottom, left, right);
    bool ascending = m_bSortAscending;
    m_grid.Sort(top, bottom, col, GRID_SORT_CUSTOM, [ascending](const std::string& a, const std::string& b) {
        int order = CElementAddress::CompareSortKeys(a, b);
        return ascending ? order : -order;
    });
}

// ---------------------------------------------------------------- mouse and edits

void CTableView::OnLeftButtonDown(int row, int col)
{
    if (!CanEdit()) return;
    if (row > 0 && col > 0) {
        m_grid.SetSelectionMode(GRID_SELECT_CELLS);
    } else if (row > 0 && col == 0) {
        m_grid.SetSelectionMode(GRID_SELECT_ROWS);
        m_grid.Select(m_grid.Row() > 0 ? m_grid.Row() : row, 1, row, m_grid.Cols() - 1);
    } else if (row == 0 && col > 0) {
        m_grid.SetSelectionMode(GRID_SELECT_CELLS);
        SortTable(col);
    }
}

void CTableView::OnRightButtonUp(int row, int col)
{
    if (!CanEdit()) return;
    int top, bottom, left, right;
    GetSelection(top, bottom, left, right);
    bool wholeTable = top <= 1 && bottom >= m_grid.Rows() - 1 && left <= 1 && right >= m_grid.Cols() - 1;
    if (row == 0 && col == 0 && wholeTable) return;
    if (col == 0 && m_grid.SelectionMode() == GRID_SELECT_ROWS) {
        if (row >= top && row <= bottom) return;
        m_grid.Select(row, 1, row, m_grid.Cols() - 1);
        return;
    }
    if (!m_grid.IsSelected(row, col)) {
        ResetSelection();
        GotoCell(row, col);
    }
}

void CTableView::OnBeforeEdit(int row, int col) { m_strOldText = m_grid.Text(row, col); }

void CTableView::OnAfterEdit(int row, int col, const std::string& text)
{
    if (!CanEdit() || !IsCellEditable(row, col)) return;
    m_grid.SetCurrent(row, col);
    m_grid.SetText(row, col, text);
    CheckCell(row, col);
    RecordCellEdit();
    CheckAll(row);
}

// ---------------------------------------------------------------- commands

bool CTableView::OnCommand(int id)
{
    switch (id) {
    case k_nCmdEditUndo: OnEditUndo(); return true;
    case k_nCmdEditRedo: OnEditRedo(); return true;
    case k_nCmdEditCopy: OnEditCopy(); return true;
    case k_nCmdEditCut: OnEditCut(); return true;
    case k_nCmdEditClear: OnEditClear(); return true;
    case k_nCmdEditSelectAll: OnEditSelectAll(); return true;
    case k_nCmdEditPaste: OnEditPaste(); return true;
    case k_nCmdRegenerate:
        if (m_fnRebuildCrossReference) m_fnRebuildCrossReference();
        FillGrid();
        return true;
    default: return false;
    }
}

bool CTableView::IsCommandEnabled(int id)
{
    int top, bottom, left, right;
    GetSelection(top, bottom, left, right);
    switch (id) {
    case k_nCmdEditUndo: return !m_bEditorOpen && m_undo.CanUndo();
    case k_nCmdEditRedo: return !m_bEditorOpen && m_undo.CanRedo();
    case k_nCmdEditCut:
    case k_nCmdEditClear: return !m_bEditorOpen && CanEdit();
    case k_nCmdEditCopy: return !m_bEditorOpen && top > 0 && left > 0 && CanEdit();
    case k_nCmdEditSelectAll: return m_grid.Rows() > 1;
    case k_nCmdEditPaste: {
        if (m_bEditorOpen || !CanEdit() || m_grid.Row() == 0 || m_grid.Col() == 0 || !m_pClipboard) return false;
        if (!m_pClipboard->Open()) return false;
        std::string bytes, text;
        unsigned format = GetClipFormat();
        bool has = (format != 0 && m_pClipboard->GetData(format, bytes)) || m_pClipboard->GetText(text);
        m_pClipboard->Close();
        return has;
    }
    case k_nCmdEditReplace: return CanReplace();
    case k_nCmdFilePrint:
    case k_nCmdFilePrintPreview:
    case k_nCmdRegenerate: return true;
    default: return false;
    }
}

void CTableView::OnEditUndo()
{
    m_bRecording = false;
    m_undo.Undo();
    NumberRows(1);
    m_bRecording = true;
}

void CTableView::OnEditRedo()
{
    m_bRecording = false;
    m_undo.Redo();
    NumberRows(1);
    m_bRecording = true;
}

void CTableView::OnEditCopy()
{
    ClearClipList();
    int top, bottom, left, right;
    GetSelection(top, bottom, left, right);
    if (top == 0 || left == 0) return;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            if (IsColumnCopyable(c, left)) m_clipList.push_back({c, r, m_grid.Text(r, c), {}});
    WriteClipboard(GetClipFormat());
}

void CTableView::OnEditCut()
{
    OnEditCopy();
    if (SelectionHasText()) ClearSelection();
}

void CTableView::OnEditClear()
{
    if (SelectionHasText()) ClearSelection();
}

void CTableView::OnEditSelectAll()
{
    if (m_grid.Rows() < 2) return;
    m_grid.SetSelectionMode(GRID_SELECT_CELLS);
    m_grid.Select(1, 1, m_grid.Rows() - 1, m_grid.Cols() - 1);
}

void CTableView::OnEditPaste() { PasteFromClipboard(); }

void CTableView::ClearSelection()
{
    int top, bottom, left, right;
    GetSelection(top, bottom, left, right);
    if (top == 0 || left == 0) return;
    CGridCellList cells;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            if (!IsCellEditable(r, c)) continue;
            cells.push_back({c, r, {}, m_grid.Text(r, c)});
            OnClearCell(r, c, 0);
            m_grid.SetText(r, c, {});
            CheckCell(r, c);
        }
    CheckAll(-1);
    MarkModified();
    AddCommand(CCmdGrid::KIND_CELLS, {}, std::move(cells));
}

bool CTableView::SelectionHasText()
{
    if (!CanEdit()) return false;
    int top, bottom, left, right;
    GetSelection(top, bottom, left, right);
    if (top == 0 || left == 0) return false;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            if (IsCellEditable(r, c) && !m_grid.Text(r, c).empty()) return true;
    return false;
}

// ---------------------------------------------------------------- undo

void CTableView::AddCommand(int kind, std::vector<int> rows, CGridCellList cells)
{
    m_undo.DeleteRedoCommands();
    m_undo.SetLastAction(CUndoHistory::ACTION_NEW);
    m_undo.Push(new CCmdGrid(this, kind, std::move(rows), std::move(cells)));
    MarkModified();
    OnTableModified();
}

void CTableView::RecordCellEdit()
{
    if (!m_bRecording) return;
    m_strNewText = m_grid.Text(m_grid.Row(), m_grid.Col());
    if (m_strNewText == m_strOldText) return;
    AddCommand(CCmdGrid::KIND_CELLS, {}, {{m_grid.Col(), m_grid.Row(), m_strNewText, m_strOldText}});
}

// ---------------------------------------------------------------- find and replace

bool CTableView::isSearchable(int row, int col) const
{
    return row >= 1 && row < m_grid.Rows() && col >= 1 && col < m_grid.Cols() && col != m_nCheckCol;
}

namespace {
std::string upper(const std::string& text)
{
    std::string out = text;
    for (char& ch : out)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return out;
}
} // namespace

bool CTableView::cellMatches(int row, int col, const structFindParams& params) const
{
    if (params.strFind.empty()) return false;
    std::string text = m_grid.Text(row, col), find = params.strFind;
    if (!params.bMatchCase) {
        text = upper(text);
        find = upper(find);
    }
    return params.bWholeWord ? text == find : text.find(find) != std::string::npos;
}

bool CTableView::FindNext(const structFindParams& params)
{
    return findFrom(m_grid.Row(), m_grid.Col(), false, params);
}

bool CTableView::findFrom(int row, int col, bool includeStart, const structFindParams& params)
{
    int rows = m_grid.Rows(), cols = m_grid.Cols();
    int step = includeStart ? 0 : 1;
    if (params.bDown) {
        for (int r = std::max(row, 1), c = row < 1 ? 1 : col + step; r < rows; ++r, c = 1)
            for (; c < cols; ++c)
                if (isSearchable(r, c) && cellMatches(r, c, params)) return GotoCell(r, c), true;
    } else {
        for (int r = std::min(row, rows - 1), c = row >= rows ? cols - 1 : col - step; r >= 1; --r, c = cols - 1)
            for (; c >= 1; --c)
                if (isSearchable(r, c) && cellMatches(r, c, params)) return GotoCell(r, c), true;
    }
    return false;
}

void CTableView::moveToStart(bool down)
{
    if (down)
        m_grid.SetCurrent(m_grid.Rows() > 1 ? 1 : 0, 0);
    else
        m_grid.SetCurrent(m_grid.Rows() - 1, m_grid.Cols() - 1);
}

bool CTableView::findPair(const structFindParams& params)
{
    if (FindNext(params)) return true;
    moveToStart(params.bDown);
    // Upwards the start is the last cell itself, so it is searched too.
    return findFrom(m_grid.Row(), m_grid.Col(), !params.bDown, params);
}

int CTableView::ReplaceInCell(int row, int col, const structFindParams& params)
{
    if (!isSearchable(row, col) || !IsCellEditable(row, col) || params.strFind.empty()) return 0;
    m_strOldText = m_grid.Text(row, col);
    std::string text = m_strOldText;
    if (params.bWholeWord) {
        if (!cellMatches(row, col, params)) return 0;
        text = params.strReplace;
    } else {
        std::string find = params.bMatchCase ? params.strFind : upper(params.strFind);
        size_t at = 0;
        while (true) {
            std::string hay = params.bMatchCase ? text : upper(text);
            at = hay.find(find, at);
            if (at == std::string::npos) break;
            text.replace(at, params.strFind.size(), params.strReplace);
            at += params.strReplace.size();
        }
    }
    if (text == m_strOldText) return 0;
    m_grid.SetText(row, col, text);
    CheckCell(row, col);
    m_grid.SetCurrent(row, col);
    RecordCellEdit();
    MarkModified();
    return 1;
}

long CTableView::replaceAll(const structFindParams& params)
{
    int row = m_grid.Row(), col = m_grid.Col();
    moveToStart(params.bDown);
    long count = ReplaceInCell(m_grid.Row(), m_grid.Col(), params);

    // A replacement that still matches is counted once: each cell is visited once.
    int lastRow = -1, lastCol = -1;
    while (FindNext(params)) {
        if (m_grid.Row() == lastRow && m_grid.Col() == lastCol) break;
        lastRow = m_grid.Row();
        lastCol = m_grid.Col();
        count += ReplaceInCell(lastRow, lastCol, params);
    }
    m_grid.SetCurrent(row, col);
    if (count > 0) CheckAll(-1);
    ShowMessage(k_nMsgReplaceFinished, static_cast<int>(count));
    return count;
}

long CTableView::gotoLine(const std::string& text)
{
    // The whole text must be a number; "12abc" is not line 12.
    size_t used = 0;
    long n = 0;
    try {
        n = std::stol(text, &used);
    } catch (...) {
        used = 0;
    }
    while (used < text.size() && (text[used] == ' ' || text[used] == '\t')) ++used;
    if (used == 0 || used != text.size() || n <= 0 || n >= m_grid.Rows()) {
        ShowMessage(k_nMsgBeyondRowRange);
        return 0;
    }
    ResetSelection();
    GotoCell(static_cast<int>(n), 1);
    m_grid.SetRowMarked(static_cast<int>(n), true);
    return n;
}

long CTableView::OnFindReplaceRequest(int kind, const structFindParams* request)
{
    if (!request) return 0;
    const structFindParams& params = *request;
    switch (kind) {
    case FIND_NEXT:
        if (findPair(params) || findPair(params)) return 1;
        ShowMessage(k_nMsgSearchFinished);
        return 0;
    case FIND_REPLACE: {
        int row = m_grid.Row(), col = m_grid.Col();
        if (isSearchable(row, col) && IsCellEditable(row, col) && cellMatches(row, col, params)
            && ReplaceInCell(row, col, params))
            CheckAll(-1);
        return findPair(params) ? 1 : 0;
    }
    case FIND_GOTO:
        return gotoLine(params.strFind);
    case FIND_REPLACE_ALL:
        return replaceAll(params);
    default:
        return 0;
    }
}

// ---------------------------------------------------------------- clipboard

bool CTableView::WriteClipboard(unsigned format)
{
    if (!m_pClipboard || !m_pClipboard->Open()) return false;
    std::string bytes;
    bool written = CGridClipCodec::Encode(m_clipList, bytes) && m_pClipboard->SetData(format, bytes);
    m_pClipboard->Close();
    if (!written) ShowMessage(k_nMsgOperationFailed);
    return written;
}

bool CTableView::ReadClipboard(unsigned format, std::string& text)
{
    if (!m_pClipboard || !m_pClipboard->Open()) {
        ShowMessage(k_nMsgOperationFailed);
        return false;
    }
    std::string bytes;
    bool result;
    if (format == 0 || !m_pClipboard->GetData(format, bytes))
        result = m_pClipboard->GetText(text);
    else
        result = CGridClipCodec::Decode(bytes, m_clipList);
    m_pClipboard->Close();
    return result;
}

void CTableView::PasteCell(const structGridCell& cell, int offset)
{
    long long row = static_cast<long long>(cell.nRow) + offset;
    if (cell.nRow <= 0 || row < 1 || row >= m_grid.Rows() || !isSearchable(static_cast<int>(row), cell.nCol)) return;
    m_grid.SetText(static_cast<int>(row), cell.nCol, cell.strText);
    OnCellPasted(static_cast<int>(row), cell.nCol);
}

void CTableView::CountTextCells(const std::string& text, int& lines, int& cells)
{
    int tabs = static_cast<int>(std::count(text.begin(), text.end(), '\t'));
    lines = static_cast<int>(std::count(text.begin(), text.end(), '\r'));
    cells = lines > 0 ? (tabs + lines) / lines : tabs;
}

EnumPasteResult CTableView::PasteFromClipboard(std::string* plainText)
{
    ClearClipList();
    std::string text;
    bool read = ReadClipboard(GetClipFormat(), text);
    if (!m_clipList.empty()) return PasteClipList();
    if (read && !text.empty()) {
        if (plainText) *plainText = text;
        return PASTE_PLAIN_TEXT;
    }
    return PASTE_NOTHING;
}

EnumPasteResult CTableView::PasteClipList()
{
    if (m_clipList.empty()) return PASTE_NOTHING;
    const structGridCell& first = m_clipList.front();
    if (m_grid.Col() != first.nCol) {
        ShowMessage(k_nMsgPasteSameColumn);
        return PASTE_REFUSED;
    }
    // A clipboard stream comes from any program: only cells that land on a data
    // cell of this grid are taken, and rows are appended only for a block that
    // spans no more rows than it has cells (as every copied block does).
    // Rows of the stream may be anything: every sum is taken in 64 bits.
    const long long offset = static_cast<long long>(m_grid.Row()) - first.nRow;
    long long lastRow = 0;
    std::vector<const structGridCell*> accepted;
    for (const structGridCell& cell : m_clipList) {
        if (cell.nRow < 1 || cell.nCol < 1 || cell.nCol >= m_grid.Cols() || cell.nCol == m_nCheckCol) continue;
        long long span = static_cast<long long>(cell.nRow) - first.nRow;
        if (span < 0 || span >= static_cast<long long>(m_clipList.size())) continue;
        accepted.push_back(&cell);
        lastRow = std::max(lastRow, cell.nRow + offset);
    }
    if (accepted.empty()) return PASTE_NOTHING;

    m_bRecording = false;
    std::vector<int> rows;
    int oldRows = m_grid.Rows();
    if (lastRow >= oldRows) {
        AppendRows(static_cast<int>(lastRow - oldRows + 1));
        for (int r = oldRows; r < m_grid.Rows(); ++r) rows.push_back(r);
    }
    CGridCellList cells;
    for (const structGridCell* cell : accepted) {
        int row = static_cast<int>(cell->nRow + offset);
        if (!isSearchable(row, cell->nCol) || !CanPasteCell(row, cell->nCol, cell->strText)) continue;
        cells.push_back({cell->nCol, row, cell->strText, m_grid.Text(row, cell->nCol)});
        structGridCell placed = *cell;
        placed.nRow = row;
        PasteCell(placed, 0);
    }
    CheckAll(-1);
    AddCommand(CCmdGrid::KIND_ROWS_APPENDED_AND_CELLS, std::move(rows), std::move(cells));
    m_bRecording = true;
    return PASTE_DONE;
}

EnumPasteResult CTableView::PasteText(const std::string& text, int lastCol)
{
    // The cells of each line, as they will be written (text after the last TAB or CR drops).
    std::vector<std::vector<std::string>> lines(1);
    std::string cell;
    for (char ch : text) {
        if (ch == '\n') continue;
        if (ch == '\t' || ch == '\r') {
            lines.back().push_back(std::move(cell));
            cell.clear();
            if (ch == '\r') lines.emplace_back();
        } else {
            cell += ch;
        }
    }
    if (lines.back().empty()) lines.pop_back();
    if (lines.empty()) return PASTE_NOTHING;
    int d = m_grid.Row(), e = m_grid.Col();
    if (d < 1 || e < 1) return PASTE_NOTHING;
    lastCol = std::min(lastCol, m_grid.Cols() - 1);
    for (const auto& line : lines) {
        int end = e + static_cast<int>(line.size()) - 1;
        bool crossesCheck = m_nCheckCol >= e && m_nCheckCol <= end;
        if (end > lastCol || crossesCheck) {
            ShowMessage(k_nMsgTooManyColumns);
            return PASTE_REFUSED;
        }
    }
    m_bRecording = false;
    std::vector<int> rows;
    int needed = d + static_cast<int>(lines.size());
    int oldRows = m_grid.Rows();
    if (needed > oldRows) {
        AppendRows(needed - oldRows);
        for (int r = oldRows; r < m_grid.Rows(); ++r) rows.push_back(r);
    }
    CGridCellList cells;
    for (size_t i = 0; i < lines.size(); ++i) {
        int row = d + static_cast<int>(i);
        if (row >= m_grid.Rows()) break;
        for (size_t k = 0; k < lines[i].size(); ++k) {
            int col = e + static_cast<int>(k);
            cells.push_back({col, row, lines[i][k], m_grid.Text(row, col)});
            m_grid.SetText(row, col, lines[i][k]);
            CheckCell(row, col);
        }
    }
    CheckAll(-1);
    AddCommand(CCmdGrid::KIND_ROWS_APPENDED_AND_CELLS, std::move(rows), std::move(cells));
    m_bRecording = true;
    return PASTE_DONE;
}

// ---------------------------------------------------------------- printing and files

int CTableView::PrintHeader(std::vector<std::string>* lines)
{
    if (lines) {
        lines->push_back(g_fLoadString(63104) + (m_fnProjectName ? m_fnProjectName() : std::string()));
        lines->push_back(g_fLoadString(62813) + (m_fnFileCaption ? m_fnFileCaption(GetTableFileID()) : std::string()));
        lines->push_back(" ");
    }
    return 3;
}

int CTableView::BeginPrinting(int pageHeightPixels, int pixelsPerInchX, int lineHeight)
{
    m_fPrintScale = static_cast<float>(pixelsPerInchX) * 0.01f;
    float linePixels = static_cast<float>(std::max(lineHeight, 1)) * std::max(m_fPrintScale, 0.01f);
    int printable = pageHeightPixels - 400 - static_cast<int>(linePixels);
    // A page too small for any line still prints one line a page.
    m_nLinesPerPage = std::max(static_cast<int>(static_cast<float>(printable) / linePixels) - 5, 1);
    m_nLinesOnPage1 = std::max(m_nLinesPerPage - PrintHeader(nullptr), 1);
    int d = m_grid.Rows() - 1;
    if (d <= m_nLinesOnPage1)
        m_nPageCount = 1;
    else
        m_nPageCount = 1 + (d - m_nLinesOnPage1 + m_nLinesPerPage - 1) / m_nLinesPerPage;
    return m_nPageCount;
}

std::string CTableView::PrintLine(int row)
{
    std::string line;
    for (int c = 0; c < m_grid.Cols(); ++c) {
        if (!IsColumnPrintable(c)) continue;
        m_nPrintColWidth = m_grid.ColWidth(c) / 80;
        const std::string& text = m_grid.Text(row, c);
        line += text;
        // Widths count the printed characters: a Chinese character takes two places.
        int used = 0;
        for (unsigned char ch : text)
            if ((ch & 0xC0) != 0x80) used += ch < 0x80 ? 1 : 2;
        if (used < m_nPrintColWidth) line.append(static_cast<size_t>(m_nPrintColWidth - used), ' ');
    }
    return line;
}

CTableView::structPrintPage CTableView::PrintPage(int page)
{
    structPrintPage out;
    std::string footer = g_fLoadString(63107);
    size_t at = footer.find("%d");
    if (at != std::string::npos) footer.replace(at, 2, std::to_string(page));
    out.strFooter = footer;
    if (page < 1 || page > std::max(m_nPageCount, 1)) return out;
    int first, last;
    if (page == 1) {
        PrintHeader(&out.lines);
        first = 1;
        last = m_nLinesOnPage1;
    } else {
        first = m_nLinesOnPage1 + (page - 2) * m_nLinesPerPage + 1;
        last = first + m_nLinesPerPage - 1;
    }
    last = std::min(last, m_grid.Rows() - 1);
    out.lines.push_back(PrintLine(0));
    for (int r = first; r <= last; ++r) out.lines.push_back(PrintLine(r));
    out.lines.push_back(" ");
    return out;
}

bool CTableView::CheckOSSupport()
{
    int version = m_fnOSVersion ? m_fnOSVersion() : 0;
    if (version >= 1 && version <= 3) {
        ShowMessage(k_nMsgOSUnsupported);
        return false;
    }
    return true;
}

bool CTableView::ExportTo(const std::string& path)
{
    std::string error;
    if (CGridSpreadsheet::Save(m_grid, path, &error)) return true;
    ShowMessage(k_nMsgOperationFailed);
    return false;
}

bool CTableView::LoadImportSheet(const std::string& path, unsigned failedId, CGridModel& loaded)
{
    std::string error;
    std::vector<int> rowsInDoubt;
    const auto fits = [this](int row, int col, const std::string& text) { return SheetCellFits(row, col, text); };
    if (!CGridSpreadsheet::Load(loaded, path, &error, fits, &rowsInDoubt)) {
        ShowImportFailed(failedId, error);
        return false;
    }
    if (rowsInDoubt.empty()) return true;
    const std::string question =
        g_fLoadFilledString(CGridSpreadsheet::k_nMsgRowsReadTwoWays, {CGridSpreadsheet::RowList(rowsInDoubt)}) + "\n" +
        g_fLoadString(k_nMsgImportAnyway);
    return Prompter().Message(question, platform::EnumPromptIcon::Question, platform::EnumPromptButtons::OkCancel,
                              platform::EnumPromptAnswer::Cancel) == platform::EnumPromptAnswer::Ok;
}

bool CTableView::IsWholeNumberText(const std::string& text, long max)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return true;
    const size_t last = text.find_last_not_of(' ');
    long value = 0;
    for (size_t i = first; i <= last; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
        if (value > max) return false;
    }
    return true;
}

void CTableView::OnSpreadsheetCommand(bool save)
{
    if (!CheckOSSupport() || !m_fnAskSpreadsheetPath) return;
    const std::string path = m_fnAskSpreadsheetPath(save);
    if (path.empty()) return;
    if (save)
        ExportTo(path);
    else
        ImportFrom(path);
}

void CTableView::InsertRowAtSelection()
{
    int top, bottom, left, right;
    GetSelection(top, bottom, left, right);
    const bool recording = m_bRecording;
    m_bRecording = true;
    InsertRow(bottom < 1 ? 1 : bottom);
    m_bRecording = recording;
}
