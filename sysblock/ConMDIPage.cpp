/*
 * Turns the linked-device table into editable grid text and back. Load fills the cells, the row
 * commands change only the grid, and Validate must pass before Store parses the same cells again
 * and replaces the table. A row whose three cells are blank counts as absent in both. Validate and
 * Store read station and port through the same helpers, so duplicates are judged on the values
 * that get stored.
 */
#include "sysblock/ConMDIPage.h"

#include "model/LinkedData.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <utility>

namespace {

// The position plus one is the series code. The loop bound in SeriesCode, the range in SeriesName
// and the combo list in the constructor must change along with this table.
const char* const k_series[] = {"VQ3100", "VQ3200", "ZJQ"};

std::string Trimmed(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    // A non-blank character exists here, so the second search succeeds too: for "  3 " both
    // searches give 2 and the length is 1.
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

bool RowEmpty(const CGridModel& grid, int row)
{
    for (int c = CconMDIPage::COL_STATION; c <= CconMDIPage::COL_PORT; ++c)
        if (!Trimmed(grid.Text(row, c)).empty())
            return false;
    return true;
}

// Any text but COM1 counts as port 2, even an empty one, so Validate rejects empty port cells
// before it calls this.
int PortOf(const std::string& text)
{
    return Trimmed(text) == "COM1" ? 1 : 2;
}

structPageError CellError(unsigned id, std::vector<int> args, int col)
{
    structPageError error;
    error.nStringId = id;
    error.args = std::move(args);
    error.nField = col;
    return error;
}

} // namespace

std::optional<long> g_fStationNumber(const std::string& text) { return g_fPageDecimal(text); }

CconMDIPage::CconMDIPage(CLinkedData* linked) : m_pLinked(linked)
{
    Grid().SetTitles("|站号|型号|连接的串口");
    Grid().SetRows(1);
    Grid().SetColWidth(COL_STATION, 1500);
    Grid().SetColWidth(COL_SERIES, 1500);
    Grid().SetComboList(COL_SERIES, "VQ3100|VQ3200|ZJQ");
    Grid().SetComboList(COL_PORT, "COM1|COM2");
}

int CconMDIPage::SeriesCode(const std::string& name)
{
    for (int i = 0; i < 3; ++i)
        if (Trimmed(name) == k_series[i])
            return i + 1;
    return 0;
}

std::string CconMDIPage::SeriesName(int code)
{
    return code >= 1 && code <= 3 ? k_series[code - 1] : std::string();
}

void CconMDIPage::Load(const structSysBlockInfo&)
{
    if (m_pLinked == nullptr)
        return;
    // COM1 inverters first, then the others, as they are written.
    std::vector<const structLinkedDevice*> devices;
    for (const structLinkedDevice& d : m_pLinked->Devices())
        if (d.nPort == 1)
            devices.push_back(&d);
    for (const structLinkedDevice& d : m_pLinked->Devices())
        if (d.nPort != 1)
            devices.push_back(&d);
    const int rows = devices.empty() ? k_nEmptyRows : static_cast<int>(devices.size());
    // Every inverter gets its row, also beyond the rows a user may add: a
    // table read from a file is never cut short (OK then refuses a full port).
    Grid().SetRows(1 + rows);
    for (int r = 1; r < Grid().Rows(); ++r)
        for (int c = COL_STATION; c <= COL_PORT; ++c)
            Grid().SetText(r, c, "");
    for (size_t i = 0; i < devices.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        Grid().SetText(row, COL_STATION, std::to_string(devices[i]->nStation));
        // Going through the code turns a model outside k_series into an empty cell, which Validate
        // refuses with 63249 until a series is chosen.
        Grid().SetText(row, COL_SERIES, SeriesName(SeriesCode(devices[i]->strModel)));
        Grid().SetText(row, COL_PORT, devices[i]->nPort == 1 ? "COM1" : "COM2");
    }
}

// Works in two passes: the first checks each filled row alone, so the second can dereference the
// parsed station without a test. The first error found ends the check.
std::optional<structPageError> CconMDIPage::Validate() const
{
    std::optional<structPageError> error;
    auto fail = [&](unsigned id, std::vector<int> args, int row, int col) {
        error = CellError(id, std::move(args), col);
        error->nRow = row;
        return error;
    };
    for (int r = 1; r < Grid().Rows(); ++r) {
        if (RowEmpty(Grid(), r))
            continue;
        const std::string station = Trimmed(Grid().Text(r, COL_STATION));
        if (station.empty())
            return fail(63248, {r}, r, COL_STATION);
        const std::optional<long> number = g_fStationNumber(station);
        if (!number || *number < 1 || *number > 247)
            return fail(63250, {r, 1, 247}, r, COL_STATION);
        if (Trimmed(Grid().Text(r, COL_SERIES)).empty())
            return fail(63249, {r}, r, COL_SERIES);
        if (Trimmed(Grid().Text(r, COL_PORT)).empty())
            return fail(63261, {r}, r, COL_PORT);
    }
    // Every row now has a valid station: compare the numbers that are stored.
    std::map<std::pair<int, long>, int> seen; // (port, station) -> first row
    int perPort[3] = {0, 0, 0};
    for (int r = 1; r < Grid().Rows(); ++r) {
        if (RowEmpty(Grid(), r))
            continue;
        const int port = PortOf(Grid().Text(r, COL_PORT));
        const long station = *g_fStationNumber(Grid().Text(r, COL_STATION));
        // With "03" in row 2 and "3.7" in row 5, both on COM1, the key (1, 3) already exists at
        // row 5, and the message gets rows 2 and 5.
        const auto [at, inserted] = seen.emplace(std::make_pair(port, station), r);
        if (!inserted)
            return fail(63262, {at->second, r}, r, COL_STATION);
        ++perPort[port];
    }
    // A full port belongs to no single cell, so row and column are -1. Ports count from 1, which
    // leaves perPort[0] unused.
    if (perPort[1] > k_nMaxPerPort || perPort[2] > k_nMaxPerPort)
        return fail(62806, {k_nMaxPerPort}, -1, -1);
    return std::nullopt;
}

void CconMDIPage::Store(structSysBlockInfo&) const
{
    if (m_pLinked == nullptr)
        return;
    // Names given to inverters elsewhere stay with their port and station.
    std::map<std::pair<int, int>, std::string> names;
    // Must run before the table is replaced below, since Devices() refers to the list itself.
    // emplace keeps the first name when a port and station pair occurs twice.
    for (const structLinkedDevice& d : m_pLinked->Devices())
        names.emplace(std::make_pair(d.nPort, d.nStation), d.strName);
    std::vector<structLinkedDevice> lists[2];
    for (int r = 1; r < Grid().Rows(); ++r) {
        if (RowEmpty(Grid(), r))
            continue;
        structLinkedDevice d;
        d.nPort = PortOf(Grid().Text(r, COL_PORT));
        d.nStation = static_cast<int>(g_fStationNumber(Grid().Text(r, COL_STATION)).value_or(0));
        d.strModel = SeriesName(SeriesCode(Grid().Text(r, COL_SERIES)));
        if (auto it = names.find({d.nPort, d.nStation}); it != names.end())
            d.strName = it->second;
        lists[d.nPort - 1].push_back(d);
    }
    std::vector<structLinkedDevice>& devices = m_pLinked->Devices();
    devices = lists[0];
    devices.insert(devices.end(), lists[1].begin(), lists[1].end());
}

std::optional<structPageError> CconMDIPage::AddRow()
{
    // The header counts as a row, so the limit of 61 allows 60 inverters.
    if (Grid().Rows() >= k_nMaxRows)
        return CellError(63251, {}, -1);
    Grid().AppendRows(1);
    return std::nullopt;
}

std::optional<structPageError> CconMDIPage::InsertRow()
{
    if (Grid().Rows() >= k_nMaxRows)
        return CellError(63251, {}, -1);
    // Row 0 is raised to 1 to keep the header on top. When only the header is left, row 1 does not
    // exist yet, so a row is appended.
    const int row = std::max(1, Grid().RowSel());
    if (row >= Grid().Rows())
        Grid().AppendRows(1);
    else
        Grid().InsertRow(row);
    return std::nullopt;
}

void CconMDIPage::DeleteRows()
{
    int first = std::min(Grid().Row(), Grid().RowSel());
    const int last = std::max(Grid().Row(), Grid().RowSel());
    first = std::max(first, 1);
    // Runs from the bottom up because each removal shifts the rows below it: with current row 4
    // and the selection ending at 2, it removes 4, 3, 2.
    for (int r = std::min(last, Grid().Rows() - 1); r >= first; --r)
        Grid().RemoveRow(r);
}

void CconMDIPage::ClearSelection()
{
    int top = 0, bottom = 0, left = 0, right = 0;
    Grid().GetSelection(top, bottom, left, right);
    for (int r = std::max(top, 1); r <= bottom && r < Grid().Rows(); ++r)
        for (int c = std::max(left, int{COL_STATION}); c <= right && c < Grid().Cols(); ++c)
            Grid().SetText(r, c, "");
}

std::optional<structPageError> CconMDIPage::DownArrow()
{
    if (Grid().Row() != Grid().Rows() - 1)
        return std::nullopt;
    const int col = Grid().Col();
    if (std::optional<structPageError> full = AddRow())
        return full;
    Grid().SetCurrent(Grid().Rows() - 1, col);
    return std::nullopt;
}
