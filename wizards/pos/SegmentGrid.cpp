#include "wizards/pos/SegmentGrid.h"

#include "platform/TextCodec.h"
#include "wizards/pos/POSArcCheck.h"
#include "wizards/pos/POSAsk.h"
#include "wizards/pos/POSChecks.h"
#include "wizards/pos/POSPath.h"
#include "wizards/pos/POSStepLogic.h"
#include "wizards/pos/POSStrings.h"

#include <algorithm>
#include <sstream>

namespace pos {

namespace {

std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, '|')) parts.push_back(part);
    return parts;
}

} // namespace

CSegmentGrid::CSegmentGrid(const structGridLayout& layout, int actionMode) : m_layout(layout), m_nActionMode(actionMode) {}

void CSegmentGrid::SetRowCount(int rows)
{
    m_rows.resize(std::max(rows, 0), GridRow(m_layout.nColumns));
    if (m_nRow >= RowCount()) m_nRow = RowCount() - 1;
}

std::string CSegmentGrid::Cell(int row, int column) const
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= m_layout.nColumns) return {};
    return m_rows[row][column];
}

void CSegmentGrid::SetCell(int row, int column, const std::string& text)
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= m_layout.nColumns) return;
    m_rows[row][column] = text;
}

void CSegmentGrid::Select(int row, int column)
{
    m_nRow = row < RowCount() ? row : RowCount() - 1;
    m_nColumn = std::clamp(column, 0, m_layout.nColumns - 1);
}

int CSegmentGrid::DataRows() const
{
    int rows = 0;
    while (rows < RowCount() && IsNumbered(rows)) ++rows;
    return rows;
}

bool CSegmentGrid::IsStraight(int row) const { return platform::g_fEqualsNoCase(Cell(row, 1), g_fPOSString(30)); }

int CSegmentGrid::TypeOf(int row) const
{
    const std::string type = Cell(row, 1);
    return type == g_fPOSString(30) ? 1 : type == g_fPOSString(28) ? 2 : type == g_fPOSString(29) ? 3 : 0;
}

std::string CSegmentGrid::ColumnName(int column) const
{
    const std::vector<std::string> top = split(g_fPOSString(m_layout.nHeaderTop));
    const std::vector<std::string> bottom = split(g_fPOSString(m_layout.nHeaderBottom));
    const std::string a = column < static_cast<int>(top.size()) ? top[column] : std::string();
    const std::string b = column < static_cast<int>(bottom.size()) ? bottom[column] : std::string();
    return a == b ? a : a + b;
}

void CSegmentGrid::Renumber()
{
    for (int r = 0; r < RowCount() && !Cell(r, 1).empty(); ++r) SetCell(r, 0, std::to_string(r + 1));
}

bool CSegmentGrid::fail(int row, int column, const std::string& text)
{
    Select(row, column);
    Ask(nullptr, text);
    return false;
}

bool CSegmentGrid::passThrough(int row) const
{
    return m_layout.nCenterMode >= 0 && Cell(row, m_layout.nCenterMode) == g_fPOSString(34);
}

bool CSegmentGrid::isBlank(int row) const
{
    for (int c = m_layout.nFirstNumber; c <= m_layout.nLastNumber; ++c)
        if (!Cell(row, c).empty() && NumberOf(Cell(row, c)) != 0) return false;
    return true;
}

bool CSegmentGrid::Validate(int count, bool speeds)
{
    count = std::min(count, RowCount());
    for (int r = 0; r < count; ++r) {
        const std::string prefix = g_fPOSFormat(10020, r + 1);
        const bool straight = TypeOf(r) == 1;
        const bool runs = speeds && !isBlank(r);
        for (int c = m_layout.nFirstNumber; c <= m_layout.nLastNumber; ++c) {
            const bool centre = c == m_layout.nCenterX || c == m_layout.nCenterY;
            if (straight && centre && Cell(r, c).empty()) continue;
            const RangeCheck range = !runs                     ? nullptr
                                     : c == m_layout.nStartSpeed ? &CheckInitialSpeed
                                     : c == m_layout.nMaxSpeed   ? &CheckMaximumSpeed
                                                                 : nullptr;
            const std::string refusal =
                CheckNumberField(Cell(r, c), prefix + ColumnName(c), c > m_layout.nLastPositive, range);
            if (!refusal.empty()) return fail(r, c, refusal);
        }
    }
    const bool ownStarts = m_layout.nStartX >= 0;
    for (int r = ownStarts ? 0 : 1; r < count; ++r) {
        if (TypeOf(r) == 1) continue;
        const std::string prefix = g_fPOSFormat(10020, r + 1);
        // An arc starts where the row before ended in absolute mode, at (0, 0) in incremental mode.
        const bool absolute = m_nActionMode == 1;
        const int startX = ownStarts ? NumberOf(Cell(r, m_layout.nStartX))
                                     : absolute ? NumberOf(Cell(r - 1, m_layout.nEndX)) : 0;
        const int startY = ownStarts ? NumberOf(Cell(r, m_layout.nStartY))
                                     : absolute ? NumberOf(Cell(r - 1, m_layout.nEndY)) : 0;
        int x[2] = {NumberOf(Cell(r, m_layout.nEndX)), 0}, y[2] = {NumberOf(Cell(r, m_layout.nEndY)), 0};
        x[1] = x[0];
        y[1] = y[0];
        const int entered[2] = {x[0], y[0]};
        const int cx = NumberOf(Cell(r, m_layout.nCenterX)), cy = NumberOf(Cell(r, m_layout.nCenterY));
        const int result = CheckArcSegment(passThrough(r) ? 1 : 0, startX, startY, x, y, cx, cy);
        if (result == k_nArcImpossible) return fail(r, m_layout.nCenterX, prefix + " " + g_fPOSString(10027));
        if (result == k_nArcProposals) {
            Select(r, m_layout.nEndX);
            const int choice = Ask(nullptr, prefix + "\n" + g_fPOSFormat(10025, cx, cy, startX, startY, entered[0],
                                                                         entered[1], x[0], y[0], x[1], y[1]),
                                   EnumAsk::ArcChoice);
            if (choice == 1 || choice == 2) {
                SetCell(r, m_layout.nEndX, std::to_string(x[choice - 1]));
                SetCell(r, m_layout.nEndY, std::to_string(y[choice - 1]));
            }
            return false;
        }
    }
    return true;
}

bool CSegmentGrid::Display(bool toCurrent, std::vector<structTrajectorySegment>& path)
{
    const int count = toCurrent ? std::min(m_nRow + 1, DataRows()) : DataRows();
    if (count <= 0) {
        Ask(nullptr, g_fPOSString(10031));
        return false;
    }
    if (!Validate(count, false)) return false;
    path = Trajectory(count);
    return true;
}

std::vector<structTrajectorySegment> CSegmentGrid::Trajectory(int count) const
{
    std::vector<structPathSegment> segments;
    const bool ownStarts = m_layout.nStartX >= 0;
    for (int r = 0; r < std::min(count, RowCount()); ++r) {
        structPathSegment s;
        s.nType = TypeOf(r);
        s.bPassThrough = passThrough(r);
        if (ownStarts) s.start = structPathPoint{NumberOf(Cell(r, m_layout.nStartX)), NumberOf(Cell(r, m_layout.nStartY))};
        s.nEndX = NumberOf(Cell(r, m_layout.nEndX));
        s.nEndY = NumberOf(Cell(r, m_layout.nEndY));
        s.nCenterX = NumberOf(Cell(r, m_layout.nCenterX));
        s.nCenterY = NumberOf(Cell(r, m_layout.nCenterY));
        segments.push_back(s);
    }
    return ChainPath(segments, !ownStarts && m_nActionMode != 1);
}

} // namespace pos
