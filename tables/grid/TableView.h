#pragma once
// CTableView: the logic under every table of the IDE (global and local
// variable tables, monitor tables, usage and cross-reference tables), over
// one CGridModel, without widgets. It supplies what the tables share: the
// capture of a cell's text before an edit, selection by mouse, find,
// replace and go to line, sorting by a column, row numbering, the undo
// history of CCmdGrid commands (1000 at most, model/UndoHistory.h; a sort empties it), Cut,
// Copy, Delete and the paste rule over the table's clipboard format, and
// the pagination and lines of a printout.
//
// A table derives from it, fills the grid from its data object and decides
// what may be edited through the virtual hooks below; the Qt view
// (tables/gridview/GridTableWidget.h) shows the grid and forwards the
// user's clicks, edits and commands. Messages go to the prompter; the
// document is marked modified through m_fnDocumentModified.
//
//   class CMyTable : public CTableView {
//       void FillGrid() override { ... m_grid.SetText(r, c, ...); }
//       void CheckCell(int row, int col) override { ... }
//   };

#include "docview/FindRequest.h"
#include "model/UndoHistory.h"
#include "tables/grid/GridCell.h"
#include "tables/grid/GridClipboard.h"
#include "tables/grid/GridModel.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CCmdGrid;
namespace platform { class IPrompter; }

// Messages of the tables, by string-table id.
enum EnumTableMessage {
    k_nMsgBeyondRowRange = 62270,   // "超出有效行号范围"
    k_nMsgSearchFinished = 62271,   // "搜索已完成"
    k_nMsgReplaceFinished = 62272,  // "替换完毕，共有%d处被替换"
    k_nMsgPasteSameColumn = 62450,  // "同列才可以粘贴，操作取消"
    k_nMsgOperationFailed = 63093,  // "操作失败"
    k_nMsgTooManyColumns = 63461,   // "所选列数太多,操作取消"
    k_nMsgOSUnsupported = 63216,    // "当前操作系统不支持该操作"
    k_nMsgImportAnyway = 64763,     // "选“确定”仍然导入，请在导入后核对这些行；选“取消”不导入。"
};

// The edit commands of the tables' menus.
enum EnumTableCommand {
    k_nCmdEditClear = 57632,
    k_nCmdEditCopy = 57634,
    k_nCmdEditCut = 57635,
    k_nCmdEditPaste = 57637,
    k_nCmdEditReplace = 57641,
    k_nCmdEditSelectAll = 57642,
    k_nCmdEditUndo = 57643,
    k_nCmdEditRedo = 57644,
    k_nCmdFilePrint = 57607,
    k_nCmdFilePrintPreview = 57609,
    k_nCmdRegenerate = 33113,
};

// What the paste rule did.
enum EnumPasteResult {
    PASTE_NOTHING = 0,     // no cells of the format (nor text to paste)
    PASTE_DONE = 1,        // cells written and recorded
    PASTE_REFUSED = 2,     // a message was shown, nothing changed
    PASTE_PLAIN_TEXT = 3,  // no cells of the format, but plain text (handed back)
};

class CTableView : public IFindRequestTarget {
public:
    static constexpr uint32_t k_nUndoCap = 1000;

    CTableView();
    ~CTableView() override;
    CTableView(const CTableView&) = delete;
    CTableView& operator=(const CTableView&) = delete;

    // ---- the 23 operations a table overrides ----
    virtual void AppendRows(int count) {}
    virtual void DeleteRow(int row) {}
    virtual void InsertRow(int row) {}
    virtual void StoreGrid() {}
    virtual void CheckCell(int row, int col) {}
    virtual void CheckAll(int row) {}
    virtual bool IsCellEditable(int row, int col) { return true; }
    // Whether the in-cell editor (or a cell's drop-down list) may open on the cell.
    virtual bool CanOpenEditor(int row, int col) { return IsCellEditable(row, col); }
    virtual bool IsColumnCopyable(int col, int firstCol) { return true; }
    virtual bool CanEdit() { return true; }
    virtual bool CanReplace() { return true; }
    virtual unsigned GetClipFormat() { return 0; }
    virtual void OnClearCell(int row, int col, int flag) {}
    virtual void FillGrid() {}
    virtual int GetTableFileID() { return 0; }
    virtual void OnTableModified() {}
    virtual void ShowCheckResult(int row, int col, int bits) {}
    virtual void OnCellChanged(int row, int col) { CheckCell(row, col); }
    // Whether a cell of the table's own clipboard format may be pasted onto (row, col) with text.
    virtual bool CanPasteCell(int /*row*/, int /*col*/, const std::string& /*text*/) { return true; }
    // A cell was written by the paste rule.
    virtual void OnCellPasted(int row, int col) { CheckCell(row, col); }
    virtual void SortByColumn(int col) {}
    virtual void ClearSelection();
    virtual void GetSelection(int& top, int& bottom, int& left, int& right);
    virtual void NumberRows(int fromRow) {}
    virtual bool IsColumnPrintable(int col) { return col != m_nCheckCol; }
    // The first page's header lines: project name, program name, a blank line.
    // Without a list it only tells how many lines it takes.
    virtual int PrintHeader(std::vector<std::string>* lines);

    // ---- the grid ----
    CGridModel& Grid() { return m_grid; }
    const CGridModel& Grid() const { return m_grid; }
    void GotoCell(int row, int col);
    // The insert-row command: InsertRow at the selection's end row (1 when that
    // is the title row), recorded whatever the recording state.
    void InsertRowAtSelection();
    void ResetSelection();
    // " %d " into column 0 of every row from fromRow on (0 meaning 1).
    void SetRowNumbers(int fromRow);
    // Sorts the rows by a column (a click on its title): the direction flips each
    // time, both undo lists empty, the data object takes the new order.
    void SortTable(int col);
    // For SortByColumn: sorts the selected rows by the column in the current
    // direction, by text or through the element-address sort keys.
    void SortSelectionByText(int col);
    void SortSelectionByAddress(int col);
    bool IsSortAscending() const { return m_bSortAscending; }

    // ---- the user's hand (the Qt view calls these) ----
    // A button at (row, col) of the grid; ignored while CanEdit() is false.
    virtual void OnLeftButtonDown(int row, int col);
    void OnRightButtonUp(int row, int col);
    // The in-cell editor opens on a cell: the old text is taken.
    void OnBeforeEdit(int row, int col);
    // The editor wrote text into the current cell: the generic edit (check, record).
    virtual void OnAfterEdit(int row, int col, const std::string& text);
    // A key pressed on the current cell (0x0D Enter, 0x28 Down arrow ...);
    // true when the table handled it. The base handles none.
    virtual bool OnKeyDown(int /*key*/) { return false; }
    // The right-click menu's entries: command id and caption, id 0 a separator (none in the base).
    virtual std::vector<std::pair<int, std::string>> ContextMenuCommands() { return {}; }
    void SetEditorOpen(bool open) { m_bEditorOpen = open; }
    bool IsEditorOpen() const { return m_bEditorOpen; }

    // ---- commands ----
    // The edit commands by id (Undo, Redo, Cut, Copy, Delete, Select all).
    // False for a command the base does not handle.
    virtual bool OnCommand(int id);
    // Whether a command is enabled now; false for one the base does not know.
    virtual bool IsCommandEnabled(int id);
    // A command of the table's own (beyond the edit commands), which its view claims.
    virtual bool IsOwnCommand(int /*id*/) { return false; }
    void OnEditUndo();
    void OnEditRedo();
    void OnEditCopy();
    void OnEditCut();
    void OnEditClear();
    void OnEditSelectAll();
    // Paste: the base pastes cells of the view's format (the shared rule) and
    // nothing of plain text; tables that take spreadsheet text override it.
    virtual void OnEditPaste();

    // ---- find, replace, go to ----
    long OnFindReplaceRequest(int kind, const structFindParams* request) override;
    bool FindNext(const structFindParams& params);
    int ReplaceInCell(int row, int col, const structFindParams& params);

    // ---- undo ----
    void AddCommand(int kind, std::vector<int> rows, CGridCellList cells);
    void RecordCellEdit();
    CUndoHistory& UndoHistory() { return m_undo; }

    // ---- clipboard ----
    void ClearClipList() { m_clipList.clear(); }
    const CGridCellList& ClipList() const { return m_clipList; }
    bool WriteClipboard(unsigned format);
    // True with cells in the clip list, or with text when the clipboard holds
    // plain text instead; false when it cannot be opened, holds neither, or
    // holds a damaged stream (the cells read before the damage stay).
    bool ReadClipboard(unsigned format, std::string& text);
    void PasteCell(const structGridCell& cell, int offset);
    // Lines (CRs) and cells per line of a plain text, as an average.
    static void CountTextCells(const std::string& text, int& lines, int& cells);
    bool SelectionHasText();
    // The paste rule of the editable tables over the view's own format. With no
    // cells of it on the clipboard but plain text, hands the text back.
    EnumPasteResult PasteFromClipboard(std::string* plainText = nullptr);
    // Writes the cells of the clip list from the current row (the rule's steps 3 to 6).
    EnumPasteResult PasteClipList();
    // Pastes a spreadsheet's plain text (cells split by TAB, lines by CR, LF
    // skipped, text after the last TAB or CR dropped) from the current cell.
    // Every line must end at lastCol or before, else 63461 and nothing changes.
    EnumPasteResult PasteText(const std::string& text, int lastCol);

    // ---- printing ----
    struct structPrintPage {
        std::vector<std::string> lines;  // drawn from the top, one line height apart
        std::string strFooter;           // "第  %d  页", centred on the bottom line
    };
    // Pagination for a page of the height (printer pixels), the printer's
    // horizontal pixels per inch and the line height (1/100 inch): page count.
    int BeginPrinting(int pageHeightPixels, int pixelsPerInchX, int lineHeight);
    int PageCount() const { return m_nPageCount; }
    int LinesOnFirstPage() const { return m_nLinesOnPage1; }
    int LinesPerPage() const { return m_nLinesPerPage; }
    float PrintScale() const { return m_fPrintScale; }
    // The lines of page p (1-based).
    structPrintPage PrintPage(int page);
    // One table line: the printable columns' texts, each padded to its width.
    std::string PrintLine(int row);

    // Refuses on the operating systems that cannot export or import (63216).
    bool CheckOSSupport();
    // The whole grid saved as a spreadsheet file; 63093 and false when it cannot be written.
    bool ExportTo(const std::string& path);
    // A spreadsheet file read into the table; the base reads none.
    virtual bool ImportFrom(const std::string& /*path*/) { return false; }
    // Whether a text of a spreadsheet suits a column of this table when it is
    // imported (row and column of the sheet, from 0); a column the table does
    // not take suits any text. It decides how a sheet whose cell indexes read
    // two ways is read. The base takes every text.
    virtual bool SheetCellFits(int /*row*/, int /*col*/, const std::string& /*text*/) { return true; }
    // A spreadsheet file loaded for an import: on failure the message
    // failedId with the reason; for rows the table cannot place for certain,
    // the user's word first. False when nothing is to be imported.
    bool LoadImportSheet(const std::string& path, unsigned failedId, CGridModel& loaded);
    // A row number or a count as a sheet holds it: empty, or decimal digits
    // with blanks around them, at most max.
    static bool IsWholeNumberText(const std::string& text, long max = 0x7FFFFFFF);
    // The export (save) or import command: the systems' check, the file
    // dialog (m_fnAskSpreadsheetPath), then ExportTo or ImportFrom.
    void OnSpreadsheetCommand(bool save);
    // The file a Save As or an Open dialog gives ("" on Cancel).
    std::function<std::string(bool save)> m_fnAskSpreadsheetPath;

    // ---- what the layer above hands in ----
    // Marks the table's document modified (a table sets it to its document's
    // SetModifiedFlag); every recorded command and every undo or redo calls it.
    std::function<void()> m_fnDocumentModified;
    void SetClipboard(IGridClipboard* clipboard) { m_pClipboard = clipboard; }
    void SetPrompter(platform::IPrompter* prompter) { m_pPrompter = prompter; }
    platform::IPrompter& Prompter();
    std::function<std::string()> m_fnProjectName;
    std::function<std::string(int fileId)> m_fnFileCaption;
    std::function<int()> m_fnOSVersion;  // 1 to 3: a system the spreadsheet files need more of
    // Rebuilds the project's cross reference (Regenerate, before the table fills again).
    std::function<void()> m_fnRebuildCrossReference;

    // Shows the string-table text (a "%d" in it takes number).
    void ShowMessage(unsigned id, int number = 0);
    // A spreadsheet import that failed: the string-table text and the reason
    // (for a binary workbook what to save it as).
    void ShowImportFailed(unsigned id, const std::string& reason);
    void MarkModified();
    bool IsModified() const { return m_bModified; }

    // ---- state ----
    int m_nCheckCol = -1;
    int m_nPrintColWidth = 30;
    std::string m_strOldText;
    std::string m_strNewText;
    bool m_bRecording = true;
    bool m_bMonitoring = false;
    bool m_bOnlineModify = false;

protected:
    CGridModel m_grid;
    CUndoHistory m_undo{k_nUndoCap};
    CGridCellList m_clipList;

private:
    bool cellMatches(int row, int col, const structFindParams& params) const;
    bool findFrom(int row, int col, bool includeStart, const structFindParams& params);
    void moveToStart(bool down);
    bool findPair(const structFindParams& params);
    long replaceAll(const structFindParams& params);
    long gotoLine(const std::string& text);
    bool isSearchable(int row, int col) const;

    bool m_bSortAscending = false;
    bool m_bEditorOpen = false;
    bool m_bModified = false;
    int m_nPageCount = 0;
    int m_nLinesOnPage1 = 0;
    int m_nLinesPerPage = 0;
    float m_fPrintScale = 1.0f;
    IGridClipboard* m_pClipboard = nullptr;
    platform::IPrompter* m_pPrompter = nullptr;
};
