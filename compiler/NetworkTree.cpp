/*
 * Binary trees for ladder networks: a leaf holds one element, a branch joins two operands in
 * series or in parallel. A branch copies its outer connections, first and last elements and class
 * from its operands when it is made, so operands must be complete before they are joined. Relation
 * and step-link tests then read these copies without descending. Walks over a whole tree keep
 * their own stack, so a deep network does not use up the call stack.
 */
#include "compiler/NetworkTree.h"

#include "model/LDData.h"

#include <vector>

namespace {
// A missing connection gives -2, so two missing ones compare as equal.
int NumberOf(const LDConnPtr& conn) { return conn ? conn->GetNumber() : -2; }
} // namespace

CTreeNode::CTreeNode(const LDElemPtr& elem) : m_pElem(elem), m_pFirstElem(elem.Get()), m_pLastElem(elem.Get())
{
    if (elem) {
        m_pStartConn = elem->GetStartConn();
        m_pEndConn = elem->GetEndConn();
    }
    ComputeClass();
}

TreeNodePtr CTreeNode::MakeLeaf(const LDElemPtr& elem) { return std::make_shared<CTreeNode>(elem); }

TreeNodePtr CTreeNode::MakeBranch(const TreeNodePtr& left, const TreeNodePtr& right, int kind)
{
    auto node = std::make_shared<CTreeNode>(LDElemPtr());
    node->m_nKind = kind;
    node->m_pLeft = left;
    node->m_pRight = right;
    if (left) {
        node->m_pStartConn = left->m_pStartConn;
        node->m_pFirstElem = left->m_pFirstElem;
        // Joining a node again overwrites its parent, even while an earlier branch still holds it.
        left->m_pParent = node;
    }
    if (right) {
        node->m_pEndConn = right->m_pEndConn;
        node->m_pLastElem = right->m_pLastElem;
        right->m_pParent = node;
    }
    // The constructor ran without operands and set the input class, so the class is computed again
    // now that the right operand is known.
    node->ComputeClass();
    return node;
}

void CTreeNode::ComputeClass()
{
    // The class of the rightmost leaf: the right operand already knows it.
    m_nClass = TREE_CLASS_INPUT;
    if (m_pElem) {
        int type = m_pElem->GetType();
        if (type == LD_COIL || type == LD_BOX) m_nClass = TREE_CLASS_OUTPUT;
        else if (type == LD_STEP_COIL) m_nClass = TREE_CLASS_STEP;
    } else if (m_pRight) {
        m_nClass = m_pRight->m_nClass;
    }
    m_bOutput = m_nClass == TREE_CLASS_OUTPUT;
}

// Not symmetric: a node from 3 to 4 is in series with one from 1 to 3, but not the other way
// round. Two outputs that share only their start, such as 3 to 4 and 3 to 5, still count as
// parallel.
int CTreeNode::GetRelation(const CTreeNode& other) const
{
    int start = NumberOf(m_pStartConn), end = NumberOf(m_pEndConn);
    int otherStart = NumberOf(other.m_pStartConn), otherEnd = NumberOf(other.m_pEndConn);
    if (start == otherStart && end == otherEnd) return TREE_REL_PARALLEL;
    if (start != otherStart || m_nClass != TREE_CLASS_OUTPUT || other.m_nClass != TREE_CLASS_OUTPUT)
        return start == otherEnd ? TREE_REL_SERIES : TREE_REL_NONE;
    return TREE_REL_PARALLEL;
}

int CTreeNode::CountTransBoxes() const
{
    int count = 0;
    std::vector<const CTreeNode*> todo{this};
    while (!todo.empty()) {
        const CTreeNode* n = todo.back();
        todo.pop_back();
        if (n->m_pElem && n->m_pElem->IsTrans()) {
            ++count;
            continue;
        }
        if (n->m_pLeft) todo.push_back(n->m_pLeft.get());
        if (n->m_pRight) todo.push_back(n->m_pRight.get());
    }
    return count;
}

void CTreeNode::UpdateStepLink(const CTreeNode* neighbour)
{
    if (!neighbour) {
        m_bStepLink = false;
        return;
    }
    int start = NumberOf(m_pStartConn);
    if (start == NumberOf(neighbour->m_pStartConn)) {
        m_bStepLink = neighbour->m_bStepLink;
    } else if (start != NumberOf(neighbour->m_pEndConn)) {
        // Behind a neighbour that is neither a step nor linked to one, the flag keeps its earlier
        // value.
        m_bStepLink = false;
    } else if (neighbour->m_nClass == TREE_CLASS_STEP || neighbour->m_bStepLink) {
        m_bStepLink = true;
    }
}

void CTreeNode::UpdateStepLinkFromStart()
{
    if (!m_pStartConn) return;
    // Only ever sets the flag; without a step contact here an earlier value stays.
    for (const CLDElement* e : m_pStartConn->GetTailList())
        if (e->GetType() == LD_STEP_COIL) m_bStepLink = true;
}

int CTreeNode::ElementWidth() const
{
    if (!m_pElem) return 0;
    switch (m_pElem->GetType()) {
    case LD_BOX:
    // One column for the name and one for each parameter: two parameters give a width of 3.
    case LD_COMPARE: return static_cast<int>(m_pElem->GetParamList().size()) + 1;
    case LD_BLOCK_COMMENT: return CLDData::nMaxCol + 1;
    default: return 1;
    }
}

void CTreeNode::ApplyPlacement() const
{
    if (!m_pElem) return;
    m_pElem->SetPosition(m_nRow, m_nCol);
    m_pElem->SetWidth(ElementWidth());
}

CTree::~CTree()
{
    // Without recursion: every node hands its operands to the list before it
    // goes. The list's storage is kept by the thread; a tree dropped while
    // another one is (there is none today) finds it taken and makes its own.
    thread_local std::vector<TreeNodePtr> kept;
    std::vector<TreeNodePtr> nodes;
    nodes.swap(kept);
    if (m_pRoot) nodes.push_back(std::move(m_pRoot));
    while (!nodes.empty()) {
        TreeNodePtr n = std::move(nodes.back());
        nodes.pop_back();
        // The list's own reference is gone by now, so a count above 1 means another owner, and the
        // operands must stay.
        if (n.use_count() > 1) continue; // still held elsewhere
        // Moving the operands out leaves the node childless, so its destruction does not recurse.
        if (n->m_pLeft) nodes.push_back(std::move(n->m_pLeft));
        if (n->m_pRight) nodes.push_back(std::move(n->m_pRight));
    }
    if (nodes.capacity() > kept.capacity()) nodes.swap(kept);
}

void CTree::ClearEmittedFlags()
{
    // The walk's stack is kept by the thread: a model check clears every network twice.
    thread_local std::vector<CTreeNode*> todo;
    todo.clear();
    if (m_pRoot) todo.push_back(m_pRoot.get());
    while (!todo.empty()) {
        CTreeNode* n = todo.back();
        todo.pop_back();
        // CheckModel clears these marks after its trial emission, so that no node stays marked as
        // emitted.
        n->SetEmitted(false);
        if (n->GetLeft()) todo.push_back(n->GetLeft().get());
        if (n->GetRight()) todo.push_back(n->GetRight().get());
    }
}
