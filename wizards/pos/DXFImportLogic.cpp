#include "wizards/pos/DXFImportLogic.h"

#include "wizards/pos/POSAsk.h"
#include "wizards/pos/POSStepLogic.h"
#include "wizards/pos/POSStrings.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace pos {

namespace {

constexpr structGridLayout k_importLayout{.nColumns = k_nImportColumns,
                                          .nFirstNumber = k_cImportStartX,
                                          .nLastNumber = k_cImportCenterY,
                                          .nEndX = k_cImportEndX,
                                          .nEndY = k_cImportEndY,
                                          .nCenterX = k_cImportCenterX,
                                          .nCenterY = k_cImportCenterY,
                                          .nStartX = k_cImportStartX,
                                          .nStartY = k_cImportStartY,
                                          .nHeaderTop = 36,
                                          .nHeaderBottom = 10042};

// A number cell shifted; an empty or damaged cell stays as it is.
std::string shifted(const std::string& text, int by)
{
    if (text.empty() || !CheckNumberText(text, "", true).empty()) return text;
    const long long v = static_cast<long long>(NumberOf(text)) + by;
    return std::to_string(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Whether a cell holds the drawing's coordinate taken to whole units.
bool holds(const std::string& cell, double drawn)
{
    return CheckNumberText(cell, "", true).empty() && static_cast<double>(NumberOf(cell)) == std::floor(drawn + 0.5);
}

} // namespace

CDXFImportLogic::CDXFImportLogic(structPOSGuideData& drawing, int actionMode, const structDXFGeometry& geometry,
                                 const structDXFReport& report)
    : CSegmentGrid(k_importLayout, actionMode), m_drawing(drawing), m_geometry(geometry), m_report(report)
{
}

void CDXFImportLogic::Fill()
{
    m_rows.clear();
    m_ends.clear();
    for (const auto& [key, s] : m_drawing.mapSteps) {
        if (!s) continue;
        if (RowCount() == k_nMaxSegments) {
            Ask(nullptr, g_fPOSFormat(10043, k_nMaxSegments));
            break;
        }
        GridRow row(k_nImportColumns);
        row[k_cImportNumber] = std::to_string(RowCount() + 1);
        row[k_cImportType] = g_fPOSString(s->nType == 1 ? 30 : s->nType == 2 ? 28 : 29);
        const int values[4] = {s->nStartX, s->nStartY, s->nEndX, s->nEndY};
        for (int i = 0; i < 4; ++i) row[k_cImportStartX + i] = std::to_string(values[i]);
        if (s->nType != 1) {
            row[k_cImportCenterX] = std::to_string(s->nCenterX);
            row[k_cImportCenterY] = std::to_string(s->nCenterY);
        }
        m_rows.push_back(std::move(row));
        const auto drawn = m_geometry.mapEnds.find(key);
        m_ends.push_back(drawn == m_geometry.mapEnds.end() ? std::nullopt : std::optional(drawn->second));
    }
    Select(m_rows.empty() ? -1 : 0, 0);
}

std::optional<std::pair<double, double>> CDXFImportLogic::drawnStart(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_ends.size()) || !m_ends[row]) return std::nullopt;
    const structDXFEnds& e = *m_ends[row];
    if (!holds(Cell(row, k_cImportStartX), e.fStartX) || !holds(Cell(row, k_cImportStartY), e.fStartY))
        return std::nullopt;
    return std::pair(e.fStartX, e.fStartY);
}

std::optional<std::pair<double, double>> CDXFImportLogic::drawnEnd(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_ends.size()) || !m_ends[row]) return std::nullopt;
    const structDXFEnds& e = *m_ends[row];
    if (!holds(Cell(row, k_cImportEndX), e.fEndX) || !holds(Cell(row, k_cImportEndY), e.fEndY)) return std::nullopt;
    return std::pair(e.fEndX, e.fEndY);
}

void CDXFImportLogic::joinContinuous(int rows)
{
    // The path starts at the origin, a point of the drawing's own.
    std::pair<double, double> drawnAt(0.0, 0.0);
    bool drawn = true; // false after a row whose end the drawing does not give
    std::string atX = "0", atY = "0";
    for (int r = 0; r < rows; ++r) {
        const auto start = drawnStart(r);
        if (start && drawn && m_geometry.Meet(drawnAt.first, drawnAt.second, start->first, start->second)) {
            SetCell(r, k_cImportStartX, atX);
            SetCell(r, k_cImportStartY, atY);
        }
        const auto end = drawnEnd(r);
        drawn = end.has_value();
        if (end) drawnAt = *end;
        atX = Cell(r, k_cImportEndX);
        atY = Cell(r, k_cImportEndY);
    }
}

bool CDXFImportLogic::CanEdit(int row, int column) const
{
    if (row < 0 || row >= RowCount() || column == k_cImportNumber) return false;
    if (column == k_cImportCenterX || column == k_cImportCenterY) return !Cell(row, k_cImportType).empty() && !IsStraight(row);
    return true;
}

void CDXFImportLogic::ChooseType(int row, const std::string& type)
{
    if (row < 0 || row >= RowCount()) return;
    SetCell(row, k_cImportType, type);
    for (int c : {k_cImportCenterX, k_cImportCenterY}) {
        if (IsStraight(row))
            SetCell(row, c, "");
        else if (Cell(row, c).empty())
            SetCell(row, c, "0");
    }
}

structImportMenuStates CDXFImportLogic::MenuStates() const
{
    structImportMenuStates s;
    const bool header = m_nRow < 0;
    const bool rows = RowCount() > 0;
    const bool typed = !Cell(0, k_cImportType).empty();
    s.bDelete = rows;
    s.bMoveAll = s.bReverseAll = rows;
    s.bMoveCurrent = s.bReverseCurrent = !header;
    s.bDisplayCurrent = s.bDisplayAll = !header;
    if (!header && !typed)
        s.bDisplayCurrent = s.bDisplayAll = s.bMoveCurrent = s.bMoveAll = s.bReverseCurrent = s.bReverseAll = false;
    s.bUp = m_nRow >= 1 && IsNumbered(m_nRow);
    s.bDown = m_nRow >= 0 && m_nRow < RowCount() - 1 && IsNumbered(m_nRow);
    return s;
}

bool CDXFImportLogic::DeleteRow()
{
    if (m_nRow < 0 || m_nRow >= RowCount()) return false;
    if (Ask(nullptr, g_fPOSString(10012), EnumAsk::YesNo) != 1) return false;
    m_rows.erase(m_rows.begin() + m_nRow);
    if (m_nRow < static_cast<int>(m_ends.size())) m_ends.erase(m_ends.begin() + m_nRow);
    if (m_nRow >= RowCount()) m_nRow = RowCount() - 1;
    Renumber();
    return true;
}

void CDXFImportLogic::moveRow(int row, int dx, int dy)
{
    if (row < static_cast<int>(m_ends.size()) && m_ends[row]) {
        structDXFEnds& e = *m_ends[row];
        e.fStartX += dx, e.fEndX += dx;
        e.fStartY += dy, e.fEndY += dy;
    }
    const bool arc = !IsStraight(row);
    for (int c : {k_cImportStartX, k_cImportEndX, k_cImportCenterX})
        if (c != k_cImportCenterX || arc) SetCell(row, c, shifted(Cell(row, c), dx));
    for (int c : {k_cImportStartY, k_cImportEndY, k_cImportCenterY})
        if (c != k_cImportCenterY || arc) SetCell(row, c, shifted(Cell(row, c), dy));
}

void CDXFImportLogic::Move(bool all, int dx, int dy)
{
    if (!all) {
        if (m_nRow >= 0 && IsNumbered(m_nRow)) moveRow(m_nRow, dx, dy);
        return;
    }
    for (int r = 0; r < RowCount(); ++r)
        if (IsNumbered(r)) moveRow(r, dx, dy);
}

void CDXFImportLogic::reverseRow(int row)
{
    if (row < static_cast<int>(m_ends.size()) && m_ends[row]) {
        structDXFEnds& e = *m_ends[row];
        std::swap(e.fStartX, e.fEndX);
        std::swap(e.fStartY, e.fEndY);
    }
    GridRow& cells = m_rows[row];
    std::swap(cells[k_cImportStartX], cells[k_cImportEndX]);
    std::swap(cells[k_cImportStartY], cells[k_cImportEndY]);
    if (cells[k_cImportType] == g_fPOSString(28))
        cells[k_cImportType] = g_fPOSString(29);
    else if (cells[k_cImportType] == g_fPOSString(29))
        cells[k_cImportType] = g_fPOSString(28);
}

void CDXFImportLogic::Reverse(bool all)
{
    if (!all) {
        if (m_nRow >= 0 && m_nRow < RowCount()) reverseRow(m_nRow);
        return;
    }
    for (int r = 0; r < RowCount(); ++r) reverseRow(r);
}

void CDXFImportLogic::swapRows(int a, int b)
{
    for (int c = k_cImportType; c < k_nImportColumns; ++c) std::swap(m_rows[a][c], m_rows[b][c]);
    if (std::max(a, b) < static_cast<int>(m_ends.size())) std::swap(m_ends[a], m_ends[b]);
}

bool CDXFImportLogic::MoveUp()
{
    if (m_nRow < 1 || m_nRow >= RowCount() || !IsNumbered(m_nRow) || !IsNumbered(m_nRow - 1)) return false;
    swapRows(m_nRow, m_nRow - 1);
    Select(m_nRow - 1, m_nColumn);
    return true;
}

bool CDXFImportLogic::MoveDown()
{
    if (m_nRow < 0 || m_nRow >= RowCount() - 1 || !IsNumbered(m_nRow) || !IsNumbered(m_nRow + 1)) return false;
    swapRows(m_nRow, m_nRow + 1);
    Select(m_nRow + 1, m_nColumn);
    return true;
}

bool CDXFImportLogic::Accept()
{
    if (Ask(nullptr, g_fPOSString(10044), EnumAsk::OkCancel) != 1) return false;
    const int rows = DataRows();
    if (rows == 0) {
        Ask(nullptr, g_fPOSString(10031));
        return false;
    }
    joinContinuous(rows);
    if (!Validate(rows)) return false;

    // The machine path runs from the origin through every row as drawn: where a
    // row does not start where the path stands, a straight line leads there.
    struct structMove {
        int nType;
        long long sx, sy, ex, ey, cx, cy;
    };
    std::vector<structMove> path;
    long long atX = 0, atY = 0;
    int joins = 0;
    for (int r = 0; r < rows; ++r) {
        const long long sx = NumberOf(Cell(r, k_cImportStartX)), sy = NumberOf(Cell(r, k_cImportStartY));
        if (sx != atX || sy != atY) {
            path.push_back({1, atX, atY, sx, sy, 0, 0});
            ++joins;
        }
        const int type = TypeOf(r);
        const bool arc = type != 1;
        path.push_back({type, sx, sy, NumberOf(Cell(r, k_cImportEndX)), NumberOf(Cell(r, k_cImportEndY)),
                        arc ? NumberOf(Cell(r, k_cImportCenterX)) : 0, arc ? NumberOf(Cell(r, k_cImportCenterY)) : 0});
        atX = path.back().ex;
        atY = path.back().ey;
    }
    if (static_cast<int>(path.size()) > k_nMaxSegments) {
        // The drawing's rows fit; the lines put in between them do not.
        Ask(nullptr, rows <= k_nMaxSegments ? g_fPOSFormat(10109, static_cast<int>(path.size()), rows, joins,
                                                           k_nMaxSegments)
                                            : g_fPOSFormat(10043, k_nMaxSegments));
        return false;
    }
    // Incremental mode: each end and centre measured from the segment's start.
    const bool incremental = m_nActionMode != 1;
    std::vector<std::unique_ptr<structPOSStepData>> steps;
    for (size_t i = 0; i < path.size(); ++i) {
        const structMove& m = path[i];
        const long long ox = incremental ? m.sx : 0, oy = incremental ? m.sy : 0;
        const long long values[4] = {m.ex - ox, m.ey - oy, m.nType != 1 ? m.cx - ox : 0, m.nType != 1 ? m.cy - oy : 0};
        for (long long v : values)
            if (v < INT_MIN || v > INT_MAX) {
                Ask(nullptr, g_fPOSFormat(10107, static_cast<int>(i + 1)));
                return false;
            }
        auto step = std::make_unique<structPOSStepData>();
        step->nSegment = static_cast<int>(i + 1);
        step->nType = m.nType;
        // The drawing gives every arc its centre: the mode the table shows as "Designate center point".
        step->nCenterMode = 0;
        step->nEndX = static_cast<int>(values[0]);
        step->nEndY = static_cast<int>(values[1]);
        step->nCenterX = static_cast<int>(values[2]);
        step->nCenterY = static_cast<int>(values[3]);
        steps.push_back(std::move(step));
    }
    m_drawing.mapSteps.clear();
    for (auto& step : steps) {
        const int key = step->nSegment;
        m_drawing.mapSteps[key] = std::move(step);
    }
    m_nJoins = joins;
    return true;
}

std::string CDXFImportLogic::ImportNotice() const
{
    std::string text = g_fPOSString(m_nActionMode == 1 ? 10104 : 10105);
    if (m_nJoins > 0) text += "\n" + g_fPOSFormat(10106, m_nJoins);
    if (const std::string shortPieces = g_fShortPiecesText(m_report); !shortPieces.empty()) text += "\n" + shortPieces;
    return text;
}

} // namespace pos
