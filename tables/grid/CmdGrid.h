#pragma once
// CCmdGrid: one undoable change of a table: cell texts, inserted rows,
// appended rows, deleted rows (with the texts they held), or appended rows
// with cell texts (a paste). Undo and redo go through the table's own
// AppendRows, InsertRow and DeleteRow, and every cell set is followed by
// OnCellChanged; then the whole table is checked again.

#include "model/UndoCommand.h"
#include "tables/grid/GridCell.h"

#include <vector>

class CTableView;

class CCmdGrid : public UNDO::Command {
public:
    enum EnumKind {
        KIND_CELLS = 0,
        KIND_ROWS_INSERTED = 1,
        KIND_ROWS_APPENDED = 2,
        KIND_ROWS_DELETED = 3,
        KIND_ROWS_APPENDED_AND_CELLS = 4,
    };

    CCmdGrid(CTableView* view, int kind, std::vector<int> rows, CGridCellList cells);
    bool Execute() override;
    bool Undo() override;

    int Kind() const { return m_nKind; }
    const std::vector<int>& RowList() const { return m_rows; }
    const CGridCellList& Cells() const { return m_cells; }

private:
    void setOldTexts();
    void setNewTexts();
    void finish();

    CTableView* m_pView;
    int m_nKind;
    std::vector<int> m_rows;
    CGridCellList m_cells;
};
