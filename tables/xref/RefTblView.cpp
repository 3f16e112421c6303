#include "tables/xref/RefTblView.h"

#include "model/StringTable.h"
#include "tables/xref/TableText.h"
#include "tables/xref/UsageView.h"

#include <deque>
#include <map>

namespace {
constexpr int k_nStrTitles = 62208;    // "|元件名称|程序块|上下文|位 置"
constexpr int k_nStrHidden = 62863;    // "***"
constexpr int k_nStrShort = 62688;     // "行 %d , 列 %d "
constexpr int k_nStrInner = 62689;     // "%s (行 %d ,列 %d )的内置梯形图(行 %d ,列 %d )"
constexpr int k_nLocationCol = 4;
constexpr uint32_t k_clrPlain = 0xFFFFFF;

std::string Plus1(int value) { return std::to_string(static_cast<long long>(value) + 1); }

// The texts a record shows in one row: what ties a row back to its record.
std::string RowSignature(const std::string& element, const std::string& file, const std::string& context,
                         const std::string& key)
{
    return element + '\x1f' + file + '\x1f' + context + '\x1f' + key;
}
} // namespace

void CRefTblView::SetUp()
{
    m_grid.m_clrBack = k_clrPlain;
    m_grid.SetTitles(g_fLoadString(k_nStrTitles));
    m_grid.SetCols(6);
    const int widths[] = {800, 1600, 1600, 1200};
    for (int c = 0; c < 4; ++c) m_grid.SetColWidth(c, widths[c]);
    m_grid.SetColWidth(k_nKeyCol, 0);
    m_grid.SetColHidden(k_nKeyCol, true);
    FillGrid();
}

std::string CRefTblView::LocationText(const CRefInfo& info)
{
    if (CRefData::IsHiddenPlace(info)) return g_fLoadString(k_nStrHidden);
    if (info.nSFCRow < 0 && info.nSFCCol < 0)
        return g_fFillPlaceholders(g_fLoadString(k_nStrShort), {Plus1(info.nRow), Plus1(info.nCol)});
    if (info.nRow < 0 && info.nCol < 0)
        return g_fFillPlaceholders(g_fLoadString(k_nStrShort), {Plus1(info.nSFCRow), Plus1(info.nSFCCol)});
    std::string text = g_fFillPlaceholders(g_fLoadString(k_nStrInner), {info.strOwner, Plus1(info.nSFCRow),
                                                                         Plus1(info.nSFCCol), Plus1(info.nRow),
                                                                         Plus1(info.nCol)});
    // A transition has no name: its place starts the text.
    if (info.strOwner.empty()) text.erase(0, text.find_first_not_of(' '));
    return text;
}

std::string CRefTblView::RecordKey(const CRefInfo& info)
{
    return Plus1(info.nSFCRow) + "," + Plus1(info.nSFCCol) + "," + Plus1(info.nRow) + "," + Plus1(info.nCol) + ","
           + info.strOwner;
}

void CRefTblView::FillGrid()
{
    if (!m_pRefData) {
        m_grid.SetRows(1);
        return;
    }
    const int n = m_pRefData->GetCount();
    // Every row is written afresh: no row keeps the texts of an earlier fill.
    m_grid.SetRows(1);
    m_grid.SetRows(n + 1);
    NumberRows(1);
    for (int i = 1; i <= n; ++i) {
        const CRefInfo* record = m_pRefData->GetAt(i - 1);
        if (!record) continue;
        m_grid.SetText(i, 1, record->GetElemName());
        m_grid.SetText(i, 2, record->strFile);
        m_grid.SetText(i, k_nLocationCol, LocationText(*record));
        m_grid.SetText(i, k_nKeyCol, RecordKey(*record));
        m_grid.SetText(i, 3, record->strContext);
    }
}

void CRefTblView::StoreGrid()
{
    if (!m_pRefData) return;
    // Each row goes back to the record it was filled from, matched by all
    // its texts (equal records are interchangeable). The records stay the
    // same objects: nothing is read back from the texts, so a symbol shown
    // in place of an address, or an SFC name with blanks, comes through a
    // sort unchanged, and a row no record filled makes no record.
    std::map<std::string, std::deque<const CRefInfo*>> bySignature;
    for (int i = 0; i < m_pRefData->GetCount(); ++i) {
        const CRefInfo* record = m_pRefData->GetAt(i);
        bySignature[RowSignature(record->GetElemName(), record->strFile, record->strContext, RecordKey(*record))]
            .push_back(record);
    }
    std::vector<const CRefInfo*> order;
    for (int r = 1; r < m_grid.Rows(); ++r) {
        auto found = bySignature.find(
            RowSignature(m_grid.Text(r, 1), m_grid.Text(r, 2), m_grid.Text(r, 3), m_grid.Text(r, k_nKeyCol)));
        if (found == bySignature.end() || found->second.empty()) continue;
        order.push_back(found->second.front());
        found->second.pop_front();
    }
    m_pRefData->ArrangeRecords(order);
}

void CRefTblView::SortByColumn(int col)
{
    if (col == 1)
        SortSelectionByAddress(col);
    else if (col != k_nLocationCol)
        SortSelectionByText(col);
}

void CRefTblView::OnLeftButtonDown(int row, int col)
{
    if (row == 0 && col > 0) {
        m_grid.SetSelectionMode(GRID_SELECT_CELLS);
        SortTable(col);
    }
}

void CRefTblView::ShowNames(const CGVTList* globals, int flag)
{
    if (m_pRefData) m_pRefData->SetAddressingWay(globals, flag);
    FillGrid();
}

void CRefTblView::GotoRecord(int row)
{
    if (!m_pRefData || row < 1) return;
    const CRefInfo* record = m_pRefData->GetAt(row - 1);
    if (!record || CRefData::IsHiddenPlace(*record) || !m_fnGotoLocation) return;
    m_fnGotoLocation(record->strFile, record->nRow, record->nCol, record->nSFCRow, record->nSFCCol);
}

void CRefTblView::OnDoubleClick(int row, int /*col*/)
{
    if (row > 0) GotoRecord(row);
}

bool CRefTblView::IsOwnCommand(int id) { return id == k_nCmdLocateElement; }

bool CRefTblView::OnCommand(int id)
{
    if (id == k_nCmdLocateElement) {
        GotoRecord(m_grid.Row());
        return true;
    }
    return CTableView::OnCommand(id);
}

bool CRefTblView::IsCommandEnabled(int id)
{
    if (id == k_nCmdLocateElement) return m_grid.Row() > 0;
    return CTableView::IsCommandEnabled(id);
}

std::vector<std::pair<int, std::string>> CRefTblView::ContextMenuCommands()
{
    return {{k_nCmdLocateElement, g_fLoadString(k_nCmdLocateElement)},
            {k_nCmdElementFilter, g_fLoadString(k_nCmdElementFilter)},
            {k_nCmdRegenerate, g_fLoadString(k_nCmdRegenerate)}};
}
