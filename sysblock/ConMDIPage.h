#pragma once
// CconMDIPage: the inverter list page "变频器配置": one grid row per inverter
// the PLC drives, with its station (1 to 247), its series ("VQ3100",
// "VQ3200", "ZJQ") and the serial port it hangs on ("COM1", "COM2"). The
// list is the project's linked-device table, which goes into the image with
// the variables; OK writes the COM1 inverters first, then the COM2 ones, each
// group in grid order. The grid holds at most 60 rows and each port at most
// 30 inverters. Two rows name the same inverter when they give the same
// station number (as stored, so "3.7", " 3" and "03" are all station 3) on
// the same port.

#include "model/StringIds.h"
#include "sysblock/SysBlockPage.h"
#include "tables/grid/TableView.h"

#include <string>

class CLinkedData;

class CconMDIPage : public CSysBlockPage {
public:
    // Column 0 is the grid's row-header column.
    enum EnumColumn { COL_STATION = 1, COL_SERIES = 2, COL_PORT = 3 };
    static constexpr int k_nMaxRows = 61; // the header row included
    static constexpr int k_nMaxPerPort = 30;
    static constexpr int k_nEmptyRows = 5;
    static constexpr uint32_t k_clrBack = 0xC4E4FF; // red 196, green 228, blue 255

    // The page edits `linked` (none: the grid stays empty and OK writes nothing).
    explicit CconMDIPage(CLinkedData* linked);

    unsigned CaptionId() const override { return k_nIdsPageInverters; }
    std::set<EnumSysBlockPart> Parts() const override { return {}; }
    // Fills the grid from the linked-device table (the record is not used).
    void Load(const structSysBlockInfo& info) override;
    std::optional<structPageError> Validate() const override;
    // Writes the linked-device table; only called after Validate passed.
    void Store(structSysBlockInfo& info) const override;
    // The page has no defaults: the grid keeps its rows.
    void Defaults() override {}

    // The table logic the grid widget works on, and its grid.
    CTableView& Table() { return m_table; }
    CGridModel& Grid() { return m_table.Grid(); }
    const CGridModel& Grid() const { return m_table.Grid(); }

    // The row commands; each refuses with 63251 when the grid is full.
    std::optional<structPageError> AddRow();
    // Inserts before the row at which the selection ends (row 1 for the header).
    std::optional<structPageError> InsertRow();
    // Removes the rows from the current row to the end of the selection.
    void DeleteRows();
    // The Delete key: empties every selected cell outside the header row.
    void ClearSelection();
    // The Down arrow: on the last row it appends a row and keeps the column.
    std::optional<structPageError> DownArrow();

    // The series code of a name (1 to 3; 0 for any other text) and back.
    static int SeriesCode(const std::string& name);
    static std::string SeriesName(int code);

private:
    CLinkedData* m_pLinked;
    CTableView m_table;
};

// A station text as the page reads it: the number's whole part, when the
// trimmed text is a decimal number ("12", "3.7", "+5"); none otherwise.
std::optional<long> g_fStationNumber(const std::string& text);
