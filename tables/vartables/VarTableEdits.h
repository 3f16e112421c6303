#pragma once
// Edits the global table and the local pane share: trimming typed text,
// marking a cell dark red, and the delete-rows command that empties the
// rows the table must keep.

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CTableView;

constexpr unsigned k_nVarColorBad = 0x7D0000; // RGB(125, 0, 0)

// The text without leading and trailing blanks.
std::string g_fTrimVarText(const std::string& text);
// Dark red and bold for a bad cell, black otherwise; the cell's other style kept.
void g_fMarkVarCell(CTableView& table, int row, int col, bool bad);
// The right-click menu of both variable tables (menus 184 and 190): the
// clipboard, sequence fill, select all, delete, and the three row commands.
std::vector<std::pair<int, std::string>> g_fVarTableContextMenu();
// Deletes the selected rows from the bottom up as one undoable command: a row
// canDelete allows goes (its columns firstCol..lastCol noted), any other
// has its editable cells emptied and checked. Then CheckAll(-1).
void g_fDeleteVarRows(CTableView& table, int firstCol, int lastCol, const std::function<bool(int row)>& canDelete);
