#pragma once
// CintPage: the interrupt priorities page "中断优先级": one grid row per
// interrupt event the model uses (number, description, "高" or "低"). The
// record's priority list is indexed by event number (1 high, 0 low); the page
// writes elements of it and never changes its size, so a row whose number
// lies beyond the list is skipped. Only the priority column can be edited.

#include "tables/grid/TableView.h"

#include <cstdint>
#include <vector>

class IHWLexer;

class CintPage {
public:
    enum EnumColumn { COL_NUMBER = 1, COL_EVENT = 2, COL_PRIORITY = 3 };

    explicit CintPage(IHWLexer* hardware);

    // Rows for the events of `list` the model uses.
    void Load(const std::vector<uint8_t>& list);
    // The model definition's default priorities into the rows only.
    void Defaults();
    void Store(std::vector<uint8_t>& list) const;

    CTableView& Table() { return m_table; }
    const CGridModel& Grid() const { return m_table.Grid(); }

private:
    class CPriorityTable : public CTableView {
    public:
        bool IsCellEditable(int, int col) override { return col == COL_PRIORITY; }
    };
    void Fill(const std::vector<uint8_t>& list);

    IHWLexer* m_pHardware;
    CPriorityTable m_table;
};
