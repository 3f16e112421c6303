// Each network of a ladder becomes one series/parallel tree.
//
// A network is read element by element in the order of the ladder's
// traversal (CLDData::GetNextLDElem): the element just read is the current
// node, the nodes read before it wait on a stack. After every element the
// current node is joined with the stack's top while it can be: in parallel
// when both span the same two connectors (or both are outputs from one
// start), in series when the current node starts where the top ends and
// nothing unread starts or ends there any more. A network is finished when
// the stack is empty and the current node is an output from the left rail
// to the network's right end. Branches are read topmost first, so the upper
// branch of a parallel block is its left operand. The walk takes constant
// time per element.

#include "compiler/Grafcomp.h"

#include "defs/MessageCodes.h"
#include "model/LDData.h"

namespace {

bool HasInnerColumnLimit(const CSFCElemBase* owner)
{
    if (!owner) return false;
    int type = owner->GetType();
    return type == SFC_INIT_STEP || type == SFC_STEP || type == SFC_TRANS;
}

} // namespace

bool CGrafcomp::BuildLadderTrees(CLDData* ladder, TreeList& trees, CSFCElemBase* owner)
{
    if (!ladder) return true;
    // Every network is read afresh, also when the ladder was read before.
    ladder->SetAllCommsConn(true);
    if (!CheckShortAndBackflow(ladder, owner, CONVERT_SRC_SFC)) return false;
    bool result = true;
    for (LDElemPtr first = ladder->GetFirstLDElem(); first; first = ladder->GetFirstLDElem(first->GetMapKey())) {
        NetworkEnd end = ReadNetwork(ladder, first, trees, owner);
        if (end == NetworkEnd::Abort) return false;
        if (end == NetworkEnd::Failed) {
            ladder->SetVisitedFlag(first);
            result = false;
        }
    }
    if (result && CheckLeftRailConnection(ladder, owner, CONVERT_SRC_SFC) != 0) result = false;
    return result;
}

bool CGrafcomp::LeafTests(const CTreeNode& leaf, CSFCElemBase* owner, bool& hasOutput)
{
    if (!CheckRailRule(leaf, owner, CONVERT_SRC_SFC)) return false;
    const CLDElement* e = leaf.GetElement().Get();
    int type = e->GetType();
    if (type == LD_BOX || type == LD_COIL) {
        hasOutput = true;
    } else if (type != LD_HLINE) {
        const LDConnPtr& end = leaf.GetEndConn();
        if (end && end->GetNumOfHeadList() == 0 && end->GetNumOfTailList() <= 1) {
            ReportError(msgcode::OpenCircuit, CONVERT_SRC_SFC, e, owner);
            return false;
        }
    }
    return true;
}

CGrafcomp::NetworkEnd CGrafcomp::ReadNetwork(CLDData* ladder, const LDElemPtr& first, TreeList& trees,
                                             CSFCElemBase* owner)
{
    first->SetVisited(true);
    TreeNodePtr cur = MakeLeafNode(first);
    if (first->GetType() == LD_BLOCK_COMMENT) {
        trees.push_back(TreePtr::Make(cur, owner));
        return NetworkEnd::Built;
    }
    const bool limitColumns = HasInnerColumnLimit(owner);
    auto tooWide = [&](const CLDElement& e) {
        if (!limitColumns || e.GetLastCol() <= CLDData::nMaxColInner) return false;
        ReportError(msgcode::NetworkTooManyColumns, CONVERT_SRC_SFC, &e, owner, "", 0, CLDData::nMaxColInner + 1);
        return true;
    };
    auto shorted = [&](const TreeNodePtr& node) {
        const LDConnPtr& end = node->GetEndConn();
        if (!ladder->ConvergeConnector(end)) return false;
        LDElemPtr found = ladder->FindSelf(end);
        if (!found) return false;
        ReportError(msgcode::ShortCircuit, CONVERT_SRC_SFC, found.Get(), owner);
        return true;
    };

    if (tooWide(*first)) return NetworkEnd::Abort;
    bool hasOutput = false;
    int read = 1; // the elements the walk took
    if (!LeafTests(*cur, owner, hasOutput) || shorted(cur)) return NetworkEnd::Failed;
    std::vector<TreeNodePtr>& stack = m_vecWaiting;
    stack.clear();
    struct Emptied {
        std::vector<TreeNodePtr>& nodes;
        ~Emptied() { nodes.clear(); }
    } emptied{stack};
    auto join = [&](int kind) {
        TreeNodePtr top = std::move(stack.back());
        stack.pop_back();
        cur = MakeBranchNode(top, cur, kind);
    };
    for (;;) {
        while (!stack.empty()) {
            const CTreeNode& top = *stack.back();
            const CLDConnector* start = cur->GetStartConn().Get();
            const CLDConnector* end = cur->GetEndConn().Get();
            int relation = cur->GetRelation(top);
            if ((end->GetNumOfTailList() > 1 || end->GetNumOfHeadList() == 0) && relation == TREE_REL_PARALLEL) {
                if (!CheckParallelJoin(top, *cur, owner, CONVERT_SRC_SFC)) return NetworkEnd::Failed;
                join(TREE_PARALLEL);
                continue;
            }
            if (start->IsZeroOfNVstNumOfHeadList() && start->IsZeroOfNVstNumOfTailList() &&
                relation == TREE_REL_SERIES) {
                if (!CheckSeriesJoin(top, *cur, owner, CONVERT_SRC_SFC)) return NetworkEnd::Failed;
                join(TREE_SERIES);
                continue;
            }
            break;
        }

        bool backflow = false;
        LDElemPtr next = ladder->GetNextLDElem(cur->GetEndConn(), cur->GetStartConn(), backflow);
        if (next && tooWide(*next)) return NetworkEnd::Abort;
        if (backflow) {
            if (!CheckOpenCircuit(ladder, next, owner, CONVERT_SRC_SFC))
                ReportError(msgcode::Backflow, CONVERT_SRC_SFC, next.Get(), owner);
            return NetworkEnd::Failed;
        }
        if (next) {
            stack.push_back(std::move(cur));
            next->SetVisited(true);
            ++read;
            cur = MakeLeafNode(next);
            if (!LeafTests(*cur, owner, hasOutput) || shorted(cur)) return NetworkEnd::Failed;
            continue;
        }

        // The network's right end.
        const CLDConnector* end = cur->GetEndConn().Get();
        if (cur->GetClass() != TREE_CLASS_OUTPUT && end->GetNumOfHeadList() == 0 && end->GetNumOfTailList() <= 1) {
            ReportError(msgcode::OpenCircuit, CONVERT_SRC_SFC, end->GetTailList().empty() ? first.Get() : end->GetTailList().front(),
                        owner);
            return NetworkEnd::Failed;
        }
        if (!hasOutput) {
            ReportError(msgcode::NetworkWithoutOutput, CONVERT_SRC_SFC, first.Get(), owner);
            return NetworkEnd::Failed;
        }
        // Anything but one output from the rail to the right end, or a part of
        // the network the walk never reached, cannot be written as one tree.
        bool whole = stack.empty() && cur->GetClass() == TREE_CLASS_OUTPUT && cur->StartsAtRail() &&
                     end->GetNumOfHeadList() == 0;
        if (!whole || read != ladder->NetworkElementCount(first.Get())) {
            ladder->SetVisitedFlag(first);
            ReportError(msgcode::NetworkTooComplex, CONVERT_SRC_SFC, first.Get(), owner);
            return NetworkEnd::Failed;
        }
        trees.push_back(TreePtr::Make(cur, owner));
        return NetworkEnd::Built;
    }
}
