#include "model/LDData.h"

#include "platform/ByteStream.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <set>
#include <unordered_map>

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
    m_vecConns.clear();
    m_pConvergeConn.Release();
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

    // What collects at the ladder's own connector: shorted elements and
    // elements that current could pass only right to left.
    m_pConvergeConn = LDConnPtr(new CLDConnector(-1));
    std::set<const CLDConnector*> reached{rail.Get()};
    std::deque<const CLDConnector*> todo{rail.Get()};
    while (!todo.empty()) {
        const CLDConnector* c = todo.front();
        todo.pop_front();
        for (const CLDElement* e : c->GetHeadList())
            if (reached.insert(e->GetEndConn().Get()).second) todo.push_back(e->GetEndConn().Get());
    }
    for (auto& [key, e] : m_mapElems) {
        if (!e->GetStartConn()) continue;
        const CLDConnector* s = e->GetStartConn().Get();
        bool backwards = !reached.count(s) && reached.count(e->GetEndConn().Get()) && s->GetNumOfTailList() == 0 &&
                         s->GetNumOfHeadList() > 1;
        if (FindSelf(e.Get()) || backwards) m_pConvergeConn->GetTailList().push_back(e.Get());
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

LDElemPtr CLDData::GetFirstLDElem() const
{
    for (const auto& [key, e] : m_mapElems) {
        if (e->IsVisited()) continue;
        if (e->GetType() == LD_BLOCK_COMMENT) return e;
        if (e->GetStartConn() && e->GetStartConn()->IsLeftRail()) return e;
    }
    return {};
}

LDElemPtr CLDData::GetNextLDElem(const LDConnPtr& endConn, const LDConnPtr& startConn, bool& bBackflow) const
{
    bBackflow = false;
    auto firstUnvisited = [](const std::vector<CLDElement*>& list) -> CLDElement* {
        for (CLDElement* e : list)
            if (!e->IsVisited()) return e;
        return nullptr;
    };
    if (endConn) {
        if (CLDElement* e = firstUnvisited(endConn->GetTailList())) {
            // Enter the branch at its left end.
            size_t guard = m_mapElems.size();
            while (guard-- > 0 && e->GetStartConn()) {
                CLDElement* before = firstUnvisited(e->GetStartConn()->GetTailList());
                if (!before) break;
                e = before;
            }
            const LDConnPtr& s = e->GetStartConn();
            bBackflow = s && !s->IsLeftRail() && s->GetNumOfTailList() == 0;
            return HandleOf(e);
        }
        if (CLDElement* e = firstUnvisited(endConn->GetHeadList())) return HandleOf(e);
    }
    // The left rail is shared by every network: branching there starts another network.
    if (startConn && !startConn->IsLeftRail())
        if (CLDElement* e = firstUnvisited(startConn->GetHeadList())) return HandleOf(e);
    return {};
}

void CLDData::SetVisitedFlag(CLDElement* elem)
{
    if (!elem) return;
    elem->SetVisited(true);
    std::deque<CLDConnector*> todo;
    std::set<CLDConnector*> seen;
    auto visitConn = [&](const LDConnPtr& c) {
        // The left rail joins every network: it is not followed.
        if (c && !c->IsLeftRail() && seen.insert(c.Get()).second) todo.push_back(c.Get());
    };
    visitConn(elem->GetStartConn());
    visitConn(elem->GetEndConn());
    while (!todo.empty()) {
        CLDConnector* c = todo.front();
        todo.pop_front();
        for (auto* list : {&c->GetHeadList(), &c->GetTailList()})
            for (CLDElement* e : *list) {
                e->SetVisited(true);
                visitConn(e->GetStartConn());
                visitConn(e->GetEndConn());
            }
    }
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
    const CLDConnector* target = elem->GetEndConn().Get();
    std::set<const CLDConnector*> seen{elem->GetStartConn().Get()};
    std::deque<const CLDConnector*> todo{elem->GetStartConn().Get()};
    while (!todo.empty()) {
        const CLDConnector* c = todo.front();
        todo.pop_front();
        if (c == target) return true;
        // A plain wire conducts both ways.
        for (const CLDElement* e : c->GetHeadList())
            if (e->GetType() == LD_HLINE && seen.insert(e->GetEndConn().Get()).second)
                todo.push_back(e->GetEndConn().Get());
        for (const CLDElement* e : c->GetTailList())
            if (e->GetType() == LD_HLINE && seen.insert(e->GetStartConn().Get()).second)
                todo.push_back(e->GetStartConn().Get());
    }
    return false;
}

LDElemPtr CLDData::FindSelf(const LDConnPtr& conn) const
{
    if (!conn) return {};
    for (CLDElement* e : conn->GetTailList())
        if (FindSelf(e)) return HandleOf(e);
    return {};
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
