#include "wizards/pos/SetTableLogic.h"

#include "wizards/pos/POSAsk.h"
#include "wizards/pos/POSChecks.h"
#include "wizards/pos/POSStepLogic.h"
#include "wizards/pos/POSStrings.h"

namespace pos {

namespace {

// The header rows' texts are strings 1 and 10040; no negative acceleration
// time, and speeds the interpolation instructions run.
constexpr structGridLayout k_tableLayout{.nColumns = k_nTableColumns,
                                         .nCenterMode = k_cTableCenterMode,
                                         .nFirstNumber = k_cTableAccTime,
                                         .nLastNumber = k_cTableCenterY,
                                         .nLastPositive = k_cTableMaxSpeed,
                                         .nStartSpeed = k_cTableStartSpeed,
                                         .nMaxSpeed = k_cTableMaxSpeed,
                                         .nEndX = k_cTableEndX,
                                         .nEndY = k_cTableEndY,
                                         .nCenterX = k_cTableCenterX,
                                         .nCenterY = k_cTableCenterY,
                                         .nHeaderTop = 1,
                                         .nHeaderBottom = 10040};

} // namespace

CSetTableLogic::CSetTableLogic(structPOSGuideData& config) : CSegmentGrid(k_tableLayout, config.nActionMode), m_config(config)
{
    SetRowCount(k_nStartRows);
}

void CSetTableLogic::LoadFrom(const structPOSGuideData& source)
{
    m_nActionMode = m_config.nActionMode;
    if (source.mapSteps.empty()) return;
    m_rows.clear();
    for (const auto& [key, s] : source.mapSteps) {
        if (!s) continue;
        GridRow row(k_nTableColumns);
        const bool arc = s->nType != 1;
        row[k_cTableNumber] = std::to_string(m_rows.size() + 1);
        row[k_cTableType] = g_fPOSString(s->nType == 1 ? 30 : s->nType == 2 ? 28 : 29);
        if (arc && (s->nCenterMode == 0 || s->nCenterMode == 1))
            row[k_cTableCenterMode] = g_fPOSString(s->nCenterMode == 1 ? 34 : 35);
        const int values[5] = {s->nAccTime, s->nStartSpeed, s->nMaxSpeed, s->nEndX, s->nEndY};
        for (int i = 0; i < 5; ++i) row[k_cTableAccTime + i] = std::to_string(values[i]);
        if (arc) {
            row[k_cTableCenterX] = std::to_string(s->nCenterX);
            row[k_cTableCenterY] = std::to_string(s->nCenterY);
        }
        m_rows.push_back(std::move(row));
    }
    Select(m_rows.empty() ? -1 : 0, 0);
}

bool CSetTableLogic::Store(bool quiet)
{
    m_nActionMode = m_config.nActionMode;
    const int rows = DataRows();
    if (rows == 0) {
        if (!quiet) {
            Ask(nullptr, g_fPOSString(10031));
            return false;
        }
        m_config.mapSteps.clear();
        return true;
    }
    if (!Validate(rows)) return false;
    std::vector<int> types;
    for (int r = 0; r < rows; ++r) types.push_back(TypeOf(r) == 1 ? 1 : 3);
    if (const std::string refusal = CheckCapacity(m_config, types); !refusal.empty()) {
        Ask(nullptr, refusal);
        return false;
    }
    m_config.mapSteps.clear();
    for (int r = 0; r < rows; ++r) {
        auto step = std::make_unique<structPOSStepData>();
        step->nSegment = NumberOf(Cell(r, k_cTableNumber));
        step->nType = TypeOf(r);
        if (step->nType >= 2) step->nCenterMode = Cell(r, k_cTableCenterMode) == g_fPOSString(34) ? 1 : 0;
        int* fields[7] = {&step->nAccTime, &step->nStartSpeed, &step->nMaxSpeed, &step->nEndX,
                          &step->nEndY,    &step->nCenterX,    &step->nCenterY};
        for (int i = 0; i < 7; ++i) *fields[i] = NumberOf(Cell(r, k_cTableAccTime + i));
        const int key = step->nSegment;
        m_config.mapSteps[key] = std::move(step);
    }
    return true;
}

bool CSetTableLogic::CanEdit(int row, int column) const
{
    if (row < 0 || row >= RowCount() || column == k_cTableNumber) return false;
    if (column == k_cTableType) {
        for (int r = 0; r < row; ++r)
            if (!IsNumbered(r)) return false;
        return true;
    }
    if (Cell(row, k_cTableType).empty()) return false;
    const bool arcOnly = column == k_cTableCenterMode || column == k_cTableCenterX || column == k_cTableCenterY;
    return !(arcOnly && IsStraight(row));
}

void CSetTableLogic::ChooseType(int row, const std::string& type)
{
    if (row < 0 || row >= RowCount()) return;
    SetCell(row, k_cTableType, type);
    if (IsStraight(row)) {
        for (int c : {k_cTableCenterMode, k_cTableCenterX, k_cTableCenterY}) SetCell(row, c, "");
    } else {
        if (Cell(row, k_cTableCenterMode).empty()) SetCell(row, k_cTableCenterMode, g_fPOSString(35));
        for (int c : {k_cTableCenterX, k_cTableCenterY})
            if (Cell(row, c).empty()) SetCell(row, c, "0");
    }
    if (!IsNumbered(row)) {
        Renumber();
        for (int c = k_cTableAccTime; c <= k_cTableEndY; ++c) SetCell(row, c, "0");
    }
}

structTableMenuStates CSetTableLogic::MenuStates() const
{
    structTableMenuStates states;
    states.bDisplay = m_nRow >= 0 && IsNumbered(0);
    states.bDelete = RowCount() > 0;
    return states;
}

bool CSetTableLogic::full() const
{
    if (DataRows() < k_nMaxSegments) return false;
    Ask(nullptr, g_fPOSFormat(10043, k_nMaxSegments));
    return true;
}

bool CSetTableLogic::InsertSection()
{
    if (m_nRow < 0 || m_nRow > RowCount()) return false;
    for (int r = 0; r < m_nRow; ++r)
        if (!IsNumbered(r)) return false;
    if (full()) return false;
    GridRow row(k_nTableColumns);
    row[k_cTableType] = g_fPOSString(30);
    std::fill(row.begin() + k_cTableAccTime, row.begin() + k_cTableEndY + 1, std::string("0"));
    m_rows.insert(m_rows.begin() + m_nRow, std::move(row));
    Renumber();
    return true;
}

bool CSetTableLogic::AddEmptyRow()
{
    if (full()) return false;
    m_rows.emplace_back(k_nTableColumns);
    return true;
}

bool CSetTableLogic::DeleteRow()
{
    if (m_nRow < 0 || m_nRow >= RowCount()) return false;
    if (Ask(nullptr, g_fPOSString(10012), EnumAsk::YesNo) != 1) return false;
    m_rows.erase(m_rows.begin() + m_nRow);
    if (m_nRow >= RowCount()) m_nRow = RowCount() - 1;
    Renumber();
    return true;
}

bool CSetTableLogic::Display(bool toCurrent, std::vector<structTrajectorySegment>& path)
{
    m_nActionMode = m_config.nActionMode;
    return CSegmentGrid::Display(toCurrent, path);
}

} // namespace pos
