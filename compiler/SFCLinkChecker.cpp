/*
 * Judges whether chart elements may be linked as they are by looking their kinds up in fixed
 * tables. CheckHeads and CheckTails pick a table by whether the element has links on that side,
 * CheckLink takes both kinds as row and column, and CheckMergeSources walks the predecessors
 * instead. The checks share nothing but constant tables, so they can be called in any order, and
 * each returns the first code it finds.
 */
#include "compiler/SFCLinkChecker.h"

#include "defs/MessageCodes.h"
#include "model/SFCElem.h"

#include <array>
#include <set>

namespace {

constexpr const char* OK = "true";
// A combination the successor search never makes.
constexpr const char* NEVER = msgcode::ChartLinkWrong;
// Types are used directly as indexes, so the values of the type constants must match this order in
// every table below.
constexpr int k_nKinds = 6; // initial step, step, ladder block, transition, jump, reset

using Row = std::array<const char*, k_nKinds>;

// By kind: without predecessors, with some.
constexpr Row k_aNoHead = {OK, msgcode::PlainStepStartsChart, OK, msgcode::TransitionNeedsStep, msgcode::JumpNeedsTransition, msgcode::ResetWithoutTransition};
constexpr Row k_aSomeHead = {msgcode::InitialStepNotFirst, OK, msgcode::LadderBlockLinked, OK, OK, OK};
// By kind: without successors, with some.
constexpr Row k_aNoTail = {OK, OK, OK, msgcode::TransitionNeedsTarget, OK, OK};
constexpr Row k_aSomeTail = {OK, OK, msgcode::LadderBlockLinked, OK, NEVER, NEVER};
// The element (row) and its successor (column).
constexpr std::array<Row, k_nKinds> k_aLink = {{
    {msgcode::InitialStepNotFirst, msgcode::StepsLinked, msgcode::LadderBlockLinked, OK, msgcode::StepLinksToJump, msgcode::ResetAfterNonTransition},    // initial step
    {msgcode::InitialStepNotFirst, msgcode::StepsLinked, msgcode::LadderBlockLinked, OK, msgcode::StepLinksToJump, msgcode::ResetAfterNonTransition},    // step
    {msgcode::LadderBlockLinked, msgcode::LadderBlockLinked, OK, msgcode::TransitionWithoutStep, msgcode::LadderBlockLinked, msgcode::ResetAfterNonTransition},    // ladder block
    {msgcode::InitialStepNotFirst, OK, msgcode::LadderBlockLinked, msgcode::TransitionNeedsStep, OK, OK},              // transition
    {NEVER, NEVER, NEVER, NEVER, NEVER, NEVER},           // jump
    {NEVER, NEVER, NEVER, NEVER, NEVER, NEVER},           // reset
}};

bool Known(int kind) { return kind >= 0 && kind < k_nKinds; }

} // namespace

// The table allows a transition any number of predecessors, so the branch limit is tested first:
// 16 pass, 17 do not.
std::string CSFCLinkChecker::CheckHeads(const CSFCElemBase& elem)
{
    const int kind = elem.GetType();
    if (kind == SFC_TRANS && elem.HeadSize() > k_nMaxMergeBranches) return msgcode::TooManyParallelBranches;
    if (!Known(kind)) return NEVER;
    return (elem.HeadSize() == 0 ? k_aNoHead : k_aSomeHead)[static_cast<size_t>(kind)];
}

std::string CSFCLinkChecker::CheckTails(const CSFCElemBase& elem)
{
    const int kind = elem.GetType();
    if (!Known(kind)) return NEVER;
    return (elem.TailSize() == 0 ? k_aNoTail : k_aSomeTail)[static_cast<size_t>(kind)];
}

std::string CSFCLinkChecker::CheckMergeSources(const CSFCElemBase& elem)
{
    if (elem.HeadSize() <= 1) return OK;
    std::set<const CSFCElemBase*> others;
    for (const CSFCElemBase* head : elem.GetHeadList()) {
        if (head->TailSize() > 1) return msgcode::ChartLinkWrong;
        // A predecessor with several successors has already been refused, so only a head whose
        // single successor is another element adds to the set; two such heads with the same target
        // fail.
        for (const CSFCElemBase* tail : head->GetTailList())
            if (tail != &elem && !others.insert(tail).second) return msgcode::ChartLinkWrong;
    }
    return OK;
}

// A step followed by a transition reads row 1, column 3 and passes; a step after a step reads row
// 1, column 1 and gives StepsLinked.
std::string CSFCLinkChecker::CheckLink(const CSFCElemBase& elem, const CSFCElemBase& successor)
{
    if (elem.GetNetworkID() != successor.GetNetworkID()) return msgcode::OneInitialStep;
    const int from = elem.GetType(), to = successor.GetType();
    if (!Known(from) || !Known(to)) return NEVER;
    return k_aLink[static_cast<size_t>(from)][static_cast<size_t>(to)];
}
