#pragma once
// CLTableLogic: the logic of a program's local variable pane over the grid:
// one row per local variable (address, name, variable type, data type,
// comment) and the hidden check column 5. Names and comments are checked at
// once, the data type (and, in a subroutine, the variable type) is chosen
// from a list and the list reassigns the addresses, rows are inserted,
// deleted and added within the list's limits (64 variables, 16 parameters),
// and pasting takes the pane's own cells only. It never sorts. A list
// without variables gets one empty row to begin with. No widgets.

#include "model/VarTable.h"
#include "tables/grid/TableView.h"

#include <functional>
#include <string>

class CLTableLogic : public CTableView {
public:
    static constexpr unsigned k_nMsgTooManyVariables = 62294;
    static constexpr unsigned k_nMsgTooManyParameters = 62295;

    CLTableLogic();

    void SetLVTList(CLVTList* list) { m_pList = list; }
    CLVTList* GetLVTList() const { return m_pList; }
    // Kinds 0 (main), 2 (interrupt) and 3 (data file) have no parameters:
    // every variable becomes TEMP; the variable-type column follows.
    void SetProgramKind(int kind);
    int ProgramKind() const { return m_nProgramKind; }
    bool m_bReadOnly = false;
    std::function<bool(const std::string&)> m_fnIsKeyword;
    // The address reassignment of the list (row: the first changed row or -1);
    // its message, "" for none. Unset: CLVTList::ReAssignAddress.
    std::function<std::string(CLVTList& list, int row)> m_fnReAssignAddress;

    void SetUp();

    void FillGrid() override;
    void StoreGrid() override;
    void CheckCell(int row, int col) override;
    void CheckAll(int row) override;
    void InsertRow(int row) override;
    void AppendRows(int count) override;
    void DeleteRow(int row) override;
    bool IsCellEditable(int, int col) override { return col == 1 || col == 4; }
    // The name and comment editors, the data type's drop-down list and, in a
    // subroutine, the variable type's.
    bool CanOpenEditor(int, int col) override { return col == 1 || col == 3 || col == 4 || (col == 2 && m_nProgramKind == 1); }
    bool IsColumnCopyable(int col, int) override { return col == 1 || col == 3 || col == 4; }
    bool CanEdit() override { return !m_bReadOnly && !m_bMonitoring && !m_bOnlineModify; }
    bool CanReplace() override { return CanEdit(); }
    unsigned GetClipFormat() override;
    void ShowCheckResult(int row, int col, int bits) override;
    void OnAfterEdit(int row, int col, const std::string& text) override;
    bool OnKeyDown(int key) override;
    // Never sorts: a title click clears the selection.
    void OnLeftButtonDown(int row, int col) override;
    bool OnCommand(int id) override;
    bool IsCommandEnabled(int id) override;
    bool IsOwnCommand(int id) override;
    void OnEditPaste() override;
    // Menu 190.
    std::vector<std::pair<int, std::string>> ContextMenuCommands() override;

    // The drop-down list of column 3 closed on a choice.
    void OnDataTypeChosen(int row, const std::string& text);
    // The drop-down list of column 2 closed on a choice (subroutines only):
    // a 17th parameter is refused with 62295 and the row keeps its type.
    void OnVarTypeChosen(int row, const std::string& text);
    void OnInsertRow();
    // False (62294) when the 65th variable would be added.
    bool OnAddLine();
    void OnDeleteRows();
    // A caret command of the program editors (32955-32958, 33042-33045):
    // the current cell moves as the arrow, Home and End keys move it; the
    // next-row command on the last row adds a line, as Down does.
    void OnCaretCommand(int id);
    static bool IsCaretCommand(int id);

private:
    int rowBits(int row) const;
    void storeBits(int row, int bits);
    void reassign(int row);
    // A choice of a drop-down list into the cell, as one undoable edit, checked.
    void writeChoice(int row, int col, const std::string& text);
    void fillTypes(int row);

    CLVTList* m_pList = nullptr;
    int m_nProgramKind = 0;
};
