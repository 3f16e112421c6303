/*
 * Holds the texts, styles, column settings and selection of a grid and tells an optional listener
 * about changes. Every row keeps exactly m_nCols cells, and at least one row and one column stay;
 * the index checks and the clamping rely on both. Operations that can shrink the grid clamp the
 * selection before they notify, so the listener does not find the current cell outside the grid.
 * Reads outside the grid give defaults instead of failing.
 */
#include "tables/grid/GridModel.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Some getters return references, so their result for a place outside the grid must be an object
// that outlives the call.
const std::string k_strEmpty;
const structGridCellStyle k_defaultStyle;

// Empty parts are kept: "a||b" gives "a", "" and "b", and an empty text gives one empty part, so
// the result is never empty.
std::vector<std::string> splitBars(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return parts;
}
} // namespace

CGridModel::CGridModel()
{
    m_rows.resize(1);
    m_rows[0].cells.resize(1);
    m_cols.resize(1);
}

void CGridModel::SetRows(int rows)
{
    rows = std::max(rows, 1);
    m_rows.resize(static_cast<size_t>(rows));
    // Rows added by the resize start without cells and must get m_nCols of them, since inGrid
    // checks a column against m_nCols and not against the row.
    for (auto& r : m_rows) r.cells.resize(static_cast<size_t>(m_nCols));
    clampSelection();
    layoutChanged();
}

void CGridModel::SetCols(int cols)
{
    m_nCols = std::max(cols, 1);
    m_cols.resize(static_cast<size_t>(m_nCols));
    for (auto& r : m_rows) r.cells.resize(static_cast<size_t>(m_nCols));
    clampSelection();
    layoutChanged();
}

bool CGridModel::InsertRow(int row)
{
    // Row 0 is refused so that the title row stays first; row == Rows() is allowed and appends.
    // The grid only grows here, so the selection needs no clamping.
    if (row < 1 || row > Rows()) return false;
    structRow fresh;
    fresh.cells.resize(static_cast<size_t>(m_nCols));
    m_rows.insert(m_rows.begin() + row, std::move(fresh));
    layoutChanged();
    return true;
}

bool CGridModel::RemoveRow(int row)
{
    if (row < 1 || row >= Rows()) return false;
    m_rows.erase(m_rows.begin() + row);
    clampSelection();
    layoutChanged();
    return true;
}

void CGridModel::AppendRows(int count)
{
    // SetRows would remove rows for a negative count, so such a count stops here.
    if (count <= 0) return;
    SetRows(Rows() + count);
}

// The reference points into the cell itself: it shows later changes of the text and ends when the
// row or column is removed.
const std::string& CGridModel::Text(int row, int col) const
{
    if (!inGrid(row, col)) return k_strEmpty;
    return m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].strText;
}

bool CGridModel::SetText(int row, int col, const std::string& text)
{
    if (!inGrid(row, col)) return false;
    std::string& cell = m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].strText;
    // An unchanged text counts as success but is not reported, which spares the listener needless
    // updates.
    if (cell == text) return true;
    cell = text;
    if (m_pListener) m_pListener->OnGridCellChanged(row, col);
    return true;
}

// Reads the leading number and ignores the rest: "12.5mm" gives 12.5, while "mm" and a place
// outside the grid give 0.
double CGridModel::Value(int row, int col) const
{
    const std::string& text = Text(row, col);
    return std::strtod(text.c_str(), nullptr);
}

void CGridModel::SetTitles(const std::string& titles)
{
    // "|A|B" splits into "", "A" and "B" and so makes three columns, with an empty title over the
    // row headers.
    std::vector<std::string> parts = splitBars(titles);
    // The text before the first bar is the title of column 0.
    SetCols(static_cast<int>(parts.size()));
    // The titles are written directly, without a report for each cell. SetCols has already
    // notified before they were in place, so the layout is reported once more below.
    for (int c = 0; c < m_nCols; ++c) m_rows[0].cells[static_cast<size_t>(c)].strText = parts[static_cast<size_t>(c)];
    layoutChanged();
}

std::string CGridModel::Titles() const
{
    std::string titles = Text(0, 0);
    for (int c = 1; c < m_nCols; ++c) titles += "|" + Text(0, c);
    return titles;
}

int CGridModel::ColWidth(int col) const
{
    return col >= 0 && col < m_nCols ? m_cols[static_cast<size_t>(col)].nWidth : 0;
}

void CGridModel::SetColWidth(int col, int twips)
{
    if (col < 0 || col >= m_nCols) return;
    m_cols[static_cast<size_t>(col)].nWidth = std::max(twips, 0);
    layoutChanged();
}

bool CGridModel::IsColHidden(int col) const
{
    return col >= 0 && col < m_nCols && m_cols[static_cast<size_t>(col)].bHidden;
}

void CGridModel::SetColHidden(int col, bool hidden)
{
    if (col < 0 || col >= m_nCols) return;
    m_cols[static_cast<size_t>(col)].bHidden = hidden;
    layoutChanged();
}

const std::string& CGridModel::ComboList(int col) const
{
    return col >= 0 && col < m_nCols ? m_cols[static_cast<size_t>(col)].strComboList : k_strEmpty;
}

void CGridModel::SetComboList(int col, const std::string& list)
{
    if (col < 0 || col >= m_nCols) return;
    m_cols[static_cast<size_t>(col)].strComboList = list;
}

std::vector<std::string> CGridModel::Choices(int col) const
{
    const std::string& list = ComboList(col);
    // An empty list has to be caught here, because splitBars would turn it into one empty choice.
    if (list.empty() || list == "...") return {};
    return splitBars(list);
}

int CGridModel::MaxEditLength(int col) const
{
    return col >= 0 && col < m_nCols ? m_cols[static_cast<size_t>(col)].nMaxLength : 0;
}

void CGridModel::SetMaxEditLength(int col, int length)
{
    if (col >= 0 && col < m_nCols) m_cols[static_cast<size_t>(col)].nMaxLength = std::max(length, 0);
}

const structGridCellStyle& CGridModel::CellStyle(int row, int col) const
{
    if (!inGrid(row, col)) return k_defaultStyle;
    return m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].style;
}

void CGridModel::SetCellStyle(int row1, int col1, int row2, int col2, const structGridCellStyle& style)
{
    // The corners are sorted and then clamped one by one, so a rectangle that lies wholly outside
    // falls on the nearest edge: in a grid of 10 rows, rows 20 to 30 become row 9.
    int top = std::clamp(std::min(row1, row2), 0, Rows() - 1), bottom = std::clamp(std::max(row1, row2), 0, Rows() - 1);
    int left = std::clamp(std::min(col1, col2), 0, m_nCols - 1), right = std::clamp(std::max(col1, col2), 0, m_nCols - 1);
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            auto& cell = m_rows[static_cast<size_t>(r)].cells[static_cast<size_t>(c)];
            if (cell.style == style) continue;
            cell.style = style;
            if (m_pListener) m_pListener->OnGridCellChanged(r, c);
        }
}

void CGridModel::SetCellTextColor(int row, int col, uint32_t color)
{
    // Without this check the clamping in SetCellStyle would colour an edge cell instead.
    if (!inGrid(row, col)) return;
    // Starting from a copy of the present style keeps the alignment, background and other settings
    // of the cell.
    structGridCellStyle style = CellStyle(row, col);
    style.bHasTextColor = true;
    style.clrText = color;
    SetCellStyle(row, col, row, col, style);
}

void CGridModel::SetCurrent(int row, int col) { Select(row, col, row, col); }

void CGridModel::Select(int row1, int col1, int row2, int col2)
{
    m_nRow = row1;
    m_nCol = col1;
    m_nRowSel = row2;
    m_nColSel = col2;
    clampSelection();
    selectionChanged();
}

// The current cell stays as the anchor and only the far corner moves, so the selection can grow in
// either direction.
void CGridModel::SetSelectionEnd(int row2, int col2) { Select(m_nRow, m_nCol, row2, col2); }

void CGridModel::GetSelection(int& top, int& bottom, int& left, int& right) const
{
    top = std::min(m_nRow, m_nRowSel);
    bottom = std::max(m_nRow, m_nRowSel);
    left = std::min(m_nCol, m_nColSel);
    right = std::max(m_nCol, m_nColSel);
}

// Tests the rectangle only; the selection mode and the row marks play no part.
bool CGridModel::IsSelected(int row, int col) const
{
    int top, bottom, left, right;
    GetSelection(top, bottom, left, right);
    return row >= top && row <= bottom && col >= left && col <= right;
}

void CGridModel::SetSelectionMode(EnumGridSelectionMode mode)
{
    if (m_eSelectionMode == mode) return;
    m_eSelectionMode = mode;
    selectionChanged();
}

bool CGridModel::IsRowMarked(int row) const
{
    return row >= 0 && row < Rows() && m_rows[static_cast<size_t>(row)].bMarked;
}

void CGridModel::SetRowMarked(int row, bool marked)
{
    if (row < 0 || row >= Rows()) return;
    m_rows[static_cast<size_t>(row)].bMarked = marked;
    selectionChanged();
}

void CGridModel::ClearRowMarks()
{
    for (auto& r : m_rows) r.bMarked = false;
    selectionChanged();
}

// Stored as given and not reported back, since the view itself is the source of these numbers.
void CGridModel::SetVisibleRows(int top, int bottom)
{
    m_nTopRow = top;
    m_nBottomRow = bottom;
}

void CGridModel::ShowRow(int row)
{
    if (row < 0 || row >= Rows()) return;
    if (m_pListener)
        m_pListener->OnGridShowRow(row);
    else if (row < m_nTopRow || row > m_nBottomRow) {
        // Without a view the visible window follows the row, keeping its height.
        int height = std::max(m_nBottomRow - m_nTopRow, 0);
        // With rows 1 to 10 visible, asking for row 20 makes the window 20 to 29.
        m_nTopRow = row;
        m_nBottomRow = row + height;
    }
}

bool CGridModel::IsRowMerged(int row) const
{
    return row >= 0 && row < Rows() && m_rows[static_cast<size_t>(row)].bMerged;
}

void CGridModel::SetRowMerged(int row, bool merged)
{
    // The range tests must come first, as they guard the access to m_rows in the last one.
    if (row < 0 || row >= Rows() || m_rows[static_cast<size_t>(row)].bMerged == merged) return;
    m_rows[static_cast<size_t>(row)].bMerged = merged;
    layoutChanged();
}

void CGridModel::Sort(int top, int bottom, int col, EnumGridSort mode, const CompareFn& compare)
{
    // Starting at row 1 at the earliest keeps the title row out of the sort.
    top = std::max(top, 1);
    bottom = std::min(bottom, Rows() - 1);
    if (col < 0 || col >= m_nCols || top >= bottom) return;
    // Comparison is by bytes, not by value, so "10" comes before "9" in ascending order.
    auto key = [col](const structRow& r) -> const std::string& { return r.cells[static_cast<size_t>(col)].strText; };
    auto first = m_rows.begin() + top, last = m_rows.begin() + bottom + 1;
    switch (mode) {
    case GRID_SORT_ASCENDING:
        std::stable_sort(first, last, [&](const structRow& a, const structRow& b) { return key(a) < key(b); });
        break;
    case GRID_SORT_DESCENDING:
        // The operands are swapped rather than the result negated: equal texts then still compare
        // as not less, which the sort requires and which keeps equal rows in their order.
        std::stable_sort(first, last, [&](const structRow& a, const structRow& b) { return key(b) < key(a); });
        break;
    case GRID_SORT_CUSTOM:
        if (!compare) return;
        // The function must order the texts consistently, as std::stable_sort demands;
        // contradictory answers make the result undefined.
        std::stable_sort(first, last, [&](const structRow& a, const structRow& b) { return compare(key(a), key(b)) < 0; });
        break;
    }
    layoutChanged();
}

void CGridModel::clampSelection()
{
    // std::clamp needs a lower bound no greater than the upper one, which holds because a row and
    // a column remain at all times.
    auto clampRow = [this](int& r) { r = std::clamp(r, 0, Rows() - 1); };
    auto clampCol = [this](int& c) { c = std::clamp(c, 0, m_nCols - 1); };
    clampRow(m_nRow);
    clampRow(m_nRowSel);
    clampCol(m_nCol);
    clampCol(m_nColSel);
}

void CGridModel::layoutChanged()
{
    if (m_pListener) m_pListener->OnGridLayoutChanged();
}

void CGridModel::selectionChanged()
{
    if (m_pListener) m_pListener->OnGridSelectionChanged();
}
