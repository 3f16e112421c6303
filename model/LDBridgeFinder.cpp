#include "model/LDBridgeFinder.h"

#include "model/LDElement.h"

#include <algorithm>

CLDBridgeFinder::CLDBridgeFinder(const structLadderGraph& graph)
    : m_graph(graph), m_nSink(graph.nConnectors), m_vecOutHead(static_cast<size_t>(graph.nConnectors) + 1, -1),
      m_vecInHead(static_cast<size_t>(graph.nConnectors) + 1, -1),
      m_vecLiveIn(static_cast<size_t>(graph.nConnectors) + 1, 0),
      m_vecLiveOut(static_cast<size_t>(graph.nConnectors) + 1, 0),
      m_vecQueued(static_cast<size_t>(graph.nConnectors) + 1, 0)
{
    if (graph.nConnectors == 0) return;
    // The connectors current reaches from the rail, left to right.
    std::vector<char> reached(static_cast<size_t>(graph.nConnectors), 0);
    std::vector<int> todo{0};
    reached[0] = 1;
    size_t edges = 0;
    for (size_t i = 0; i < todo.size(); ++i) {
        const int c = todo[i];
        edges += static_cast<size_t>(graph.HeadCount(c));
        for (int h = graph.vecHeadBegin[c]; h < graph.vecHeadBegin[c + 1]; ++h) {
            const int to = graph.vecEnd[static_cast<size_t>(graph.vecHeads[h])];
            if (to > 0 && to < m_nSink && !reached[to]) {
                reached[to] = 1;
                todo.push_back(to);
            }
        }
    }
    m_vecEdges.reserve(edges * 2);
    size_t size = 16;
    while (size < edges * 2) size *= 2;
    m_vecIndex.assign(size, -1);
    for (int from : todo) {
        for (int h = graph.vecHeadBegin[from]; h < graph.vecHeadBegin[from + 1]; ++h) {
            const int element = graph.vecHeads[h];
            const int end = graph.vecEnd[static_cast<size_t>(element)];
            if (end < 0) continue;
            const int to = graph.HeadCount(end) == 0 ? m_nSink : end;
            AddEdge(from, to, element);
        }
        if (from != 0) Touch(from);
    }
}

size_t CLDBridgeFinder::IndexSlot(int from, int to) const
{
    const size_t mask = m_vecIndex.size() - 1;
    size_t slot = (static_cast<size_t>(static_cast<unsigned>(from)) * 0x9E3779B1u ^
                   static_cast<size_t>(static_cast<unsigned>(to)) * 0x85EBCA77u) &
                  mask;
    for (;;) {
        const int id = m_vecIndex[slot];
        if (id < 0 || (m_vecEdges[id].nFrom == from && m_vecEdges[id].nTo == to)) return slot;
        slot = (slot + 1) & mask;
    }
}

void CLDBridgeFinder::GrowIndex()
{
    std::vector<int> old = std::move(m_vecIndex);
    m_vecIndex.assign(old.size() * 2, -1);
    for (int id : old)
        if (id >= 0) m_vecIndex[IndexSlot(m_vecEdges[id].nFrom, m_vecEdges[id].nTo)] = id;
}

int CLDBridgeFinder::AddEdge(int from, int to, int first)
{
    if (m_vecIndex.empty()) m_vecIndex.assign(16, -1);
    size_t slot = IndexSlot(from, to);
    const int found = m_vecIndex[slot];
    if (found >= 0 && m_vecEdges[found].bAlive) {
        // Parallel to an edge already there: one group, named by its first element.
        Edge& same = m_vecEdges[found];
        const std::vector<CLDElement*>& elements = m_graph.vecElements;
        if (elements[static_cast<size_t>(first)]->GetMapKey() < elements[static_cast<size_t>(same.nFirst)]->GetMapKey())
            same.nFirst = first;
        return found;
    }
    int id = static_cast<int>(m_vecEdges.size());
    m_vecEdges.push_back({from, to, first, true, m_vecOutHead[from], m_vecInHead[to]});
    m_vecOutHead[from] = id;
    m_vecInHead[to] = id;
    ++m_vecLiveOut[from];
    ++m_vecLiveIn[to];
    // The newest edge of a pair of ends answers for it.
    if (found < 0) ++m_nIndexed;
    m_vecIndex[slot] = id;
    if (m_nIndexed * 2 > m_vecIndex.size()) GrowIndex();
    return id;
}

int CLDBridgeFinder::SingleLive(int& head, bool out)
{
    int* link = &head;
    while (*link >= 0) {
        Edge& e = m_vecEdges[*link];
        if (e.bAlive) return *link;
        *link = out ? e.nNextOut : e.nNextIn;
    }
    return -1;
}

void CLDBridgeFinder::Touch(int vertex)
{
    if (vertex == 0 || vertex == m_nSink || m_vecQueued[vertex]) return;
    m_vecQueued[vertex] = 1;
    m_vecTodo.push_back(vertex);
}

std::vector<int> CLDBridgeFinder::Reduce()
{
    while (!m_vecTodo.empty()) {
        int v = m_vecTodo.back();
        m_vecTodo.pop_back();
        m_vecQueued[v] = 0;
        if (m_vecLiveIn[v] != 1 || m_vecLiveOut[v] != 1) continue;
        int a = SingleLive(m_vecInHead[v], false);
        int b = SingleLive(m_vecOutHead[v], true);
        if (a < 0 || b < 0) continue;
        Edge in = m_vecEdges[a], out = m_vecEdges[b];
        m_vecEdges[a].bAlive = m_vecEdges[b].bAlive = false;
        --m_vecLiveOut[in.nFrom];
        --m_vecLiveIn[v];
        --m_vecLiveOut[v];
        --m_vecLiveIn[out.nTo];
        AddEdge(in.nFrom, out.nTo, in.nFirst);
        Touch(in.nFrom);
        Touch(out.nTo);
    }
    // What stays is not series/parallel. Of the edges between two inner
    // connectors, the one current could cross right to left is named: the
    // rail reaches its right end without its left end, and its left end
    // reaches the sink without its right end.
    std::vector<int> candidates;
    for (size_t i = 0; i < m_vecEdges.size(); ++i)
        if (m_vecEdges[i].bAlive && m_vecEdges[i].nFrom != 0 && m_vecEdges[i].nTo != m_nSink)
            candidates.push_back(static_cast<int>(i));
    std::vector<int> bridges;
    if (candidates.empty()) return bridges;
    FindNetworks();
    std::vector<char> named(m_vecEdges.size(), 0);
    for (int id : candidates) {
        const Edge& e = m_vecEdges[id];
        if (Reaches(0, e.nTo, e.nFrom) && Reaches(e.nFrom, m_nSink, e.nTo)) {
            bridges.push_back(e.nFirst);
            named[id] = 1;
        }
    }
    // Every other irreducible edge still marks its network.
    for (int id : candidates)
        if (!named[id]) bridges.push_back(m_vecEdges[id].nFirst);
    return bridges;
}

void CLDBridgeFinder::FindNetworks()
{
    const size_t vertices = m_vecOutHead.size();
    m_vecNetwork.resize(vertices);
    for (size_t v = 0; v < vertices; ++v) m_vecNetwork[v] = static_cast<int>(v);
    auto root = [&](int v) {
        while (m_vecNetwork[v] != v) v = m_vecNetwork[v] = m_vecNetwork[m_vecNetwork[v]];
        return v;
    };
    // Every edge ever made joins its network; the rail and the sink are shared.
    for (const Edge& e : m_vecEdges)
        if (e.nFrom != 0 && e.nTo != m_nSink) m_vecNetwork[root(e.nFrom)] = root(e.nTo);
    for (size_t v = 0; v < vertices; ++v) m_vecNetwork[v] = root(static_cast<int>(v));
    m_vecRailBegin.assign(vertices + 1, 0);
    auto isRailEdge = [&](const Edge& e) { return e.bAlive && e.nFrom == 0 && e.nTo != m_nSink; };
    for (const Edge& e : m_vecEdges)
        if (isRailEdge(e)) ++m_vecRailBegin[static_cast<size_t>(m_vecNetwork[e.nTo]) + 1];
    for (size_t n = 0; n < vertices; ++n) m_vecRailBegin[n + 1] += m_vecRailBegin[n];
    m_vecRailEdges.resize(static_cast<size_t>(m_vecRailBegin[vertices]));
    std::vector<int> cursor(m_vecRailBegin.begin(), m_vecRailBegin.end() - 1);
    for (size_t id = 0; id < m_vecEdges.size(); ++id)
        if (isRailEdge(m_vecEdges[id])) m_vecRailEdges[static_cast<size_t>(cursor[m_vecNetwork[m_vecEdges[id].nTo]]++)] = static_cast<int>(id);
    m_vecSeen.assign(vertices, 0);
}

bool CLDBridgeFinder::Reaches(int from, int to, int avoid)
{
    if (++m_nSeenRound == 0) {
        std::fill(m_vecSeen.begin(), m_vecSeen.end(), 0u);
        m_nSeenRound = 1;
    }
    std::vector<int>& todo = m_vecSearch;
    todo.assign(1, from);
    m_vecSeen[from] = m_nSeenRound;
    auto follow = [&](const Edge& e) {
        if (!e.bAlive || e.nTo == avoid || m_vecSeen[e.nTo] == m_nSeenRound) return;
        m_vecSeen[e.nTo] = m_nSeenRound;
        todo.push_back(e.nTo);
    };
    while (!todo.empty()) {
        int v = todo.back();
        todo.pop_back();
        if (v == to) return true;
        if (v == 0 && to != m_nSink) {
            const int network = m_vecNetwork[to];
            for (int i = m_vecRailBegin[network]; i < m_vecRailBegin[network + 1]; ++i) follow(m_vecEdges[m_vecRailEdges[i]]);
            continue;
        }
        for (int id = m_vecOutHead[v]; id >= 0; id = m_vecEdges[id].nNextOut) follow(m_vecEdges[id]);
    }
    return false;
}
