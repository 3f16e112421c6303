#pragma once
// CDXFImportLogic: the drawing import's rows without widgets — one row per
// segment read from a drawing (number, type, start, end, centre) — with the
// editing rules, the review commands (delete, shift, reverse, reorder,
// display) and OK, which rebuilds the drawing record's segments from the rows.

#include "wizards/guide/GuideRecords.h"
#include "wizards/pos/DXFReader.h"
#include "wizards/pos/SegmentGrid.h"

#include <optional>

namespace pos {

enum EnumImportColumn {
    k_cImportNumber = 0, k_cImportType, k_cImportStartX, k_cImportStartY, k_cImportEndX, k_cImportEndY,
    k_cImportCenterX, k_cImportCenterY, k_nImportColumns
};

struct structImportMenuStates {
    bool bDelete = false;
    bool bMoveCurrent = false, bMoveAll = false;
    bool bReverseCurrent = false, bReverseAll = false;
    bool bUp = false, bDown = false;
    bool bDisplayCurrent = false, bDisplayAll = false;
};

class CDXFImportLogic : public CSegmentGrid {
public:
    // `drawing` is the reader's record, rebuilt on OK; `actionMode` the wizard's.
    // The rows hold the drawing's own coordinates, starts included, taken to
    // whole units; `geometry` the drawing's coordinates before that (none for
    // segments that come from elsewhere) and `report` what the reader left out.
    CDXFImportLogic(structPOSGuideData& drawing, int actionMode, const structDXFGeometry& geometry = {},
                    const structDXFReport& report = {});

    // The rows from the drawing's segments, at most 256 (a message for the rest).
    void Fill();

    bool CanEdit(int row, int column) const;
    void ChooseType(int row, const std::string& type);

    structImportMenuStates MenuStates() const;
    bool DeleteRow();
    // Shifts the current row, or every numbered row, by a displacement.
    void Move(bool all, int dx, int dy);
    // Swaps start and end of the current row, or of every row; an arc turns the other way.
    void Reverse(bool all);
    bool MoveUp();
    bool MoveDown();
    // Asks whether to discard the start points, checks the rows and rebuilds the
    // drawing's segments as the machine path that draws them: from the origin,
    // with a straight line inserted wherever a row does not start where the one
    // before ended, in the wizard's action mode (absolute: the drawing's
    // coordinates; incremental: each end and centre from the segment's start).
    // Where the drawing itself is continuous (its own coordinates meet within
    // its precision) the row starts where the one before ended, though their
    // points were taken to different whole units: no line is put in there.
    bool Accept();
    // What Accept made of the drawing, for the user: the mode's coordinates,
    // the lines inserted and the pieces left out as too short for whole units.
    std::string ImportNotice() const;
    int InsertedLines() const { return m_nJoins; }

private:
    void moveRow(int row, int dx, int dy);
    void reverseRow(int row);
    void swapRows(int a, int b);
    // The drawing's own ends of a row, each only while the row's cells still
    // hold it in whole units (an edited cell is the user's point).
    std::optional<std::pair<double, double>> drawnStart(int row) const;
    std::optional<std::pair<double, double>> drawnEnd(int row) const;
    // Puts the path's point into the start of every row the drawing continues
    // from the row before (from the origin for the first).
    void joinContinuous(int rows);

    structPOSGuideData& m_drawing;
    structDXFGeometry m_geometry;
    structDXFReport m_report;
    // The drawing's own ends of each row, beside m_rows; none for a row the
    // drawing did not give.
    std::vector<std::optional<structDXFEnds>> m_ends;
    int m_nJoins = 0;
};

} // namespace pos
