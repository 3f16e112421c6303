// The structure checks of an SFC chart: the links derived from the grid, the
// network walk with its link rules, the element texts and addresses.

#include "compiler/CheckConn.h"
#include "compiler/ConvertMessages.h"
#include "compiler/Grafcomp.h"
#include "compiler/SFCLinkChecker.h"
#include "compiler/StringChecker.h"
#include "defs/MessageCodes.h"
#include "model/DCenter.h"
#include "model/SFCData.h"

#include <deque>
#include <unordered_map>
#include <vector>

namespace {

// Pushes the element's successors so that the first one lies on top.
void PushSuccessors(CStack<CSFCElemBase*>& stack, const CSFCElemBase* elem)
{
    const auto& tails = elem->GetTailList();
    for (auto it = tails.rbegin(); it != tails.rend(); ++it) stack.Push(*it);
}

bool OnChart(int row, int col)
{
    return row >= 0 && row < CSFCElemBase::GetMaxRows() && col >= 0 && col < CSFCElemBase::GetMaxCols();
}

// Both directions have to stay in step: tails drive the walks, heads serve the start and back-link
// checks, and ReplaceBackLinks removes a link on both sides too.
void Link(CSFCElemBase* from, CSFCElemBase* to)
{
    from->AddTail(to);
    to->AddHead(from);
}

// Changes ASCII letters alone, whatever the locale; other bytes, such as those of UTF-8 letters,
// pass unchanged.
std::string UpperAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace

int CGrafcomp::GetStartElements(CKeySet& keys, const CSFCElemMap* map)
{
    keys.clear();
    if (map) map->GetAllStartElems(keys);
    return static_cast<int>(keys.size());
}

// BuildConnections comes first, since the later stages read the links it makes. A failed network
// or text check ends the run; a repeated address does not, so that the branch checks still report
// their errors, and it turns the result false at the end.
bool CGrafcomp::CheckSFC(CSFCData* data)
{
    ResetErrorCount();
    if (!data) return false;
    CSFCElemMap* map = data->GetSFCMap();
    BuildConnections(map);
    if (!CheckNetworks(map, CONVERT_SRC_SFC)) return false;
    if (!CheckElementTexts(data, CONVERT_SRC_SFC)) return false;
    const bool unique = CheckUniqueAddresses(map);
    CCheckConn branches(map, m_strCurrentFile, m_bInJob ? ERROR_PAGE_CONVERT : ERROR_PAGE_COMPILE, ProjectGlobals());
    if (branches.GetCount() > 0 && branches.CheckAll() != 0) {
        m_nErrorCount += branches.GetErrorCount();
        return false;
    }
    return unique;
}

void CGrafcomp::BuildConnections(CSFCElemMap* map)
{
    if (!map) return;
    map->ClearAllNetworkID();
    map->ClearCompileConnects();
    map->ClearCompileStatuses();
    CKeySet starts;
    GetStartElements(starts, map);
    int network = 0;
    CStack<CSFCElemBase*> stack;
    for (long key : starts) {
        SFCElemPtr start;
        if (!map->Lookup(key, start)) continue;
        start->SetVisitStatus(1);
        start->SetNetworkID(network);
        // A start without successors uses up no network number; the next start gets the same one.
        if (FindSuccessors(start.Get(), map) == 0) continue;
        PushSuccessors(stack, start.Get());
        while (!stack.IsEmpty()) {
            CSFCElemBase* e = stack.Pop();
            // Walked already by this network: its links and everything below
            // it carry this network's id. Only a later network takes it over.
            if (e->GetVisitStatus() == 1 && e->GetNetworkID() == network) continue;
            if (FindSuccessors(e, map) > 0) PushSuccessors(stack, e);
            e->SetVisitStatus(1);
            e->SetNetworkID(network);
        }
        ++network;
    }
    // Elements that no start leads to still get their links, so that CheckNetworks can judge them;
    // they receive no network number here.
    for (const auto& [key, e] : map->Elements())
        if (e->GetVisitStatus() != 1 && e->GetType() != SFC_LINE && FindSuccessors(e.Get(), map) > 0)
            e->SetVisitStatus(1);
}

// Searches the grid from the cell below the element, along the arms of line cells, and links the
// elements it meets, apart from those the rules below reject. Lines spread left, right and down,
// not up. Returns the number of links made.
int CGrafcomp::FindSuccessors(CSFCElemBase* elem, CSFCElemMap* map)
{
    if (!elem || !map || elem->IsJumpOrReset()) return 0;
    const int row = elem->GetRow(), col = elem->GetCol();
    CCheckLine followed;
    const CSFCElemBase* lastLine = nullptr;
    int linked = 0;
    std::deque<structCoordinate> cells;
    auto push = [&](int r, int c) {
        if (OnChart(r, c)) cells.push_back({r, c});
    };
    push(row + 1, col);
    while (!cells.empty()) {
        // Taking from the back makes this depth-first: of one line's arms the lower is followed
        // first, then the right, then the left, which sets the order of the tails.
        const structCoordinate cell = cells.back();
        cells.pop_back();
        SFCElemPtr found = map->Lookup(cell.nRow, cell.nCol);
        if (!found) continue;
        if (found->GetType() == SFC_LINE) {
            const auto* line = static_cast<const CSFCLine*>(found.Get());
            lastLine = line;
            // A line right below counts as connected when it has an upward arm; lastLine is set
            // before this test, so it also remembers a line that is not followed.
            if (cell.nRow == row + 1 && cell.nCol == col && !line->m_bUp) continue;
            // Two neighbouring lines with arms towards each other would push one another for ever
            // without this.
            if (!followed.Add(found)) continue;
            if (line->m_bLeft) push(cell.nRow, cell.nCol - 1);
            if (line->m_bRight) push(cell.nRow, cell.nCol + 1);
            if (line->m_bDown) push(cell.nRow + 1, cell.nCol);
            continue;
        }
        CSFCElemBase* next = found.Get();
        if (next == elem) continue;
        if (next->GetRow() == row + 1) {
            // Directly below: a line that led here sideways keeps them apart;
            // without a line only a transition links to what touches it.
            if (lastLine && lastLine->GetRow() == next->GetRow()) continue;
            const int kind = next->GetType();
            // A step right above a step is thus left unlinked, while a step above a transition, or
            // a transition above a step, is linked.
            if (elem->GetType() != SFC_TRANS && kind != SFC_TRANS && !next->IsJumpOrReset()) continue;
        }
        Link(elem, next);
        ++linked;
    }
    return linked;
}

// Errors are gathered over the whole chart instead of stopping at the first. Each start's network
// is walked with the visit status ending loops; then the elements no start reaches are checked.
// For sources other than CONVERT_SRC_SFC, links back into a start become jumps before the walk.
bool CGrafcomp::CheckNetworks(CSFCElemMap* map, int source)
{
    if (!map) return true;
    CKeySet starts;
    GetStartElements(starts, map);
    if (source != CONVERT_SRC_SFC) {
        for (long key : starts) {
            SFCElemPtr start;
            if (map->Lookup(key, start) && start->HeadSize() > 0) ReplaceBackLinks(start.Get(), map);
        }
    }
    map->ClearCompileStatuses();
    bool valid = true;
    CStack<CSFCElemBase*> stack;
    for (long key : starts) {
        SFCElemPtr start;
        if (!map->Lookup(key, start) || start->GetVisitStatus() == 1) continue;
        if (CheckLinks(start.Get(), source) != 0) valid = false;
        start->SetVisitStatus(1);
        PushSuccessors(stack, start.Get());
        while (!stack.IsEmpty()) {
            CSFCElemBase* e = stack.Pop();
            if (e->GetVisitStatus() == 1) continue;
            if (CheckLinks(e, source) != 0) valid = false;
            PushSuccessors(stack, e);
            e->SetVisitStatus(1);
        }
    }
    // What no network reached. A snapshot, since new jumps enter the map.
    std::vector<SFCElemPtr> rest;
    for (const auto& [key, e] : map->Elements())
        if (e->GetType() != SFC_LINE && e->GetVisitStatus() != 1) rest.push_back(e);
    for (const SFCElemPtr& e : rest) {
        // Heads the walk has marked are skipped by ReplaceBackLinks, so here a step loses links
        // from transitions that no start reaches.
        if (source != CONVERT_SRC_SFC && e->IsStep()) ReplaceBackLinks(e.Get(), map);
        if (CheckLinks(e.Get(), source) != 0) valid = false;
    }
    return valid;
}

// Turns links from transitions back into the step into jump elements that carry the step's text as
// their target. Each round removes one head, so the rescans come to an end.
int CGrafcomp::ReplaceBackLinks(CSFCElemBase* step, CSFCElemMap* map)
{
    if (!step || !map) return 0;
    int made = 0;
    long freeKey = 0;
    bool rescan = true;
    while (rescan) {
        rescan = false;
        for (CSFCElemBase* head : step->GetHeadList()) {
            if (head->GetVisitStatus() == 1 || head->GetType() != SFC_TRANS) continue;
            SFCElemPtr jump(CSFCElemBase::CreateElem(SFC_JUMP));
            jump->SetSoftAddr(step->GetText());
            jump->SetNetworkID(head->GetNetworkID());
            head->RemoveTail(step);
            Link(head, jump.Get());
            step->RemoveHead(head);
            SFCElemPtr taken;
            while (map->Lookup(freeKey, taken)) ++freeKey;
            map->SetAt(freeKey, jump);
            ++made;
            rescan = true; // the head list changed: start again at its first entry
            break;
        }
    }
    return made;
}

// The checker answers "true" when a rule holds and otherwise a message code. All rules are tested,
// so one element may give several errors; a bad link is reported at its tail, not at elem.
int CGrafcomp::CheckLinks(CSFCElemBase* elem, int source)
{
    int result = 0;
    auto check = [&](const std::string& code, const CSFCElemBase* at) {
        if (code == "true") return;
        ReportElementError(at, code, source);
        result = -1;
    };
    check(CSFCLinkChecker::CheckHeads(*elem), elem);
    check(CSFCLinkChecker::CheckTails(*elem), elem);
    check(CSFCLinkChecker::CheckMergeSources(*elem), elem);
    for (const CSFCElemBase* tail : elem->GetTailList()) check(CSFCLinkChecker::CheckLink(*elem, *tail), tail);
    return result;
}

bool CGrafcomp::CheckElementTexts(CSFCData* data, int source)
{
    if (!data) return true;
    IHWLexer* hardware = m_pDCenter ? m_pDCenter->GetHardwareLexer() : nullptr;
    const CGVTList* globals = ProjectGlobals();
    bool valid = true;
    for (const auto& [key, e] : data->GetSFCMap()->Elements()) {
        if (!e->HasSoftAddr()) continue;
        // The text as typed: the checker resolves a symbol itself and tells
        // an unknown one from one that stands for no step.
        const std::string code = CStringChecker::CheckSFCString(e->GetText(), e->GetType(), hardware, globals);
        if (code == "true") continue;
        ReportElementError(e.Get(), code, source);
        valid = false;
    }
    return valid;
}

// Two passes, so that the first holder of an address is reported as well: three steps with one
// address give three errors. Letter case is folded, so s20 and S20 are the same.
bool CGrafcomp::CheckUniqueAddresses(CSFCElemMap* map)
{
    if (!map) return true;
    const CGVTList* globals = ProjectGlobals();
    // The same count as CSFCElemMap::CountRejectRepeatItems, made in one pass.
    std::unordered_map<std::string, int> counts;
    for (const auto& [key, e] : map->Elements())
        if (e->IsUniqueAddress()) ++counts[UpperAscii(e->GetSoftAddr(true, globals))];
    bool valid = true;
    for (const auto& [key, e] : map->Elements()) {
        if (!e->IsUniqueAddress() || counts[UpperAscii(e->GetSoftAddr(true, globals))] < 2) continue;
        ReportElementError(e.Get(), e->GetType() == SFC_LAD_BLOCK ? msgcode::LadderBlockNameRepeated : msgcode::StepRepeated, CONVERT_SRC_SFC);
        valid = false;
    }
    return valid;
}

// Counts the error as well as reporting it, so callers must not count again. IL takes the
// element's row, ladder and SFC its full coordinate.
void CGrafcomp::ReportElementError(const CSFCElemBase* elem, const std::string& code, int source)
{
    if (!elem) return;
    ++m_nErrorCount;
    const int page = m_bInJob ? ERROR_PAGE_CONVERT : ERROR_PAGE_COMPILE;
    const std::string text = elem->HasSoftAddr() ? elem->GetSoftAddr(true, ProjectGlobals()) : std::string();
    switch (source) {
    case CONVERT_SRC_IL: g_fReportILError(code, page, m_strCurrentFile, elem->GetRow(), text.c_str(), -1); break;
    case CONVERT_SRC_LD:
        g_fReportLadderError(code, page, m_strCurrentFile, elem->GetCoordinate(), text.c_str(), CONVERT_SRC_LD,
                             nullptr, nullptr, nullptr, -1);
        break;
    default: g_fReportSFCError(code, page, m_strCurrentFile, elem->GetCoordinate(), text.c_str(), -1); break;
    }
}

// A table set on this object comes first, then the data center's; the element class's own serves
// when neither m_pGlobals nor m_pDCenter is set.
const CGVTList* CGrafcomp::ProjectGlobals() const
{
    if (m_pGlobals) return m_pGlobals;
    if (m_pDCenter) return m_pDCenter->GetGVTList();
    return CSFCElemBase::GetGVTList();
}
