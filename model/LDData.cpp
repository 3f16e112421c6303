#include "model/LDData.h"

#include "model/LDBridgeFinder.h"
#include "model/SymbolMap.h"
#include "platform/ByteStream.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace {

// What the connection passes read of an element, copied once.
struct structCell {
    int nRow = 0;
    int nStartX = 0; // the column edge it starts at
    int nEndX = 0;   // and ends at
    int nType = 0;
    bool bConnected = false; // a comment row has no connections
    bool bVisited = false;
};

// The points of the grid where elements meet, (row, x) with x a column edge,
// grouped by the vertical lines that join them; x 0 is the left rail, one
// point for every row. The rows in use are numbered densely, so that the
// groups live in plain arrays whatever the rows' numbers are.
class CPointGroups {
public:
    // cells: the elements with connections (row, first and end edge); lines: the vertical lines (row, col).
    CPointGroups(const std::vector<structCell>& cells, const std::vector<std::pair<int, int>>& lines)
    {
        bool any = false;
        auto extent = [&](int row, int lastRow, int x) {
            if (!any) {
                m_nFirstRow = row;
                m_nLastRow = lastRow;
                any = true;
            }
            m_nFirstRow = std::min(m_nFirstRow, row);
            m_nLastRow = std::max(m_nLastRow, lastRow);
            m_nFirstX = std::min(m_nFirstX, x);
            m_nLastX = std::max(m_nLastX, x);
        };
        for (const structCell& cell : cells) {
            if (!cell.bConnected) continue;
            extent(cell.nRow, cell.nRow, cell.nStartX);
            extent(cell.nRow, cell.nRow, cell.nEndX);
        }
        for (const auto& [row, col] : lines) extent(row, row + 1, col + 1);
        if (!any) {
            m_vecParent.assign(1, -1); // the rail alone
            return;
        }
        m_vecRowIndex.assign(static_cast<size_t>(m_nLastRow - m_nFirstRow) + 1, -1);
        int rows = 0;
        auto use = [&](int row) {
            int& index = m_vecRowIndex[static_cast<size_t>(row - m_nFirstRow)];
            if (index < 0) index = rows++;
        };
        for (const structCell& cell : cells)
            if (cell.bConnected) use(cell.nRow);
        for (const auto& [row, col] : lines) {
            use(row);
            use(row + 1);
        }
        m_nWidth = m_nLastX - m_nFirstX + 1;
        // Point 0 is the rail; the others follow row by row.
        m_vecParent.assign(static_cast<size_t>(rows) * static_cast<size_t>(m_nWidth) + 1, -1);
    }

    // The point of a cell edge that the constructor saw.
    int Id(int row, int x) const
    {
        if (x == 0) return 0;
        const int dense = m_vecRowIndex[static_cast<size_t>(row - m_nFirstRow)];
        return 1 + dense * m_nWidth + (x - m_nFirstX);
    }
    int Find(int p)
    {
        while (m_vecParent[p] >= 0) {
            const int up = m_vecParent[p];
            if (m_vecParent[up] >= 0) m_vecParent[p] = m_vecParent[up];
            p = up;
        }
        return p;
    }
    void Join(int a, int b)
    {
        int ra = Find(a), rb = Find(b);
        if (ra == rb) return;
        // The rail stays its own root.
        if (rb == 0) std::swap(ra, rb);
        m_vecParent[rb] = ra;
    }
    size_t Count() const { return m_vecParent.size(); }

private:
    int m_nFirstRow = 0;
    int m_nLastRow = 0;
    int m_nFirstX = 0;
    int m_nLastX = 0;
    int m_nWidth = 1;
    std::vector<int> m_vecRowIndex;
    std::vector<int> m_vecParent; // -1 for a root
};

// Groups of connectors by number.
class CConnectorGroups {
public:
    explicit CConnectorGroups(size_t count) : m_parent(count)
    {
        for (size_t i = 0; i < count; ++i) m_parent[i] = static_cast<int>(i);
    }
    int Find(int i)
    {
        while (m_parent[i] != i) i = m_parent[i] = m_parent[m_parent[i]];
        return i;
    }
    void Join(int a, int b) { m_parent[Find(a)] = Find(b); }

private:
    std::vector<int> m_parent;
};

} // namespace

CLDData::CLDData(const CLDData& other) : CBaseData(other) { CopyFrom(other); }

CLDData& CLDData::operator=(const CLDData& other)
{
    if (this != &other) {
        CBaseData::operator=(other);
        CopyFrom(other);
    }
    return *this;
}

CLDData::~CLDData() { ClearAllConnections(); }

void CLDData::CopyFrom(const CLDData& other)
{
    ClearAllConnections();
    m_mapElems.clear();
    m_mapVLines.clear();
    for (const auto& [key, e] : other.m_mapElems) {
        CLDElement* c = e->Clone();
        c->ClearConnections();
        c->SetVisited(false);
        m_mapElems[key] = LDElemPtr(c);
    }
    for (const auto& [key, e] : other.m_mapVLines) {
        CLDElement* c = e->Clone();
        c->ClearConnections();
        m_mapVLines[key] = LDElemPtr(c);
    }
    m_vecNetworks = other.m_vecNetworks;
    m_nMaxRow = other.m_nMaxRow;
    m_nAddressWay = other.m_nAddressWay;
    m_LVTList = other.m_LVTList;
}

void CLDData::Clear()
{
    ClearAllConnections();
    m_mapElems.clear();
    m_mapVLines.clear();
    m_vecNetworks.clear();
    m_nMaxRow = 0;
    m_nAddressWay = 0;
    m_LVTList.RemoveAll();
}

bool CLDData::AddElem(const LDElemPtr& elem)
{
    if (!elem) return false;
    int row = elem->GetRow(), col = elem->GetCol();
    if (row < nMinRow || row >= k_nMaxRows || col < nMinCol || elem->GetLastCol() > nMaxCol) return false;
    elem->SetPosition(row, col);
    if (elem->GetType() == LD_VLINE) {
        if (m_mapVLines.count(elem->GetMapKey())) return false;
        m_mapVLines[elem->GetMapKey()] = elem;
    } else {
        for (int c = col; c <= elem->GetLastCol(); ++c)
            if (GetElem(row, c)) return false;
        m_mapElems[elem->GetMapKey()] = elem;
    }
    if (row + 1 > m_nMaxRow) m_nMaxRow = row + 1;
    return true;
}

LDElemPtr CLDData::GetElem(int row, int col) const
{
    auto it = m_mapElems.upper_bound(CLDElement::MakeKey(row, col));
    if (it == m_mapElems.begin()) return {};
    --it;
    const LDElemPtr& e = it->second;
    if (e->GetRow() == row && e->GetCol() <= col && e->GetLastCol() >= col) return e;
    return {};
}

LDElemPtr CLDData::GetVLine(int row, int col) const
{
    auto it = m_mapVLines.find(CLDElement::MakeKey(row, col));
    return it == m_mapVLines.end() ? LDElemPtr() : it->second;
}

bool CLDData::RemoveElem(int row, int col, bool vline)
{
    auto& map = vline ? m_mapVLines : m_mapElems;
    auto it = map.find(CLDElement::MakeKey(row, col));
    if (it == map.end()) return false;
    // The connectors refer to the element: they are dropped with it.
    DropConnections();
    map.erase(it);
    return true;
}

CLDElement* CLDData::CreateCorrespondElem(int kind, const std::string& text)
{
    CLDElement* e = CLDElement::CreateElem(kind);
    if (e) e->SetText(text);
    return e;
}

void CLDData::InitAsTrans(int column)
{
    Clear();
    CLDElement* box = CLDElement::CreateElem(LD_BOX);
    box->SetText("TRANS");
    box->SetPosition(0, std::clamp(column, static_cast<int>(nMinCol), static_cast<int>(nMaxColInner)));
    AddElem(box);
}

void CLDData::IncreaseMaxElemRow(int rows)
{
    if (rows > 0) m_nMaxRow = std::min(m_nMaxRow + rows, k_nMaxRows);
}

void CLDData::AddNetwork(int startRow)
{
    auto it = std::lower_bound(m_vecNetworks.begin(), m_vecNetworks.end(), startRow);
    if (it == m_vecNetworks.end() || *it != startRow) m_vecNetworks.insert(it, startRow);
}

void CLDData::FindNetworks()
{
    ClearNetworks();
    if (m_mapElems.empty()) return;
    SetAllCommsConn(true);
    for (LDElemPtr first = GetFirstLDElem(); first; first = GetFirstLDElem(first->GetMapKey())) {
        // A comment row is no network; it only separates them.
        if (first->GetType() != LD_BLOCK_COMMENT) AddNetwork(first->GetRow());
        SetVisitedFlag(first);
    }
    ClearVisitedFlags();
}

void CLDData::ClearAllConnections()
{
    ReleaseConnections(false);
    m_vecOrderKeys.clear();
    m_vecOrderHandles.clear();
    m_vecOrder.clear();
    m_vecOrderVLines.clear();
}

void CLDData::ReleaseConnections(bool clearVisited)
{
    auto release = [clearVisited](CLDElement* e) {
        e->ClearConnections();
        // Without connectors the flag has no counts to keep.
        if (clearVisited) e->SetVisited(false);
    };
    if (HasElemOrder())
        for (CLDElement* e : m_vecOrder) release(e);
    else
        for (auto& [key, e] : m_mapElems) release(e.Get());
    m_vecConns.clear();
    m_pConvergeConn.Release();
    m_vecWireGroup.clear();
    m_vecShortedAt.clear();
    m_vecNetworkOf.clear();
    m_vecNetworkSize.clear();
}

void CLDData::SetAllCommsConn(bool clearVisited)
{
    // The key order made with the last connections still holds when no
    // element came in since (every other change drops it).
    const bool keepOrder = HasElemOrder() && m_vecOrderVLines.size() == m_mapVLines.size();
    if (keepOrder) {
        ReleaseConnections(clearVisited);
    } else {
        ClearAllConnections();
        if (clearVisited) ClearVisitedFlags();
        // The elements in key order, walked below and looked up while the connections stand.
        m_vecOrderKeys.reserve(m_mapElems.size());
        m_vecOrderHandles.reserve(m_mapElems.size());
        m_vecOrder.reserve(m_mapElems.size());
        for (const auto& [key, e] : m_mapElems) {
            m_vecOrderKeys.push_back(key);
            m_vecOrderHandles.push_back(&e);
            m_vecOrder.push_back(e.Get());
        }
        m_vecOrderVLines.reserve(m_mapVLines.size());
        for (const auto& [key, v] : m_mapVLines) m_vecOrderVLines.push_back(v.Get());
    }
    std::vector<structCell> cells;
    cells.reserve(m_vecOrder.size());
    for (const CLDElement* e : m_vecOrder) {
        structCell& cell = cells.emplace_back();
        cell.nRow = e->GetRow();
        cell.nStartX = e->GetCol();
        cell.nEndX = e->GetCol() + e->GetWidth();
        cell.nType = e->GetType();
        cell.bConnected = cell.nType != LD_BLOCK_COMMENT;
        cell.bVisited = e->IsVisited();
    }
    std::vector<std::pair<int, int>> lines;
    lines.reserve(m_vecOrderVLines.size());
    for (const CLDElement* v : m_vecOrderVLines) lines.emplace_back(v->GetRow(), v->GetCol());
    CPointGroups points(cells, lines);
    for (const auto& [row, col] : lines) points.Join(points.Id(row, col + 1), points.Id(row + 1, col + 1));

    // The connector of each group by its root point (-1: none yet).
    std::vector<int> connectorOf(points.Count(), -1);
    LDConnPtr rail = LDConnPtr::Make(0);
    connectorOf[0] = 0;
    m_vecConns.push_back(rail);
    auto connOf = [&](int row, int x) {
        int& number = connectorOf[static_cast<size_t>(points.Find(points.Id(row, x)))];
        if (number < 0) {
            number = static_cast<int>(m_vecConns.size());
            m_vecConns.push_back(LDConnPtr::Make(number));
        }
        return number;
    };
    // The connections as plain arrays, for the passes below.
    structLadderGraph graph;
    const size_t count = m_vecOrder.size();
    graph.vecStart.assign(count, -1);
    graph.vecEnd.assign(count, -1);
    for (size_t i = 0; i < count; ++i) {
        const structCell& cell = cells[i];
        if (!cell.bConnected) continue;
        graph.vecStart[i] = connOf(cell.nRow, cell.nStartX);
        graph.vecEnd[i] = connOf(cell.nRow, cell.nEndX);
    }
    const int connectors = static_cast<int>(m_vecConns.size());
    graph.nConnectors = connectors;
    // The head lists by index, in key order as the connectors hold them.
    graph.vecHeadBegin.assign(static_cast<size_t>(connectors) + 1, 0);
    std::vector<int> tails(static_cast<size_t>(connectors), 0);
    // The first element (in key order) starting at each connector: the second link of those ending there.
    std::vector<CLDElement*> firstHead(static_cast<size_t>(connectors), nullptr);
    for (size_t i = 0; i < count; ++i) {
        if (graph.vecStart[i] < 0) continue;
        const size_t start = static_cast<size_t>(graph.vecStart[i]);
        ++graph.vecHeadBegin[start + 1];
        ++tails[static_cast<size_t>(graph.vecEnd[i])];
        if (!firstHead[start]) firstHead[start] = m_vecOrder[i];
    }
    // Each connector's lists take their whole size at once.
    for (int c = 0; c < connectors; ++c) {
        CLDConnector& conn = *m_vecConns[static_cast<size_t>(c)];
        conn.GetHeadList().reserve(static_cast<size_t>(graph.vecHeadBegin[static_cast<size_t>(c) + 1]));
        conn.GetTailList().reserve(static_cast<size_t>(tails[static_cast<size_t>(c)]));
    }
    for (size_t i = 0; i < count; ++i) {
        if (graph.vecStart[i] < 0) continue;
        CLDElement* e = m_vecOrder[i];
        const LDConnPtr& start = m_vecConns[static_cast<size_t>(graph.vecStart[i])];
        const LDConnPtr& end = m_vecConns[static_cast<size_t>(graph.vecEnd[i])];
        e->SetConnectors(start, end);
        e->SetSecondLink(firstHead[static_cast<size_t>(graph.vecEnd[i])]);
        start->GetHeadList().push_back(e);
        end->GetTailList().push_back(e);
    }
    for (int c = 0; c < connectors; ++c) graph.vecHeadBegin[c + 1] += graph.vecHeadBegin[c];
    graph.vecHeads.resize(static_cast<size_t>(graph.vecHeadBegin[connectors]));
    {
        std::vector<int> cursor(graph.vecHeadBegin.begin(), graph.vecHeadBegin.end() - 1);
        for (size_t i = 0; i < count; ++i)
            if (graph.vecStart[i] >= 0) graph.vecHeads[static_cast<size_t>(cursor[graph.vecStart[i]]++)] = static_cast<int>(i);
    }
    {
        std::vector<int> unvisitedHeads(static_cast<size_t>(connectors), 0);
        std::vector<int> unvisitedTails(static_cast<size_t>(connectors), 0);
        for (size_t i = 0; i < count; ++i) {
            if (graph.vecStart[i] < 0 || cells[i].bVisited) continue;
            ++unvisitedHeads[static_cast<size_t>(graph.vecStart[i])];
            ++unvisitedTails[static_cast<size_t>(graph.vecEnd[i])];
        }
        for (int c = 0; c < connectors; ++c)
            m_vecConns[static_cast<size_t>(c)]->SetVisitCounts(unvisitedHeads[static_cast<size_t>(c)],
                                                                unvisitedTails[static_cast<size_t>(c)]);
    }

    // Connectors joined by plain wires (a wire conducts both ways).
    CConnectorGroups wires(m_vecConns.size());
    for (size_t i = 0; i < count; ++i)
        if (graph.vecStart[i] >= 0 && cells[i].nType == LD_HLINE) wires.Join(graph.vecStart[i], graph.vecEnd[i]);
    m_vecWireGroup.resize(m_vecConns.size());
    for (size_t i = 0; i < m_vecWireGroup.size(); ++i) m_vecWireGroup[i] = wires.Find(static_cast<int>(i));
    // An element whose two ends the wires join (FindSelf).
    std::vector<char> shorted(count, 0);
    for (size_t i = 0; i < count; ++i)
        shorted[i] = graph.vecStart[i] >= 0 && cells[i].nType != LD_HLINE && cells[i].nType != LD_VLINE &&
                     m_vecWireGroup[static_cast<size_t>(graph.vecStart[i])] == m_vecWireGroup[static_cast<size_t>(graph.vecEnd[i])];
    // Per connector, the first element ending there (in key order, as its tail list) that the wires short.
    m_vecShortedAt.assign(m_vecConns.size(), nullptr);
    for (size_t i = 0; i < count; ++i) {
        if (!shorted[i]) continue;
        CLDElement*& first = m_vecShortedAt[static_cast<size_t>(graph.vecEnd[i])];
        if (!first) first = m_vecOrder[i];
    }

    // What collects at the ladder's own connector: shorted elements,
    // elements that current could pass only right to left, and bridges.
    m_pConvergeConn = LDConnPtr::Make(-1);
    std::vector<char> reached(m_vecConns.size(), 0);
    std::vector<int> todo{0};
    reached[0] = 1;
    for (size_t i = 0; i < todo.size(); ++i)
        for (int h = graph.vecHeadBegin[todo[i]]; h < graph.vecHeadBegin[todo[i] + 1]; ++h) {
            const int n = graph.vecEnd[static_cast<size_t>(graph.vecHeads[h])];
            if (!reached[n]) {
                reached[n] = 1;
                todo.push_back(n);
            }
        }
    // Networks: connectors joined through elements, the rail left out.
    CConnectorGroups networks(m_vecConns.size());
    for (size_t i = 0; i < count; ++i)
        if (graph.vecStart[i] > 0) networks.Join(graph.vecStart[i], graph.vecEnd[i]);
    // Each connector's network and the number of elements in it (an element
    // belongs to the network of its end: that is never the rail).
    m_vecNetworkOf.resize(m_vecConns.size());
    for (size_t c = 0; c < m_vecNetworkOf.size(); ++c) m_vecNetworkOf[c] = networks.Find(static_cast<int>(c));
    m_vecNetworkSize.assign(m_vecConns.size(), 0);
    for (size_t i = 0; i < count; ++i)
        if (graph.vecEnd[i] >= 0) ++m_vecNetworkSize[static_cast<size_t>(m_vecNetworkOf[static_cast<size_t>(graph.vecEnd[i])])];
    graph.vecElements = m_vecOrder;
    std::vector<CLDElement*> bridges = CLDBridgeFinder::Find(
        graph, [&](int index) { return networks.Find(graph.vecEnd[static_cast<size_t>(index)]); });
    std::set<const CLDElement*> bridgeSet(bridges.begin(), bridges.end());
    for (size_t i = 0; i < count; ++i) {
        const int s = graph.vecStart[i];
        if (s < 0) continue;
        CLDElement* e = m_vecOrder[i];
        bool backwards = !reached[s] && reached[graph.vecEnd[i]] && tails[static_cast<size_t>(s)] == 0 &&
                         graph.HeadCount(s) > 1;
        if (shorted[i] || backwards || bridgeSet.count(e)) m_pConvergeConn->GetTailList().push_back(e);
    }
}

bool CLDData::GenConnList()
{
    ClearAllConnections();
    std::set<std::pair<int, int>> cells;
    for (const auto& [key, e] : m_mapElems) {
        if (e->GetRow() < nMinRow || e->GetCol() < nMinCol || e->GetLastCol() > nMaxCol ||
            e->GetMapKey() != key)
            return false;
        for (int c = e->GetCol(); c <= e->GetLastCol(); ++c)
            if (!cells.insert({e->GetRow(), c}).second) return false;
    }
    SetAllCommsConn();
    return true;
}

LDConnPtr CLDData::GetConnector(int number) const
{
    for (const auto& c : m_vecConns)
        if (c->GetNumber() == number) return c;
    return {};
}

LDElemPtr CLDData::HandleOf(const CLDElement* elem) const
{
    if (!elem) return {};
    // While the connections stand, the elements are found in their key order:
    // first next to the one found last (a walk asks for its neighbours), else by halving.
    if (elem->GetType() != LD_VLINE && !m_vecOrder.empty()) {
        const long key = elem->GetMapKey();
        const size_t count = m_vecOrderKeys.size();
        size_t at = count;
        const size_t near = std::min(m_nLastHandle, count - 1);
        const size_t from = near >= 4 ? near - 4 : 0;
        for (size_t i = from; i < count && i <= near + 4; ++i)
            if (m_vecOrderKeys[i] == key) {
                at = i;
                break;
            }
        if (at == count) {
            auto found = std::lower_bound(m_vecOrderKeys.begin(), m_vecOrderKeys.end(), key);
            if (found != m_vecOrderKeys.end() && *found == key) at = static_cast<size_t>(found - m_vecOrderKeys.begin());
        }
        if (at < count && m_vecOrder[at] == elem) {
            m_nLastHandle = at;
            return *m_vecOrderHandles[at];
        }
    }
    auto& map = elem->GetType() == LD_VLINE ? m_mapVLines : m_mapElems;
    auto it = map.find(elem->GetMapKey());
    return (it != map.end() && it->second.Get() == elem) ? it->second : LDElemPtr();
}

LDElemPtr CLDData::GetFirstLDElem(long fromKey) const
{
    if (HasElemOrder()) {
        const auto from = std::lower_bound(m_vecOrderKeys.begin(), m_vecOrderKeys.end(), fromKey);
        for (size_t i = static_cast<size_t>(from - m_vecOrderKeys.begin()); i < m_vecOrder.size(); ++i) {
            const CLDElement* e = m_vecOrder[i];
            if (e->IsVisited()) continue;
            if (e->GetType() == LD_BLOCK_COMMENT || (e->GetStartConn() && e->GetStartConn()->IsLeftRail()))
                return *m_vecOrderHandles[i];
        }
        return {};
    }
    for (auto it = m_mapElems.lower_bound(fromKey); it != m_mapElems.end(); ++it) {
        const LDElemPtr& e = it->second;
        if (e->IsVisited()) continue;
        if (e->GetType() == LD_BLOCK_COMMENT) return e;
        if (e->GetStartConn() && e->GetStartConn()->IsLeftRail()) return e;
    }
    return {};
}

LDElemPtr CLDData::GetNextLDElem(const LDConnPtr& endConn, const LDConnPtr& startConn, bool& bBackflow) const
{
    bBackflow = false;
    if (endConn) {
        if (CLDElement* e = endConn->FirstUnvisitedTail()) {
            // Enter the branch at its left end; remember the way back in.
            size_t guard = m_mapElems.size();
            while (guard-- > 0 && e->GetStartConn()) {
                CLDConnector* s = e->GetStartConn().Get();
                CLDElement* before = s->FirstUnvisitedTail();
                if (!before) break;
                s->SetWalkHead(e);
                e = before;
            }
            const LDConnPtr& s = e->GetStartConn();
            bBackflow = s && !s->IsLeftRail() && s->GetNumOfTailList() == 0;
            return HandleOf(e);
        }
        CLDElement* way = endConn->GetWalkHead();
        if (way && !way->IsVisited()) return HandleOf(way);
        if (CLDElement* e = endConn->FirstUnvisitedHead()) return HandleOf(e);
    }
    // The left rail is shared by every network: branching there starts another network.
    if (startConn && !startConn->IsLeftRail())
        if (CLDElement* e = startConn->FirstUnvisitedHead()) return HandleOf(e);
    return {};
}

int CLDData::SetVisitedFlag(CLDElement* elem)
{
    if (!elem) return 0;
    int marked = elem->IsVisited() ? 0 : 1;
    elem->SetVisited(true);
    // The connectors met so far carry this walk's round; the walk's list and
    // marks are kept, so that marking network after network stays linear.
    std::vector<CLDConnector*>& todo = m_vecWalk;
    todo.clear();
    if (++m_nWalkRound == 0) {
        std::fill(m_vecWalkRound.begin(), m_vecWalkRound.end(), 0u);
        m_nWalkRound = 1;
    }
    auto firstMeeting = [&](const CLDConnector* c) {
        const int number = c->GetNumber();
        if (number < 0 || static_cast<size_t>(number) >= m_vecConns.size() ||
            m_vecConns[static_cast<size_t>(number)].Get() != c)
            return m_setWalkOthers.insert(c).second; // not one of the ladder's own
        if (m_vecWalkRound.size() < m_vecConns.size()) m_vecWalkRound.resize(m_vecConns.size(), 0u);
        unsigned& round = m_vecWalkRound[static_cast<size_t>(number)];
        if (round == m_nWalkRound) return false;
        round = m_nWalkRound;
        return true;
    };
    m_setWalkOthers.clear();
    auto visitConn = [&](const LDConnPtr& c) {
        // The left rail joins every network: it is not followed.
        if (c && !c->IsLeftRail() && firstMeeting(c.Get())) todo.push_back(c.Get());
    };
    visitConn(elem->GetStartConn());
    visitConn(elem->GetEndConn());
    for (size_t i = 0; i < todo.size(); ++i) {
        CLDConnector* c = todo[i];
        for (auto* list : {&c->GetHeadList(), &c->GetTailList()})
            for (CLDElement* e : *list) {
                if (!e->IsVisited()) ++marked;
                e->SetVisited(true);
                visitConn(e->GetStartConn());
                visitConn(e->GetEndConn());
            }
    }
    return marked;
}

void CLDData::ClearVisitedFlags()
{
    if (HasElemOrder())
        for (CLDElement* e : m_vecOrder) e->SetVisited(false);
    else
        for (auto& [key, e] : m_mapElems) e->SetVisited(false);
}

LDElemPtr CLDData::FindNotVisitedFlag() const
{
    for (const auto& [key, e] : m_mapElems)
        if (!e->IsVisited()) return e;
    return {};
}

int CLDData::NetworkElementCount(const CLDElement* elem) const
{
    if (!elem || !elem->GetEndConn()) return 0;
    const int end = elem->GetEndConn()->GetNumber();
    if (end < 0 || static_cast<size_t>(end) >= m_vecNetworkOf.size() || m_vecConns[static_cast<size_t>(end)] != elem->GetEndConn())
        return 0;
    return m_vecNetworkSize[static_cast<size_t>(m_vecNetworkOf[static_cast<size_t>(end)])];
}

int CLDData::ConvergeConnector(const LDConnPtr& conn) const
{
    if (!conn) return 0;
    int n = conn->GetNumOfTailList();
    if (conn == m_pConvergeConn) return n;
    return n >= 2 ? n : 0;
}

bool CLDData::FindSelf(const CLDElement* elem) const
{
    if (!elem || elem->IsLine() || !elem->GetStartConn() || !elem->GetEndConn()) return false;
    size_t a = static_cast<size_t>(elem->GetStartConn()->GetNumber());
    size_t b = static_cast<size_t>(elem->GetEndConn()->GetNumber());
    return a < m_vecWireGroup.size() && b < m_vecWireGroup.size() && m_vecWireGroup[a] == m_vecWireGroup[b];
}

LDElemPtr CLDData::FindSelf(const LDConnPtr& conn) const
{
    if (!conn || conn->GetNumber() < 0 || static_cast<size_t>(conn->GetNumber()) >= m_vecShortedAt.size() ||
        m_vecConns[conn->GetNumber()] != conn)
        return {};
    return HandleOf(m_vecShortedAt[conn->GetNumber()]);
}

void CLDData::SetAddressingWay(int way, const CGVTList* globals, const CLVTList* locals)
{
    if (way != m_nAddressWay) {
        const CSymbolMap symbols(globals, locals);
        auto withOperands = [&](const CLDElement& e) {
            std::string text = e.GetInstructionName();
            for (const std::string& p : e.GetParamList()) text += " " + symbols.Map(way, p);
            return text;
        };
        for (auto& [key, e] : m_mapElems) {
            switch (e->GetType()) {
            case LD_BOX:
            case LD_COMPARE: e->SetText(withOperands(*e)); break;
            case LD_COIL:
                // "SET Y0" maps its operand; an OUT coil's text is its operand.
                e->SetText(e->GetText().find(' ') != std::string::npos ? withOperands(*e) : symbols.Map(way, e->GetText()));
                break;
            case LD_HLINE:
            case LD_VLINE:
            case LD_BLOCK_COMMENT:
            case LD_INVERT: break;
            default: e->SetText(symbols.Map(way, e->GetText())); break;
            }
        }
    }
    m_nAddressWay = way;
}

void CLDData::WriteLadder(platform::CByteWriter& w) const
{
    w.PutI32(m_nMaxRow);
    w.PutI32(m_nAddressWay);
    w.PutU32(static_cast<uint32_t>(m_vecNetworks.size()));
    for (int n : m_vecNetworks) w.PutI32(n);
    w.PutU32(static_cast<uint32_t>(m_mapElems.size() + m_mapVLines.size()));
    for (const auto& [key, e] : m_mapElems) e->Write(w);
    for (const auto& [key, e] : m_mapVLines) e->Write(w);
    m_LVTList.Write(w);
}

bool CLDData::ReadLadder(platform::CByteReader& r, std::string& error)
{
    Clear();
    int rows = r.GetI32();
    int way = r.GetI32();
    uint32_t networks = 0;
    if (!r.ok() || rows < 0 || rows > k_nMaxRows || (way != 0 && way != 1) || !GetItemCount(r, networks, 4)) {
        error = "the ladder's header is damaged";
        return false;
    }
    std::vector<int> starts(networks);
    for (int& n : starts) {
        n = r.GetI32();
        if (n < 0 || n >= k_nMaxRows) r.Fail();
    }
    uint32_t count = 0;
    if (!r.ok() || !GetItemCount(r, count, 19)) {
        error = "the ladder's network list is damaged";
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        CLDElement* e = CLDElement::Read(r);
        if (!e) {
            error = "ladder element " + std::to_string(i) + " is damaged";
            return false;
        }
        if (!AddElem(LDElemPtr(e))) {
            error = "ladder element " + std::to_string(i) + " overlaps another one";
            return false;
        }
    }
    if (!m_LVTList.Read(r)) {
        error = "the ladder's local variables are damaged";
        return false;
    }
    m_nMaxRow = std::max(m_nMaxRow, rows);
    m_nAddressWay = way;
    for (int n : starts) AddNetwork(n);
    return true;
}
