/*
 * Resolves a conflict over a cell by measuring the run of lines there, collecting the group above
 * it with an explicit stack and moving that group as a whole. PutElement drives ShiftRight and
 * then tests the shifted cell once more. The map is keyed by position, so the collecting step
 * takes elements out under their old keys and they are entered again after the move.
 */
#include "compiler/MapChecker.h"

namespace {

const CSFCLine* AsLine(const SFCElemPtr& e)
{
    return e && e->GetType() == SFC_LINE ? static_cast<const CSFCLine*>(e.Get()) : nullptr;
}

SFCElemPtr At(const CSFCElemMap& map, int row, int col)
{
    if (row < 0 || col < 0 || col >= CSFCElemBase::GetMaxCols()) return {};
    return map.Lookup(row, col);
}

} // namespace

bool CMapChecker::PutElement(const SFCElemPtr& elem)
{
    SFCElemPtr taken;
    if (!m_pMap->Lookup(elem->GetItemKey(), taken)) {
        m_pMap->SetAt(elem->GetItemKey(), elem);
        return true;
    }
    // ShiftRight returns 0 when the occupant is no line; the element then stays where it is and
    // the next lookup refuses it. No second shift is tried.
    elem->MoveRight(ShiftRight(elem->GetCoordinate()));
    if (m_pMap->Lookup(elem->GetItemKey(), taken)) return false;
    m_pMap->SetAt(elem->GetItemKey(), elem);
    return true;
}

long CMapChecker::ShiftRight(const structCoordinate& origin)
{
    if (!m_pOrigin) m_pOrigin = std::make_unique<structCoordinate>();
    *m_pOrigin = origin;
    if (!m_pCollected) m_pCollected = std::make_unique<CSFCElemPtrSet>();
    m_pCollected->clear();
    m_pStack = std::make_unique<CStack<SFCElemPtr>>();

    // The run of lines at the origin.
    long run = 0;
    for (long c = origin.nCol; c < CSFCElemBase::GetMaxCols(); ++c) {
        const CSFCLine* line = AsLine(At(*m_pMap, origin.nRow, static_cast<int>(c)));
        if (!line) break;
        ++run;
        // A line without its right flag still counts but ends the run: lines in columns 2 and 3,
        // the second not joined rightwards, give 2.
        if (!line->m_bRight) break;
    }

    // Nothing to pass: nothing moves.
    if (run == 0) return 0;

    // The group hanging above the origin.
    if (SFCElemPtr seed = At(*m_pMap, origin.nRow - 1, origin.nCol)) {
        m_pCollected->insert(seed);
        m_pStack->Push(seed);
        // Every collected element leaves its cell before the group moves.
        m_pMap->RemoveKey(seed->GetItemKey());
    }
    while (SFCElemPtr e = m_pStack->Pop()) {
        const int row = e->GetRow(), col = e->GetCol();
        const CSFCLine* line = AsLine(e);
        const bool up = line ? line->m_bUp : true;
        const bool down = line ? line->m_bDown : true;
        const bool left = line && line->m_bLeft;
        const bool right = line && line->m_bRight;
        const std::pair<bool, structCoordinate> around[] = {
            {up, {row - 1, col}}, {left, {row, col - 1}}, {right, {row, col + 1}}, {down, {row + 1, col}}};
        for (const auto& [linked, cell] : around) {
            // Cells left of the origin column stay where they are, and so does the origin cell
            // itself, which belongs to the run being passed.
            if (!linked || cell.nCol < origin.nCol) continue;
            if (cell.nRow == origin.nRow && cell.nCol == origin.nCol) continue;
            SFCElemPtr next = At(*m_pMap, cell.nRow, cell.nCol);
            if (!next || m_pCollected->count(next)) continue;
            m_pCollected->insert(next);
            m_pStack->Push(next);
            m_pMap->RemoveKey(next->GetItemKey());
        }
    }

    // The move, then the bridges back to what lies left of the group.
    for (const SFCElemPtr& e : *m_pCollected) {
        e->MoveRight(run);
        m_pMap->AddOneElem(e);
    }
    // With origin column 2 and a run of 2, a line from column 2 now stands in column 4; if it
    // joins leftwards, columns 2 and 3 of its row are bridged.
    const long end = origin.nCol + run;
    for (const SFCElemPtr& e : *m_pCollected) {
        const CSFCLine* line = AsLine(e);
        if (!line || e->GetCol() != end || !line->m_bLeft || run == 0) continue;
        for (long c = origin.nCol; c < end; ++c) {
            auto* bridge = new CSFCLine();
            bridge->SetCoordinate(e->GetRow(), static_cast<int>(c));
            bridge->SetFlags(false, false, true, true, line->m_bParallel);
            SFCElemPtr handle(bridge);
            m_pMap->SetAt(handle->GetItemKey(), handle);
        }
    }
    return run;
}
