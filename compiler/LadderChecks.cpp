// The checks of ladder networks while they are read into trees, and the
// element tests they share with the ladder-to-model conversion.

#include "compiler/Grafcomp.h"

#include "defs/MessageCodes.h"
#include "model/LDData.h"

#include <set>
#include <vector>

namespace {

// The mnemonic of a box; "" for every other element.
std::string BoxName(const CLDElement* e) { return e && e->GetType() == LD_BOX ? e->GetInstructionName() : ""; }

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool IsEdgeOrInvert(const CLDElement* e)
{
    return e && (e->GetType() == LD_INVERT || e->GetType() == LD_CONTACT_RISE || e->GetType() == LD_CONTACT_FALL);
}

// The leftmost element of the node that is not a line; null when it holds only lines.
const CLDElement* FirstNonLine(const CTreeNode& node)
{
    std::vector<const CTreeNode*> todo{&node};
    while (!todo.empty()) {
        const CTreeNode* n = todo.back();
        todo.pop_back();
        if (n->IsLeaf()) {
            const CLDElement* e = n->GetElement().Get();
            if (e && !e->IsLine()) return e;
            continue;
        }
        if (n->GetRight()) todo.push_back(n->GetRight().get());
        if (n->GetLeft()) todo.push_back(n->GetLeft().get());
    }
    return nullptr;
}

// An "MC" box (not "MCR").
bool IsMasterControl(const CLDElement* e) { return BoxName(e) == "MC"; }

} // namespace

bool CGrafcomp::CheckShortAndBackflow(CLDData* ladder, const CSFCElemBase* sfcElem, int source)
{
    const LDConnPtr& collect = ladder->GetConvergeConnector();
    if (!collect || ladder->ConvergeConnector(collect) == 0) return true;
    // Copied: marking networks visited leaves the lists alone, but stay safe.
    std::vector<CLDElement*> found = collect->GetTailList();
    for (CLDElement* e : found)
        if (ladder->FindSelf(e)) {
            ReportError(msgcode::ShortCircuit, source, e, sfcElem);
            ladder->SetVisitedFlag(e);
        }
    for (CLDElement* e : found)
        if (!ladder->FindSelf(e)) {
            ReportError(msgcode::Backflow, source, e, sfcElem);
            ladder->SetVisitedFlag(e);
        }
    return false;
}

int CGrafcomp::CheckLeftRailConnection(CLDData* ladder, const CSFCElemBase* sfcElem, int source)
{
    auto check = [&](CLDElement* e) {
        if (e->IsVisited()) return false;
        int type = e->GetType();
        if (type == LD_HLINE || type == LD_VLINE || type == LD_BLOCK_COMMENT) {
            e->SetVisited(true);
            return false;
        }
        ReportError(msgcode::NetworkOffLeftRail, source, e, sfcElem);
        return true;
    };
    // The elements in key order, from the ladder's kept order while it stands.
    if (ladder->HasElemOrder()) {
        for (CLDElement* e : ladder->GetElemOrder())
            if (check(e)) return 1;
        return 0;
    }
    for (const auto& [key, e] : ladder->GetElemMap())
        if (check(e.Get())) return 1;
    return 0;
}

bool CGrafcomp::CheckOpenCircuit(CLDData* ladder, const LDElemPtr& elem, const CSFCElemBase* sfcElem, int source)
{
    (void)ladder;
    if (!elem) return false;
    // The elements that lead into the element, each once.
    std::vector<CLDElement*> stack{elem.Get()};
    std::set<CLDElement*> onStack{elem.Get()};
    CLDElement* cur = elem.Get();
    while (cur && !cur->IsVisited() && cur->GetStartConn() && cur->GetStartConn()->GetNumOfTailList() > 0) {
        bool pushed = false;
        for (CLDElement* t : cur->GetStartConn()->GetTailList())
            if (onStack.insert(t).second) {
                stack.push_back(t);
                pushed = true;
            }
        if (!pushed) break;
        cur = stack.back();
    }
    bool open = false;
    while (!stack.empty()) {
        CLDElement* e = stack.back();
        stack.pop_back();
        e->SetVisited(true);
        const LDConnPtr& start = e->GetStartConn();
        if (!start || start->GetNumOfTailList() != 0 || !e->GetSecondLink()) continue;
        // A dangling wire is left as drawn; any other element has an open left end.
        if (e->GetType() == LD_HLINE) continue;
        if (start->GetNumOfHeadList() < 2) {
            ReportError(msgcode::OpenCircuit, source, e, sfcElem);
            open = true;
        }
    }
    return open;
}

bool CGrafcomp::CheckParallelJoin(const CTreeNode& left, const CTreeNode& right, const CSFCElemBase* sfcElem,
                                  int source)
{
    bool ok = true;
    for (const CTreeNode* n : {&left, &right}) {
        CLDElement* first = n->FirstElement();
        if (n->GetClass() == TREE_CLASS_INPUT && IsEdgeOrInvert(first)) {
            ReportError(msgcode::EdgeInParallel, source, first, sfcElem);
            ok = false;
        }
    }
    CLDElement* firstRight = right.FirstElement();
    CLDElement* lastRight = right.LastElement();
    if (IsMasterControl(firstRight)) {
        ReportError(msgcode::ForMcWithOutputs, source, firstRight, sfcElem);
        ok = false;
    } else if (IsMasterControl(lastRight)) {
        ReportError(msgcode::ForMcWithOutputs, source, lastRight, sfcElem);
        ok = false;
    }
    for (CLDElement* first : {firstRight, left.FirstElement()})
        if (first && first->IsTrans()) {
            ReportError(msgcode::TransitionTooComplex, source, first, sfcElem);
            return false;
        }
    return ok;
}

bool CGrafcomp::CheckSeriesJoin(const CTreeNode& left, const CTreeNode& right, const CSFCElemBase* sfcElem,
                                int source)
{
    const LDElemPtr& step = left.GetElement();
    if (step && step->GetType() == LD_STEP_COIL && right.GetClass() != TREE_CLASS_STEP) {
        ReportError(msgcode::ElementMisplaced, source, step.Get(), sfcElem);
        return false;
    }
    // No condition follows an output in its row: the IL of such a row
    // would read back as another ladder (a branch beside the output).
    if (left.GetClass() == TREE_CLASS_OUTPUT) {
        const CLDElement* after = FirstNonLine(right);
        if (after && !after->IsOutput() && after->GetType() != LD_STEP_COIL) {
            ReportError(msgcode::ElementMisplaced, source, after, sfcElem);
            return false;
        }
    }
    return true;
}

bool CGrafcomp::CheckLeafPosition(const CTreeNode& node, int source)
{
    const CLDElement* e = node.GetElement().Get();
    if (!e) return true;
    const char* code = nullptr;
    if (node.StartsAtRail() && !CanStartAtRail(*e)) code = msgcode::NotOnLeftRail;
    else if (node.HasStepLink() && !CanFollowStep(*e)) code = msgcode::NotAfterStep;
    else if (!node.StartsAtRail() && !node.HasStepLink() && NeedsRail(*e)) code = msgcode::MustTouchLeftRail;
    if (!code) return true;
    ReportError(code, source, e, nullptr);
    return false;
}

bool CGrafcomp::CheckRailRule(const CTreeNode& node, const CSFCElemBase* sfcElem, int source)
{
    const CLDElement* e = node.GetElement().Get();
    if (!e || e->GetType() == LD_HLINE) return true;
    if (node.StartsAtRail()) {
        // In a step or transition the rail is the step's own.
        bool block = !sfcElem || sfcElem->GetType() == SFC_LAD_BLOCK;
        if (block ? CanStartAtRail(*e) : CanFollowStep(*e)) return true;
        ReportError(msgcode::NotOnLeftRail, source, e, sfcElem);
        return false;
    }
    if (!NeedsRail(*e)) return true;
    ReportError(msgcode::MustTouchLeftRail, source, e, sfcElem);
    return false;
}

bool CGrafcomp::CheckLoneStep(const CTreeNode& node, int source)
{
    const CLDElement* e = node.GetElement().Get();
    if (!e || e->GetType() != LD_STEP_COIL || !e->GetStartConn()) return true;
    bool alone = node.StartsAtRail() ? e->GetEndConn()->GetNumOfTailList() == 1
                                     : e->GetStartConn()->GetNumOfHeadList() == 1;
    if (alone) return true;
    ReportError(msgcode::StepCoilInParallel, source, e, nullptr);
    return false;
}

bool CGrafcomp::CheckMergeBranches(const TreeNodeStack& stack, const CLDElement& stepCoil, int source)
{
    for (const TreeNodePtr& n : stack) {
        const CLDElement* e = n ? n->GetElement().Get() : nullptr;
        if (e && e->GetType() == stepCoil.GetType() && e->GetText() == stepCoil.GetText()) {
            ReportError(msgcode::MergeStepRepeated, source, &stepCoil, nullptr);
            return false;
        }
    }
    return true;
}

bool CGrafcomp::IsStackReduced(const TreeNodeStack& stack)
{
    if (stack.IsEmpty()) return true;
    const TreeNodePtr& top = stack.front();
    return top && top->GetElement() && top->GetElement()->GetType() == LD_STEP_COIL;
}

bool CGrafcomp::LeadsToStep(const CLDElement& elem)
{
    std::vector<const CLDConnector*> todo;
    std::set<const CLDConnector*> seen;
    if (elem.GetEndConn()) {
        todo.push_back(elem.GetEndConn().Get());
        seen.insert(todo.back());
    }
    while (!todo.empty()) {
        const CLDConnector* c = todo.back();
        todo.pop_back();
        for (const CLDElement* e : c->GetHeadList()) {
            if (e->GetType() == LD_STEP_COIL) return true;
            if (e->GetEndConn() && seen.insert(e->GetEndConn().Get()).second) todo.push_back(e->GetEndConn().Get());
        }
    }
    return false;
}

namespace {
std::string FirstOperand(const CLDElement& e)
{
    std::vector<std::string> params = e.GetParamList();
    return params.empty() ? std::string() : params.front();
}

// The mnemonic of an output: "OUT", "SET", "RST" ... of a coil (which may
// carry its mnemonic, "SET S20") or the first word of a box.
std::string OutputName(const CLDElement& e)
{
    return e.GetType() == LD_COIL || e.GetType() == LD_BOX ? e.GetInstructionName() : "";
}
} // namespace

bool CGrafcomp::IsSetStep(const CLDElement& elem) const
{
    return OutputName(elem) == "SET" && IsStepOperand(FirstOperand(elem));
}

bool CGrafcomp::IsJumpOrResetTarget(const CLDElement& elem) const
{
    const std::string name = OutputName(elem);
    return (name == "OUT" || name == "RST") && IsStepOperand(FirstOperand(elem));
}

bool CGrafcomp::IsStepTarget(const CLDElement& elem) const { return IsJumpOrResetTarget(elem) || IsSetStep(elem); }

bool CGrafcomp::CanStartAtRail(const CLDElement& elem)
{
    switch (elem.GetType()) {
    case LD_CONTACT_RISE:
    case LD_CONTACT_FALL:
    case LD_COIL:
    case LD_INVERT: return false;
    case LD_BOX: {
        std::string name = elem.GetInstructionName();
        return Contains(name, "NEXT") || Contains(name, "MCR") || Contains(name, "LBL") || name == "RET" ||
               name == "TRANS";
    }
    default: return true;
    }
}

bool CGrafcomp::CanFollowStep(const CLDElement& elem)
{
    switch (elem.GetType()) {
    case LD_INVERT:
    case LD_CONTACT_RISE:
    case LD_CONTACT_FALL: return false;
    case LD_BOX: {
        std::string name = elem.GetInstructionName();
        return !Contains(name, "RET") && !Contains(name, "DRVI") && !Contains(name, "DRVA");
    }
    default: return true;
    }
}

bool CGrafcomp::NeedsRail(const CLDElement& elem)
{
    std::string name = BoxName(&elem);
    return Contains(name, "NEXT") || Contains(name, "MCR") || Contains(name, "LBL") || name == "RET";
}

void CGrafcomp::AttachPendingNetworks(CSFCElemBase& sfcElem, LDElemList& pending)
{
    for (const LDElemPtr& e : pending) sfcElem.GetInnerLDTreeList().push_back(TreePtr(new CTree(MakeLeafNode(e), &sfcElem)));
    pending.clear();
}
