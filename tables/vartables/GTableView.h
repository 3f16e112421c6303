#pragma once
// CGTableView: the logic of one global variable table over the grid: one row
// per variable (name, address, comment) and the hidden check column 4. Every
// edit is checked at once (names, GBK lengths, duplicates over all tables,
// addresses against the model) and a bad cell turns dark red; edits are
// undoable; rows are inserted, deleted and added; addresses fill in
// sequence; spreadsheet text pastes from the current cell; the table
// exports to and imports from a spreadsheet file. The entries stay in the
// project's one CGVTList; the view keeps no copy of them. No widgets: the Qt
// side is CGTableWidget.

#include "tables/grid/TableView.h"

#include <functional>
#include <string>

class CGVTList;
class IHWLexer;

// The commands of the global table's menus.
enum EnumVarTableCommand {
    k_nCmdInsertRow = 32864,
    k_nCmdDeleteRows = 32865,
    k_nCmdAddLines = 33013,
    k_nCmdSequenceFill = 33082,
    k_nCmdExportTable = 33093,
    k_nCmdImportTable = 33094,
};

// Key codes the tables react to (OnKeyDown).
enum EnumVarTableKey { k_nKeyReturn = 0x0D, k_nKeyDown = 0x28 };

// The program editors' caret commands; with the local pane focused they move its current cell.
enum EnumCaretCommand {
    k_nCmdCaretNextRow = 32955,
    k_nCmdCaretUp = 32956,
    k_nCmdCaretLeft = 32957,
    k_nCmdCaretRight = 32958,
    k_nCmdCaretHome = 33042,
    k_nCmdCaretEnd = 33043,
    k_nCmdCaretHome2 = 33044,
    k_nCmdCaretEnd2 = 33045,
};

class CGTableView : public CTableView {
public:
    static constexpr unsigned k_nMsgImportFailed = 62862;

    CGTableView();

    // The list, the table number shown and the model's hardware reader
    // (addresses are invalid without one).
    void SetList(CGVTList* list) { m_pList = list; }
    CGVTList* List() const { return m_pList; }
    void SetTableNumber(int table) { m_nTable = table; }
    int TableNumber() const { return m_nTable; }
    void SetHardware(IHWLexer* hardware) { m_pHardware = hardware; }
    std::function<bool(const std::string&)> m_fnIsKeyword;
    // The number of lines the add-lines dialog asks for; false on Cancel.
    std::function<bool(int& count)> m_fnAskLineCount;
    int m_nFileID = -1;

    // Grid layout and the first fill (the view's initial update).
    void SetUp();

    // ---- the table's hooks ----
    void FillGrid() override;
    void StoreGrid() override;
    void CheckCell(int row, int col) override;
    void CheckAll(int row) override;
    void InsertRow(int row) override;
    void AppendRows(int count) override;
    void DeleteRow(int row) override;
    void SortByColumn(int col) override;
    bool IsCellEditable(int row, int col) override { return col != 0 && col != 4; }
    bool IsColumnCopyable(int col, int) override { return col != 0 && col != 4; }
    bool CanEdit() override { return !m_bMonitoring && !m_bOnlineModify; }
    bool CanReplace() override { return CanEdit(); }
    unsigned GetClipFormat() override;
    void ShowCheckResult(int row, int col, int bits) override;
    int GetTableFileID() override { return m_nFileID; }
    void NumberRows(int row) override { SetRowNumbers(row); }
    int PrintHeader(std::vector<std::string>* lines) override;
    void OnAfterEdit(int row, int col, const std::string& text) override;

    // ---- commands ----
    bool OnCommand(int id) override;
    bool IsCommandEnabled(int id) override;
    bool IsOwnCommand(int id) override;
    void OnEditPaste() override;
    void OnInsertRow();
    void OnDeleteRows();
    void OnAddLines();
    void OnSequenceFill();
    // Import of a spreadsheet file; false when nothing was read.
    bool ImportFrom(const std::string& path) override;
    // Row numbers and check bits are numbers, names, addresses and comments pass their checks.
    bool SheetCellFits(int row, int col, const std::string& text) override;

    // A key at the current cell; true when the table handled it.
    bool OnKeyDown(int key) override;
    std::vector<std::pair<int, std::string>> ContextMenuCommands() override;
    // The cell-entry rule: the current cell's old text and edit length.
    void OnEnterCell();

private:
    void checkName(int row);
    void checkAddress(int row);
    void checkComment(int row);
    // The address check (upper-cased text): false for the LM and V areas and
    // for what the model does not take; an accepted text becomes canonical.
    bool isValidAddress(std::string& text) const;
    int rowBits(int row) const;
    void storeBits(int row, int bits);
    void rewriteFromEntries(int col);
    void appendRecorded();

    CGVTList* m_pList = nullptr;
    int m_nTable = 0;
    IHWLexer* m_pHardware = nullptr;
};
