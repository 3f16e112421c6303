// A model read from IL or a ladder laid out as a drawable chart
// (CGrafcomp::LayoutSFC).
//
// Every element's inner ladder is drawn from its trees; the networks stand
// one below the other (an empty row between them), a sequence straight
// down, the branches of a divergence to the right of the first one with
// their branch lines (single for a choice of transitions, double for
// simultaneous steps), and a merge below its lowest branch with the lines
// from every merged branch. Elements are placed through a CMapChecker, which
// shifts what stands in the way. The placed chart replaces the program's map
// only when every element found its cell.

#include "compiler/Grafcomp.h"

#include "compiler/MapChecker.h"
#include "compiler/SFCLinkChecker.h"
#include "defs/MessageCodes.h"
#include "model/ILData.h"
#include "model/LDData.h"
#include "model/SFCData.h"

#include <set>
#include <vector>

namespace {

// The caller keeps the handle to read the position back, as the checker may move the line.
SFCElemPtr NewLine(int row, int col, bool up, bool down, bool left, bool right, bool parallel)
{
    auto* line = new CSFCLine();
    line->SetCoordinate(row, col);
    line->SetFlags(up, down, left, right, parallel);
    return SFCElemPtr(line);
}

CSFCLine* AsLine(const SFCElemPtr& e) { return e && e->GetType() == SFC_LINE ? static_cast<CSFCLine*>(e.Get()) : nullptr; }

// One LayoutSFC call.
class CSFCLayout {
public:
    CSFCLayout(CGrafcomp& gc, CSFCElemMap& source, int origin)
        : m_gc(gc), m_source(source), m_checker(&m_target), m_origin(origin)
    {
    }
    bool Run();
    CSFCElemMap& Target() { return m_target; }

private:
    bool Place(CSFCElemBase* e);
    bool PlaceStart(CSFCElemBase* e);
    bool PlaceBelow(CSFCElemBase* e, CSFCElemBase* head);
    bool PlaceBranch(CSFCElemBase* e, CSFCElemBase* head);
    bool PlaceMerge(CSFCElemBase* e);
    bool CrossesMerge(const CSFCElemBase* pred, const CSFCElemBase& merge) const;
    bool DrawMergeConnection(const CSFCElemBase* pred, const CSFCLine& merge);
    bool AddOrMergeLine(const SFCElemPtr& line);
    bool Put(CSFCElemBase* e) { return m_checker.PutElement(Handle(e)); }
    // Compares pointers, because SetCoordinate has by then given the element its chart position.
    // Handing out the source's own handle makes both maps refer to one object.
    SFCElemPtr Handle(CSFCElemBase* e) const
    {
        for (const auto& [key, h] : m_source.Elements())
            if (h.Get() == e) return h;
        return SFCElemPtr(e);
    }
    // "E1035" at the element: its IL line, or its ladder cell.
    bool TooManyRows(const CSFCElemBase* e)
    {
        // Call this before SetCoordinate: row and column still hold the position in the source
        // here, and afterwards they would hold the chart position.
        const int rows = static_cast<int>(CSFCElemBase::GetMaxRows());
        if (m_origin == CONVERT_SRC_IL) {
            m_gc.ReportError(msgcode::ChartTooManyRows, CONVERT_SRC_IL, nullptr, nullptr, "", e->GetRow(), rows);
        } else {
            CLDElement cell;
            cell.SetPosition(e->GetRow(), e->GetCol());
            m_gc.ReportError(msgcode::ChartTooManyRows, CONVERT_SRC_LD, &cell, nullptr, "", -1, rows);
        }
        m_tooMany.insert(e);
        return false;
    }

    CGrafcomp& m_gc;
    CSFCElemMap& m_source;
    CSFCElemMap m_target;
    CMapChecker m_checker;
    int m_origin;
    std::set<const CSFCElemBase*> m_tooMany;
};

// Walks each network depth first from its start element. Visit status 1 means placed; a merge is
// dropped from the walk until its last branch has been drawn and leads to it again.
bool CSFCLayout::Run()
{
    CKeySet starts;
    CGrafcomp::GetStartElements(starts, &m_source);
    for (long key : starts) {
        SFCElemPtr start;
        if (!m_source.Lookup(key, start) || start->GetVisitStatus() == 1) continue;
        if (!Place(start.Get())) return false;
        CStack<CSFCElemBase*> pending;
        auto pushTails = [&](const CSFCElemBase* e) {
            const auto& tails = e->GetTailList();
            // Pushed in reverse so that the first successor is popped first: tails A, B, C come
            // off the stack as A, B, C, and branches grow from left to right.
            for (auto it = tails.rbegin(); it != tails.rend(); ++it) pending.Push(*it);
        };
        pushTails(start.Get());
        while (!pending.IsEmpty()) {
            CSFCElemBase* e = pending.Pop();
            if (e->GetVisitStatus() == 1) continue;
            if (!e->IsAllHeadConfirmed()) {
                // It comes back through its other predecessors.
                if (!pending.IsEmpty()) continue;
                // Nothing else is pending, so this walk can place no further predecessor unless
                // this element is placed first. The links are replaced before Place reads the head
                // list.
                m_gc.ReplaceBackLinks(e, &m_source);
            }
            pushTails(e);
            if (!Place(e)) return false;
        }
    }
    for (const auto& [key, e] : m_source.Elements()) {
        if (e->GetType() == SFC_LINE || e->GetVisitStatus() == 1) continue;
        m_gc.ReportElementError(e.Get(), msgcode::ChartTooComplex, m_origin);
        return false;
    }
    return true;
}

// One predecessor with one successor means straight below, one with several means a branch. The
// status is set only on success, since PlaceBranch and Run take 1 to mean that the element has a
// cell.
bool CSFCLayout::Place(CSFCElemBase* e)
{
    bool placed = false;
    const auto& heads = e->GetHeadList();
    if (heads.empty()) {
        placed = PlaceStart(e);
    } else if (heads.size() == 1) {
        placed = heads.front()->TailSize() == 1 ? PlaceBelow(e, heads.front()) : PlaceBranch(e, heads.front());
    } else {
        const std::string code = CSFCLinkChecker::CheckMergeSources(*e);
        if (code != "true") {
            // At the element, whatever the program was read from.
            m_gc.ReportElementError(e, code, m_origin);
        } else {
            placed = PlaceMerge(e);
        }
    }
    if (placed) {
        e->SetVisitStatus(1);
        return true;
    }
    if (!m_tooMany.count(e)) m_gc.ReportElementError(e, msgcode::ChartTooComplex, m_origin);
    return false;
}

// The first network starts at row 0, a later one two rows below the last used row: after row 4
// comes row 6. Nothing stands there yet, so the element is added without the checker.
bool CSFCLayout::PlaceStart(CSFCElemBase* e)
{
    if ((e->GetType() != SFC_INIT_STEP && e->GetType() != SFC_LAD_BLOCK) || e->HeadSize() != 0) return false;
    const int last = m_target.GetLastRow();
    if (last + 2 >= CSFCElemBase::GetMaxRows()) return TooManyRows(e);
    e->SetCoordinate(m_target.GetCount() == 0 ? 0 : last + 2, 0);
    return m_target.AddOneElem(Handle(e)) == 0;
}

bool CSFCLayout::PlaceBelow(CSFCElemBase* e, CSFCElemBase* head)
{
    if (head->GetRow() + 1 >= CSFCElemBase::GetMaxRows()) return TooManyRows(e);
    e->SetCoordinate(head->GetRow() + 1, head->GetCol());
    return Put(e);
}

// A head at row 2, column 0 gets its first line at row 3, column 0 and the branch at row 4. If
// nothing is shifted, the next branch finds that one as right and takes row 3, column 1 for its
// line and row 4, column 1 for itself.
bool CSFCLayout::PlaceBranch(CSFCElemBase* e, CSFCElemBase* head)
{
    if (head->GetVisitStatus() != 1) return false;
    const bool parallel = e->GetType() != SFC_TRANS;
    const CSFCElemBase* right = head->GetRightTailElem();
    SFCElemPtr line = right ? NewLine(right->GetRow() - 1, right->GetCol() + 1, false, true, true, false, parallel)
                            : NewLine(head->GetRow() + 1, head->GetCol(), true, true, false, true, parallel);
    if (!m_checker.PutElement(line)) return false;
    e->SetCoordinate(line->GetRow() + 1, line->GetCol());
    if (!Put(e)) return false;
    if (right) {
        // A corner leads on to the right while branches are still to come.
        bool more = false;
        // e itself is left out because Place gives it status 1 only after this returns. The last
        // branch thus ends the line with a corner that has no right side.
        for (const CSFCElemBase* t : head->GetTailList()) more = more || (t != e && t->GetVisitStatus() != 1);
        AsLine(line)->m_bRight = more;
    }
    return true;
}

// Predecessors at row 5, column 0 and row 7, column 2 give a merge line at row 8, column 0 and the
// element at row 9, column 0. The merge line goes in first, since the connections are drawn to the
// position the checker settled on.
bool CSFCLayout::PlaceMerge(CSFCElemBase* e)
{
    if (!e->IsAllHeadConfirmed()) return false;
    const bool parallel = e->GetType() == SFC_TRANS;
    int lowest = -1, leftmost = -1;
    for (const CSFCElemBase* p : e->GetHeadList()) {
        lowest = std::max(lowest, p->GetRow());
        leftmost = leftmost < 0 ? p->GetCol() : std::min(leftmost, p->GetCol());
    }
    SFCElemPtr merge = NewLine(lowest + 1, leftmost, true, true, false, true, parallel);
    if (!m_checker.PutElement(merge)) return false;
    for (const CSFCElemBase* p : e->GetHeadList()) {
        if (p->TailSize() != 1) continue;
        // The crossing test comes before the drawing: this predecessor's own vertical lines would
        // otherwise be followed and taken for a crossing.
        if (CrossesMerge(p, *merge)) {
            m_gc.ReportElementError(e, msgcode::CrossedLinks, m_origin);
            return false;
        }
        if (!DrawMergeConnection(p, *AsLine(merge))) return false;
    }
    e->SetCoordinate(merge->GetRow() + 1, merge->GetCol());
    return Put(e);
}

// Follows the drawn cells from the one beneath the predecessor, above the merge row only. Reaching
// an occupied cell in the predecessor's column or left of it, other than the start cell, counts as
// a crossing. An empty start cell ends the search at once with false.
bool CSFCLayout::CrossesMerge(const CSFCElemBase* pred, const CSFCElemBase& merge) const
{
    if (pred->GetCol() == 0) return false;
    std::vector<structCoordinate> cells{{pred->GetRow() + 1, pred->GetCol()}};
    std::set<long> seen;
    while (!cells.empty()) {
        const structCoordinate cell = cells.back();
        cells.pop_back();
        if (cell.nRow < 0 || cell.nCol < 0 || cell.nCol >= CSFCElemBase::GetMaxCols()) continue;
        // Neighbouring lines with left and right sides push each other, so without this set the
        // search would not end.
        if (!seen.insert(CSFCElemBase::GetItemKeyByCoordinate(cell)).second) continue;
        const SFCElemPtr e = m_target.Lookup(cell.nRow, cell.nCol);
        if (!e || cell.nRow >= merge.GetRow()) continue;
        const CSFCLine* line = AsLine(e);
        if (line && !line->m_bRight && !line->m_bUp) continue;
        if (cell.nCol <= pred->GetCol() && !(cell.nRow == pred->GetRow() + 1 && cell.nCol == pred->GetCol()))
            return true;
        if (!line) {
            cells.push_back({cell.nRow + 1, cell.nCol});
            continue;
        }
        if (line->m_bLeft) cells.push_back({cell.nRow, cell.nCol - 1});
        if (line->m_bRight) cells.push_back({cell.nRow, cell.nCol + 1});
        if (line->m_bDown) cells.push_back({cell.nRow + 1, cell.nCol});
    }
    return false;
}

// A predecessor at row 5, column 2 and a merge at row 8, column 0 give vertical lines at rows 6
// and 7, a horizontal one at row 8, column 1, and a corner at column 2 open up and left.
bool CSFCLayout::DrawMergeConnection(const CSFCElemBase* pred, const CSFCLine& merge)
{
    if (pred->TailSize() != 1) return true;
    int col = pred->GetCol();
    for (int r = pred->GetRow() + 1; r < merge.GetRow(); ++r) {
        SFCElemPtr line = NewLine(r, col, true, true, false, false, false);
        if (!m_checker.PutElement(line)) return false;
        col = line->GetCol();
    }
    const int low = std::min(col, merge.GetCol()), high = std::max(col, merge.GetCol());
    for (int c = low + 1; c < high; ++c)
        AddOrMergeLine(NewLine(merge.GetRow(), c, false, false, true, true, merge.m_bParallel));
    return AddOrMergeLine(NewLine(merge.GetRow(), col, true, col == merge.GetCol(), merge.GetCol() < col,
                                  merge.GetCol() > col, merge.m_bParallel));
}

// Connections may share a cell of the merge row: a corner open up and left, crossed by a line open
// left and right, becomes one line open on all three sides. A cell held by anything but a line
// fails.
bool CSFCLayout::AddOrMergeLine(const SFCElemPtr& line)
{
    if (m_target.AddOneElem(line) == 0) return true;
    SFCElemPtr there;
    m_target.Lookup(line->GetItemKey(), there);
    CSFCLine* old = AsLine(there);
    if (!old) return false;
    const CSFCLine& add = *AsLine(line);
    if (old->m_bParallel == add.m_bParallel)
        old->SetFlags(old->m_bUp || add.m_bUp, old->m_bDown || add.m_bDown, old->m_bLeft || add.m_bLeft,
                      old->m_bRight || add.m_bRight, old->m_bParallel);
    return true;
}

} // namespace

bool CGrafcomp::DrawInnerLadders(CSFCElemMap* map, int origin)
{
    for (const auto& [key, e] : map->Elements()) {
        if (e->GetType() == SFC_LINE || !e->HasInnerLAD()) continue;
        for (TreePtr& tree : e->GetInnerLDTreeList())
            if (tree) tree->SetOwner(e.Get());
        e->GetLDData()->Clear();
        if (!PlaceLadderDiagram(e->GetInnerLDTreeList(), e->GetLDData(), origin, 1)) return false;
    }
    // Run takes visit status 1 as placed and would skip elements still marked from earlier work.
    map->ClearCompileStatuses();
    return true;
}

bool CGrafcomp::LayoutSFC(CSFCData* data, int origin)
{
    m_nErrorCount = 0;
    CSFCElemMap& source = *data->GetSFCMap();
    if (!DrawInnerLadders(&source, origin)) return false;
    CSFCLayout layout(*this, source, origin);
    if (!layout.Run()) return false;
    // The old map is emptied only after Run succeeded. The elements survive this because the
    // layout's target map still holds their handles.
    source.RemoveAll();
    source.SFCMapCpy(layout.Target());
    return true;
}

bool CGrafcomp::ConvertLDToSFC(CLDData* ladder, CSFCData* chart)
{
    m_nErrorCount = 0;
    if (ladder) ladder->ClearVisitedFlags();
    if (!BuildModelFromLD(ladder, chart)) return false;
    return LayoutSFC(chart, CONVERT_SRC_LD);
}

// Both arguments are dereferenced at once and must not be null.
bool CGrafcomp::ConvertILToSFC(CILData* il, CSFCData* chart)
{
    m_nErrorCount = 0;
    if (!BuildModelFromIL(*il, *chart->GetSFCMap())) return false;
    return LayoutSFC(chart, CONVERT_SRC_IL);
}
