#include "tables/vartables/VarTableEdits.h"

#include "tables/grid/CmdGrid.h"
#include "tables/grid/TableView.h"
#include "tables/vartables/GTableView.h"

#include <algorithm>

std::string g_fTrimVarText(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

void g_fMarkVarCell(CTableView& table, int row, int col, bool bad)
{
    CGridModel& grid = table.Grid();
    structGridCellStyle style = grid.CellStyle(row, col);
    style.bHasTextColor = true;
    style.clrText = bad ? k_nVarColorBad : 0x000000;
    style.bBold = bad;
    grid.SetCellStyle(row, col, row, col, style);
}

void g_fDeleteVarRows(CTableView& table, int firstCol, int lastCol, const std::function<bool(int row)>& canDelete)
{
    CGridModel& grid = table.Grid();
    int r1 = grid.Row(), r2 = grid.RowSel();
    if (r1 > r2) std::swap(r1, r2);
    r1 = std::max(r1, 1);
    r2 = std::min(r2, grid.Rows() - 1);
    if (r1 > r2) return;
    std::vector<int> rows;
    CGridCellList cells;
    for (int i = r2; i >= r1; --i) {
        if (canDelete(i)) {
            for (int col = firstCol; col <= lastCol; ++col) cells.push_back({col, i, grid.Text(i, col), grid.Text(i, col)});
            rows.insert(rows.begin(), i);
            table.DeleteRow(i);
            continue;
        }
        for (int col = 1; col < grid.Cols(); ++col) {
            if (!table.IsCellEditable(i, col)) continue;
            cells.push_back({col, i, "", grid.Text(i, col)});
            grid.SetText(i, col, "");
            table.CheckCell(i, col);
        }
    }
    table.AddCommand(CCmdGrid::KIND_ROWS_DELETED, std::move(rows), std::move(cells));
    table.CheckAll(-1);
}

std::vector<std::pair<int, std::string>> g_fVarTableContextMenu()
{
    return {{k_nCmdEditCut, "剪切(&T)"},      {k_nCmdEditCopy, "复制(&C)"},   {k_nCmdEditPaste, "粘贴(&V)"},
            {k_nCmdSequenceFill, "序列填充"}, {0, ""},                        {k_nCmdEditSelectAll, "全选(&A)"},
            {k_nCmdEditClear, "删除(&D)"},    {0, ""},                        {k_nCmdInsertRow, "插入行(&I)"},
            {k_nCmdDeleteRows, "删除行(&L)"}, {k_nCmdAddLines, "添加行(&B)"}};
}
