// The tables' clipboard stream as any program may put it there, decoded and
// pasted into a table of four data rows: the cells read are kept, and the
// paste never writes into the title row, the row headers or the check
// column, nor appends more rows than the stream holds cells.
#include "FuzzInput.h"

#include "platform/Prompter.h"
#include "tables/grid/GridClipCodec.h"
#include "tables/grid/TableView.h"

namespace {
class CFuzzTable : public CTableView {
public:
    CFuzzTable()
    {
        m_nCheckCol = 4;
        m_grid.SetTitles("|a|b|c|check");
        m_grid.SetRows(5);
    }
    void AppendRows(int count) override { m_grid.AppendRows(count); }
    void DeleteRow(int row) override { m_grid.RemoveRow(row); }
    void InsertRow(int row) override { m_grid.InsertRow(row); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = g_fFuzzBytes(data, size);
    CGridCellList cells;
    std::string error;
    bool whole = CGridClipCodec::Decode(bytes, cells, &error);
    g_fFuzzCheck(whole || !error.empty(), "a refused stream says why");
    g_fFuzzCheck(cells.size() * 10 + 2 <= size || cells.empty(), "every cell read took its bytes");
    if (whole) {
        std::string again;
        if (CGridClipCodec::Encode(cells, again)) {
            CGridCellList back;
            g_fFuzzCheck(CGridClipCodec::Decode(again, back) && back == cells, "a read stream writes back");
        }
    }
    CFuzzTable table;
    CGridMemoryClipboard clipboard;
    clipboard.data[0xC000] = bytes;
    table.SetClipboard(&clipboard);
    platform::CScriptedPrompter prompter;
    table.SetPrompter(&prompter);
    table.m_fnDocumentModified = [] {};
    for (int start : {1, 4}) {
        table.Grid().SetCurrent(start, cells.empty() ? 1 : std::max(1, std::min(cells.front().nCol, 4)));
        table.ClearClipList();
        std::string text;
        table.ReadClipboard(0xC000, text);
        int rowsBefore = table.Grid().Rows();
        table.PasteClipList();
        const CGridModel& grid = table.Grid();
        g_fFuzzCheck(grid.Rows() - rowsBefore <= static_cast<int>(table.ClipList().size()), "rows follow the cells");
        g_fFuzzCheck(grid.Titles() == "|a|b|c|check", "the titles stay");
        for (int r = 1; r < grid.Rows(); ++r)
            g_fFuzzCheck(grid.Text(r, 0).empty() && grid.Text(r, 4).empty(), "row headers and checks stay");
    }
    while (table.UndoHistory().CanUndo()) table.OnEditUndo();
    g_fFuzzCheck(table.Grid().Rows() == 5, "undo takes the appended rows away");
    return 0;
}
