// The last structure check of a model: transition conditions, what may hang
// on the rail of an inner ladder, jumps and labels in steps, in loops and
// across ordinary ladder blocks, loop and master-control nesting, what may
// stand in a step, a transition or a block, and (for IL sources) networks
// without an output. Every network also goes once through the emitter,
// without writing its lines, so that the emitter's own checks run.
//
// Jump, label, loop and master-control boxes are known by their mnemonic,
// never by a part of their text: an operand "FORMAT" makes no FOR.

#include "compiler/Grafcomp.h"

#include "defs/MessageCodes.h"
#include "model/StringHelpers.h"

#include <algorithm>
#include <set>
#include <cctype>

namespace {

std::string BoxName(const CLDElement* e) { return e && e->GetType() == LD_BOX ? e->GetInstructionName() : ""; }

std::string BoxName(const TreeNodePtr& n) { return n ? BoxName(n->GetElement().Get()) : ""; }

std::string Upper(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The jump or label number of a CJ or LBL box in decimal form.
std::string JumpNumber(const TreeNodePtr& n)
{
    std::vector<std::string> params = n->GetElement()->GetParamList();
    return params.empty() ? std::string() : ConvertToDEC(params.front());
}

// The leaves of the trees, left to right, network after network: the order
// of the IL. They point at the trees' own links, which stay while the checks run.
std::vector<const TreeNodePtr*> Leaves(const TreeList& trees)
{
    std::vector<const TreeNodePtr*> out;
    std::vector<const TreeNodePtr*> todo;
    for (const TreePtr& tree : trees) {
        if (!tree) continue;
        if (tree->GetRoot()) todo.push_back(&tree->GetRoot());
        while (!todo.empty()) {
            const TreeNodePtr* n = todo.back();
            todo.pop_back();
            if ((*n)->IsLeaf()) {
                out.push_back(n);
                continue;
            }
            if ((*n)->GetRight()) todo.push_back(&(*n)->GetRight());
            if ((*n)->GetLeft()) todo.push_back(&(*n)->GetLeft());
        }
    }
    return out;
}

bool IsStepOwner(const CSFCElemBase* e) { return e && e->IsStep(); }

} // namespace

void CGrafcomp::ReportAtNode(const std::string& code, int source, const CTreeNode* node, const CSFCElemBase* elem,
                             int number)
{
    const CLDElement* e = nullptr;
    if (node) e = node->GetElement() ? node->GetElement().Get() : node->FirstElement();
    if (source == CONVERT_SRC_IL)
        ReportError(code, CONVERT_SRC_IL, e, elem, e ? e->GetWholeInstruction() : "", node ? node->m_nRow : -1,
                    number);
    else
        ReportError(code, source, e, elem, "", -1, number);
}

bool CGrafcomp::CheckModel(CSFCElemMap* map, int source)
{
    std::list<std::pair<TreeNodePtr, CSFCElemBase*>> jumpTable;
    for (const auto& [key, handle] : map->Elements()) {
        CSFCElemBase* e = handle.Get();
        TreeList& trees = e->GetInnerLDTreeList();
        if (e->GetType() == SFC_TRANS) {
            if (trees.empty()) {
                ReportError(msgcode::TransitionEmpty, CONVERT_SRC_SFC, nullptr, e);
                return false;
            }
            // A condition needs a contact before its "TRANS" coil.
            for (const TreePtr& tree : trees) {
                const TreeNodePtr& root = tree ? tree->GetRoot() : TreeNodePtr();
                if (root && root->IsLeaf() && root->GetElement()->GetType() != LD_BLOCK_COMMENT) {
                    ReportAtNode(msgcode::NotOnInnerLeftRail, source, root.get(), e);
                    return false;
                }
            }
        }
        if ((e->HasInnerLAD() || !trees.empty()) && !CheckElementNetworks(e, source, jumpTable)) return false;
    }
    if (!CheckBlockJumps(jumpTable, source)) return false;
    map->ClearCompileStatuses();
    for (const auto& [key, handle] : map->Elements())
        for (TreePtr& tree : handle->GetInnerLDTreeList())
            if (tree) tree->ClearEmittedFlags();
    return true;
}

bool CGrafcomp::CheckElementNetworks(CSFCElemBase* elem, int source,
                                     std::list<std::pair<TreeNodePtr, CSFCElemBase*>>& jumpTable)
{
    TreeList& trees = elem->GetInnerLDTreeList();
    // Outputs may hang on the rail only before the first network with
    // contacts, or after a label or the end of a loop or block.
    bool contactsBefore = false;
    for (TreePtr& tree : trees) {
        if (!tree || !tree->GetRoot()) continue;
        const TreeNodePtr& root = tree->GetRoot();
        if (!root->IsLeaf()) {
            contactsBefore = true;
        } else {
            const CLDElement* e = root->GetElement().Get();
            std::string name = BoxName(e);
            if (contactsBefore && (e->GetType() == LD_BOX || e->GetType() == LD_COIL) && name != "LBL" &&
                name != "NEXT" && name != "MCR") {
                ReportAtNode(msgcode::NotOnInnerLeftRail, source, root.get(), elem);
                return false;
            }
            if (e->GetType() != LD_BLOCK_COMMENT) contactsBefore = false;
        }
        if (source == CONVERT_SRC_IL && !CheckNetworkOutputs(elem, *tree, source)) return false;
        if (!EmitNetworkIL(*tree, nullptr, elem, source)) return false;
    }

    const std::vector<const TreeNodePtr*> leaves = Leaves(trees);
    // The leaves' marks, read once: the jump checks look at every leaf for every label.
    JumpMarks marks(leaves.size());
    for (size_t i = 0; i < leaves.size(); ++i) {
        const std::string name = BoxName(*leaves[i]);
        structJumpMark& mark = marks[i];
        if (name == "FOR") mark.eKind = structJumpMark::For;
        else if (name == "NEXT") mark.eKind = structJumpMark::Next;
        else if (name == "CJ") mark.eKind = structJumpMark::Jump;
        else if (name == "LBL") mark.eKind = structJumpMark::Label;
        if (mark.eKind == structJumpMark::Jump || mark.eKind == structJumpMark::Label)
            mark.strNumber = JumpNumber(*leaves[i]);
    }
    TreeNodeStack nesting;
    for (size_t i = 0; i < leaves.size(); ++i) {
        const TreeNodePtr& node = *leaves[i];
        if (!CheckNesting(node, nesting, elem, source)) return false;
        const structJumpMark::EnumKind kind = marks[i].eKind;
        if (kind == structJumpMark::Label && i > 0 && !CheckLoopJumps(elem, leaves, marks, i, source)) return false;
        if (IsStepOwner(elem) && kind == structJumpMark::Jump &&
            !CheckStepJumps(elem, marks, node, marks[i].strNumber, source))
            return false;
        if (elem->GetType() == SFC_LAD_BLOCK && (kind == structJumpMark::Jump || kind == structJumpMark::Label))
            jumpTable.emplace_back(node, elem);
    }
    return CheckOpenBlocks(nesting, elem, source);
}

bool CGrafcomp::CheckStepJumps(CSFCElemBase* step, const JumpMarks& marks, const TreeNodePtr& cj,
                               const std::string& number, int source)
{
    for (const structJumpMark& mark : marks)
        if (mark.eKind == structJumpMark::Label && mark.strNumber == number) return true;
    ReportAtNode(msgcode::CjOutOfStep, source, cj.get(), step);
    return false;
}

bool CGrafcomp::CheckBlockJumps(const std::list<std::pair<TreeNodePtr, CSFCElemBase*>>& jumpTable, int source)
{
    // The label numbers first, so that each jump is checked at once.
    std::set<std::string> labels;
    for (const auto& [node, block] : jumpTable)
        if (BoxName(node) == "LBL") labels.insert(JumpNumber(node));
    for (const auto& [cj, block] : jumpTable) {
        if (BoxName(cj) != "CJ") continue;
        const bool found = labels.count(JumpNumber(cj)) != 0;
        if (!found) {
            ReportAtNode(msgcode::CjLabelMissing, source, cj.get(), block);
            return false;
        }
    }
    return true;
}

bool CGrafcomp::CheckLoopJumps(CSFCElemBase* elem, const std::vector<const TreeNodePtr*>& nodes, const JumpMarks& marks,
                               size_t label, int source)
{
    const std::string& number = marks[label].strNumber;
    auto isJumpHere = [&](size_t j) {
        return marks[j].eKind == structJumpMark::Jump && marks[j].strNumber == number;
    };
    // Backward: a FOR not closed before the label means the label is inside
    // a loop; a jump to it from before that FOR enters the loop.
    int back = 0;
    const TreeNodePtr* marking = nullptr; // the first jump that enters the loop
    for (size_t j = label; j-- > 0;) {
        const structJumpMark::EnumKind kind = marks[j].eKind;
        if (kind == structJumpMark::For) ++back;
        else if (kind == structJumpMark::Next && back <= 0) --back;
        else if (back > 0 && !marking && isJumpHere(j)) marking = nodes[j];
    }
    // Forward: a NEXT not opened after the label; a jump back from behind it enters the loop.
    int ahead = 0;
    if (!marking) {
        for (size_t j = label + 1; j < nodes.size(); ++j) {
            const structJumpMark::EnumKind kind = marks[j].eKind;
            if (kind == structJumpMark::Next) ++ahead;
            else if (kind == structJumpMark::For && ahead <= 0) --ahead;
            else if (ahead > 0 && !marking && isJumpHere(j)) marking = nodes[j];
        }
    }
    if (marking && (back > 0 || ahead > 0)) {
        ReportAtNode(msgcode::CjIntoLoop, source, marking->get(), elem);
        return false;
    }
    return true;
}

const CTreeNode* CGrafcomp::PathsEndInOutput(const CTreeNode* node)
{
    // The walk's stack is kept by the thread: it runs once for every network.
    thread_local std::vector<const CTreeNode*> todo;
    todo.clear();
    if (node) todo.push_back(node);
    while (!todo.empty()) {
        const CTreeNode* n = todo.back();
        todo.pop_back();
        if (n->IsLeaf()) {
            int type = n->GetElement() ? n->GetElement()->GetType() : -1;
            if (type != LD_BOX && type != LD_COIL) return n;
        } else if (n->GetKind() == TREE_SERIES) {
            if (!n->GetRight()) return n;
            todo.push_back(n->GetRight().get());
        } else {
            if (!n->GetLeft() || !n->GetRight()) return n;
            todo.push_back(n->GetRight().get());
            todo.push_back(n->GetLeft().get());
        }
    }
    return nullptr;
}

bool CGrafcomp::CheckNetworkOutputs(CSFCElemBase* elem, const CTree& tree, int source)
{
    const TreeNodePtr& root = tree.GetRoot();
    if (elem->IsJumpOrReset()) {
        ReportAtNode(msgcode::JumpOrResetWithLadder, source, root.get(), elem);
        return false;
    }
    if (!root || (root->IsLeaf() && root->GetElement()->GetType() == LD_BLOCK_COMMENT)) return true;
    if (const CTreeNode* stop = PathsEndInOutput(root.get())) {
        ReportAtNode(msgcode::NetworkWithoutOutputInstruction, source, stop, elem);
        return false;
    }
    return true;
}

bool CGrafcomp::IsAllowedInStep(const CLDElement& e) const
{
    if (IsStepTarget(e) || e.IsTrans() || e.GetType() == LD_STEP_COIL) return false;
    if (e.GetType() == LD_BOX) {
        std::string name = Upper(e.GetInstructionName());
        if (name == "MC" || name == "MCR" || name == "CFEND") return false;
    }
    return true;
}

bool CGrafcomp::IsAllowedInTransition(const CLDElement& e) const
{
    if (e.IsTrans()) return true;
    return e.GetType() != LD_COIL && e.GetType() != LD_BOX && e.GetType() != LD_STEP_COIL;
}

bool CGrafcomp::IsAllowedInLadderBlock(const CLDElement& e) const
{
    return !e.IsTrans() && e.GetType() != LD_STEP_COIL;
}

bool CGrafcomp::CheckOutputPlacement(const CTreeNode& leaf, CSFCElemBase* owner, int source)
{
    const CLDElement* e = leaf.GetElement().Get();
    if (!e || !owner) return true;
    const char* code = nullptr;
    switch (owner->GetType()) {
    case SFC_INIT_STEP:
    case SFC_STEP:
        if (!IsAllowedInStep(*e)) code = msgcode::NotInStep;
        break;
    case SFC_TRANS:
        if (!IsAllowedInTransition(*e)) code = msgcode::NotInTransition;
        break;
    case SFC_LAD_BLOCK:
        if (!IsAllowedInLadderBlock(*e)) code = msgcode::NotInLadderBlock;
        break;
    default: break;
    }
    if (!code) return true;
    ReportAtNode(code, source, &leaf, owner);
    return false;
}
