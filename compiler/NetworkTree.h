#pragma once
// The series/parallel tree of one ladder network.
//
// Leaves are ladder elements (contacts, coils, boxes, lines); an inner node
// joins its two operands in series (left then right) or in parallel (left
// above right). A node knows where its circuit begins and ends (the start
// connector of its leftmost and the end connector of its rightmost part) and
// its class, which is the class of its rightmost leaf: 1 input (a condition),
// 2 output (an output coil or a box), 3 step coil.
//
// Ownership: a node owns its operands (std::shared_ptr); the parent link is
// a std::weak_ptr, so a tree has no reference cycle and dropping its root
// frees every node. CTree frees its nodes without recursion, so trees of any
// depth can be dropped. Nodes keep their ladder elements alive through the
// elements' handles; the connectors' own lists are those of the ladder and
// stand only while the ladder's connections do: after the ladder is rebuilt
// or destroyed compare connectors only by their numbers (GetRelation does).

#include "model/LDElement.h"

#include <memory>
#include <string>

class CSFCElemBase;
class CTreeNode;
using TreeNodePtr = std::shared_ptr<CTreeNode>;

enum EnumTreeNodeKind {
    TREE_SERIES = 0,
    TREE_PARALLEL = 1,
    TREE_LEAF = 2,
};

enum EnumTreeNodeClass {
    TREE_CLASS_INPUT = 1,
    TREE_CLASS_OUTPUT = 2,
    TREE_CLASS_STEP = 3,
};

// How two nodes stand to each other (GetRelation).
enum EnumTreeRelation {
    TREE_REL_SERIES = 0,    // this node follows the other one
    TREE_REL_PARALLEL = 1,  // same start and end, or two outputs from one start
    TREE_REL_NONE = 2,
};

class CTreeNode {
public:
    // A leaf of the element (MakeLeafNode); use the factories below.
    explicit CTreeNode(const LDElemPtr& elem);
    // An inner node over two operands; the operands' parent becomes this node.
    static TreeNodePtr MakeLeaf(const LDElemPtr& elem);
    static TreeNodePtr MakeBranch(const TreeNodePtr& left, const TreeNodePtr& right, int kind);

    int GetKind() const { return m_nKind; }
    bool IsLeaf() const { return m_nKind == TREE_LEAF; }
    int GetClass() const { return m_nClass; }
    bool IsOutput() const { return m_bOutput; }
    const TreeNodePtr& GetLeft() const { return m_pLeft; }
    const TreeNodePtr& GetRight() const { return m_pRight; }
    // Empty for the root (and once the parent is gone).
    TreeNodePtr GetParent() const { return m_pParent.lock(); }
    void SetParent(const TreeNodePtr& parent) { m_pParent = parent; }
    // The leaf's element; empty for inner nodes.
    const LDElemPtr& GetElement() const { return m_pElem; }
    const LDConnPtr& GetStartConn() const { return m_pStartConn; }
    const LDConnPtr& GetEndConn() const { return m_pEndConn; }
    // The node starts at the left rail (connector 0).
    bool StartsAtRail() const { return m_pStartConn && m_pStartConn->GetNumber() == 0; }
    bool IsHLine() const { return m_pElem && m_pElem->GetType() == LD_HLINE; }

    // Connectors compared by number: parallel when both ends agree, or when
    // both nodes are outputs from one start; series when this node starts
    // where the other ends; else none.
    int GetRelation(const CTreeNode& other) const;

    // The element of the leftmost (rightmost) leaf; null without one.
    CLDElement* FirstElement() const { return m_pFirstElem; }
    CLDElement* LastElement() const { return m_pLastElem; }
    // Boxes "TRANS" in the subtree; such a box counts once, its operands unread.
    int CountTransBoxes() const;

    // The IL emitter's mark: the node's code was written.
    bool IsEmitted() const { return m_bEmitted; }
    void SetEmitted(bool emitted = true) { m_bEmitted = emitted; }

    // The step link: the node hangs directly on a step coil.
    bool HasStepLink() const { return m_bStepLink; }
    void SetStepLink(bool link) { m_bStepLink = link; }
    // From the neighbouring node: the neighbour's flag when both start at one
    // connector; set when this node starts where the neighbour ends and the
    // neighbour is a step coil or linked itself; cleared otherwise and
    // without a neighbour.
    void UpdateStepLink(const CTreeNode* neighbour);
    // Set when a step coil ends at the node's start connector.
    void UpdateStepLinkFromStart();

    // Placement when a tree is turned back into a ladder.
    int m_nRow = 0;
    int m_nCol = 0;
    int m_nBottomRow = 0;
    int m_nRightCol = 0;
    int m_nTopRow = 0;
    int m_nLeftCol = 0;
    // Writes the placement into the leaf's element (position, map key, width).
    void ApplyPlacement() const;
    // Columns the element takes: its operands + 1 for boxes and compare
    // contacts, the whole row for a comment, 1 otherwise; 0 without element.
    int ElementWidth() const;

private:
    friend class CTree;
    void ComputeClass();

    int m_nClass = TREE_CLASS_INPUT;
    int m_nKind = TREE_LEAF;
    std::weak_ptr<CTreeNode> m_pParent;
    TreeNodePtr m_pLeft;
    TreeNodePtr m_pRight;
    LDElemPtr m_pElem;
    // Of the leftmost and rightmost leaf, kept when the node is made.
    CLDElement* m_pFirstElem = nullptr;
    CLDElement* m_pLastElem = nullptr;
    LDConnPtr m_pStartConn;
    LDConnPtr m_pEndConn;
    bool m_bEmitted = false;
    bool m_bStepLink = false;
    bool m_bOutput = false;
};

// One network as a tree. The owning SFC element (the step, transition or
// block whose ladder the network is) is a plain link: the element owns its
// trees, never the other way round.
class CTree {
public:
    explicit CTree(TreeNodePtr root = {}, CSFCElemBase* owner = nullptr) : m_pRoot(std::move(root)), m_pOwner(owner) {}
    CTree(const CTree&) = delete;
    CTree& operator=(const CTree&) = delete;
    ~CTree();

    const TreeNodePtr& GetRoot() const { return m_pRoot; }
    void SetRoot(TreeNodePtr root) { m_pRoot = std::move(root); }
    CSFCElemBase* GetOwner() const { return m_pOwner; }
    void SetOwner(CSFCElemBase* owner) { m_pOwner = owner; }
    // 1 on the closing "RET" networks a model-to-ladder conversion makes.
    int GetFlag() const { return m_nFlag; }
    void SetFlag(int flag) { m_nFlag = flag; }
    // Clears the emitted mark of every node.
    void ClearEmittedFlags();

private:
    TreeNodePtr m_pRoot;
    CSFCElemBase* m_pOwner;
    int m_nFlag = 0;
};

using TreePtr = Smart_ptr::SmartPtr<CTree>;
