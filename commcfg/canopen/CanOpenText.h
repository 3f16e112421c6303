#pragma once
// Small helpers the CANopen master sheet's pages share: the range check of a
// number field, the product name and object names an EDS gives, and the
// grids' set-up.

#include "commcfg/CommCanOpen.h"
#include "commcfg/EdsCfgData.h"
#include "tables/grid/TableView.h"

#include <string>
#include <vector>

// A grid of the sheet that shows and selects but takes no typing.
class CCanOpenGrid : public CTableView {
public:
    bool CanEdit() override { return false; }
};

// The trimmed text as a whole decimal number within low..high; otherwise
// message 62884 "请输入一个%d~%d之间的整数" with the range, and false.
bool g_fCanOpenReadRange(const std::string& text, long low, long high, long& value);

// [DeviceInfo] ProductName of the EDS, its file name where it names no
// product ("" without EDS).
std::string g_fEdsProductName(CEdsCfgData* eds);
// A key of one section as text ("" when absent).
std::string g_fEdsText(CEdsCfgData* eds, const std::string& section, const std::string& key);
// The section of a mapping entry: "%Xsub%X" when its sub-index is not 0, else "%X".
std::string g_fMappedSection(uint32_t entry);
std::string g_fHex(unsigned value);

// Title row from "a|b|c", widths in twips, rows (the title row included).
void g_fSetupGrid(CGridModel& grid, const std::string& titles, const std::vector<int>& widths, int rows);
// Makes the row current and selects it across its cells (the numbered
// column 0 is the grid's fixed column, which no selection shows).
void g_fSelectGridRow(CGridModel& grid, int row);
