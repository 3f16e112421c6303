// The SFC model as ladder networks in the step-ladder form
// (CGrafcomp::BuildLadderElements).
//
// Every step becomes one network that begins with the step's contact,
// followed in parallel by the step's actions and by the condition and
// targets of each transition that leaves it; a transition that joins several
// steps becomes a network of its own with the contacts of all of them in
// series; the targets are "SET"/"RST" boxes of a step and output coils of a
// jump; each chart ends with a "RET" network and ladder blocks are copied as
// they are. Comment networks of steps and transitions come out as networks
// of their own, where they are met.
//
// What cannot be written as one ladder network is refused at its element:
// a transition with a second condition network, or with a successor that is
// no step, jump or reset.

#include "compiler/Grafcomp.h"

#include "defs/MessageCodes.h"
#include "model/LDData.h"

namespace {

TreeNodePtr GeneratedLeaf(int type, const std::string& text)
{
    LDElemPtr e(CLDElement::CreateElem(type));
    e->SetText(text);
    e->SetGenerated();
    if (type == LD_BOX) e->SetWidth(static_cast<int>(e->GetParamList().size()) + 1);
    return CGrafcomp::MakeLeafNode(e);
}

bool IsCommentTree(const TreePtr& tree)
{
    const TreeNodePtr& root = tree ? tree->GetRoot() : TreeNodePtr();
    return root && root->IsLeaf() && root->GetElement() && root->GetElement()->GetType() == LD_BLOCK_COMMENT;
}

// Joins part to what was gathered: in parallel, the gathered part above.
void Gather(TreeNodePtr& gathered, const TreeNodePtr& part, int kind = TREE_PARALLEL)
{
    gathered = gathered ? CGrafcomp::MakeBranchNode(gathered, part, kind) : part;
}

} // namespace

bool CGrafcomp::BuildLadderElements(CSFCElemMap* map, TreeList& trees, int source)
{
    m_nErrorCount = 0;
    if (!map) return true;
    map->ClearCompileStatuses();
    CKeySet starts;
    map->GetAllStartElems(starts);
    CStack<CSFCElemBase*> pending;
    auto pushTails = [&](CSFCElemBase* e) {
        const auto& tails = e->GetTailList();
        for (auto it = tails.rbegin(); it != tails.rend(); ++it) pending.Push(*it);
    };
    for (long key : starts) {
        SFCElemPtr start;
        if (!map->Lookup(key, start) || start->GetVisitStatus() == 1) continue;
        if (!ConvertElementToNetworks(start.Get(), trees, source)) return false;
        pushTails(start.Get());
        while (!pending.IsEmpty()) {
            CSFCElemBase* e = PopReadyElement(pending);
            if (e->GetVisitStatus() == 1) continue;
            pushTails(e);
            if (!ConvertElementToNetworks(e, trees, source)) return false;
        }
        if (start->GetType() != SFC_LAD_BLOCK) {
            TreePtr ret(new CTree(GeneratedLeaf(LD_BOX, "RET")));
            ret->SetFlag(1);
            trees.push_back(ret);
        }
    }
    return true;
}

bool CGrafcomp::ConvertElementToNetworks(CSFCElemBase* elem, TreeList& trees, int source)
{
    elem->SetVisitStatus(1);
    TreeList& own = elem->GetInnerLDTreeList();
    for (TreePtr& tree : own)
        if (tree) tree->SetOwner(elem);
    const std::string address = elem->GetSoftAddr(true, nullptr);
    switch (elem->GetType()) {
    case SFC_LAD_BLOCK:
        for (TreePtr& tree : own) trees.push_back(tree);
        return true;
    case SFC_INIT_STEP:
    case SFC_STEP: {
        TreeNodePtr contact = GeneratedLeaf(LD_STEP_COIL, address);
        TreeNodePtr gathered;
        for (auto it = own.begin(); it != own.end();) {
            if (IsCommentTree(*it)) {
                trees.push_back(*it);
                it = own.erase(it);
                continue;
            }
            if (*it && (*it)->GetRoot()) Gather(gathered, (*it)->GetRoot());
            ++it;
        }
        const auto& tails = elem->GetTailList();
        if (tails.size() > 1 || (tails.size() == 1 && tails.front()->HeadSize() == 1)) {
            for (CSFCElemBase* trans : tails) {
                TreeNodePtr part;
                if (!BuildTransitionPart(trans, trees, part, source)) return false;
                Gather(gathered, part);
            }
        }
        if (!gathered && elem->GetType() == SFC_STEP) return true;
        TreeNodePtr root = gathered ? MakeBranchNode(contact, gathered, TREE_SERIES) : contact;
        trees.push_back(TreePtr(new CTree(root, elem)));
        return true;
    }
    case SFC_TRANS: {
        if (elem->HeadSize() < 2) return true;
        TreeNodePtr contacts;
        for (CSFCElemBase* head : elem->GetHeadList())
            Gather(contacts, GeneratedLeaf(LD_STEP_COIL, head->GetSoftAddr(true, nullptr)), TREE_SERIES);
        TreeNodePtr part;
        if (!BuildTransitionPart(elem, trees, part, source)) return false;
        // The contacts stand in series before the condition.
        TreeNodePtr root;
        if (part->IsLeaf() || part->GetKind() != TREE_SERIES)
            root = MakeBranchNode(contacts, part, TREE_SERIES);
        else
            root = MakeBranchNode(MakeBranchNode(contacts, part->GetLeft(), TREE_SERIES), part->GetRight(),
                                  TREE_SERIES);
        trees.push_back(TreePtr(new CTree(root, elem)));
        return true;
    }
    default: return true;
    }
}

bool CGrafcomp::BuildTransitionPart(CSFCElemBase* trans, TreeList& trees, TreeNodePtr& part, int source)
{
    part.reset();
    TreeNodePtr targets;
    for (CSFCElemBase* next : trans->GetTailList()) {
        const std::string address = next->GetSoftAddr(true, nullptr);
        switch (next->GetType()) {
        case SFC_INIT_STEP:
        case SFC_STEP: Gather(targets, GeneratedLeaf(LD_BOX, "SET " + address)); break;
        case SFC_JUMP: Gather(targets, GeneratedLeaf(LD_COIL, address)); break;
        case SFC_RESET: Gather(targets, GeneratedLeaf(LD_BOX, "RST " + address)); break;
        default:
            // Nothing a ladder can draw follows the transition.
            ReportError(msgcode::TransitionTooComplex, source == CONVERT_SRC_IL ? CONVERT_SRC_IL : CONVERT_SRC_SFC, nullptr, trans, "",
                        trans->GetRow());
            return false;
        }
    }
    if (!targets) {
        ReportError(msgcode::TransitionTooComplex, source == CONVERT_SRC_IL ? CONVERT_SRC_IL : CONVERT_SRC_SFC, nullptr, trans, "",
                    trans->GetRow());
        return false;
    }
    TreeList& own = trans->GetInnerLDTreeList();
    TreeNodePtr condition;
    for (auto it = own.begin(); it != own.end();) {
        if (IsCommentTree(*it)) {
            trees.push_back(*it);
            it = own.erase(it);
            continue;
        }
        if (*it && (*it)->GetRoot()) {
            if (condition) {
                // Its IL would join both; a ladder cannot.
                ReportAtNode(msgcode::TransitionTooComplex, source, (*it)->GetRoot().get(), trans);
                return false;
            }
            condition = (*it)->GetRoot();
        }
        ++it;
    }
    if (!condition || condition->IsLeaf()) {
        part = targets;
        return true;
    }
    // The transition's box is replaced by its targets.
    part = MakeBranchNode(condition->GetLeft(), targets, condition->GetKind());
    return true;
}
