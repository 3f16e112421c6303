#include "compiler/CallTree.h"

#include "compiler/CompileMessages.h"
#include "defs/MessageCodes.h"
#include "model/ErrorCenter.h"

#include <algorithm>

CCallTree::~CCallTree()
{
    Clear();
}

void CCallTree::Clear()
{
    for (structCallTreeNode* node : m_lstNodes)
        delete node;
    m_lstNodes.clear();
    m_mapRoot.clear();
    m_mapSub.clear();
    m_lstPath.clear();
    m_arrMark.clear();
    m_arrBackCall.clear();
    m_lstFinished.clear();
    m_nNextNumber = 0;
    m_nErrors = 0;
}

structCallTreeNode* CCallTree::NewNode(const std::string& name)
{
    auto* node = new structCallTreeNode;
    node->nNumber = m_nNextNumber++;
    node->strName = name;
    m_lstNodes.push_back(node);
    return node;
}

void CCallTree::AddRootPOU(int key, const std::string& name)
{
    if (key < 0)
        return;
    const unsigned k = static_cast<unsigned>(key);
    if (!m_mapRoot.count(k))
        m_mapRoot[k] = NewNode(name);
}

void CCallTree::AddSubroutinePOU(unsigned key, const std::string& name)
{
    if (!m_mapSub.count(key))
        m_mapSub[key] = NewNode(name);
}

void CCallTree::AddCall(unsigned callerKey, unsigned calleeKey, bool callerIsRoot)
{
    const auto& callers = callerIsRoot ? m_mapRoot : m_mapSub;
    auto caller = callers.find(callerKey);
    auto callee = m_mapSub.find(calleeKey);
    if (caller == callers.end() || callee == m_mapSub.end())
        return;
    caller->second->lstCallee.push_back(callee->second);
}

void CCallTree::CheckNode(structCallTreeNode* node)
{
    m_arrMark[node->nNumber] = MARK_ON_PATH;
    m_lstPath.push_back(node);
    std::vector<bool>& back = m_arrBackCall[node->nNumber];
    back.assign(node->lstCallee.size(), false);
    for (size_t i = 0; i < node->lstCallee.size(); ++i) {
        structCallTreeNode* callee = node->lstCallee[i];
        const EnumMark mark = m_arrMark[callee->nNumber];
        if (mark == MARK_ON_PATH) {
            // The path from the callee's place on the path down to here, and
            // the callee again: "A->B->A".
            back[i] = true;
            std::string text;
            auto start = std::find(m_lstPath.begin(), m_lstPath.end(), callee);
            for (auto it = start; it != m_lstPath.end(); ++it)
                text += (*it)->strName + "->";
            text += callee->strName;
            g_fReportCompileError("", -1, -1, -1, -1, ERROR_POS_NONE, msgcode::RecursiveCall, text, ERROR_PAGE_COMPILE);
            ++m_nErrors;
        } else if (mark == MARK_NEW) {
            CheckNode(callee);
        }
    }
    m_lstPath.pop_back();
    m_arrMark[node->nNumber] = MARK_DONE;
    m_lstFinished.push_back(node);
}

int CCallTree::CheckAll()
{
    m_nErrors = 0;
    const size_t count = m_lstNodes.size();
    m_arrMark.assign(count, MARK_NEW);
    m_arrBackCall.assign(count, {});
    m_lstFinished.clear();
    m_lstPath.clear();
    // Recursion: one visit per node.
    for (auto& [key, root] : m_mapRoot) {
        if (m_arrMark[root->nNumber] == MARK_NEW)
            CheckNode(root);
    }
    // Nesting: without the calls that close a cycle the graph has no cycle,
    // and the reverse of the finishing order puts every caller before its
    // callees; the deepest depth at which each unit can run follows in one pass.
    constexpr unsigned k_nUnreached = ~0u;
    std::vector<unsigned> depth(count, k_nUnreached);
    for (auto& [key, root] : m_mapRoot)
        depth[root->nNumber] = 0;
    for (auto it = m_lstFinished.rbegin(); it != m_lstFinished.rend(); ++it) {
        structCallTreeNode* node = *it;
        const unsigned d = depth[node->nNumber];
        if (d == k_nUnreached)
            continue;
        const std::vector<bool>& back = m_arrBackCall[node->nNumber];
        for (size_t i = 0; i < node->lstCallee.size(); ++i) {
            if (back[i])
                continue;
            unsigned& calleeDepth = depth[node->lstCallee[i]->nNumber];
            if (calleeDepth == k_nUnreached || calleeDepth < d + 1)
                calleeDepth = d + 1;
        }
    }
    // Each unit that can run deeper than allowed is named once, callers first.
    for (auto it = m_lstFinished.rbegin(); it != m_lstFinished.rend(); ++it) {
        const unsigned d = depth[(*it)->nNumber];
        if (d != k_nUnreached && d > m_nDepthLimit) {
            g_fReportCompileError("", -1, -1, -1, -1, ERROR_POS_NONE, msgcode::NestingTooDeep, (*it)->strName, ERROR_PAGE_COMPILE);
            ++m_nErrors;
        }
    }
    return m_nErrors;
}
