/*
 * Applies a recorded table change or takes it back, choosing the steps by m_nKind. Where rows and
 * texts both change, the texts are set only while their rows exist, so Execute and Undo run the
 * steps in opposite order. Both end in finish(); an unknown kind returns false with the table
 * untouched.
 */
#include "tables/grid/CmdGrid.h"

#include "tables/grid/TableView.h"

CCmdGrid::CCmdGrid(CTableView* view, int kind, std::vector<int> rows, CGridCellList cells)
    : m_pView(view), m_nKind(kind), m_rows(std::move(rows)), m_cells(std::move(cells))
{
}

void CCmdGrid::setOldTexts()
{
    for (const structGridCell& cell : m_cells) {
        m_pView->Grid().SetText(cell.nRow, cell.nCol, cell.strOldText);
        m_pView->OnCellChanged(cell.nRow, cell.nCol);
    }
}

void CCmdGrid::setNewTexts()
{
    for (const structGridCell& cell : m_cells) {
        m_pView->Grid().SetText(cell.nRow, cell.nCol, cell.strText);
        m_pView->OnCellChanged(cell.nRow, cell.nCol);
    }
}

void CCmdGrid::finish()
{
    m_pView->CheckAll(-1);
    m_pView->MarkModified();
}

bool CCmdGrid::Undo()
{
    switch (m_nKind) {
    case KIND_CELLS:
        setOldTexts();
        break;
    case KIND_ROWS_INSERTED:
        for (int row : m_rows) m_pView->DeleteRow(row);
        break;
    case KIND_ROWS_APPENDED:
        // Only the number of entries in m_rows counts here; the last row is removed that many
        // times.
        for (size_t i = 0; i < m_rows.size(); ++i) m_pView->DeleteRow(m_pView->Grid().Rows() - 1);
        break;
    case KIND_ROWS_DELETED:
        // Forward here and backward in Execute: for rows 2 and 5, Execute deletes 5 and then 2, so
        // neither number shifts, and inserting 2 and then 5 restores both places.
        for (int row : m_rows) m_pView->InsertRow(row);
        setOldTexts();
        break;
    case KIND_ROWS_APPENDED_AND_CELLS:
        setOldTexts();
        for (size_t i = 0; i < m_rows.size(); ++i) m_pView->DeleteRow(m_pView->Grid().Rows() - 1);
        break;
    default:
        return false;
    }
    finish();
    return true;
}

bool CCmdGrid::Execute()
{
    switch (m_nKind) {
    case KIND_CELLS:
        setNewTexts();
        break;
    case KIND_ROWS_INSERTED:
        for (int row : m_rows) m_pView->InsertRow(row);
        break;
    case KIND_ROWS_APPENDED:
        for (size_t i = 0; i < m_rows.size(); ++i) m_pView->AppendRows(1);
        break;
    case KIND_ROWS_DELETED:
        setNewTexts();
        for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it) m_pView->DeleteRow(*it);
        break;
    case KIND_ROWS_APPENDED_AND_CELLS:
        for (size_t i = 0; i < m_rows.size(); ++i) m_pView->AppendRows(1);
        setNewTexts();
        break;
    default:
        return false;
    }
    finish();
    return true;
}
