#pragma once
// CCheckLine: a set of connection lines of an SFC chart that hang together.
// A line joins the set only through its upper side (a down-connected line of
// the set directly above it) or sideways (a line of the set beside it that
// is connected towards it); never through its lower side. The successor
// search of the chart checks and the branch runs both grow such sets.

#include "model/SFCElem.h"

class CCheckLine {
public:
    CCheckLine() = default;
    virtual ~CCheckLine() = default;

    // The line when it joined the set; null for an element that is no line,
    // a line already in the set, or one that joins none of it. The first
    // line always joins.
    CSFCLine* Add(const SFCElemPtr& elem);
    bool Contains(const CSFCElemBase* elem) const;
    bool IsEmpty() const { return m_lines.empty(); }
    int GetCount() const { return static_cast<int>(m_lines.size()); }
    // The lines in key order (row by row, left to right).
    const CSFCElemPtrMap& Lines() const { return m_lines; }
    // The leftmost line (the upper one of a column); null for an empty set.
    CSFCLine* GetLeftLine() const;

private:
    const CSFCLine* LineAt(int row, int col) const;

    CSFCElemPtrMap m_lines;
};
