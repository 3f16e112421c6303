/*
 * Translates a priority list indexed by event number into grid rows, and the rows back into list
 * elements. The grid holds the edited state as text between Fill and Store, with row 0 kept apart
 * from the data.
 */
#include "sysblock/IntPage.h"

#include "defs/HWLexer.h"
#include "model/StringTable.h"

#include <map>
#include <string>

CintPage::CintPage(IHWLexer* hardware) : m_pHardware(hardware)
{
    CGridModel& grid = m_table.Grid();
    grid.SetTitles("|" + g_fLoadString(62997));
    grid.SetRows(1);
    grid.SetComboList(COL_PRIORITY, g_fLoadString(62995) + "|" + g_fLoadString(62996));
}

void CintPage::Defaults()
{
    std::vector<unsigned char> priorities;
    // Without default priorities the present rows stay as they are.
    if (m_pHardware == nullptr || m_pHardware->GetIntPriorityList(priorities) == 0)
        return;
    Fill(std::vector<uint8_t>(priorities.begin(), priorities.end()));
}

void CintPage::Fill(const std::vector<uint8_t>& list)
{
    std::map<unsigned, std::string> events;
    if (m_pHardware == nullptr || m_pHardware->GetIntList(events) == 0)
        events.clear();
    CGridModel& grid = m_table.Grid();
    grid.SetRows(1);
    for (unsigned i = 0; i < list.size(); ++i) {
        // Events the hardware does not name get no row, so Store leaves their list elements
        // unchanged.
        const auto it = events.find(i);
        if (it == events.end())
            continue;
        grid.AppendRows(1);
        const int row = grid.Rows() - 1;
        grid.SetText(row, COL_NUMBER, std::to_string(i));
        grid.SetText(row, COL_EVENT, it->second);
        grid.SetText(row, COL_PRIORITY, g_fLoadString(list[i] != 0 ? 62995 : 62996));
    }
}

void CintPage::Store(std::vector<uint8_t>& list) const
{
    const CGridModel& grid = m_table.Grid();
    const std::string high = g_fLoadString(62995);
    for (int r = 1; r < grid.Rows(); ++r) {
        const std::string& number = grid.Text(r, COL_NUMBER);
        // Digits only and at most six of them, so stoul cannot throw.
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 6)
            continue;
        const size_t n = std::stoul(number);
        // The cell text decides, so it must come from the same string id that Fill uses; a stored
        // 2 shows as high and returns as 1.
        if (n < list.size())
            list[n] = grid.Text(r, COL_PRIORITY) == high ? 1 : 0;
    }
}
