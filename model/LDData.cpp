#include "model/LDData.h"

#include "model/LDBridgeFinder.h"
#include "platform/ByteStream.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr long k_lRailPoint = -1;

long PointId(int row, int x) { return x == 0 ? k_lRailPoint : static_cast<long>(row) * 1024 + x; }

class CUnionFind {
public:
    long Find(long p)
    {
        auto it = m_parent.find(p);
        if (it == m_parent.end()) {
            m_parent[p] = p;
            return p;
        }
        if (it->second == p) return p;
        long root = Find(it->second);
        m_parent[p] = root;
        return root;
    }
    void Join(long a, long b)
    {
        long ra = Find(a), rb = Find(b);
        if (ra == rb) return;
        // The rail stays its own root.
        if (rb == k_lRailPoint) std::swap(ra, rb);
        m_parent[rb] = ra;
    }

private:
    std::unordered_map<long, long> m_parent;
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
    ClearVisitedFlags();
    SetAllCommsConn();
    for (LDElemPtr first = GetFirstLDElem(); first; first = GetFirstLDElem(first->GetMapKey())) {
        // A comment row is no network; it only separates them.
        if (first->GetType() != LD_BLOCK_COMMENT) AddNetwork(first->GetRow());
        SetVisitedFlag(first);
    }
    ClearVisitedFlags();
}

void CLDData::ClearAllConnections()
{
    for (auto& [key, e] : m_mapElems) e->ClearConnections();
    m_vecConns.clear();
    m_pConvergeConn.Release();
    m_vecWireGroup.clear();
    m_vecShortedAt.clear();
}

void CLDData::SetAllCommsConn()
{
    ClearAllConnections();
    CUnionFind points;
    for (const auto& [key, v] : m_mapVLines)
        points.Join(PointId(v->GetRow(), v->GetCol() + 1), PointId(v->GetRow() + 1, v->GetCol() + 1));

    std::map<long, LDConnPtr> byRoot;
    LDConnPtr rail(new CLDConnector(0));
    byRoot[k_lRailPoint] = rail;
    m_vecConns.push_back(rail);
    auto connOf = [&](int row, int x) {
        long root = points.Find(PointId(row, x));
        auto it = byRoot.find(root);
        if (it != byRoot.end()) return it->second;
        LDConnPtr c(new CLDConnector(static_cast<int>(m_vecConns.size())));
        byRoot[root] = c;
        m_vecConns.push_back(c);
        return c;
    };
    for (auto& [key, e] : m_mapElems) {
        if (e->GetType() == LD_BLOCK_COMMENT) continue;
        LDConnPtr start = connOf(e->GetRow(), e->GetCol());
        LDConnPtr end = connOf(e->GetRow(), e->GetCol() + e->GetWidth());
        e->SetConnectors(start, end);
        start->GetHeadList().push_back(e.Get());
        end->GetTailList().push_back(e.Get());
    }
    for (auto& [key, e] : m_mapElems) {
        if (!e->GetEndConn()) continue;
        const auto& next = e->GetEndConn()->GetHeadList();
        e->SetSecondLink(next.empty() ? nullptr : next.front());
    }
    for (auto& c : m_vecConns) c->RecountVisits();

    // Connectors joined by plain wires (a wire conducts both ways).
    CConnectorGroups wires(m_vecConns.size());
    for (auto& [key, e] : m_mapElems)
        if (e->GetType() == LD_HLINE && e->GetStartConn())
            wires.Join(e->GetStartConn()->GetNumber(), e->GetEndConn()->GetNumber());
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
    for (auto& [key, e] : m_mapElems)
        if (e->GetStartConn() && !e->GetStartConn()->IsLeftRail())
            networks.Join(e->GetStartConn()->GetNumber(), e->GetEndConn()->GetNumber());
    std::vector<CLDConnector*> conns;
    for (auto& c : m_vecConns) conns.push_back(c.Get());
    std::vector<CLDElement*> bridges = CLDBridgeFinder::Find(
        conns, [&](const CLDElement* e) { return networks.Find(e->GetEndConn()->GetNumber()); });
    std::set<const CLDElement*> bridgeSet(bridges.begin(), bridges.end());
    for (auto& [key, e] : m_mapElems) {
        if (!e->GetStartConn()) continue;
        const CLDConnector* s = e->GetStartConn().Get();
        bool backwards = !reached[s->GetNumber()] && reached[e->GetEndConn()->GetNumber()] &&
                         s->GetNumOfTailList() == 0 && s->GetNumOfHeadList() > 1;
        if (FindSelf(e.Get()) || backwards || bridgeSet.count(e.Get()))
            m_pConvergeConn->GetTailList().push_back(e.Get());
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
    auto& map = elem->GetType() == LD_VLINE ? m_mapVLines : m_mapElems;
    auto it = map.find(elem->GetMapKey());
    return (it != map.end() && it->second.Get() == elem) ? it->second : LDElemPtr();
}

LDElemPtr CLDData::GetFirstLDElem(long fromKey) const
{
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
    std::vector<CLDConnector*> todo;
    std::unordered_set<const CLDConnector*> seen;
    auto visitConn = [&](const LDConnPtr& c) {
        // The left rail joins every network: it is not followed.
        if (c && !c->IsLeftRail() && seen.insert(c.Get()).second) todo.push_back(c.Get());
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
