/*
 * Splits the hardware's events into free rows and rows bound to programs, and keeps the chosen
 * number. The constructor makes the split once; later clicks change just the choice or the sort
 * order. ClickFree takes a row in the present order, so a display must be refilled after
 * ClickHeader.
 */
#include "sysblock/IntListSet.h"

#include "defs/HWLexer.h"
#include "model/StringTable.h"

#include <algorithm>

std::map<int, int> g_fIntPartners(bool qxnwSeries)
{
    std::map<int, int> partners;
    auto pair = [&partners](int a, int b) {
        partners[a] = b;
        partners[b] = a;
    };
    for (int i = 0; i <= 7; ++i)
        pair(i, i + 10);
    if (qxnwSeries)
        for (int j = 20; j <= 27; ++j)
            pair(j, j + 8);
    return partners;
}

CIntListSet::CIntListSet(IHWLexer* hardware, bool qxnwSeries, const std::vector<structIntProgram>& programs,
                         int current)
    : m_nCurrent(current)
{
    std::map<unsigned, std::string> events;
    // Without events even the -1 row is absent, while Current() still returns the number passed
    // in.
    if (hardware == nullptr || hardware->GetIntList(events) == 0)
        return;
    const std::map<int, int> partners = g_fIntPartners(qxnwSeries);
    std::map<unsigned, std::string> free = events;
    for (const structIntProgram& program : programs) {
        // Negative numbers mean unbound and must be skipped before the cast to unsigned.
        if (program.nEvent < 0)
            continue;
        const auto it = events.find(static_cast<unsigned>(program.nEvent));
        if (it == events.end())
            continue;
        m_rows[LIST_ASSIGNED].push_back({{program.strCaption, std::to_string(program.nEvent), it->second},
                                         program.nEvent});
        free.erase(it->first);
        // The current event leaves the free list but does not take its partner with it. With
        // current 3 and another program on 5, the list lacks 3, 5 and 15 and keeps 13.
        if (program.nEvent != current)
            if (const auto partner = partners.find(program.nEvent); partner != partners.end())
                free.erase(static_cast<unsigned>(partner->second));
    }
    for (const auto& [number, description] : free)
        m_rows[LIST_FREE].push_back({{std::to_string(number), description}, static_cast<int>(number)});
    // Added before sorting, so -1 comes first in ascending order and last in descending order.
    m_rows[LIST_FREE].push_back({{"-1", g_fLoadString(62937)}, -1});
    Sort(LIST_FREE);
    Sort(LIST_ASSIGNED);
}

void CIntListSet::ClickFree(int row)
{
    const std::vector<structRow>& rows = m_rows[LIST_FREE];
    m_nCurrent = row >= 0 && row < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row)].nData : -1;
}

void CIntListSet::ClickHeader(EnumList list, int column)
{
    if (column != 0)
        return;
    m_bAscending[list] = !m_bAscending[list];
    Sort(list);
}

void CIntListSet::Sort(EnumList list)
{
    const bool ascending = m_bAscending[list];
    // Compares numbers, not texts, so 10 follows 9; stability keeps programs that share an event
    // in their existing order.
    std::stable_sort(m_rows[list].begin(), m_rows[list].end(), [ascending](const structRow& a, const structRow& b) {
        return ascending ? a.nData < b.nData : a.nData > b.nData;
    });
}
