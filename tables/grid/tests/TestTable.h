#pragma once
// A small editable table over CTableView for the tests: columns "地址",
// "名称", "注释" and a hidden check column 4; rows are added and removed in
// the grid itself (a real table also keeps its data object in step), and
// every hook call is counted.

#include "platform/Prompter.h"
#include "tables/grid/CmdGrid.h"
#include "tables/grid/TableView.h"

#include <string>
#include <vector>

class CTestTable : public CTableView {
public:
    std::vector<std::pair<int, int>> checkedCells;
    int nCheckAll = 0;
    int nStored = 0;
    int nModified = 0;
    std::vector<int> deletedRows, insertedRows;
    bool bCanEdit = true;
    bool bAddressSort = true;
    platform::CScriptedPrompter prompter;
    CGridMemoryClipboard clipboard;

    explicit CTestTable(int dataRows = 5)
    {
        m_nCheckCol = 4;
        SetPrompter(&prompter);
        SetClipboard(&clipboard);
        m_grid.SetTitles("|地址|名称|注释|");
        m_grid.SetColHidden(4, true);
        m_grid.SetRows(dataRows + 1);
        NumberRows(1);
    }

    // Fills column c of the data rows with the texts, from row 1.
    void FillColumn(int col, const std::vector<std::string>& texts)
    {
        for (size_t i = 0; i < texts.size(); ++i) m_grid.SetText(static_cast<int>(i) + 1, col, texts[i]);
    }
    std::vector<std::string> Column(int col) const
    {
        std::vector<std::string> out;
        for (int r = 1; r < m_grid.Rows(); ++r) out.push_back(m_grid.Text(r, col));
        return out;
    }
    // Deletes rows top..bottom as the tables' delete-rows command does: one rows-deleted command.
    void DeleteRows(int top, int bottom)
    {
        std::vector<int> rows;
        CGridCellList cells;
        for (int r = bottom; r >= top; --r) {
            for (int c = 1; c <= 3; ++c) cells.push_back({c, r, m_grid.Text(r, c), m_grid.Text(r, c)});
            rows.insert(rows.begin(), r);
            DeleteRow(r);
        }
        AddCommand(CCmdGrid::KIND_ROWS_DELETED, rows, cells);
    }

    void AppendRows(int count) override
    {
        m_grid.AppendRows(count);
        NumberRows(1);
    }
    void DeleteRow(int row) override
    {
        deletedRows.push_back(row);
        m_grid.RemoveRow(row);
    }
    void InsertRow(int row) override
    {
        insertedRows.push_back(row);
        m_grid.InsertRow(row);
        if (m_bRecording) AddCommand(CCmdGrid::KIND_ROWS_INSERTED, {row}, {});
    }
    void StoreGrid() override { ++nStored; }
    void CheckCell(int row, int col) override { checkedCells.push_back({row, col}); }
    void CheckAll(int) override { ++nCheckAll; }
    bool CanEdit() override { return bCanEdit; }
    bool IsCellEditable(int row, int col) override { return col >= 1 && col <= 3; }
    bool IsColumnCopyable(int col, int) override { return col != m_nCheckCol; }
    unsigned GetClipFormat() override { return g_fRegisterClipboardFormat("GVT Clip Format"); }
    void OnTableModified() override { ++nModified; }
    void SortByColumn(int col) override
    {
        if (bAddressSort) SortSelectionByAddress(col);
        else SortSelectionByText(col);
    }
    void NumberRows(int fromRow) override { SetRowNumbers(fromRow); }
};
