#pragma once
// CSetTableLogic: the table page's rows without widgets — one row per
// segment (number, type, circle-centre mode, acceleration time, the two
// speeds, end, centre), loaded from and stored into the record's map, with
// the page's editing rules and the commands of its context menu.

#include "wizards/guide/GuideRecords.h"
#include "wizards/pos/SegmentGrid.h"

namespace pos {

enum EnumTableColumn {
    k_cTableNumber = 0, k_cTableType, k_cTableCenterMode, k_cTableAccTime, k_cTableStartSpeed, k_cTableMaxSpeed,
    k_cTableEndX, k_cTableEndY, k_cTableCenterX, k_cTableCenterY, k_nTableColumns
};

struct structTableMenuStates {
    bool bDisplay = false;  // both display items
    bool bDelete = false;
};

class CSetTableLogic : public CSegmentGrid {
public:
    static constexpr int k_nStartRows = 4;

    explicit CSetTableLogic(structPOSGuideData& config);

    // The rows from the stored segments (an empty map leaves the rows as they are).
    void Load() { LoadFrom(m_config); }
    // The rows from another record's segments (a reviewed drawing).
    void LoadFrom(const structPOSGuideData& source);
    // The rows checked and written into the map; `quiet` (leaving backwards)
    // stores an empty table without a message.
    bool Store(bool quiet);

    bool CanEdit(int row, int column) const;
    // A type text chosen in column 1: fills or empties the arc's columns and
    // numbers a new row.
    void ChooseType(int row, const std::string& type);

    structTableMenuStates MenuStates() const;
    bool InsertSection();
    bool AddEmptyRow();
    bool DeleteRow();
    // The rows up to the current one (or all) checked and their path.
    bool Display(bool toCurrent, std::vector<structTrajectorySegment>& path) override;

private:
    bool full() const;

    structPOSGuideData& m_config;
};

} // namespace pos
