// Reading a ladder program into the SFC model (CGrafcomp::BuildModelFromLD).
//
// The ladder is read network by network, each reduced to a series/parallel
// tree as in LadderTrees.cpp, while the step-ladder form is recognised on
// the way:
// - a step coil on the left rail opens (or continues) a step; the branches
//   hanging on it are actions of the step or transition branches, which end
//   in a "SET", an output coil or a "RST" of a step address: the first such
//   target of a branch becomes the transition's "TRANS" box, further targets
//   at the same point are further successors of that transition;
// - step coils in series (not on the rail) merge in parallel: the transition
//   after them has all of them as predecessors;
// - a "RET" on the rail closes the chart network;
// - every other network outside a chart is ordinary ladder and goes into a
//   ladder block "LAD0", "LAD1" ...; consecutive ones share a block;
// - comment rows wait for the element that receives the next network.
//
// Model elements stand at the ladder cells they came from (the chart layout
// places them later) and enter the map under a running key, so the map's
// order is the order they were made in. A fault stops only its network: the
// network is marked visited and the next one is read, so one call reports
// every faulty network; the model checks run only when none failed.

#include "compiler/Grafcomp.h"

#include "defs/MessageCodes.h"
#include "model/LDData.h"
#include "model/SFCData.h"
#include "platform/TextCodec.h"

namespace {

int NumberOf(const LDConnPtr& conn) { return conn ? conn->GetNumber() : -2; }

// The rightmost leaf of a node (the node itself for a leaf).
const CTreeNode* RightmostLeaf(const CTreeNode* n)
{
    while (n && !n->IsLeaf()) n = n->GetRight().get();
    return n;
}

bool IsRetBox(const CLDElement* e) { return e && e->GetType() == LD_BOX && e->GetInstructionName() == "RET"; }

// The operand of a "SET"/"RST" text: from its fourth character, blanks skipped.
std::string TargetAfterMnemonic(const std::string& text)
{
    std::string target = text.size() > 3 ? text.substr(3) : std::string();
    size_t first = target.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : target.substr(first);
}

void Link(CSFCElemBase* before, CSFCElemBase* after)
{
    before->AddTail(after);
    after->AddHead(before);
}

class CLDModelReader {
public:
    CLDModelReader(CGrafcomp& owner, CLDData& ladder, CSFCData& model)
        : m_gc(owner), m_ladder(ladder), m_map(*model.GetSFCMap())
    {
    }
    bool Run();

private:
    // What one pass of the reduction loop leaves.
    enum class Pass { Again, Advance, Failed };

    bool ReadNetwork(const LDElemPtr& first);
    Pass Reduce();
    Pass Decide();
    Pass StepOnRail(const CLDElement& coil);
    Pass Merge(const CLDElement& coil);
    Pass Target(CLDElement& elem, bool set);
    bool Advance(bool& finished);
    bool Finish();

    bool Fail(const std::string& code, const CLDElement* at)
    {
        m_gc.ReportError(code, CONVERT_SRC_LD, at, nullptr);
        return false;
    }
    Pass Refuse(const std::string& code, const CLDElement* at)
    {
        Fail(code, at);
        return Pass::Failed;
    }
    bool Shorted(const TreeNodePtr& node)
    {
        const LDConnPtr& end = node->GetEndConn();
        if (!m_ladder.ConvergeConnector(end)) return false;
        LDElemPtr found = m_ladder.FindSelf(end);
        if (!found) return false;
        Fail(msgcode::ShortCircuit, found.Get());
        return true;
    }
    // Enters a new element made at the ladder element.
    void Enter(const SFCElemPtr& e, const CLDElement& at, bool inChart = true)
    {
        e->SetCoordinate(at.GetRow(), at.GetCol());
        if (inChart) e->SetNetworkID(m_nSFCNet);
        m_map.SetAt(m_nNextKey++, e);
    }
    SFCElemPtr NewTransition(const CLDElement& at)
    {
        SFCElemPtr t(CSFCElemBase::CreateElem(SFC_TRANS));
        Enter(t, at);
        return t;
    }
    void AppendTree(CSFCElemBase* to, const TreeNodePtr& root)
    {
        CGrafcomp::AttachPendingNetworks(*to, m_lstPending);
        to->GetInnerLDTreeList().push_back(TreePtr(new CTree(root, to)));
    }
    // The step or ladder block that carries the address anywhere in the model.
    SFCElemPtr UsedAnywhere(const std::string& address) const
    {
        for (const auto& [key, e] : m_map.Elements())
            if (e->IsUniqueAddress() && platform::g_fEqualsNoCase(e->GetText(), address)) return e;
        return {};
    }
    bool IsCurrent(int type) const { return m_pCurrent && m_pCurrent->GetType() == type; }
    bool InChartElement() const { return m_pCurrent && m_pCurrent->GetType() != SFC_LAD_BLOCK; }
    bool IsCurrentTransition() const { return IsCurrent(SFC_TRANS); }
    bool IsCurrentStep() const { return m_pCurrent && m_pCurrent->IsStep(); }

    CGrafcomp& m_gc;
    CLDData& m_ladder;
    CSFCElemMap& m_map;

    // The whole reading.
    bool m_bResult = true;
    long m_nNextKey = 0;
    int m_nBlockCounter = 0;
    int m_nSFCNet = 0;
    bool m_bInitSeen = false;
    SFCElemPtr m_pCurrent;
    SFCElemPtr m_pLastStep;
    LDElemList m_lstPending;
    LDElemPtr m_pLastComment;
    LDElemPtr m_pLastFirst;

    // One network.
    LDElemPtr m_pFirst;
    bool m_bOutput = false;
    bool m_bMerge = false;
    TreeNodeStack m_stack;
    CLDElement* m_pPrevElem = nullptr;
    TreeNodePtr m_pCur;
    TreeNodePtr m_pPrevNode;
};

bool CLDModelReader::Run()
{
    m_ladder.SetAllCommsConn();
    if (!m_gc.CheckShortAndBackflow(&m_ladder, nullptr, CONVERT_SRC_LD)) return false;
    for (LDElemPtr first = m_ladder.GetFirstLDElem(); first; first = m_ladder.GetFirstLDElem(first->GetMapKey())) {
        if (!ReadNetwork(first)) {
            m_ladder.SetVisitedFlag(first);
            m_bResult = false;
        }
    }
    return Finish();
}

bool CLDModelReader::Finish()
{
    if (!m_bResult) return false;
    if (m_gc.CheckLeftRailConnection(&m_ladder, nullptr, CONVERT_SRC_LD) != 0) return false;
    if (m_bInitSeen) return Fail(msgcode::ChartWithoutRet, m_pLastFirst.Get());
    if (!m_gc.CheckModel(&m_map, CONVERT_SRC_LD)) return false;
    if (!m_gc.CheckNetworks(&m_map, CONVERT_SRC_LD)) return false;
    if (!m_lstPending.empty()) {
        SFCElemPtr block = CGrafcomp::CreateLadderBlock(m_nBlockCounter++);
        Enter(block, *m_pLastComment, false);
        CGrafcomp::AttachPendingNetworks(*block, m_lstPending);
    }
    return true;
}

bool CLDModelReader::ReadNetwork(const LDElemPtr& first)
{
    m_stack.clear();
    first->SetVisited(true);
    if (first->GetType() == LD_BLOCK_COMMENT) {
        m_lstPending.push_back(first);
        m_pLastComment = first;
        return true;
    }
    m_pFirst = m_pLastFirst = first;
    m_pCur = CGrafcomp::MakeLeafNode(first);
    m_pPrevNode.reset();
    m_pPrevElem = nullptr;
    if (!m_gc.CheckLoneStep(*m_pCur, CONVERT_SRC_LD)) return false;
    m_ladder.AddNetwork(first->GetRow());
    if (Shorted(m_pCur)) return false;
    m_bOutput = m_bMerge = false;
    for (;;) {
        Pass pass = Reduce();
        if (pass == Pass::Failed) return false;
        if (pass == Pass::Again) continue;
        bool finished = false;
        if (!Advance(finished)) return false;
        if (finished) return true;
    }
}

CLDModelReader::Pass CLDModelReader::Reduce()
{
    // Finished output branches and step targets leave the stack.
    while (!m_stack.IsEmpty()) {
        const TreeNodePtr top = m_stack.Top();
        if (top->GetClass() == TREE_CLASS_OUTPUT && (top->HasStepLink() || top->StartsAtRail()) &&
            top->GetEndConn()->GetNumOfHeadList() == 0) {
            m_stack.Pop();
            continue;
        }
        if (InChartElement() && top->GetElement() && m_gc.IsStepTarget(*top->GetElement())) {
            m_stack.Pop();
            continue;
        }
        break;
    }

    // Leaf tests.
    const CLDElement* e = m_pCur->GetElement().Get();
    if (e) {
        if (!m_stack.IsEmpty() && !m_stack.Top()->IsHLine() && !m_gc.CheckLeafPosition(*m_pCur, CONVERT_SRC_LD))
            return Pass::Failed;
        const int type = e->GetType();
        if (type == LD_COIL || type == LD_BOX || type == LD_STEP_COIL) m_bOutput = true;
        const bool tested = type != LD_HLINE && type != LD_COIL && type != LD_BOX &&
                            !(type == LD_STEP_COIL && m_pCur->StartsAtRail());
        const LDConnPtr& end = m_pCur->GetEndConn();
        if (tested && end && end->IsZeroOfNVstNumOfHeadList() && end->GetNumOfTailList() < 2) {
            Fail(msgcode::OpenCircuit, e);
            return Pass::Failed;
        }
    }

    // A completed branch hanging on a step: an action of the step or the
    // condition of the transition.
    if (m_pCur->GetClass() == TREE_CLASS_OUTPUT && m_pCur->HasStepLink() &&
        m_pCur->GetEndConn()->IsZeroOfNVstNumOfHeadList()) {
        const int n = m_pCur->CountTransBoxes();
        const bool target = e && m_gc.IsStepTarget(*e);
        if (IsCurrentTransition()) {
            if (n > 1 || (n == 1 && !m_pCurrent->GetInnerLDTreeList().empty())) {
                // Two conditions of one transition cannot be written as one.
                Fail(msgcode::TransitionTooComplex, m_pCur->FirstElement());
                return Pass::Failed;
            }
            if (n == 1) AppendTree(m_pCurrent.Get(), m_pCur);
            else if (!target && m_pLastStep) AppendTree(m_pLastStep.Get(), m_pCur);
        } else if (IsCurrentStep() && n == 0 && !target) {
            AppendTree(m_pLastStep.Get(), m_pCur);
        }
    }

    const TreeNodePtr top = m_stack.Top();
    if (top) {
        const int relation = m_pCur->GetRelation(*top);
        const CLDElement* topElem = top->GetElement().Get();
        const LDConnPtr& end = m_pCur->GetEndConn();
        if ((end->GetNumOfTailList() > 1 || end->IsZeroOfNVstNumOfHeadList()) && relation == TREE_REL_PARALLEL) {
            // Each transition branch stays a branch of its own.
            const bool separate =
                InChartElement() && ((e && m_gc.IsStepTarget(*e)) || (topElem && m_gc.IsStepTarget(*topElem)));
            if (!separate) {
                if (!m_gc.CheckParallelJoin(*top, *m_pCur, nullptr, CONVERT_SRC_LD)) return Pass::Failed;
                m_stack.Pop();
                m_pCur = CGrafcomp::MakeBranchNode(top, m_pCur, TREE_PARALLEL);
                m_pCur->UpdateStepLink(top.get());
                return Pass::Again;
            }
        }
        const LDConnPtr& start = m_pCur->GetStartConn();
        if (start->IsZeroOfNVstNumOfHeadList() && start->IsZeroOfNVstNumOfTailList() &&
            relation == TREE_REL_SERIES) {
            const bool kept = (topElem && topElem->GetType() == LD_STEP_COIL) ||
                              (InChartElement() && e && m_gc.IsStepTarget(*e));
            if (!kept) {
                if (!m_gc.CheckSeriesJoin(*top, *m_pCur, nullptr, CONVERT_SRC_LD)) return Pass::Failed;
                m_stack.Pop();
                m_pCur = CGrafcomp::MakeBranchNode(top, m_pCur, TREE_SERIES);
                m_pCur->UpdateStepLink(top.get());
                return Pass::Again;
            }
        }
    }
    return Decide();
}

CLDModelReader::Pass CLDModelReader::Decide()
{
    CLDElement* e = m_pCur->GetElement().Get();
    if (!e) return Pass::Advance;
    if (!m_gc.CheckLeafPosition(*m_pCur, CONVERT_SRC_LD)) return Pass::Failed;
    const bool atRail = m_pCur->StartsAtRail();
    if (e->GetType() == LD_STEP_COIL && !m_pCur->IsEmitted()) {
        if (atRail) {
            m_pCur->SetEmitted();
            return StepOnRail(*e);
        }
        if (m_pPrevElem && m_pPrevElem->GetType() == LD_STEP_COIL) {
            m_pCur->SetEmitted();
            return Merge(*e);
        }
    }
    if (m_gc.IsSetStep(*e)) return InChartElement() ? Target(*e, true) : Pass::Advance;
    if (m_gc.IsJumpOrResetTarget(*e)) return InChartElement() ? Target(*e, false) : Pass::Advance;
    if (IsRetBox(e)) {
        if (!atRail) return Refuse(msgcode::MustTouchLeftRail, e);
        if (!m_bInitSeen) return Refuse(msgcode::RetWithoutChart, e);
        if (m_bResult && m_pCurrent) CGrafcomp::AttachPendingNetworks(*m_pCurrent, m_lstPending);
        m_bInitSeen = false;
        ++m_nSFCNet;
        return Pass::Advance;
    }
    if (atRail && m_pCur->GetClass() != TREE_CLASS_STEP && e->GetType() != LD_HLINE) {
        if (m_bInitSeen) return Refuse(msgcode::LadderBlockInsideChart, e);
        if (!IsCurrent(SFC_LAD_BLOCK)) {
            SFCElemPtr block = CGrafcomp::CreateLadderBlock(m_nBlockCounter++);
            Enter(block, *e, false);
            m_pCurrent = block;
        }
    }
    return Pass::Advance;
}

CLDModelReader::Pass CLDModelReader::StepOnRail(const CLDElement& coil)
{
    const std::string& address = coil.GetText();
    const bool initial = CGrafcomp::IsInitialStepAddress(address);
    SFCElemPtr step = CGrafcomp::FindElement(m_map, address, initial ? SFC_INIT_STEP : SFC_STEP, m_nSFCNet);
    if (step) {
        // A step read again must continue into a merge.
        if (!step->GetInnerLDTreeList().empty() && step != m_pLastStep && !CGrafcomp::LeadsToStep(coil)) {
            if (initial) m_bInitSeen = true;
            return Refuse(msgcode::StepRepeated, &coil);
        }
    } else {
        if (UsedAnywhere(address)) return Refuse(msgcode::StepRepeated, &coil);
        if (initial) {
            if (m_bInitSeen) return Refuse(msgcode::OneInitialStep, &coil);
            m_bInitSeen = true;
            step = CGrafcomp::CreateInitialStep(address);
        } else {
            if (!m_bInitSeen) return Refuse(msgcode::PlainStepStartsChart, &coil);
            step = CGrafcomp::CreateStep(address);
        }
        Enter(step, coil);
    }
    step->SetNetworkID(m_nSFCNet);
    m_pCurrent = m_pLastStep = step;
    return Pass::Advance;
}

CLDModelReader::Pass CLDModelReader::Merge(const CLDElement& coil)
{
    m_bMerge = true;
    if (!m_gc.CheckMergeBranches(m_stack, coil, CONVERT_SRC_LD)) {
        // Reported; the merge is still built so that the rest reads on.
        m_ladder.SetVisitedFlag(m_pFirst);
        m_bResult = false;
    }
    auto stepNamed = [&]() {
        SFCElemPtr step = UsedAnywhere(coil.GetText());
        if (!step) {
            step = CGrafcomp::CreateStepFor(coil.GetText());
            Enter(step, coil);
        }
        return step;
    };
    if (IsCurrentStep()) {
        SFCElemPtr trans = NewTransition(coil);
        Link(m_pCurrent.Get(), trans.Get());
        Link(stepNamed().Get(), trans.Get());
        m_pCurrent = trans;
    } else if (IsCurrentTransition()) {
        Link(stepNamed().Get(), m_pCurrent.Get());
    }
    return Pass::Advance;
}

CLDModelReader::Pass CLDModelReader::Target(CLDElement& elem, bool set)
{
    const bool jump = !set && elem.GetType() == LD_COIL && elem.GetInstructionName() == "OUT";
    const std::string target = jump ? elem.GetText() : TargetAfterMnemonic(elem.GetText());
    const CTreeNode* prevLeaf = RightmostLeaf(m_pPrevNode.get());
    const bool sameTransition = IsCurrentTransition() && m_pPrevElem &&
                                (m_gc.IsStepTarget(*m_pPrevElem) || m_pPrevElem->IsTrans()) && prevLeaf &&
                                NumberOf(prevLeaf->GetStartConn()) == NumberOf(m_pCur->GetStartConn());
    // A new transition is made before its target (the map keeps the order).
    SFCElemPtr trans;
    if (!sameTransition) trans = m_bMerge && IsCurrentTransition() ? m_pCurrent : NewTransition(elem);
    SFCElemPtr next;
    if (set) {
        SFCElemPtr initial = CGrafcomp::FindElement(m_map, target, SFC_INIT_STEP, m_nSFCNet);
        SFCElemPtr step = CGrafcomp::FindElement(m_map, target, SFC_STEP, m_nSFCNet);
        if (sameTransition) {
            next = initial ? initial : step;
            if (!next) {
                if (UsedAnywhere(target)) {
                    next = SFCElemPtr(CSFCElemBase::CreateElem(SFC_JUMP));
                    next->SetSoftAddr(target);
                } else {
                    next = CGrafcomp::CreateStepFor(target);
                }
                Enter(next, elem);
            }
        } else if (CGrafcomp::IsInitialStepAddress(target)) {
            if (!initial) return Refuse(msgcode::OneInitialStep, &elem);
            next = initial;
        } else {
            if (!step) {
                if (UsedAnywhere(target)) return Refuse(msgcode::StepRepeated, &elem);
                next = CGrafcomp::CreateStep(target);
                Enter(next, elem);
            } else {
                next = step;
            }
        }
    } else {
        const int type = jump ? SFC_JUMP : SFC_RESET;
        next = CGrafcomp::FindElement(m_map, target, type, m_nSFCNet);
        if (!next) {
            next = CGrafcomp::CreateJumpOrReset(elem);
            Enter(next, elem);
        }
    }

    if (sameTransition) {
        Link(m_pCurrent.Get(), next.Get());
        // The target takes no further part in the tree.
        m_pCur = m_pPrevNode;
        if (m_stack.Top() == m_pCur) m_stack.Pop();
        return Pass::Again;
    }
    if (m_bMerge) {
        Link(trans.Get(), next.Get());
    } else if (IsCurrentTransition()) {
        // A further branch of the same step(s).
        for (CSFCElemBase* head : m_pCurrent->GetHeadList()) Link(head, trans.Get());
        Link(trans.Get(), next.Get());
    } else {
        Link(m_pCurrent.Get(), trans.Get());
        Link(trans.Get(), next.Get());
    }
    m_pCurrent = trans;
    // The branch now ends in the transition's box, and is read again so
    // that it joins its condition.
    elem.MakeTransBox();
    return Pass::Again;
}

bool CLDModelReader::Advance(bool& finished)
{
    if (const CLDElement* e = m_pCur->GetElement().Get(); e && e->GetType() != LD_HLINE)
        m_pPrevElem = m_pCur->GetElement().Get();
    bool backflow = false;
    LDElemPtr next = m_ladder.GetNextLDElem(m_pCur->GetEndConn(), m_pCur->GetStartConn(), backflow);
    if (backflow) {
        if (!m_gc.CheckOpenCircuit(&m_ladder, next, nullptr, CONVERT_SRC_LD)) Fail(msgcode::Backflow, next.Get());
        return false;
    }
    if (next) {
        next->SetVisited(true);
        if (!m_pCur->IsHLine()) m_pPrevNode = m_pCur;
        m_stack.Push(m_pCur);
        m_pCur = CGrafcomp::MakeLeafNode(next);
        if (Shorted(m_pCur) || !m_gc.CheckLoneStep(*m_pCur, CONVERT_SRC_LD)) return false;
        const CTreeNode* prev = m_pPrevNode.get();
        if (prev && (prev->GetClass() == TREE_CLASS_STEP ||
                     (prev->HasStepLink() && NumberOf(prev->GetStartConn()) == NumberOf(m_pCur->GetStartConn()))))
            m_pCur->UpdateStepLink(prev);
        else
            m_pCur->UpdateStepLinkFromStart();
        return true;
    }

    // The network's right end.
    const LDConnPtr& end = m_pCur->GetEndConn();
    const int cls = m_pCur->GetClass();
    if (cls != TREE_CLASS_OUTPUT && cls != TREE_CLASS_STEP && end->GetNumOfHeadList() == 0 &&
        end->GetNumOfTailList() < 2)
        return Fail(msgcode::OpenCircuit, end->GetTailList().empty() ? m_pFirst.Get() : end->GetTailList().front());
    if (!m_bOutput) return Fail(msgcode::NetworkWithoutOutput, m_pFirst.Get());
    // What the stack still holds, or a part of the network the walk never
    // reached, cannot be written as one tree.
    if (!CGrafcomp::IsStackReduced(m_stack) || m_ladder.SetVisitedFlag(m_pFirst) != 0)
        return Fail(msgcode::NetworkTooComplex, m_pFirst.Get());
    if (cls == TREE_CLASS_OUTPUT && m_pCur->StartsAtRail() && end->GetNumOfHeadList() == 0 &&
        !IsRetBox(m_pCur->GetElement().Get()) && m_pCurrent)
        AppendTree(m_pCurrent.Get(), m_pCur);
    finished = true;
    return true;
}

} // namespace

bool CGrafcomp::BuildModelFromLD(CLDData* ladder, CSFCData* model)
{
    if (!ladder || !model) return false;
    CLDModelReader reader(*this, *ladder, *model);
    return reader.Run();
}
