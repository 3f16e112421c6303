#pragma once
// CUsageView: the element usage table "元件浏览表" over the project's
// cross-reference records, without widgets. One row per group of ten
// element numbers of a class (of eight for X and Y, numbered in octal), the
// row key in column 0 and a mark "×" in the column of each last digit that
// a program uses (columns 1 to 10 for digits 0 to 9; "无" in the two columns
// an octal number cannot end in). The table is read-only and stores
// nothing; the filter (UsageFilter.h) restricts classes and numbers, and a
// mark leads to the first use of its element.
//
//     CUsageView table;
//     table.SetRefData(center->GetCrossRefData());
//     table.m_fnGotoLocation = [](const std::string& file, int r, int c, int sr, int sc) { ... };
//     table.SetUp();           // fills without the filter
//     table.FillFiltered();    // on activation and after the filter's OK

#include "model/RefData.h"
#include "tables/grid/TableView.h"
#include "tables/xref/UsageFilter.h"

#include <functional>
#include <string>
#include <vector>

// The commands of the usage and cross-reference tables' menu.
enum EnumXRefCommand {
    k_nCmdLocateElement = 32983,  // "元件定位(&L)"
    k_nCmdElementFilter = 33087,  // "元件过滤(&I)"
};

class CUsageView : public CTableView {
public:
    CUsageView();

    void SetRefData(const CRefData* refs) { m_pRefData = refs; }
    CUsageFilterTable& FilterTable() { return m_aFilter; }

    // The initial update: the grid's columns, no in-cell editing, the plain
    // background, then FillGrid.
    void SetUp();
    // Every use, without the filter.
    void FillGrid() override;
    // The uses the filter passes, with a merged count row when some were left out.
    void FillFiltered();
    bool PassesFilter(const structUsageEntry& entry) const;
    // The element of the current cell when it holds the mark, else "".
    std::string GetElementAtCursor() const;
    // Opens the program at the first use of the current cell's element.
    void GotoElementUse();
    // A double-click in the grid.
    void OnDoubleClick(int row, int col);

    bool CanOpenEditor(int, int) override { return false; }
    bool OnCommand(int id) override;
    bool IsCommandEnabled(int id) override;
    bool IsOwnCommand(int id) override;
    std::vector<std::pair<int, std::string>> ContextMenuCommands() override;

    // Opens a program (file name as the records hold it) at a place.
    std::function<void(const std::string& fileName, int row, int col, int sfcRow, int sfcCol)> m_fnGotoLocation;
    // Shows the filter dialog ("元件过滤(&I)").
    std::function<void()> m_fnShowFilter;

protected:
    // The usage list the table shows (the records' own by default).
    virtual std::vector<structUsageEntry> UsageList() const;

private:
    void fill(bool filtered);

    const CRefData* m_pRefData = nullptr;
    CUsageFilterTable m_aFilter{};
};
