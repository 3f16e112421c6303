#pragma once
// CSFCLinkChecker: the rules for how the elements of an SFC chart may be
// linked, one fixed table each. Every check answers "true" when the rule
// holds, otherwise the message code to report. Links the successor search
// never makes (a jump or a reset with a successor, an element of no known
// kind) answer "E1100", the chart's link fault.

#include <string>

class CSFCElemBase;

class CSFCLinkChecker {
public:
    virtual ~CSFCLinkChecker() = default;

    // The predecessors of an element: "E1038" for a transition joining more
    // than 16 branches, "E1085"/"E1086"/"E1087"/"E1088" for a step,
    // transition, jump or reset with none, "E1106"/"E1102" for an initial step
    // or ladder block with some.
    static std::string CheckHeads(const CSFCElemBase& elem);
    // The successors: "E1107" for a transition with none, "E1102" for a
    // ladder block with some.
    static std::string CheckTails(const CSFCElemBase& elem);
    // Where an element joins several predecessors: "E1100" when one of them
    // has other successors too, or two of them lead to the same other element.
    static std::string CheckMergeSources(const CSFCElemBase& elem);
    // One link: "E1008" when it crosses from one chart network into another,
    // else the code of the pair of kinds.
    static std::string CheckLink(const CSFCElemBase& elem, const CSFCElemBase& successor);

    // The most branches a transition may join.
    static constexpr int k_nMaxMergeBranches = 16;
};
