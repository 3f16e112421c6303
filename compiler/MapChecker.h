#pragma once
// CMapChecker: makes room in an SFC element map while a chart is laid out.
//
// PutElement enters an element at its cell. When the cell is taken by a
// horizontal run of connection lines, the group of elements that hangs
// above the cell (everything joined to the element above it through the
// up/down links of elements and the flags of lines, at the cell's column and
// to its right) moves right past the run, the gap it leaves is bridged with
// new horizontal lines, and the element goes to the shifted cell.

#include "model/SFCElem.h"
#include "model/Stack.h"

#include <memory>

class CMapChecker {
public:
    explicit CMapChecker(CSFCElemMap* map) : m_pMap(map) {}
    virtual ~CMapChecker() = default;
    CMapChecker(const CMapChecker&) = delete;
    CMapChecker& operator=(const CMapChecker&) = delete;

    // Enters the element at its coordinate, shifting when needed; false when
    // its cell is still taken (the element may have moved right either way).
    bool PutElement(const SFCElemPtr& elem);
    // The shift behind PutElement; the columns the group moved (the run
    // length at the origin, 0 when the origin holds no line).
    long ShiftRight(const structCoordinate& origin);

    // Whether a shift has made the working state (for the tests).
    bool HasShifted() const { return m_pCollected != nullptr; }

private:
    CSFCElemMap* m_pMap;
    std::unique_ptr<CSFCElemPtrSet> m_pCollected;
    std::unique_ptr<CStack<SFCElemPtr>> m_pStack;
    std::unique_ptr<structCoordinate> m_pOrigin;
};
