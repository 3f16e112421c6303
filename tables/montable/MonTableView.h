#pragma once
// CMonTableView: the logic of a monitor table over the grid, without
// widgets. One row per element of the table's CElemMonData: row number,
// element (address or symbol), data type, display format, current value
// (with a force marker), new value and the hidden error column 6 (bit 0
// the element is invalid, bit 1 the new value). It checks what the user
// enters and takes it into the element list, converts values between the
// display formats, fills the watch list from the visible rows and shows
// the values read back, writes, forces and unforces through its link, and
// runs the row, paste, fill and spreadsheet commands, each one undoable.
//
// Files: MonTableView.cpp (layout, rows, checks, entry), MonTableViewOnline.cpp
// (monitoring, write, force), MonTableViewEdit.cpp (row commands, paste,
// fills, export and import).

#include "tables/grid/TableView.h"
#include "tables/montable/MonValueFormat.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CElemMonData;
class CElemMonItem;
class CForceTable;
class CGVTList;
class CMonitElemBuffer;
class CSoftAddrMap;
class IHWLexer;
class IMonTableLink;
struct structSoftAddr;

enum EnumMonTableCommand {
    k_nCmdMonInsertRow = 32864,
    k_nCmdMonDeleteRows = 32865,
    k_nCmdMonAppendRow = 33013,
    k_nCmdMonCopyFill = 33083,
    k_nCmdMonSeriesFill = 33082,
    k_nCmdMonExport = 33095,
    k_nCmdMonImport = 33096,
    k_nCmdMonWriteSelected = 32966,
    k_nCmdMonWriteAll = 33017,
    k_nCmdMonForce = 32895,
    k_nCmdMonUnforce = 32896,
    k_nCmdMonUnforceAll = 32897,
    k_nCmdMonReadForces = 32898,
};

enum EnumMonTableMessage {
    k_nMsgMonCannotWriteOrForce = 62641,  // "%s不可以被写入或强制"
    k_nMsgMonCannotWrite = 62627,         // "不能写入，请检查"
    k_nMsgMonCannotForce = 62628,         // "不能强制，请检查"
    k_nMsgMonCannotUnforce = 62687,       // "不能取消强制，请检查"
    k_nMsgMonBadNewValue = 62702,         // "新数值%s输入错误，操作取消"
    k_nMsgMonBadElement = 62703,          // "元件地址%s输入错误，操作取消"
    k_nMsgMonNotWritable = 62704,         // "元件%s不能被写入，操作取消"
    k_nMsgMonNotForceable = 62705,        // "元件%s不能被强制，操作取消"
    k_nMsgMonTooManyBits = 62706,         // "位元件最多能够强制%d个（还可强制%d个），操作取消"
    k_nMsgMonTooManyData = 62707,         // "数据寄存器最多能够强制%d个（还可强制%d个），操作取消"
    k_nMsgMonTooManyElements = 62798,     // "批量强制或者写入时，一次最多操作255个元件"
    k_nMsgMonImportFailed = 62862,
};

class CMonTableView : public CTableView {
public:
    enum { COL_NUMBER = 0, COL_ELEMENT, COL_TYPE, COL_FORMAT, COL_CURRENT, COL_NEW, COL_ERROR, COL_COUNT };
    static constexpr int k_nMaxForcedBits = 128;
    static constexpr int k_nMaxForcedData = 16;
    static constexpr int k_nMaxBatch = 255;
    static constexpr int k_nMaxImportRows = 65535;
    static constexpr unsigned k_nColorBad = 0x7D0000;  // RGB(125, 0, 0)

    CMonTableView();

    // ---- what the document hands in ----
    void SetData(CElemMonData* data) { m_pData = data; }
    CElemMonData* Data() const { return m_pData; }
    void SetGlobalList(const CGVTList* list) { m_pGVT = list; }
    void SetHardware(IHWLexer* hardware) { m_pHardware = hardware; }
    // The instructions' data-type mask of an element class ("D" -> 62).
    CMonValueFormat::FnElemType m_fnElemType;
    void SetLink(IMonTableLink* link) { m_pLink = link; }
    // Marks the document's watch list changed.
    std::function<void()> m_fnWatchListChanged;
    // The setting "bShowSymbol"; the colour "clrLDWatchElem" of the row numbers while monitoring.
    std::function<bool()> m_fnShowSymbol;
    std::function<uint32_t()> m_fnWatchColor;
    int m_nFileID = -1;

    // The grid's layout, the first fill, monitoring off (the initial update).
    void SetUp();

    // ---- the table's hooks ----
    void FillGrid() override;
    void StoreGrid() override;
    void CheckCell(int row, int col) override;
    void InsertRow(int row) override;
    void AppendRows(int count) override;
    void DeleteRow(int row) override;
    void SortByColumn(int col) override;
    bool IsCellEditable(int row, int col) override;
    bool IsColumnCopyable(int col, int) override { return col >= COL_ELEMENT && col <= COL_NEW && col != COL_CURRENT; }
    bool CanEdit() override { return true; }
    bool CanReplace() override { return true; }
    unsigned GetClipFormat() override;
    void OnCellChanged(int row, int col) override;
    void NumberRows(int fromRow) override;
    void ShowCheckResult(int row, int col, int flags) override;
    void OnClearCell(int row, int col, int kind) override;
    int GetTableFileID() override { return m_nFileID; }
    bool CanPasteCell(int row, int col, const std::string& text) override;
    void OnCellPasted(int row, int col) override { OnCellChanged(row, col); }

    // ---- entry ----
    // The current cell's preparation: old text, editability, its drop-down list.
    void PrepareCurrentCell();
    void OnAfterEdit(int row, int col, const std::string& text) override;
    // A drop-down list's choice, taken into the cell at once.
    void OnDropDownPick(int row, int col, const std::string& text);
    // Double click: false when the editor must not open (a message may explain).
    bool OnDoubleClick(int row, int col);
    bool OnKeyDown(int key) override;
    std::vector<std::pair<int, std::string>> ContextMenuCommands() override;

    // ---- lists and checks ----
    // "BOOL|WORD|INT" for the element text (a symbol resolved).
    std::string DataTypeList(const std::string& element) const;
    // The element check of a row (column 1), as typing and the online commands run it.
    void CheckElement(int row);
    // The new value check of a row (column 5) against the row's element and type.
    void CheckNewValue(int row);
    // The address the row's element text names ("" for none).
    std::string RowAddress(int row) const;
    int RowFlags(int row) const;
    // Rewrites one cell in the format index for the type code.
    void Reformat(int row, int col, int displayType, int type);

    // ---- online ----
    int MonitoringFlag() const { return m_nMonitoring; }
    void SetMonitoringFlag(int value);
    // The view became active (or was told the frame's state): flag, addressing, refill.
    void OnActivate();
    // While monitoring: the visible rows changed (scroll, resize).
    void OnVisibleRowsChanged();
    // The watch list of the visible rows into the buffer; false without a buffer, without rows
    // or while the list has not changed. changed is the document's watch-list-changed flag.
    bool FillMonitorBuffer(CMonitElemBuffer* buffer, bool& changed);
    // The values read into the visible rows; false without a buffer.
    bool ReadMonitorBuffer(CMonitElemBuffer* buffer);
    void ShowWatchValues(int first, int last, const CSoftAddrMap& values);
    // The force marker of column 4 of a row (0 none, 1 to 4 the padlocks).
    int ForceMarker(int row) const;
    void OnWrite(bool all);
    void OnForce();
    void OnUnforce();

    // ---- commands ----
    bool OnCommand(int id) override;
    bool IsCommandEnabled(int id) override;
    bool IsOwnCommand(int id) override;
    void OnEditPaste() override;
    void OnInsertRow();
    void OnDeleteRows();
    void OnAppendRow();
    bool CanCopyFill();
    void OnCopyFill();
    bool CanSeriesFill();
    void OnSeriesFill();
    bool ImportFrom(const std::string& path) override;
    // Row numbers and error flags are numbers, elements addresses or symbols,
    // data types and display formats words of their lists.
    bool SheetCellFits(int row, int col, const std::string& text) override;

private:
    CElemMonItem* item(int row) const;
    // The element text trimmed, a symbol of the global table replaced by its address.
    std::string symbolResolved(const std::string& element) const;
    void fillRow(int row);
    void markWatchListChanged();
    int typeOfRow(int row) const;
    int formatOfRow(int row) const;
    bool isReadOnlyElement(const std::string& address) const;
    // The rows of a command: current row to selection end, header skipped.
    void commandRows(int& first, int& last) const;
    bool preSendCheck(bool force, int first, int last);
    void send(bool force, int first, int last);
    void showText(unsigned id, const std::string& text);
    structSoftAddr forceRecord(const std::string& address, int type) const;
    CForceTable* forceTable() const;

    CElemMonData* m_pData = nullptr;
    const CGVTList* m_pGVT = nullptr;
    IHWLexer* m_pHardware = nullptr;
    IMonTableLink* m_pLink = nullptr;
    int m_nMonitoring = 0;
};
