#include "compiler/CheckLine.h"

CSFCLine* CCheckLine::Add(const SFCElemPtr& elem)
{
    if (!elem || elem->GetType() != SFC_LINE) return nullptr;
    auto* line = static_cast<CSFCLine*>(elem.Get());
    const long key = line->GetItemKey();
    if (m_lines.empty()) {
        m_lines[key] = elem;
        return line;
    }
    if (m_lines.count(key)) return nullptr;
    const int row = line->GetRow(), col = line->GetCol();
    const CSFCLine* above = line->m_bUp ? LineAt(row - 1, col) : nullptr;
    const CSFCLine* left = line->m_bLeft ? LineAt(row, col - 1) : nullptr;
    const CSFCLine* right = line->m_bRight ? LineAt(row, col + 1) : nullptr;
    const bool joins = (above && above->m_bDown) || (left && left->m_bRight) || (right && right->m_bLeft);
    if (!joins) return nullptr;
    m_lines[key] = elem;
    return line;
}

bool CCheckLine::Contains(const CSFCElemBase* elem) const
{
    if (!elem) return false;
    auto it = m_lines.find(elem->GetItemKey());
    return it != m_lines.end() && it->second.Get() == elem;
}

CSFCLine* CCheckLine::GetLeftLine() const
{
    CSFCLine* best = nullptr;
    for (const auto& [key, e] : m_lines)
        if (!best || e->GetCol() < best->GetCol()) best = static_cast<CSFCLine*>(e.Get());
    return best;
}

const CSFCLine* CCheckLine::LineAt(int row, int col) const
{
    if (row < 0 || col < 0 || col >= CSFCElemBase::GetMaxCols()) return nullptr;
    auto it = m_lines.find(CSFCElemBase::GetItemKeyByCoordinate({row, col}));
    return it == m_lines.end() ? nullptr : static_cast<const CSFCLine*>(it->second.Get());
}
