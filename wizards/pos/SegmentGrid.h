#pragma once
// CSegmentGrid: the rows of texts behind the positioning wizard's two segment
// grids (the table page and the drawing import), without widgets. A row is
// numbered while its column 0 holds a segment number; the numbered rows from
// the top are the data rows. Shared here: the cell texts and the current cell,
// renumbering, the check of the number cells and of the arcs' end points, and
// the path the rows describe for the trajectory display.

#include "wizards/pos/GraphicShow.h"

#include <string>
#include <vector>

namespace pos {

using GridRow = std::vector<std::string>;

// Where a grid keeps a segment's values.
struct structGridLayout {
    int nColumns = 0;
    int nCenterMode = -1;       // the circle-centre mode column, -1: every arc names its centre
    int nFirstNumber = 0, nLastNumber = 0;
    int nLastPositive = -1;     // number columns up to this one refuse negatives
    // The speed columns, -1 where the grid has none: their values must be
    // speeds the interpolation instructions run.
    int nStartSpeed = -1, nMaxSpeed = -1;
    int nEndX = 0, nEndY = 0, nCenterX = 0, nCenterY = 0;
    // The start point's columns, -1 where a segment starts where the one before
    // ended. A grid that shows starts holds a drawing: its values are the
    // drawing's own coordinates whatever the action mode.
    int nStartX = -1, nStartY = -1;
    int nHeaderTop = 0, nHeaderBottom = 0;  // the two header rows' texts
};

class CSegmentGrid {
public:
    CSegmentGrid(const structGridLayout& layout, int actionMode);
    virtual ~CSegmentGrid() = default;

    const structGridLayout& Layout() const { return m_layout; }
    std::vector<GridRow>& Rows() { return m_rows; }
    const std::vector<GridRow>& Rows() const { return m_rows; }
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    void SetRowCount(int rows);
    std::string Cell(int row, int column) const;
    void SetCell(int row, int column, const std::string& text);

    // The current cell; row -1 is the header.
    int CurrentRow() const { return m_nRow; }
    int CurrentColumn() const { return m_nColumn; }
    void Select(int row, int column);

    bool IsNumbered(int row) const { return !Cell(row, 0).empty(); }
    int DataRows() const;
    bool IsStraight(int row) const;  // the type text reads "Straight line", whatever its case
    int TypeOf(int row) const;       // 1, 2, 3 for the three type texts, 0 for any other
    // The header texts of a column: the top one followed by the bottom one when they differ.
    std::string ColumnName(int column) const;
    // Writes 1, 2, … into column 0 from the top down to the first row without a type.
    void Renumber();

    // The first `count` rows checked: their number cells, then their arcs'
    // end points (a chosen proposal is written into the end). With `speeds`,
    // the speeds of every row that runs (one whose numbers are not all 0, as
    // the subprogram leaves those out) must be speeds the pulse outputs run.
    // An arc is checked from its own start where the grid shows one, else
    // (after the first row) from where the row before ended in absolute mode
    // and from the origin in incremental mode. A refusal selects its cell,
    // tells the user and fails.
    bool Validate(int count, bool speeds = true);
    // The path of the first `count` rows as the display draws it (ChainPath):
    // from the rows' own starts where the grid shows them.
    std::vector<structTrajectorySegment> Trajectory(int count) const;
    // The data rows up to the current one (or all) checked, but for their
    // speeds (the path is only drawn), and their path.
    virtual bool Display(bool toCurrent, std::vector<structTrajectorySegment>& path);

protected:
    bool fail(int row, int column, const std::string& text);
    bool passThrough(int row) const;
    // Every number cell of the row reads 0 (or is empty): a segment the subprogram leaves out.
    bool isBlank(int row) const;

    structGridLayout m_layout;
    int m_nActionMode;
    std::vector<GridRow> m_rows;
    int m_nRow = -1, m_nColumn = 0;
};

} // namespace pos
