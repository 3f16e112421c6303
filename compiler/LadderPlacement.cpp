// Network trees drawn onto the ladder grid (CGrafcomp::PlaceLadderDiagram).
//
// Networks stand one below the other. Inside a network the parts of a
// series node stand side by side on the top row of the part before them,
// the branches of a parallel node one below the other from the left column
// of the branch above. A parallel block is joined on its left by a vertical
// line, and on its right, when neither branch ends in an output, the shorter
// branch is filled with horizontal lines up to the longer one and a vertical
// line joins them after it.
//
// The first pass measures every tree (each node's box: top row, left column,
// bottom row, right column) and refuses, before anything is drawn, an
// element that would end beyond the last column and a condition that would
// follow an output in its row (no ladder draws that); the second pass enters
// the elements and lines. Both walk the trees with explicit stacks, so trees
// of any depth are drawn. A missing operand is an empty part that takes no
// cells.

#include "compiler/Grafcomp.h"

#include "defs/MessageCodes.h"
#include "model/LDData.h"

#include <algorithm>
#include <vector>

namespace {

bool IsComment(const CLDElement* e) { return e && e->GetType() == LD_BLOCK_COMMENT; }

bool IsEmptyBox(const CTreeNode& n) { return n.m_nRightCol < n.m_nLeftCol; }

void SetBox(CTreeNode& n, int top, int left, int bottom, int right)
{
    n.m_nTopRow = top;
    n.m_nLeftCol = left;
    n.m_nBottomRow = bottom;
    n.m_nRightCol = right;
}

// The box around both operands; an empty operand adds nothing.
void UniteBoxes(CTreeNode& n, const CTreeNode* a, const CTreeNode* b, int row, int col)
{
    SetBox(n, row, col, row, col - 1);
    bool any = false;
    for (const CTreeNode* o : {a, b}) {
        if (!o || IsEmptyBox(*o)) continue;
        if (!any) {
            SetBox(n, o->m_nTopRow, o->m_nLeftCol, o->m_nBottomRow, o->m_nRightCol);
            any = true;
            continue;
        }
        SetBox(n, std::min(n.m_nTopRow, o->m_nTopRow), std::min(n.m_nLeftCol, o->m_nLeftCol),
               std::max(n.m_nBottomRow, o->m_nBottomRow), std::max(n.m_nRightCol, o->m_nRightCol));
    }
}

// The leftmost element of a node that is not a line.
const CLDElement* FirstCondition(const CTreeNode* node)
{
    std::vector<const CTreeNode*> todo{node};
    while (!todo.empty()) {
        const CTreeNode* n = todo.back();
        todo.pop_back();
        if (!n) continue;
        if (n->IsLeaf()) {
            const CLDElement* e = n->GetElement().Get();
            if (e && !e->IsLine()) return e;
            continue;
        }
        todo.push_back(n->GetRight().get());
        todo.push_back(n->GetLeft().get());
    }
    return nullptr;
}

bool EndsInOutput(const CLDData& ladder, const CTreeNode& branch)
{
    for (int c = branch.m_nRightCol; c >= branch.m_nLeftCol; --c)
        if (LDElemPtr e = ladder.GetElem(branch.m_nTopRow, c)) return e->IsOutput();
    return false;
}

// A vertical connection down from the left edge of the cell (none at the rail).
void AddVerticalLink(CLDData& ladder, int row, int col)
{
    if (col > CLDData::nMinCol) ladder.PutVLine(row, col - 1);
}

} // namespace

void CGrafcomp::ReportPlacementError(const std::string& code, int source, const CTreeNode& node,
                                     const CSFCElemBase* owner, int number)
{
    // An element the conversion made stands for its chart element.
    const CLDElement* e = node.GetElement() ? node.GetElement().Get() : node.FirstElement();
    const bool generated = source == CONVERT_SRC_SFC && e && e->IsGenerated();
    ReportAtNode(code, source, generated ? nullptr : &node, owner, number);
}

bool CGrafcomp::MeasureTree(CTree& tree, int& row, int lastCol, int source)
{
    enum class Stage { Enter, LeftDone, RightDone };
    struct Item {
        CTreeNode* node;
        int row, col;
        Stage stage;
    };
    if (!tree.GetRoot()) return true;
    CSFCElemBase* owner = tree.GetOwner();
    std::vector<Item> work{{tree.GetRoot().get(), row, 0, Stage::Enter}};
    while (!work.empty()) {
        const Item item = work.back();
        work.pop_back();
        CTreeNode& n = *item.node;
        CTreeNode* left = n.GetLeft().get();
        CTreeNode* right = n.GetRight().get();
        if (n.IsLeaf()) {
            const CLDElement* e = n.GetElement().Get();
            if (IsComment(e)) {
                SetBox(n, item.row, 0, item.row, CLDData::nMaxCol);
            } else {
                const int width = e ? std::max(n.ElementWidth(), 1) : 0;
                // Every element is tested, the first of a network too.
                if (e && item.col + width - 1 > lastCol) {
                    ReportPlacementError(msgcode::LadderTooManyColumns, source, n, owner, lastCol + 1);
                    return false;
                }
                SetBox(n, item.row, item.col, item.row, item.col + width - 1);
            }
            continue;
        }
        switch (item.stage) {
        case Stage::Enter:
            work.push_back({item.node, item.row, item.col, Stage::LeftDone});
            if (left) work.push_back({left, item.row, item.col, Stage::Enter});
            break;
        case Stage::LeftDone: {
            int nextRow = item.row, nextCol = item.col;
            if (left && !IsEmptyBox(*left)) {
                if (n.GetKind() == TREE_SERIES) {
                    nextRow = left->m_nTopRow;
                    nextCol = left->m_nRightCol + 1;
                    // A condition after an output would read back as a branch beside it.
                    const CLDElement* after = right ? FirstCondition(right) : nullptr;
                    if (left->GetClass() == TREE_CLASS_OUTPUT && after && !after->IsOutput() &&
                        after->GetType() != LD_STEP_COIL) {
                        ReportPlacementError(msgcode::ElementMisplaced, source, *right, owner, -1);
                        return false;
                    }
                } else {
                    nextRow = left->m_nBottomRow + 1;
                    nextCol = left->m_nLeftCol;
                }
            }
            work.push_back({item.node, item.row, item.col, Stage::RightDone});
            if (right) work.push_back({right, nextRow, nextCol, Stage::Enter});
            break;
        }
        case Stage::RightDone: UniteBoxes(n, left, right, item.row, item.col); break;
        }
    }
    const CTreeNode& root = *tree.GetRoot();
    row = std::max(row, IsEmptyBox(root) ? row : root.m_nBottomRow);
    return true;
}

bool CGrafcomp::DrawTree(CTree& tree, CLDData& ladder)
{
    struct Item {
        CTreeNode* node;
        bool operandsDone;
    };
    if (!tree.GetRoot()) return true;
    std::vector<Item> work{{tree.GetRoot().get(), false}};
    while (!work.empty()) {
        const Item item = work.back();
        work.pop_back();
        CTreeNode& n = *item.node;
        if (n.IsLeaf()) {
            if (!n.GetElement() || IsEmptyBox(n)) continue;
            n.m_nRow = n.m_nTopRow;
            n.m_nCol = n.m_nLeftCol;
            n.ApplyPlacement();
            n.GetElement()->SetGenerated(false);
            if (!ladder.AddElem(n.GetElement())) return false;
            continue;
        }
        if (!item.operandsDone) {
            work.push_back({item.node, true});
            if (n.GetRight()) work.push_back({n.GetRight().get(), false});
            if (n.GetLeft()) work.push_back({n.GetLeft().get(), false});
            continue;
        }
        const CTreeNode* upper = n.GetLeft().get();
        const CTreeNode* lower = n.GetRight().get();
        if (n.GetKind() != TREE_PARALLEL || !upper || !lower || IsEmptyBox(*upper) || IsEmptyBox(*lower)) continue;
        if (lower->m_nTopRow < upper->m_nTopRow) std::swap(upper, lower);
        for (int r = upper->m_nTopRow; r < lower->m_nTopRow; ++r) AddVerticalLink(ladder, r, upper->m_nLeftCol);
        if (EndsInOutput(ladder, *upper) || EndsInOutput(ladder, *lower)) continue;
        const CTreeNode* shorter = lower->m_nRightCol < upper->m_nRightCol ? lower : upper;
        const CTreeNode* longer = shorter == upper ? lower : upper;
        const int hi = longer->m_nRightCol;
        for (int c = shorter->m_nRightCol + 1; c <= hi; ++c) {
            LDElemPtr line(CLDElement::CreateElem(LD_HLINE));
            line->SetPosition(shorter->m_nTopRow, c);
            if (!ladder.AddElem(line)) return false;
        }
        for (int r = upper->m_nTopRow; r < lower->m_nTopRow; ++r) AddVerticalLink(ladder, r, hi + 1);
    }
    return true;
}

bool CGrafcomp::PlaceLadderDiagram(TreeList& trees, CLDData* ladder, int source, int inner)
{
    m_nErrorCount = 0;
    if (!ladder) return false;
    int row = 0;
    for (TreePtr& tree : trees) {
        if (!tree) continue;
        const CSFCElemBase* owner = tree->GetOwner();
        const bool narrow = inner && owner &&
                            (owner->GetType() == SFC_INIT_STEP || owner->GetType() == SFC_STEP ||
                             owner->GetType() == SFC_TRANS);
        if (!MeasureTree(*tree, row, narrow ? CLDData::nMaxColInner : CLDData::nMaxCol, source)) return false;
        ++row;
    }
    for (TreePtr& tree : trees)
        if (tree && !DrawTree(*tree, *ladder)) return false;
    if (!ladder->GenConnList()) return false;
    // The networks: the row of each tree's first element, comments aside.
    ladder->ClearNetworks();
    for (const TreePtr& tree : trees) {
        const CTreeNode* n = tree ? tree->GetRoot().get() : nullptr;
        while (n && !n->IsLeaf()) n = n->GetLeft() ? n->GetLeft().get() : n->GetRight().get();
        if (!n || !n->GetElement() || IsComment(n->GetElement().Get())) continue;
        ladder->AddNetwork(n->GetElement()->GetRow());
    }
    return true;
}
