#pragma once
// CIntListSet: the logic of the chooser of an interrupt program's event. The
// free list offers the model's events no other interrupt program holds (nor
// the partner of one it holds: the other edge of the same input), then
// "未设置" (-1); the assigned list shows which program holds which event.
// The partner table is made from the model each time the chooser opens, so a
// project of another model gets its own partners.

#include <map>
#include <string>
#include <vector>

class IHWLexer;

// An interrupt program of the project and the event it is bound to (-1: none).
struct structIntProgram {
    std::string strCaption;
    int nEvent = -1;
};

// Partner events, both ways: i and i + 10 for i = 0..7; for the QXNW series
// also j and j + 8 for j = 20..27.
std::map<int, int> g_fIntPartners(bool qxnwSeries);

class CIntListSet {
public:
    struct structRow {
        std::vector<std::string> texts;
        int nData = -1; // the event number
    };
    enum EnumList { LIST_FREE = 0, LIST_ASSIGNED = 1 };

    // `hardware` may be null: both lists stay empty.
    CIntListSet(IHWLexer* hardware, bool qxnwSeries, const std::vector<structIntProgram>& programs, int current);

    int Current() const { return m_nCurrent; }
    const std::vector<structRow>& Rows(EnumList list) const { return m_rows[list]; }
    bool Ascending(EnumList list) const { return m_bAscending[list]; }
    // A click in the free list: the row's event, or -1 for no row.
    void ClickFree(int row);
    // A click on a column header: column 0 flips the list's order.
    void ClickHeader(EnumList list, int column);

private:
    void Sort(EnumList list);

    int m_nCurrent;
    std::vector<structRow> m_rows[2];
    bool m_bAscending[2] = {true, true};
};
