#pragma once
// CRefTblView: the cross-reference table "交叉引用表", without widgets: one
// row per record of the project's cross-reference data, with the element
// (symbol or address), the program, the context and the location, and a
// hidden key column ("%d,%d,%d,%d,%s": SFC row, SFC column, row, column,
// each plus one, and the SFC element's name). A click on a title sorts
// (elements by their address sort keys, program and context by text, the
// location not at all) and the records take the order shown; a double-click
// or "元件定位(&L)" opens the program at the record's place.
//
//     CRefTblView table;
//     table.SetRefData(center->GetCrossRefData());
//     table.m_fnGotoLocation = ...;
//     table.SetUp();

#include "model/RefData.h"
#include "tables/grid/TableView.h"

#include <functional>
#include <string>

class CGVTList;

class CRefTblView : public CTableView {
public:
    static constexpr int k_nKeyCol = 5;

    void SetRefData(CRefData* refs) { m_pRefData = refs; }
    // The initial update: columns, titles, widths, the hidden key, then FillGrid.
    void SetUp();
    void FillGrid() override;
    // The records take the order of the grid's rows (after a sort).
    void StoreGrid() override;
    void SortByColumn(int col) override;
    void NumberRows(int fromRow) override { SetRowNumbers(fromRow); }
    bool IsCellEditable(int, int) override { return false; }
    bool CanReplace() override { return false; }
    int GetTableFileID() override { return m_nFileID; }
    bool IsColumnPrintable(int col) override { return col != k_nKeyCol && CTableView::IsColumnPrintable(col); }
    // Only a title sorts; elsewhere a press just moves the current cell.
    void OnLeftButtonDown(int row, int col) override;
    // Activation and the frame's symbol switch: names the elements by symbol
    // (flag non-zero) or address, then refills.
    void ShowNames(const CGVTList* globals, int flag);
    // Opens the program at the record shown in a grid row.
    void GotoRecord(int row);
    void OnDoubleClick(int row, int col);

    bool OnCommand(int id) override;
    bool IsCommandEnabled(int id) override;
    bool IsOwnCommand(int id) override;
    std::vector<std::pair<int, std::string>> ContextMenuCommands() override;

    // The texts of a record's location and key columns.
    static std::string LocationText(const CRefInfo& info);
    static std::string RecordKey(const CRefInfo& info);

    int m_nFileID = 0;
    std::function<void(const std::string& fileName, int row, int col, int sfcRow, int sfcCol)> m_fnGotoLocation;

private:
    CRefData* m_pRefData = nullptr;
};
