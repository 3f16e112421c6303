#pragma once
// CintPage: the interrupt priorities page "中断优先级": one grid row per
// interrupt event the model uses (number, description, "高" or "低"). The
// record's priority list is indexed by event number (1 high, 0 low); the page
// writes elements of it and never changes its size, so a row whose number
// lies beyond the list is skipped. Only the priority column can be edited.

#include "model/StringIds.h"
#include "sysblock/SysBlockPage.h"
#include "tables/grid/TableView.h"

#include <cstdint>
#include <vector>

class IHWLexer;

class CintPage : public CSysBlockPage {
public:
    enum EnumColumn { COL_NUMBER = 1, COL_EVENT = 2, COL_PRIORITY = 3 };

    explicit CintPage(IHWLexer* hardware);

    unsigned CaptionId() const override { return k_nIdsPageIntPriority; }
    std::set<EnumSysBlockPart> Parts() const override { return {SBPART_INTPRIORITY}; }
    // Rows for the events of the record's list the model uses.
    void Load(const structSysBlockInfo& info) override { Fill(info.IntPriority.byList); }
    // The model definition's default priorities into the rows only.
    void Defaults() override;
    void Store(structSysBlockInfo& info) const override { Store(info.IntPriority.byList); }

    void Load(const std::vector<uint8_t>& list) { Fill(list); }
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
