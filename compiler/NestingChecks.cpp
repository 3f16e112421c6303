// FOR/NEXT loops and MC/MCR master-control blocks over the networks of one
// SFC element: a stack of the blocks still open, the newest on top.

#include "compiler/Grafcomp.h"

#include "defs/MessageCodes.h"
#include "model/StringHelpers.h"

namespace {

std::string BoxName(const TreeNodePtr& n)
{
    const CLDElement* e = n ? n->GetElement().Get() : nullptr;
    return e && e->GetType() == LD_BOX ? e->GetInstructionName() : "";
}

// The label of an MC or MCR box: its first operand in decimal form, so that
// "MC 1" closes with "MCR K1".
std::string Label(const CLDElement& e)
{
    std::vector<std::string> params = e.GetParamList();
    // A box without operands gets an empty label, so two such boxes count as matching.
    return params.empty() ? std::string() : ConvertToDEC(params.front());
}

constexpr int k_nMaxForNesting = 8;

} // namespace

int CGrafcomp::CountLeadingFor(const TreeNodeStack& nesting)
{
    int count = 0;
    for (const TreeNodePtr& n : nesting) {
        // The count ends at the first open block that is not a FOR, so an MC between loops
        // interrupts the run.
        if (BoxName(n) != "FOR") break;
        ++count;
    }
    return count;
}

bool CGrafcomp::IsMasterLabelUsed(const CTreeNode& mc, const TreeNodeStack& nesting)
{
    if (!mc.GetElement()) return false;
    std::string label = Label(*mc.GetElement());
    for (const TreeNodePtr& n : nesting)
        if (BoxName(n) == "MC" && Label(*n->GetElement()) == label) return true;
    return false;
}

bool CGrafcomp::CheckNesting(const TreeNodePtr& node, TreeNodeStack& nesting, const CSFCElemBase* sfcElem, int source)
{
    const CLDElement* e = node ? node->GetElement().Get() : nullptr;
    if (!e) return true;
    std::string name = BoxName(node);
    if (name == "FOR") {
        nesting.Push(node);
        // The new FOR is already on the stack and counts itself: with only loops open, the eighth
        // passes and the ninth is refused.
        if (CountLeadingFor(nesting) > k_nMaxForNesting) {
            ReportAtNode(msgcode::ForNestingTooDeep, source, node.get(), sfcElem);
            return false;
        }
    } else if (name == "MC") {
        // Looked up before the push, or the box would find its own label. Only blocks still open
        // are compared, so a label may be used again after its MCR.
        bool used = IsMasterLabelUsed(*node, nesting);
        nesting.Push(node);
        if (used) {
            ReportAtNode(msgcode::McLabelRepeated, source, node.get(), sfcElem);
            return false;
        }
    } else if (name == "NEXT") {
        // A NEXT can close only the newest block: FOR, MC 1, NEXT fails here because the MC is on
        // top, so loops and master-control blocks cannot cross.
        if (BoxName(nesting.Top()) != "FOR") {
            ReportAtNode(msgcode::ForNextUnmatched, source, node.get(), sfcElem);
            return false;
        }
        nesting.Pop();
    } else if (name == "MCR") {
        // This pointer keeps the MC node at hand, since its label is compared after the pop.
        TreeNodePtr top = nesting.Top();
        if (BoxName(top) != "MC") {
            ReportAtNode(msgcode::McMcrUnmatched, source, node.get(), sfcElem);
            return false;
        }
        nesting.Pop();
        if (Label(*top->GetElement()) != Label(*e)) {
            ReportAtNode(msgcode::McrLabelMismatch, source, node.get(), sfcElem);
            return false;
        }
    }
    return true;
}

// Must run after the element's last leaf: CheckNesting pops a block at its NEXT or MCR, so what
// remains was not closed.
bool CGrafcomp::CheckOpenBlocks(const TreeNodeStack& nesting, const CSFCElemBase* sfcElem, int source)
{
    for (const TreeNodePtr& n : nesting) {
        std::string name = BoxName(n);
        if (name == "FOR" || name == "MC") {
            ReportAtNode(name == "FOR" ? msgcode::ForNextUnmatched : msgcode::McMcrUnmatched, source, n.get(), sfcElem);
            return false;
        }
    }
    return true;
}
