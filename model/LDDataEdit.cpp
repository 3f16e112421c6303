// The editing primitives of CLDData: what the ladder editor's commands and
// its layout command change in the grid.

#include "model/LDData.h"

#include <algorithm>
#include <vector>

namespace {

long RowStart(int row) { return static_cast<long>(row) * CLDElement::m_nMapFactor; }

// Moves the entries from firstRow down by delta rows.
void ShiftMap(std::map<long, LDElemPtr>& map, int firstRow, int delta)
{
    auto from = map.lower_bound(RowStart(firstRow));
    std::vector<LDElemPtr> moved;
    for (auto it = from; it != map.end(); ++it) moved.push_back(it->second);
    map.erase(from, map.end());
    for (LDElemPtr& e : moved) {
        e->SetPosition(e->GetRow() + delta, e->GetCol());
        e->SetChanged();
        map[e->GetMapKey()] = e;
    }
}

bool RowHasEntry(const std::map<long, LDElemPtr>& map, int row)
{
    if (row < 0) return false;
    auto it = map.lower_bound(RowStart(row));
    return it != map.end() && it->first < RowStart(row + 1);
}

} // namespace

void CLDData::DropConnections()
{
    if (!m_vecConns.empty() || m_pConvergeConn) ClearAllConnections();
}

LDElemPtr CLDData::GetElemAt(int row, int col) const
{
    if (row < nMinRow || col < nMinCol || col > nMaxCol) return {};
    auto it = m_mapElems.find(CLDElement::MakeKey(row, col));
    return it == m_mapElems.end() ? LDElemPtr() : it->second;
}

void CLDData::PutElem(const LDElemPtr& elem)
{
    if (!elem) return;
    DropConnections();
    elem->SetPosition(elem->GetRow(), elem->GetCol());
    m_mapElems[elem->GetMapKey()] = elem;
    if (elem->GetRow() + 1 > m_nMaxRow) m_nMaxRow = std::min(elem->GetRow() + 1, k_nMaxRows);
}

bool CLDData::PutVLine(int row, int col)
{
    if (row < nMinRow || row >= k_nMaxRows || col < nMinCol || col > nMaxCol) return false;
    long key = CLDElement::MakeKey(row, col);
    if (m_mapVLines.count(key)) return false;
    DropConnections();
    LDElemPtr line(new CLDVLine());
    line->SetPosition(row, col);
    m_mapVLines[key] = line;
    if (row + 1 > m_nMaxRow) m_nMaxRow = row + 1;
    return true;
}

void CLDData::ShiftRows(int firstRow, int delta)
{
    if (delta == 0) return;
    firstRow = std::max(firstRow, nMinRow);
    DropConnections();
    ShiftMap(m_mapElems, firstRow, delta);
    ShiftMap(m_mapVLines, firstRow, delta);
    if (delta > 0) m_nMaxRow = std::min(m_nMaxRow + delta, k_nMaxRows);
}

int CLDData::GetLastElemRow() const
{
    int last = -1;
    if (!m_mapElems.empty()) last = m_mapElems.rbegin()->second->GetRow();
    if (!m_mapVLines.empty()) last = std::max(last, m_mapVLines.rbegin()->second->GetRow() + 1);
    return last;
}

int CLDData::RemoveEmptyLines()
{
    const int last = GetLastElemRow();
    if (last < 0) return 0;
    // newRow[r]: the row r moves to; -1 for a removed row.
    std::vector<int> newRow(static_cast<size_t>(last) + 1, -1);
    int next = 0;
    for (int r = 0; r <= last; ++r) {
        bool empty = !RowHasEntry(m_mapElems, r) && !RowHasEntry(m_mapVLines, r) && !RowHasEntry(m_mapVLines, r - 1);
        if (!empty) newRow[static_cast<size_t>(r)] = next++;
    }
    const int removed = last + 1 - next;
    if (removed == 0) return 0;
    DropConnections();
    for (auto* map : {&m_mapElems, &m_mapVLines}) {
        std::map<long, LDElemPtr> rebuilt;
        for (auto& [key, e] : *map) {
            e->SetPosition(newRow[static_cast<size_t>(e->GetRow())], e->GetCol());
            e->SetChanged();
            rebuilt[e->GetMapKey()] = e;
        }
        map->swap(rebuilt);
    }
    std::vector<int> networks;
    for (int start : m_vecNetworks) {
        // A network that began on a removed row begins on the next row kept.
        int r = start;
        while (r <= last && newRow[static_cast<size_t>(r)] < 0) ++r;
        int moved = r <= last ? newRow[static_cast<size_t>(r)] : next + (start - last - 1);
        if (networks.empty() || networks.back() != moved) networks.push_back(moved);
    }
    m_vecNetworks = networks;
    m_nMaxRow = std::max(next, m_nMaxRow - removed);
    return removed;
}

void CLDData::Format(int columns)
{
    const int lastCol = std::clamp(columns - 1, static_cast<int>(nMinCol), static_cast<int>(nMaxCol));
    const int lastRow = GetLastElemRow();
    auto lineAt = [&](int row, int col) { return row >= 0 && col >= 0 && m_mapVLines.count(CLDElement::MakeKey(row, col)); };
    for (int row = 0; row <= lastRow; ++row) {
        auto begin = m_mapElems.lower_bound(RowStart(row));
        auto end = m_mapElems.lower_bound(RowStart(row + 1));
        if (begin == end) continue;
        LDElemPtr out = std::prev(end)->second;
        if (!out->IsOutput() || out->GetLastCol() >= lastCol) continue;
        // A junction at the output's left edge or a line beside the cells it
        // would pass joins other rows: such a row keeps its layout.
        bool joined = false;
        for (int c = out->GetCol() - 1; c <= lastCol && !joined; ++c) joined = lineAt(row, c) || lineAt(row - 1, c);
        if (joined) continue;
        DropConnections();
        const int shift = lastCol - out->GetLastCol();
        const int from = out->GetCol();
        m_mapElems.erase(out->GetMapKey());
        out->SetPosition(row, from + shift);
        out->SetChanged();
        m_mapElems[out->GetMapKey()] = out;
        for (int c = from; c < from + shift; ++c) {
            LDElemPtr wire(new CLDHLine());
            wire->SetPosition(row, c);
            m_mapElems[wire->GetMapKey()] = wire;
        }
    }
}
