#pragma once
// Where the output-stack lines ("MPS", "MRD", "MPP") stand among the output
// branches that follow one condition.
//
// A block of output branches is a tree of parallel joins over its branches.
// A branch either is a lone output (a coil or a box), which leaves the
// condition as it is, or changes the condition before its outputs (a
// contact, a block, an edge in series before them); a join is never a lone
// output.
// - A join keeps the condition on the stack ("MPS" before its upper part)
//   when one of its parts is a changing branch and no join above it in the
//   block has such a part; the outermost join keeps it when any branch of
//   the block changes it.
// - Between the parts of a join that keeps it: inside the block "MRD" when
//   neither part is a lone output, "MPP" when only the lower part is one;
//   for the outermost join "MPP" unless both parts are lone outputs.
// - After the lower part of a join inside the block that keeps it: "MPP"
//   unless that part is a lone output.
// - Between the parts of a join that does not keep it: "MRD" when a join
//   above it keeps it and its upper part is not a lone output.
// Drawn ladders and read IL join their branches from the top down,
// ((B1 | B2) | B3) ..., for which these rules always keep the stack sound.
// A block joined otherwise may make them read or pop an empty stack; such a
// block is written as if joined from the top down.

#include <vector>

class COutputBranchShape {
public:
    // A branch; its number is its place in the block, counted from the top.
    int AddBranch(bool changes);
    // Two parts joined in parallel, the upper as left; the last join made is the block.
    int Join(int upper, int lower);
    // The branches joined from the top down.
    static COutputBranchShape TopDown(const std::vector<bool>& changes);

    struct structStep {
        int nBranch = -1;             // the branch to write; -1 for a stack line
        const char* szLine = nullptr; // the stack line
        int nAt = -1;                 // the branch at whose last element the line stands
    };
    // The branches in order with the stack lines among them; false when the
    // lines would read or pop an empty stack or not pop what they pushed.
    bool Plan(std::vector<structStep>& steps) const;

private:
    struct structNode {
        int nUpper = -1;
        int nLower = -1;
        int nParent = -1;
        int nBranch = -1; // a branch's number; -1 for a join
        bool bChanges = false;
    };
    std::vector<structNode> m_nodes;
    int m_nBranches = 0;
};
