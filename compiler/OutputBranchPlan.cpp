// The output-stack lines of a block of output branches (see OutputBranchPlan.h).

#include "compiler/OutputBranchPlan.h"

#include <cstddef>

namespace {

// Plan compares these texts by address, not by content, so each stack line has to be one of these
// three constants.
constexpr const char* k_szPush = "MPS";
constexpr const char* k_szRead = "MRD";
constexpr const char* k_szPop = "MPP";

} // namespace

// Returns the node number, which Join takes, not the branch number. The two drift apart once a
// join is made: with B0 and B1 as nodes 0 and 1 and their join as node 2, the next branch is node
// 3 but branch 2.
int COutputBranchShape::AddBranch(bool changes)
{
    structNode node;
    node.nBranch = m_nBranches++;
    node.bChanges = changes;
    m_nodes.push_back(node);
    return static_cast<int>(m_nodes.size()) - 1;
}

int COutputBranchShape::Join(int upper, int lower)
{
    structNode node;
    node.nUpper = upper;
    node.nLower = lower;
    m_nodes.push_back(node);
    const int made = static_cast<int>(m_nodes.size()) - 1;
    // Both indexes must come from earlier AddBranch or Join calls, as they are used unchecked.
    m_nodes[upper].nParent = made;
    m_nodes[lower].nParent = made;
    return made;
}

COutputBranchShape COutputBranchShape::TopDown(const std::vector<bool>& changes)
{
    COutputBranchShape shape;
    int block = -1;
    for (bool change : changes) {
        const int branch = shape.AddBranch(change);
        block = block < 0 ? branch : shape.Join(block, branch);
    }
    return shape;
}

bool COutputBranchShape::Plan(std::vector<structStep>& steps) const
{
    steps.clear();
    if (m_nodes.empty()) return true;
    const std::size_t count = m_nodes.size();
    // A node's parts are made before it, so its number is above theirs: the
    // facts that come from below are gathered upwards, those from above downwards.
    auto changingBranch = [&](int n) { return m_nodes[n].nBranch >= 0 && m_nodes[n].bChanges; };
    auto notLone = [&](int n) { return m_nodes[n].nBranch < 0 || m_nodes[n].bChanges; };
    std::vector<char> changingBelow(count, 0), changingOperand(count, 0), keeps(count, 0), keptAbove(count, 0),
        operandAbove(count, 0);
    // The lowest branch under each node; a join takes it from its lower part. It becomes nAt, so
    // the lines of one join all stand at that join's last branch.
    std::vector<int> last(count, -1);
    for (std::size_t n = 0; n < count; ++n) {
        const structNode& node = m_nodes[n];
        if (node.nBranch >= 0) {
            last[n] = node.nBranch;
            continue;
        }
        last[n] = last[node.nLower];
        changingOperand[n] = changingBranch(node.nUpper) || changingBranch(node.nLower);
        changingBelow[n] = changingOperand[n] || changingBelow[node.nUpper] || changingBelow[node.nLower];
    }
    // Parents have higher numbers, so counting down settles a parent's flags before its parts read
    // them.
    for (std::size_t i = count; i-- > 0;) {
        const structNode& node = m_nodes[i];
        if (node.nBranch >= 0) continue;
        if (node.nParent < 0) {
            keeps[i] = changingBranch(node.nUpper) || changingBelow[i];
            continue;
        }
        // Whether a join above this one, within the block, has a changing branch as an operand.
        operandAbove[i] = operandAbove[node.nParent] || changingOperand[node.nParent];
        keeps[i] = changingOperand[i] && !operandAbove[i];
        keptAbove[i] = keptAbove[node.nParent] || keeps[node.nParent];
    }
    // Three changing branches joined from the top give MPS B0 MRD B1 MPP B2: the outer join pushes
    // and later pops, and the inner one, which does not keep, reads because a join above it does.
    auto between = [&](int n) -> const char* {
        const structNode& node = m_nodes[n];
        if (!keeps[n]) return keptAbove[n] && notLone(node.nUpper) ? k_szRead : nullptr;
        if (node.nParent < 0) return notLone(node.nUpper) || notLone(node.nLower) ? k_szPop : nullptr;
        if (notLone(node.nUpper) && notLone(node.nLower)) return k_szRead;
        if (notLone(node.nUpper)) return k_szPop;
        return nullptr;
    };
    auto closing = [&](int n) -> const char* {
        const structNode& node = m_nodes[n];
        return keeps[n] && node.nParent >= 0 && notLone(node.nLower) ? k_szPop : nullptr;
    };

    // The depth is followed while the lines are written; a read or pop at depth 0 marks the plan
    // unsound, yet the step is still added, so steps is filled even when the result is false.
    int depth = 0;
    bool sound = true;
    auto line = [&](const char* text, int at) {
        if (!text) return;
        if (text == k_szPush) ++depth;
        else if (depth == 0) sound = false;
        else if (text == k_szPop) --depth;
        steps.push_back({-1, text, last[at]});
    };
    struct Visit {
        int node;
        int phase; // 0 entering, 1 between its parts, 2 after them
    };
    std::vector<Visit> todo{{static_cast<int>(count) - 1, 0}};
    while (!todo.empty()) {
        const Visit v = todo.back();
        todo.pop_back();
        const structNode& node = m_nodes[v.node];
        if (node.nBranch >= 0) {
            steps.push_back({node.nBranch, nullptr, -1});
            continue;
        }
        if (v.phase == 0) {
            if (keeps[v.node]) line(k_szPush, v.node);
            // The node's next phase is pushed before its part, so the part with all below it is
            // written first when the stack is popped.
            todo.push_back({v.node, 1});
            todo.push_back({node.nUpper, 0});
        } else if (v.phase == 1) {
            line(between(v.node), v.node);
            todo.push_back({v.node, 2});
            todo.push_back({node.nLower, 0});
        } else {
            line(closing(v.node), v.node);
        }
    }
    return sound && depth == 0;
}
