#pragma once
// CCallTree: the program units of one compile and the calls between them.
// After the last unit it checks that no subroutine calls itself, directly or
// through others, and that calls nest no deeper than the model allows.
//
// The walk visits every node once: the depth below a node is remembered, so
// a call graph in which many paths meet stays linear, and the walk does not
// descend past the depth limit. Each recursion and each too deep node is
// reported once.

#include <map>
#include <string>
#include <vector>

struct structCallTreeNode {
    unsigned nNumber = 0;                     // order of registration
    std::string strName;                      // the unit's caption
    std::vector<structCallTreeNode*> lstCallee; // in call order, repeats kept
};

class CCallTree {
public:
    // The depth limit of a model whose limits are incomplete.
    static constexpr unsigned k_nDefaultDepthLimit = 6;
    // Key of the main program among the roots.
    static constexpr unsigned k_nMainKey = 100;

    CCallTree() = default;
    ~CCallTree();
    CCallTree(const CCallTree&) = delete;
    CCallTree& operator=(const CCallTree&) = delete;

    void SetDepthLimit(unsigned limit) { m_nDepthLimit = limit; }
    unsigned GetDepthLimit() const { return m_nDepthLimit; }
    // A negative key is ignored; a key already known keeps its node.
    void AddRootPOU(int key, const std::string& name);
    void AddSubroutinePOU(unsigned key, const std::string& name);
    // Dropped when the caller or the callee was never registered.
    void AddCall(unsigned callerKey, unsigned calleeKey, bool callerIsRoot);
    // Reports E0023 and E0024; the number of messages.
    int CheckAll();
    void Clear();

private:
    enum EnumMark : unsigned char { MARK_NEW, MARK_ON_PATH, MARK_DONE };
    // Depth-first visit: reports recursion, marks the calls that close a
    // cycle and appends the node to m_lstFinished when all its callees are done.
    void CheckNode(structCallTreeNode* node);
    structCallTreeNode* NewNode(const std::string& name);

    int m_nErrors = 0;
    unsigned m_nNextNumber = 0;
    unsigned m_nDepthLimit = k_nDefaultDepthLimit;
    std::vector<structCallTreeNode*> m_lstPath;
    std::map<unsigned, structCallTreeNode*> m_mapRoot;
    std::map<unsigned, structCallTreeNode*> m_mapSub;
    std::vector<structCallTreeNode*> m_lstNodes;   // by nNumber; owns them
    std::vector<EnumMark> m_arrMark;               // by nNumber
    std::vector<std::vector<bool>> m_arrBackCall;  // per node, per callee entry: closes a cycle
    std::vector<structCallTreeNode*> m_lstFinished; // post-order of the visit
};
