#pragma once
// Finds the ladder networks that are not series/parallel as drawn.
//
// Current enters at the left rail and passes every element left to right; a
// network means one logic expression only when it is built of series and
// parallel groups. A network that is not, contains a bridge: an element
// joining two branches in their middle (the classic "Wheatstone" drawing).
// Read as a relay circuit, current could cross such an element right to left,
// which the PLC never does, so the drawing means something else than what it
// shows.
//
// The finder reduces the graph of the connectors reachable from the rail
// (elements as edges, every connector without outgoing elements joined into
// one sink): parallel edges merge, a connector with one edge in and one out
// is bridged over. What stays irreducible holds a bridge; the finder names,
// per network, the first element of the edge current could cross right to
// left. The reduction is linear in the number of elements and connectors;
// naming the bridge looks only at what stayed irreducible.

#include <cstddef>
#include <unordered_set>
#include <vector>

class CLDElement;

// A ladder's elements and connectors as plain arrays: element i (in key
// order) runs from connector vecStart[i] to vecEnd[i] (-1 for an element
// without connections); the elements that start at connector c are
// vecHeads[vecHeadBegin[c]] .. vecHeads[vecHeadBegin[c + 1] - 1], in key
// order. Connector 0 is the left rail.
struct structLadderGraph {
    int nConnectors = 0;
    std::vector<CLDElement*> vecElements;
    std::vector<int> vecStart;
    std::vector<int> vecEnd;
    std::vector<int> vecHeadBegin; // nConnectors + 1 entries
    std::vector<int> vecHeads;

    int HeadCount(int connector) const { return vecHeadBegin[connector + 1] - vecHeadBegin[connector]; }
};

class CLDBridgeFinder {
public:
    // networkOf: the network number of an element by its index (elements of
    // one network share it). The result: one element per network that holds
    // a bridge, in no particular order (the first one named per network: the crossing one).
    template <class NetworkOf>
    static std::vector<CLDElement*> Find(const structLadderGraph& graph, NetworkOf networkOf)
    {
        CLDBridgeFinder finder(graph);
        std::vector<CLDElement*> found;
        std::unordered_set<int> networks;
        for (int index : finder.Reduce())
            if (networks.insert(networkOf(index)).second) found.push_back(graph.vecElements[static_cast<size_t>(index)]);
        return found;
    }

private:
    struct Edge {
        int nFrom;
        int nTo;
        int nFirst;   // the element the edge stands for (the first one of a group)
        bool bAlive;
        int nNextOut; // the next edge leaving nFrom (-1: none), newest first
        int nNextIn;  // the next edge entering nTo
    };

    explicit CLDBridgeFinder(const structLadderGraph& graph);
    // The first elements of the edges between inner connectors left after the reduction.
    std::vector<int> Reduce();
    int AddEdge(int from, int to, int first);
    // The one live edge of a vertex's list (dead edges are unlinked on the way), or -1.
    int SingleLive(int& head, bool out);
    void Touch(int vertex);
    // A path of live edges from one connector to another that does not pass
    // avoid. From the rail only the edges into the network of to are
    // followed (FindNetworks must have run): no path leaves a network but
    // through the sink, which is a dead end.
    bool Reaches(int from, int to, int avoid);
    // The network of every connector and the rail's live edges by network.
    void FindNetworks();
    // The slot of the index for the pair of ends: the live edge there, or -1 (free).
    size_t IndexSlot(int from, int to) const;
    void GrowIndex();

    const structLadderGraph& m_graph;
    int m_nSink;
    std::vector<Edge> m_vecEdges;
    // Per vertex the newest edge leaving it and entering it (-1: none).
    std::vector<int> m_vecOutHead;
    std::vector<int> m_vecInHead;
    std::vector<int> m_vecLiveIn;
    std::vector<int> m_vecLiveOut;
    std::vector<int> m_vecTodo;
    std::vector<char> m_vecQueued;
    // Live edges by their two ends, to merge parallel ones: an open table of
    // edge numbers (-1 free), a power of two in size.
    std::vector<int> m_vecIndex;
    size_t m_nIndexed = 0;
    // Per vertex its network (a vertex standing for it); the rail's live
    // edges into network n are m_vecRailEdges[m_vecRailBegin[n] .. m_vecRailBegin[n + 1]).
    std::vector<int> m_vecNetwork;
    std::vector<int> m_vecRailBegin;
    std::vector<int> m_vecRailEdges;
    // The searches' marks: a vertex is seen in the search whose round it holds.
    std::vector<unsigned> m_vecSeen;
    unsigned m_nSeenRound = 0;
    std::vector<int> m_vecSearch;
};
