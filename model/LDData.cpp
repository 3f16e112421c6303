#include "model/LDData.h"

#include "model/LDBridgeFinder.h"
#include "platform/ByteStream.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace {

// The points of the grid where elements meet, (row, x) with x a column edge,
// grouped by the vertical lines that join them; x 0 is the left rail, one
// point for every row. The rows in use are numbered densely, so that the
// groups live in plain arrays whatever the rows' numbers are.
class CPointGroups {
public:
    CPointGroups(const std::vector<const LDElemPtr*>& elems, const std::map<long, LDElemPtr>& vlines)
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
        for (const LDElemPtr* handle : elems) {
            const CLDElement* e = handle->Get();
            if (e->GetType() == LD_BLOCK_COMMENT) continue;
            extent(e->GetRow(), e->GetRow(), e->GetCol());
            extent(e->GetRow(), e->GetRow(), e->GetCol() + e->GetWidth());
        }
        for (const auto& [key, v] : vlines) extent(v->GetRow(), v->GetRow() + 1, v->GetCol() + 1);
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
        for (const LDElemPtr* handle : elems)
            if ((*handle)->GetType() != LD_BLOCK_COMMENT) use((*handle)->GetRow());
        for (const auto& [key, v] : vlines) {
            use(v->GetRow());
            use(v->GetRow() + 1);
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

void CLDData::InitAsTrans()
{
    Clear();
    CLDElement* box = CLDElement::CreateElem(LD_BOX);
    box->SetText("TRANS");
    box->SetPosition(0, nMaxColInner);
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

void CLDData::ClearAllConnections()
{
    for (auto& [key, e] : m_mapElems) e->ClearConnections();
    m_vecOrderKeys.clear();
    m_vecOrder.clear();
    m_vecConns.clear();
    m_pConvergeConn.Release();
    m_vecWireGroup.clear();
    m_vecShortedAt.clear();
}

void CLDData::SetAllCommsConn()
{
    ClearAllConnections();
    // The elements in key order, walked below and looked up while the connections stand.
    m_vecOrderKeys.reserve(m_mapElems.size());
    m_vecOrder.reserve(m_mapElems.size());
    for (const auto& [key, e] : m_mapElems) {
        m_vecOrderKeys.push_back(key);
        m_vecOrder.push_back(&e);
    }
    CPointGroups points(m_vecOrder, m_mapVLines);
    for (const auto& [key, v] : m_mapVLines)
        points.Join(points.Id(v->GetRow(), v->GetCol() + 1), points.Id(v->GetRow() + 1, v->GetCol() + 1));

    // The connector of each group by its root point (-1: none yet).
    std::vector<int> connectorOf(points.Count(), -1);
    LDConnPtr rail(new CLDConnector(0));
    connectorOf[0] = 0;
    m_vecConns.push_back(rail);
    auto connOf = [&](int row, int x) -> LDConnPtr {
        int& number = connectorOf[static_cast<size_t>(points.Find(points.Id(row, x)))];
        if (number < 0) {
            number = static_cast<int>(m_vecConns.size());
            m_vecConns.push_back(LDConnPtr(new CLDConnector(number)));
        }
        return m_vecConns[static_cast<size_t>(number)];
    };
    for (const LDElemPtr* handle : m_vecOrder) {
        CLDElement* e = handle->Get();
        if (e->GetType() == LD_BLOCK_COMMENT) continue;
        LDConnPtr start = connOf(e->GetRow(), e->GetCol());
        LDConnPtr end = connOf(e->GetRow(), e->GetCol() + e->GetWidth());
        e->SetConnectors(start, end);
        start->GetHeadList().push_back(e);
        end->GetTailList().push_back(e);
    }
    for (const LDElemPtr* handle : m_vecOrder) {
        CLDElement* e = handle->Get();
        if (!e->GetEndConn()) continue;
        const auto& next = e->GetEndConn()->GetHeadList();
        e->SetSecondLink(next.empty() ? nullptr : next.front());
    }
    for (auto& c : m_vecConns) c->RecountVisits();

    // Connectors joined by plain wires (a wire conducts both ways).
    CConnectorGroups wires(m_vecConns.size());
    for (const LDElemPtr* handle : m_vecOrder) {
        const CLDElement* e = handle->Get();
        if (e->GetType() == LD_HLINE && e->GetStartConn())
            wires.Join(e->GetStartConn()->GetNumber(), e->GetEndConn()->GetNumber());
    }
    m_vecWireGroup.resize(m_vecConns.size());
    for (size_t i = 0; i < m_vecWireGroup.size(); ++i) m_vecWireGroup[i] = wires.Find(static_cast<int>(i));
    // Per connector, the first element ending there that the wires short.
    m_vecShortedAt.assign(m_vecConns.size(), nullptr);
    for (auto& c : m_vecConns)
        for (CLDElement* e : c->GetTailList())
            if (FindSelf(e)) {
                m_vecShortedAt[c->GetNumber()] = e;
                break;
            }

    // What collects at the ladder's own connector: shorted elements,
    // elements that current could pass only right to left, and bridges.
    m_pConvergeConn = LDConnPtr(new CLDConnector(-1));
    std::vector<char> reached(m_vecConns.size(), 0);
    std::vector<const CLDConnector*> todo{rail.Get()};
    reached[0] = 1;
    for (size_t i = 0; i < todo.size(); ++i)
        for (const CLDElement* e : todo[i]->GetHeadList()) {
            int n = e->GetEndConn()->GetNumber();
            if (!reached[n]) {
                reached[n] = 1;
                todo.push_back(e->GetEndConn().Get());
            }
        }
    // Networks: connectors joined through elements, the rail left out.
    CConnectorGroups networks(m_vecConns.size());
    for (const LDElemPtr* handle : m_vecOrder) {
        const CLDElement* e = handle->Get();
        if (e->GetStartConn() && !e->GetStartConn()->IsLeftRail())
            networks.Join(e->GetStartConn()->GetNumber(), e->GetEndConn()->GetNumber());
    }
    std::vector<CLDConnector*> conns;
    for (auto& c : m_vecConns) conns.push_back(c.Get());
    std::vector<CLDElement*> bridges = CLDBridgeFinder::Find(
        conns, [&](const CLDElement* e) { return networks.Find(e->GetEndConn()->GetNumber()); });
    std::set<const CLDElement*> bridgeSet(bridges.begin(), bridges.end());
    for (const LDElemPtr* handle : m_vecOrder) {
        CLDElement* e = handle->Get();
        if (!e->GetStartConn()) continue;
        const CLDConnector* s = e->GetStartConn().Get();
        bool backwards = !reached[s->GetNumber()] && reached[e->GetEndConn()->GetNumber()] &&
                         s->GetNumOfTailList() == 0 && s->GetNumOfHeadList() > 1;
        if (FindSelf(e) || backwards || bridgeSet.count(e))
            m_pConvergeConn->GetTailList().push_back(e);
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
    // While the connections stand, the elements are found in their key order.
    if (elem->GetType() != LD_VLINE && !m_vecOrder.empty()) {
        auto at = std::lower_bound(m_vecOrderKeys.begin(), m_vecOrderKeys.end(), elem->GetMapKey());
        if (at != m_vecOrderKeys.end() && *at == elem->GetMapKey()) {
            const LDElemPtr& handle = *m_vecOrder[static_cast<size_t>(at - m_vecOrderKeys.begin())];
            if (handle.Get() == elem) return handle;
        }
    }
    auto& map = elem->GetType() == LD_VLINE ? m_mapVLines : m_mapElems;
    auto it = map.find(elem->GetMapKey());
    return (it != map.end() && it->second.Get() == elem) ? it->second : LDElemPtr();
}

LDElemPtr CLDData::GetFirstLDElem(long fromKey) const
{
    // While the connections stand and no element came in since, in the kept order.
    if (!m_vecOrder.empty() && m_vecOrder.size() == m_mapElems.size()) {
        const auto from = std::lower_bound(m_vecOrderKeys.begin(), m_vecOrderKeys.end(), fromKey);
        for (size_t i = static_cast<size_t>(from - m_vecOrderKeys.begin()); i < m_vecOrder.size(); ++i) {
            const LDElemPtr& e = *m_vecOrder[i];
            if (e->IsVisited()) continue;
            if (e->GetType() == LD_BLOCK_COMMENT) return e;
            if (e->GetStartConn() && e->GetStartConn()->IsLeftRail()) return e;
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
    for (auto& [key, e] : m_mapElems) e->SetVisited(false);
}

LDElemPtr CLDData::FindNotVisitedFlag() const
{
    for (const auto& [key, e] : m_mapElems)
        if (!e->IsVisited()) return e;
    return {};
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

void CLDData::SetAddressingWay(int way, const CGVTList* globals)
{
    if (globals && way != m_nAddressWay) {
        auto map = [&](const std::string& token) {
            std::string out;
            if (way == 0 ? globals->FindAddressByName(token, out) : globals->FindNameByAddress(token, out))
                return out;
            return token;
        };
        for (auto& [key, e] : m_mapElems) {
            int t = e->GetType();
            if (t == LD_BOX || t == LD_COMPARE) {
                std::string text = e->GetInstructionName();
                for (const std::string& p : e->GetParamList()) text += " " + map(p);
                e->SetText(text);
            } else if (t != LD_HLINE && t != LD_VLINE && t != LD_BLOCK_COMMENT && t != LD_INVERT) {
                e->SetText(map(e->GetText()));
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
