#include "compiler/SFCLinkChecker.h"

#include "model/SFCElem.h"

#include <array>
#include <set>

namespace {

constexpr const char* OK = "true";
// A combination the successor search never makes.
constexpr const char* NEVER = "E1100";
constexpr int k_nKinds = 6; // initial step, step, ladder block, transition, jump, reset

using Row = std::array<const char*, k_nKinds>;

// By kind: without predecessors, with some.
constexpr Row k_aNoHead = {OK, "E1085", OK, "E1086", "E1087", "E1088"};
constexpr Row k_aSomeHead = {"E1106", OK, "E1102", OK, OK, OK};
// By kind: without successors, with some.
constexpr Row k_aNoTail = {OK, OK, OK, "E1107", OK, OK};
constexpr Row k_aSomeTail = {OK, OK, "E1102", OK, NEVER, NEVER};
// The element (row) and its successor (column).
constexpr std::array<Row, k_nKinds> k_aLink = {{
    {"E1106", "E1101", "E1102", OK, "E1103", "E1104"},    // initial step
    {"E1106", "E1101", "E1102", OK, "E1103", "E1104"},    // step
    {"E1102", "E1102", OK, "E1009", "E1102", "E1104"},    // ladder block
    {"E1106", OK, "E1102", "E1086", OK, OK},              // transition
    {NEVER, NEVER, NEVER, NEVER, NEVER, NEVER},           // jump
    {NEVER, NEVER, NEVER, NEVER, NEVER, NEVER},           // reset
}};

bool Known(int kind) { return kind >= 0 && kind < k_nKinds; }

} // namespace

std::string CSFCLinkChecker::CheckHeads(const CSFCElemBase& elem)
{
    const int kind = elem.GetType();
    if (kind == SFC_TRANS && elem.HeadSize() > k_nMaxMergeBranches) return "E1038";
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
        if (head->TailSize() > 1) return "E1100";
        for (const CSFCElemBase* tail : head->GetTailList())
            if (tail != &elem && !others.insert(tail).second) return "E1100";
    }
    return OK;
}

std::string CSFCLinkChecker::CheckLink(const CSFCElemBase& elem, const CSFCElemBase& successor)
{
    if (elem.GetNetworkID() != successor.GetNetworkID()) return "E1008";
    const int from = elem.GetType(), to = successor.GetType();
    if (!Known(from) || !Known(to)) return NEVER;
    return k_aLink[static_cast<size_t>(from)][static_cast<size_t>(to)];
}
