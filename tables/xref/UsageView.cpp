/*
 * Lays the usage entries out as rows of ten digit columns and leads a marked cell back to the
 * place of use. Both fills share fill(), which starts a row whenever the row key changes, so
 * entries with one key must follow each other in UsageList. No entry is stored with a cell:
 * GetElementAtCursor rebuilds the element name from the row key and column, and GotoElementUse
 * looks that name up in the list again.
 */
#include "tables/xref/UsageView.h"

#include "model/StringTable.h"
#include "tables/xref/TableText.h"

#include <cctype>

namespace {
constexpr int k_nStrMark = 62840;       // "×"
constexpr int k_nStrNoDigit = 62902;    // "无"
constexpr int k_nStrFiltered = 62865;   // "%d个元件被过滤"
constexpr int k_nDigitCols = 10;
constexpr uint32_t k_clrPlain = 0xFFFFFF;
} // namespace

CUsageView::CUsageView() = default;

void CUsageView::SetUp()
{
    m_grid.m_clrBack = k_clrPlain;
    FillGrid();
}

std::vector<structUsageEntry> CUsageView::UsageList() const
{
    // Without records the list is empty and the grid shows its titles alone.
    return m_pRefData ? m_pRefData->GetUsageList() : std::vector<structUsageEntry>{};
}

void CUsageView::FillGrid()
{
    m_grid.SetRows(1);
    m_grid.SetTitles("|0|1|2|3|4|5|6|7|8|9");
    m_grid.SetColWidth(0, 1200);
    for (int c = 1; c <= k_nDigitCols; ++c) m_grid.SetColWidth(c, 800);
    fill(false);
}

void CUsageView::FillFiltered() { fill(true); }

void CUsageView::fill(bool filtered)
{
    const std::vector<structUsageEntry> entries = UsageList();
    const int n = static_cast<int>(entries.size());
    // Dropping to the title row first clears the texts of the last fill. The grid then has room
    // for one row per entry, the most that can be needed.
    m_grid.SetRows(1);
    m_grid.SetRows(n + 1);
    structGridCellStyle centred;
    centred.nAlign = structGridCellStyle::ALIGN_CENTER;
    m_grid.SetCellStyle(0, 1, n, k_nDigitCols, centred);

    const std::string mark = g_fLoadString(k_nStrMark), none = g_fLoadString(k_nStrNoDigit);
    std::string previous;
    int r = 0, passed = 0;
    for (const structUsageEntry& entry : entries) {
        if (filtered && !PassesFilter(entry)) continue;
        ++passed;
        if (r == 0 || entry.strRowKey != previous) {
            previous = entry.strRowKey;
            ++r;
        }
        m_grid.SetText(r, 0, entry.strRowKey);
        // Column 0 holds the key, so digit 3 goes to column 4.
        m_grid.SetText(r, entry.nDigit + 1, mark);
        if (entry.strClass == "X" || entry.strClass == "Y") {
            // Columns 9 and 10 stand for the digits 8 and 9, which octal numbers lack.
            m_grid.SetText(r, 9, none);
            m_grid.SetText(r, 10, none);
        }
    }
    // The count is of entries, not rows. With 12 entries of which 9 pass into 4 rows, the grid
    // ends with 6 rows: titles, 4 rows and a last one reporting 3. An unfiltered or empty fill
    // takes the first branch and gets no count row.
    if (passed == n) {
        m_grid.SetRows(r + 1);
        return;
    }
    m_grid.SetRows(r + 2);
    const std::string count = g_fFillPlaceholders(g_fLoadString(k_nStrFiltered), {std::to_string(n - passed)});
    for (int c = 1; c <= k_nDigitCols; ++c) m_grid.SetText(r + 1, c, count);
    m_grid.SetRowMerged(r + 1, true);
}

// Both bounds are included. A switched-off class, or one not in k_aUsageClasses, does not pass.
bool CUsageView::PassesFilter(const structUsageEntry& entry) const
{
    for (int i = 0; i < k_nUsageClasses; ++i) {
        const structUsageFilter& filter = m_aFilter[static_cast<size_t>(i)];
        if (filter.bOn && entry.strClass == k_aUsageClasses[static_cast<size_t>(i)] && filter.nLower <= entry.nNumber
            && entry.nNumber <= filter.nUpper)
            return true;
    }
    return false;
}

std::string CUsageView::GetElementAtCursor() const
{
    const int r = m_grid.Row(), c = m_grid.Col();
    // Comparing with the mark also rules out empty cells, the two octal filler columns and the
    // count row.
    if (r < 1 || c < 1 || c > k_nDigitCols || m_grid.Text(r, c) != g_fLoadString(k_nStrMark)) return {};
    const std::string& key = m_grid.Text(r, 0);
    if (key.size() < 2) return {};
    // A digit in second place means a one-letter class, otherwise two letters: "M120" splits after
    // 1, "SM10" after 2.
    const size_t split = std::isdigit(static_cast<unsigned char>(key[1])) ? 1 : 2;
    const std::string digits = key.substr(split);
    // At most nine digits, so std::stol cannot overflow even a 32-bit long, nor can the column
    // added below.
    if (digits.empty() || digits.size() > 9) return {};
    for (char d : digits)
        if (!std::isdigit(static_cast<unsigned char>(d))) return {};
    // The key carries the number of the row's digit 0: "SM10" in column 4 gives 10 + 4 - 1, so
    // "SM13".
    return key.substr(0, split) + std::to_string(std::stol(digits) + c - 1);
}

void CUsageView::GotoElementUse()
{
    const std::string name = GetElementAtCursor();
    if (name.empty()) return;
    for (const structUsageEntry& entry : UsageList()) {
        if (entry.strElement != name) continue;
        const CRefInfo* use = entry.pUse;
        if (use && !CRefData::IsHiddenPlace(*use) && m_fnGotoLocation)
            m_fnGotoLocation(use->strFile, use->nRow, use->nCol, use->nSFCRow, use->nSFCCol);
        // The search ends at the first entry of that name, even when its place is hidden or absent
        // and nothing opens.
        return;
    }
}

void CUsageView::OnDoubleClick(int row, int col)
{
    if (row < 1 || col < 1) return;
    // GotoElementUse reads the grid's current cell, so the clicked one must be made current first.
    m_grid.SetCurrent(row, col);
    GotoElementUse();
}

bool CUsageView::IsOwnCommand(int id) { return id == k_nCmdLocateElement || id == k_nCmdElementFilter; }

bool CUsageView::OnCommand(int id)
{
    switch (id) {
    case k_nCmdLocateElement: GotoElementUse(); return true;
    case k_nCmdElementFilter:
        if (m_fnShowFilter) m_fnShowFilter();
        return true;
    default: return CTableView::OnCommand(id);
    }
}

bool CUsageView::IsCommandEnabled(int id)
{
    switch (id) {
    case k_nCmdLocateElement: return !GetElementAtCursor().empty();
    case k_nCmdElementFilter: return true;
    default: return CTableView::IsCommandEnabled(id);
    }
}

std::vector<std::pair<int, std::string>> CUsageView::ContextMenuCommands()
{
    // Each command id is also the string-table id of its menu text. OnCommand leaves
    // k_nCmdRegenerate to CTableView.
    return {{k_nCmdLocateElement, g_fLoadString(k_nCmdLocateElement)},
            {k_nCmdElementFilter, g_fLoadString(k_nCmdElementFilter)},
            {k_nCmdRegenerate, g_fLoadString(k_nCmdRegenerate)}};
}
