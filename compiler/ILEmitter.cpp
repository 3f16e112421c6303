// The model as instruction-list lines.
//
// A chart is written network by network from its start elements (initial
// steps and ordinary ladder blocks): every step as "STL" and its body,
// every transition as its condition followed by "SET", "OUT" or "RST" of its
// successors, and "RET" after a network that held a step.
//
// A ladder network is written from its tree with an explicit work stack, so
// that trees of any depth are written without recursion. A condition is
// written in one of three ways: opening a new logic level ("LD"), joined
// by AND to what stands before it, or joined by OR. A parallel block that
// follows in series opens a level and is closed by "ANB"; a series block in
// parallel is closed by "ORB". The output branches after a common condition
// keep that condition on the output stack with "MPS", "MRD" and "MPP" (see
// OutputBranchPlan.h). Output branches straight on the rail (or on a step)
// are each a network of their own.

#include "compiler/Grafcomp.h"
#include "compiler/OutputBranchPlan.h"

#include "model/ILData.h"
#include "model/SFCData.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <vector>

namespace {

constexpr int k_nMaxInputDepth = 8;
constexpr int k_nMaxOutputStack = 8;

enum class Join { Open, And, Or };

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The text after the mnemonic's prefix, with one blank before the operands.
std::string Rest(const std::string& text, size_t skip)
{
    size_t b = text.find_first_not_of(' ', skip);
    return b == std::string::npos ? std::string() : text.substr(b);
}

std::string CompareForm(const std::string& text, const char* bit, const char* bitNot, const char* word)
{
    if (StartsWith(text, "LD")) return word + text.substr(2);
    if (StartsWith(text, "BLDI")) return std::string(bitNot) + " " + Rest(text, 4);
    if (StartsWith(text, "BLD")) return std::string(bit) + " " + Rest(text, 3);
    return text;
}

bool IsOutputElement(const CLDElement* e) { return e && (e->GetType() == LD_COIL || e->GetType() == LD_BOX); }

std::string BoxName(const CLDElement* e) { return e && e->GetType() == LD_BOX ? e->GetInstructionName() : ""; }

// The boxes a loop or master-control block opens: the only output of their network.
bool IsBlockOpener(const CLDElement* e)
{
    std::string name = BoxName(e);
    return name == "FOR" || name == "MC";
}

// The output branches of a parallel output block, top first, and the shape
// of the joins over them; the joins are marked emitted.
COutputBranchShape CollectBranches(const TreeNodePtr& block, std::vector<const TreeNodePtr*>& branches)
{
    COutputBranchShape shape;
    struct Visit {
        const TreeNodePtr* node;
        bool partsDone;
    };
    std::vector<Visit> todo{{&block, false}};
    std::vector<int> made; // the shape's nodes of the parts done, in order
    while (!todo.empty()) {
        const Visit v = todo.back();
        todo.pop_back();
        const TreeNodePtr& b = *v.node;
        if (b->IsLeaf() || b->GetKind() != TREE_PARALLEL || b->GetClass() != TREE_CLASS_OUTPUT) {
            branches.push_back(v.node);
            made.push_back(shape.AddBranch(!b->IsLeaf()));
        } else if (!v.partsDone) {
            b->SetEmitted();
            todo.push_back({v.node, true});
            todo.push_back({&b->GetRight(), false});
            todo.push_back({&b->GetLeft(), false});
        } else {
            const int lower = made.back();
            made.pop_back();
            const int upper = made.back();
            made.pop_back();
            made.push_back(shape.Join(upper, lower));
        }
    }
    return shape;
}

// One network being written.
class CNetworkWriter {
public:
    CNetworkWriter(CGrafcomp& conv, CTree& tree, CILData* il, CSFCElemBase* elem, int source)
        : m_conv(conv), m_tree(tree), m_il(il), m_elem(elem), m_source(source)
    {
    }

    bool Write()
    {
        const TreeNodePtr& root = m_tree.GetRoot();
        if (!root) return true;
        m_work.reserve(32);
        m_work.push_back({Op::Output, &root, Join::Open, true, nullptr});
        while (!m_work.empty()) {
            Item item = m_work.back();
            m_work.pop_back();
            if (!Step(item)) return false;
        }
        return true;
    }

private:
    enum class Op { Input, Output, Line };
    struct Item {
        Op op;
        const TreeNodePtr* node;
        Join join;      // Input: how the condition joins what stands before it
        bool atRail;    // Output: nothing stands before it
        const char* text; // Line: the join instruction
    };

    // Items are done last pushed first: push in reverse order.
    void Then(std::initializer_list<Item> items)
    {
        for (auto it = items.end(); it != items.begin();) m_work.push_back(*--it);
    }

    bool Step(const Item& item)
    {
        const TreeNodePtr& n = *item.node;
        switch (item.op) {
        case Op::Line: return JoinLine(item.text, *n);
        case Op::Input: return Input(n, item.join);
        case Op::Output: return Output(n, item.atRail);
        }
        return false;
    }

    bool Input(const TreeNodePtr& n, Join join)
    {
        if (n->IsLeaf()) return Leaf(n, join);
        // A block that cannot join as it stands opens a level of its own.
        if (join == Join::And && n->GetKind() == TREE_PARALLEL) {
            Then({{Op::Input, &n, Join::Open, false, nullptr}, {Op::Line, &n, Join::Open, false, "ANB"}});
            return true;
        }
        if (join == Join::Or && n->GetKind() == TREE_SERIES) {
            Then({{Op::Input, &n, Join::Open, false, nullptr}, {Op::Line, &n, Join::Open, false, "ORB"}});
            return true;
        }
        n->SetEmitted();
        Join second = n->GetKind() == TREE_SERIES ? Join::And : Join::Or;
        Then({{Op::Input, &n->GetLeft(), join, false, nullptr}, {Op::Input, &n->GetRight(), second, false, nullptr}});
        return true;
    }

    bool Output(const TreeNodePtr& n, bool atRail)
    {
        if (n->IsLeaf() || n->GetClass() != TREE_CLASS_OUTPUT) return Input(n, atRail ? Join::Open : Join::And);
        n->SetEmitted();
        if (n->GetKind() == TREE_SERIES) {
            const TreeNodePtr& left = n->GetLeft();
            if (left->GetClass() == TREE_CLASS_OUTPUT)
                Then({{Op::Output, &left, Join::Open, atRail, nullptr},
                      {Op::Output, &n->GetRight(), Join::Open, false, nullptr}});
            else
                Then({{Op::Input, &left, atRail ? Join::Open : Join::And, false, nullptr},
                      {Op::Output, &n->GetRight(), Join::Open, false, nullptr}});
            return true;
        }
        // The output branches of one parallel block, top first, and how they are joined.
        std::vector<const TreeNodePtr*> branches;
        const COutputBranchShape shape = CollectBranches(n, branches);
        std::vector<Item> items;
        if (atRail) {
            for (const TreeNodePtr* b : branches) items.push_back({Op::Output, b, Join::Open, true, nullptr});
        } else {
            std::vector<COutputBranchShape::structStep> steps;
            if (!shape.Plan(steps)) {
                // A block joined otherwise than from the top down is written as if it were.
                std::vector<bool> changes;
                for (const TreeNodePtr* b : branches) changes.push_back(!(*b)->IsLeaf());
                COutputBranchShape::TopDown(changes).Plan(steps);
            }
            for (const auto& step : steps) {
                if (step.nBranch >= 0) items.push_back({Op::Output, branches[step.nBranch], Join::Open, false, nullptr});
                else items.push_back({Op::Line, branches[step.nAt], Join::Open, false, step.szLine});
            }
        }
        for (auto it = items.rbegin(); it != items.rend(); ++it) m_work.push_back(*it);
        return true;
    }

    bool JoinLine(std::string_view text, const CTreeNode& at)
    {
        if (text == "MPS") {
            if (++m_nOutputStack > k_nMaxOutputStack && m_source != CONVERT_SRC_IL) {
                const TreeNodePtr& root = m_tree.GetRoot();
                m_conv.ReportAtNode("E1015", m_source, root.get(), m_elem);
                return false;
            }
        } else if (text == "MPP") {
            --m_nOutputStack;
        } else {
            --m_nInputDepth; // ANB, ORB
        }
        if (m_il) AddLine(std::string(text), at.LastElement()); // no text is made for a check alone
        return true;
    }

    bool Leaf(const TreeNodePtr& node, Join join)
    {
        CTreeNode& leaf = *node;
        const CLDElement* e = leaf.GetElement().Get();
        if (!e) return true;
        if (m_elem && !m_conv.CheckOutputPlacement(leaf, m_elem, m_source)) return false;
        if (IsOutputElement(e)) {
            bool opener = IsBlockOpener(e);
            if ((opener && m_nOutputs > 0) || (!opener && m_bBlockOpener)) {
                m_conv.ReportAtNode("E1083", m_source, &leaf, m_elem);
                return false;
            }
            ++m_nOutputs;
            m_bBlockOpener = m_bBlockOpener || opener;
        }
        std::string text;
        if (!ContactText(leaf, join, m_il ? &text : nullptr)) return false;
        if (m_nInputDepth > k_nMaxInputDepth && m_source != CONVERT_SRC_IL) {
            m_conv.ReportAtNode("E1012", m_source, &leaf, m_elem);
            return false;
        }
        if (!text.empty()) AddLine(text, e);
        return true;
    }

    // The instruction of one leaf, checked and counted; with no text wanted
    // (a check without IL) only checked and counted.
    bool ContactText(CTreeNode& leaf, Join join, std::string* text)
    {
        leaf.SetEmitted();
        const CLDElement& e = *leaf.GetElement();
        const std::string& operand = e.GetText();
        const auto give = [text](auto&& make) {
            if (text) *text = make();
        };
        switch (e.GetType()) {
        case LD_CONTACT_NO:
        case LD_CONTACT_NC: {
            bool closed = e.GetType() == LD_CONTACT_NC;
            if (join == Join::Open) {
                give([&] { return (closed ? "LDI " : "LD ") + operand; });
                ++m_nInputDepth;
            } else if (join == Join::And) {
                give([&] { return (closed ? "ANI " : "AND ") + operand; });
            } else {
                give([&] { return (closed ? "ORI " : "OR ") + operand; });
            }
            return true;
        }
        case LD_COMPARE:
            // Joined by AND or OR a compare takes that form and opens no level.
            if (join == Join::Open && (StartsWith(operand, "LD") || StartsWith(operand, "BLD"))) ++m_nInputDepth;
            give([&] {
                return join == Join::Open  ? operand
                       : join == Join::And ? CGrafcomp::CompareAndForm(operand)
                                           : CGrafcomp::CompareOrForm(operand);
            });
            return true;
        case LD_CONTACT_RISE:
        case LD_CONTACT_FALL:
        case LD_INVERT:
            // They act on the power flow before them: never in parallel, never first.
            if (join != Join::And) {
                m_conv.ReportAtNode("E1048", m_source, &leaf, m_elem);
                return false;
            }
            give([&] { return std::string(e.GetType() == LD_INVERT ? "INV" : e.GetType() == LD_CONTACT_RISE ? "EU" : "ED"); });
            return true;
        case LD_COIL: // "OUT Y0", "SET M0" ...; the transition coil gives no line
        case LD_BOX: give([&] { return e.IsTrans() ? std::string() : e.GetWholeInstruction(); }); return true;
        case LD_BLOCK_COMMENT: give([&] { return "//" + operand; }); return true;
        default: give([] { return std::string(); }); return true; // lines and step coils
        }
    }

    void AddLine(const std::string& text, const CLDElement* at)
    {
        if (!m_il) return;
        m_il->AddConvertLine(text, m_elem ? m_elem->GetRow() : -1, m_elem ? m_elem->GetCol() : -1,
                             at ? at->GetRow() : -1, at ? at->GetCol() : -1, m_source);
    }

    CGrafcomp& m_conv;
    CTree& m_tree;
    CILData* m_il;
    CSFCElemBase* m_elem;
    int m_source;
    std::vector<Item> m_work;
    int m_nInputDepth = 0;
    int m_nOutputStack = 0;
    int m_nOutputs = 0;
    bool m_bBlockOpener = false;
};

// A line of the chart itself (no ladder cell), committed at once.
void AddChartLine(CILData* il, const std::string& text, const CSFCElemBase* at, int source)
{
    il->AddConvertLine(text, at ? at->GetRow() : -1, at ? at->GetCol() : -1, -1, -1, source);
    il->CombinIL();
}

std::string Address(const CSFCElemBase* e) { return e->GetSoftAddr(true, nullptr); }

} // namespace

std::string CGrafcomp::CompareAndForm(const std::string& text) { return CompareForm(text, "BAND", "BANI", "AND"); }

std::string CGrafcomp::CompareOrForm(const std::string& text) { return CompareForm(text, "BOR", "BORI", "OR"); }

bool CGrafcomp::EmitNetworkIL(CTree& tree, CILData* il, CSFCElemBase* elem, int source)
{
    // Marks of an earlier pass (the model checks emit every network once) must not count.
    tree.ClearEmittedFlags();
    CNetworkWriter writer(*this, tree, il, elem, source);
    return writer.Write();
}

bool CGrafcomp::EmitTreeList(TreeList& trees, CILData* il, CSFCElemBase* elem, int source)
{
    for (TreePtr& tree : trees)
        if (!tree || !EmitNetworkIL(*tree, il, elem, source)) return false;
    return true;
}

CSFCElemBase* CGrafcomp::NextStartElement(const CSFCElemMap& map, const CSFCElemBase* prev)
{
    // The element's own key in the map: a model read from a ladder keys its
    // elements in the order they were made, not by their cells.
    long key = map.GetNextStartElem(0, 0);
    if (prev) {
        long at = prev->GetItemKey();
        SFCElemPtr there;
        if (!map.Lookup(at, there) || there.Get() != prev)
            for (const auto& [k, e] : map.Elements())
                if (e.Get() == prev) at = k;
        key = map.GetNextStartElem(at, 2);
    }
    SFCElemPtr found;
    if (key < 0 || !map.Lookup(key, found)) return nullptr;
    return found.Get();
}

CSFCElemBase* CGrafcomp::PopReadyElement(CStack<CSFCElemBase*>& stack)
{
    for (auto it = stack.begin(); it != stack.end(); ++it) {
        if ((*it)->IsAllHeadConfirmed()) {
            CSFCElemBase* e = *it;
            stack.erase(it);
            return e;
        }
    }
    return stack.Pop();
}

bool CGrafcomp::EmitCoils(CSFCElemBase* trans, CILData* il, int source)
{
    if (trans->GetVisitStatus() == 1) return true;
    trans->SetVisitStatus(1);
    CILData condition;
    if (!EmitTreeList(trans->GetInnerLDTreeList(), &condition, trans, source)) return false;
    if (trans->HeadSize() > 1)
        for (CSFCElemBase* step : trans->GetHeadList())
            if (!step->IsJumpOrReset()) AddChartLine(il, "STL " + Address(step), step, source);
    il->CombinIL(&condition);
    for (CSFCElemBase* next : trans->GetTailList()) {
        const char* form = next->GetType() == SFC_JUMP ? "OUT " : next->GetType() == SFC_RESET ? "RST " : "SET ";
        AddChartLine(il, form + Address(next), next, source);
    }
    return true;
}

bool CGrafcomp::EmitIL(CSFCData* model, CILData* il, int source)
{
    CSFCElemMap& map = *model->GetSFCMap();
    map.ClearCompileStatuses();
    CILData body;
    for (CSFCElemBase* start = NextStartElement(map, nullptr); start; start = NextStartElement(map, start)) {
        CStack<CSFCElemBase*> stack;
        stack.Push(start);
        bool hadStep = false;
        // Every element is handled and followed once, so that no link (a join
        // reached from two sides, a damaged chart's loop) writes it twice.
        std::set<CSFCElemBase*> followed;
        while (!stack.IsEmpty()) {
            CSFCElemBase* e = PopReadyElement(stack);
            if (!followed.insert(e).second) continue;
            if (e->IsStep()) {
                if (e->GetVisitStatus() == 1) continue;
                e->SetVisitStatus(1);
                hadStep = true;
                body.PrepairAddConvertText();
                if (!EmitTreeList(e->GetInnerLDTreeList(), &body, e, source)) return false;
                bool withLine = e->GetType() == SFC_INIT_STEP || body.HasPendingConvertText();
                if (!withLine) {
                    // An empty step joined by its only transition is written by that transition.
                    const auto& next = e->GetTailList();
                    withLine = !(next.empty() || (next.size() == 1 && next.front()->HeadSize() > 1));
                }
                if (withLine) AddChartLine(il, "STL " + Address(e), e, source);
                il->CombinIL(&body);
                if (e->TailSize() > 1)
                    for (CSFCElemBase* next : e->GetTailList())
                        if (next->GetType() == SFC_TRANS && !EmitCoils(next, il, source)) return false;
            } else if (e->GetType() == SFC_LAD_BLOCK) {
                if (e->GetVisitStatus() == 1) continue;
                e->SetVisitStatus(1);
                body.PrepairAddConvertText();
                if (!EmitTreeList(e->GetInnerLDTreeList(), &body, e, source)) return false;
                il->CombinIL(&body);
            } else if (e->GetType() == SFC_TRANS) {
                if (!EmitCoils(e, il, source)) return false;
            }
            for (CSFCElemBase* next : e->GetTailList()) stack.Push(next);
        }
        if (hadStep) AddChartLine(il, "RET", nullptr, source);
    }
    return true;
}
