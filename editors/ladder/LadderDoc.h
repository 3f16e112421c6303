#pragma once
// CLadderDoc: the document of one ladder (LD) program. It is a stand-alone
// program unit of the project (a ".LD" file) or the inner ladder of one SFC
// element (a ladder block, a step's action or a transition's condition),
// opened by the SFC editor in its own window. The diagram is a CLDData of
// the data model; the document owns the undo history and carries every
// editing rule: the view and the dialogs only call it. Every change runs as
// ladder commands (LadderCommands.h) inside one composite, recorded as one
// undo step; an operation given an outer composite only adds its commands
// to it (paste and cut collect that way).
//
// Cells and vertical lines: a cell (row, column) holds the element whose
// first cell it is. A vertical line runs down the left edge of a cell, from
// its row to the row below; no line stands at the left edge of the first
// column (that is the left rail). In the data model the same line is the one
// on the right edge of the cell to the left. An element "carries" the line
// of its cell; a line in a cell that holds no element stands alone (kind 8).
//
// The application is reached through the editor host (docview/EditorHost.h):
// the project's data centre, the instruction-list verifier, the prompter.

#include "docview/EditorLocation.h"
#include "LadderCommands.h"
#include "LadderOwner.h"
#include "LadderViewLink.h"

#include "docview/MDIDocBase.h"
#include "model/CheckResult.h"
#include "model/LDData.h"
#include "model/SoftAddr.h"
#include "model/UndoHistory.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class IGridClipboard;
class IHWLexer;
class IInstLexer;
class CMonitElemBuffer;

class CLadderDoc : public CMDIDocBase, public IEditorLocation {
public:
    // A place of the ladder (the cross reference, the output pane).
    void GotoLine(int) override {}
    void MoveCaretTo(int row, int column, bool scroll) override;
    void SelectLocation(int, int, int, int) override {}

    // What the ladder is.
    enum EnumLadderKind { KIND_BLOCK = 0, KIND_STEP = 1, KIND_TRANSITION = 2, KIND_PROGRAM = 3 };
    static constexpr uint32_t k_nHistoryCap = 1000;

    CLadderDoc();
    ~CLadderDoc() override;

    CLDData* GetData() const { return m_pData; }
    int GetKind() const { return m_nKind; }
    bool IsInnerLadder() const { return m_nKind != KIND_PROGRAM; }
    ILadderOwner* GetOwner() const { return m_pOwner; }
    const CUndoHistory& GetHistory() const { return m_history; }
    // The last column an element may use in this ladder.
    int MaxCol() const;

    // ---- the framework's side ----
    // False for an inner ladder and for a locked program; else IsDataModified.
    bool IsModified() const override;
    // An inner ladder passes the flag to its owner.
    void SetModifiedFlag(bool modified = true) override;
    // An inner ladder never asks to be saved.
    bool SaveModified() override;
    // Called when the document's window closes: an inner ladder tells its
    // owner, which may delete the document; nothing of it is used after that.
    void OnCloseDocument();
    // Saving only for a stand-alone program that may be saved.
    bool CanSave() const override;

    // ---- the editor operations ----
    CLVTList* GetLVTList() override { return &m_pData->GetLVTList(); }
    bool RedrawViews() override;
    void InvalidateElements(bool = false) override;
    void SetShowSymbol(bool bSymbols) override;
    void SetZoom(int percent) override;
    bool SetMonitorMode(bool on) override;
    void DropInstruction(const std::string& text, int x, int y) override;
    void InsertInstruction(const std::string& text) override;
    bool CanDropInstruction(const std::string& text, int x, int y) override;
    void PrintPreview() override;
    void Print() override;
    void SetPassword(const std::string& password) override;
    bool IsLocked() const override;
    void RefreshAll() override;
    // An instruction judged elsewhere: the line is verified again here and
    // inserted (or, for ModifyChecked, it replaces the element at the caret).
    bool InsertChecked(const structCheckInput* input) override;
    bool ModifyChecked(const structCheckInput* input) override;

    // ---- the view ----
    void AttachView(ILadderViewLink* view) { m_pView = view; }
    ILadderViewLink* GetLadderView() const { return m_pView; }
    int GetCaretRow() const;
    int GetCaretCol() const;
    void MoveCaretTo(int row, int col);
    // Insert or overwrite mode of the editing commands (the frame's mode,
    // handed over by the view).
    void SetOverwriteMode(bool overwrite) { m_bOverwrite = overwrite; }
    bool IsOverwriteMode() const { return m_bOverwrite; }

    // ---- inner ladders ----
    // Takes over the SFC element's diagram (which stays the element's).
    void SetInnerLadder(CLDData* data, int kind, ILadderOwner* owner);
    // The diagram's local variables become a copy of the owner's, and the pane shows them.
    void SyncLocalVariables();

    // ---- the diagram ----
    int GetRowCount() const { return m_pData->GetRowCount(); }
    // The last row that holds an element or a line; -1 when the diagram is empty.
    int GetMaxElemRow() const { return m_pData->GetLastElemRow(); }
    // The element covering the cell (vertical lines excluded).
    LDElemPtr GetElemByCoor(int row, int col) const { return m_pData->GetElem(row, col); }
    // The element covering the cell that starts at or left of it.
    LDElemPtr FindRowLeftElem(int row, int col) const { return m_pData->GetElem(row, col); }
    // The element whose first cell this is; else a standing line's element
    // (kind 8) when a line runs down the cell's left edge; else empty.
    LDElemPtr GetCellElem(int row, int col) const;
    // A vertical line runs down the left edge of the cell.
    bool HasVLine(int row, int col) const;
    // The cell an element counts as standing in (a line's cell for kind 8).
    static structCoordinate CellOf(const CLDElement& elem);

    // Empty rows removed and the outputs aligned to the given number of
    // columns; the history is emptied (the layout change cannot be undone).
    void FormatDiagram(int columns);
    // The program file read again (it was rewritten outside the editor).
    bool ReloadFromFile() override;
    void MarkAddrListsStale();
    void ClearAddrLists();

    // ---- cell geometry and network labels (LadderDocGeometry.cpp) ----
    // The geometry of every ladder window from the ladder font's average
    // character width and height and the settings "bShowSymbol" and
    // "nElemCommentLine"; false when the font gives a zero width or height.
    bool CalcGridSize(int aveCharWidth, int fontHeight);
    int GetLeftMargin() const { return m_nLeftMargin; }
    // Below 20 becomes 20; false when unchanged.
    bool SetLeftMargin(int margin);
    // The start rows of the networks, ascending; null without data.
    const std::vector<int>* GetNetworks() const;
    // The first and last network index whose start row lies in [rowFrom,
    // rowTo]; both -1 when none.
    std::pair<int, int> GetNetworkRange(int rowFrom, int rowTo) const;

    // ---- undo and the saved state ----
    void Undo();
    void Redo();
    bool CanUndo() const { return m_history.CanUndo(); }
    bool CanRedo() const { return m_history.CanRedo(); }
    // The document differs from its last saved state.
    bool IsDataModified() const;
    // The owner saved the diagram (or the document was saved).
    void MarkSaved();
    // Records a change as one undo step; false (and the command deleted) when it failed.
    bool Record(UNDO::Command* command);

    // ---- data primitives of the commands ----
    bool AddElement(const LDElemPtr& elem);
    bool AddBlockElement(const LDElemPtr& elem);
    void RemoveElement(int row, int col);
    bool AddVLineAt(int row, int col);
    bool RemoveVLineAt(int row, int col);
    void ShiftRowsDown(int row);
    void ShiftRowsUp(int row);

    // ---- inserting (LadderInsert.cpp) ----
    // A new element from a verified line, at the caret. False when refused
    // (after its message), true when placed.
    bool InsertElement(const structCheckResult& result, UNDO::MultiCommand* outer, bool quiet, bool replace);
    bool InsertVLine(UNDO::MultiCommand* outer, bool quiet);
    bool DeleteVLine(int row, int col);
    bool CanPlaceElement(int kind, bool vline, int row, int col, bool overwrite, bool show);
    void ClearCells(int row, int col, int width, UNDO::MultiCommand& composite);
    void RemoveSpanningElem(int row, int col, UNDO::MultiCommand& composite);
    bool IsInsideSpanningElem(int row, int col) const;
    bool MakeRoomForInsert(const CLDElement& elem, UNDO::MultiCommand& composite);
    // Insert mode: true when the new element's cells are free (no element,
    // no line ending inside it), so that nothing needs to move for it.
    bool FitsWithoutShift(const CLDElement& elem) const;
    // An element typed left of an output with only empty cells between them
    // is joined to it by horizontal lines (added to the composite).
    void JoinToOutput(const CLDElement& elem, UNDO::MultiCommand& composite);
    // The element a verified line makes (its text in symbols or addresses); null
    // for a line that no ladder element shows (MPS, NOP ...).
    static CLDElement* CreateElement(const structCheckResult& result, bool symbols);
    // The instruction may stand in this program and this kind of ladder; else
    // false after the refusal's message.
    bool MayStandHere(const structCheckResult& result);

    // ---- rows, comments, deleting, modifying (LadderRows.cpp) ----
    bool InsertBlockComment(const structCheckResult& result, UNDO::MultiCommand* outer, bool quiet);
    bool RowHasElement(int row) const;
    bool InsertRow(int row);
    bool DeleteRow(int row);
    void DeleteRange(int row1, int row2, int col1, int col2, UNDO::MultiCommand* outer);
    bool ModifyElement(const structCheckResult& result);
    bool CheckModifyKinds(const structCheckResult& result, int oldKind);
    void ToggleContact(int row, int col);
    // 0 one-cell inputs and lines, 1 compare contacts, 2 outputs, 3 the rest.
    static int GetKindClass(int kind);

    // ---- the clipboard (LadderPaste.cpp) ----
    // The question put when one element of a pasted block cannot be placed:
    // (caption, message) -> 0 go on, 1 stop, 2 go on without asking again.
    using PastePrompt = std::function<int(const std::string&, const std::string&)>;
    // The view installs its dialog; without one the host's prompter asks Yes/No.
    void SetPastePrompt(PastePrompt prompt) { m_fPastePrompt = std::move(prompt); }
    // The rectangle's elements under the format; false only when the
    // clipboard cannot be opened. The diagram is not changed.
    bool CopyToClipboard(int row1, int row2, int col1, int col2, IGridClipboard& clipboard, unsigned format);
    // The block of the clipboard placed at the cell as one undo step; true
    // when something was pasted. A damaged block is refused whole.
    bool PasteFromClipboard(int row, int col, IGridClipboard& clipboard, unsigned format);
    // An element of a block, already at its target cell with the caret on
    // it, inserted into the composite (quietly); false when refused.
    bool PasteElement(const CLDElement& elem, UNDO::MultiCommand& composite);

    // ---- find and replace (LadderFind.cpp) ----
    // The element's instruction line holds the text (a whole token with wholeWord).
    static bool MatchesFind(const CLDElement& elem, const std::string& find, bool matchCase, bool wholeWord);
    // The nearest matching element from the cell on (the cell itself counts),
    // downwards or upwards; block comments are never found.
    bool FindNext(int row, int col, structCoordinate& out, const std::string& find, bool down, bool matchCase,
                  bool wholeWord) const;
    // The line with the text replaced token by token (a quoted string keeps its blanks).
    static std::string ReplaceInInstruction(const std::string& line, const std::string& find,
                                            const std::string& replace, bool matchCase, bool wholeWord);
    // In the element of the cell: 0 nothing to replace, 1 refused (the
    // verifier's message or 63092 when shown), 2 replaced.
    int ReplaceNext(int row, int col, const std::string& find, const std::string& replace, bool down, bool matchCase,
                    bool wholeWord, bool show, UNDO::MultiCommand* outer);
    // Every element, as one undo step; the number replaced (refusals are skipped silently).
    int ReplaceAll(const std::string& find, const std::string& replace, bool down, bool matchCase, bool wholeWord);

    // ---- typed and built lines (LadderEntry.cpp) ----
    enum EnumLineCheck { LINE_OK = 0, LINE_NO_VERIFIER = 1, LINE_REFUSED = 2 };
    // The line judged by the project's instruction-list verifier into result.
    static EnumLineCheck VerifyLine(const std::string& line, structCheckResult& result);
    // A refused line's first message to the output pane's compile page (one
    // line), naming the program of file.
    static void ReportCheckFailure(const structCheckResult& result, const std::string& file = {});
    // VerifyLine, and a refusal reported: true when the line is valid.
    static bool VerifyAndReport(const std::string& line, structCheckResult& result, const std::string& file = {});
    // The instruction input dialog's line: inserted at the caret, or, with
    // modify, replacing the caret's element of kind oldKind. An empty line
    // shows 63096, a missing verifier 63097, a refused line its report; true
    // only when the diagram took the line.
    bool EnterLine(const std::string& line, bool modify, int oldKind);
    // A wizard's line: inserted at the caret (or, with modify, replacing the
    // caret's element); 62207 without a verifier, a refused line's report.
    bool EnterBuiltLine(const std::string& line, bool modify = false);

    // ---- online values (LadderMonitor.cpp) ----
    // The visible elements' addresses handed to the buffer as the watch list
    // (only when the watch list changed); false when nothing was done.
    bool FillMonitorBuffer(CMonitElemBuffer* buffer) override;
    // The values and forced states of the watch list taken for the visible
    // elements; false when nothing was done.
    bool ReadMonitorBuffer(CMonitElemBuffer* buffer) override;
    // The elements with a cell in the view's visible area (an element
    // reaching into it from the left counts); empty without a view.
    std::vector<LDElemPtr> VisibleElements() const;
    // The element's watch records rebuilt from its verified line: one map key
    // (type and name, X and Y in octal as shown) per watchable operand.
    void RecreateAddrList(CLDElement& elem, const structCheckResult& result) const;
    // The element's operands as records (constants marked in nParam1 = 1).
    static std::vector<structSoftAddr> OperandRecords(const structCheckResult& result, const CLVTList* locals);
    // The value last read for an element (type and name as shown); null for none.
    const structSoftAddr* MonitorValue(int type, const std::string& name) const;
    // The element (name as shown) is forced in the PLC.
    bool IsForcedValue(const std::string& name) const;

    // The project model's hardware and instruction readers; null without a project.
    static IHWLexer* HardwareReader();
    static IInstLexer* InstructionReader();

    // Shows a message of the string table (through the host's prompter).
    static void ShowMessage(unsigned id);
    static void ShowText(const std::string& text);

protected:
    bool LoadFile(const std::string& path) override;
    bool OnSaveDocument(const std::string& path) override;
    void DeleteContents() override;

private:
    void ReleaseLocalVariables();
    void AfterHistoryMove();
    void RowExtentChanged(int before);
    bool ShowSymbols() const;
    // Records an own composite, or leaves the commands in the outer one.
    bool Finish(std::unique_ptr<UNDO::MultiCommand> own, UNDO::MultiCommand* outer);

    CLDData* m_pData;
    int m_nKind = KIND_PROGRAM;
    ILadderOwner* m_pOwner = nullptr;
    CUndoHistory m_history{k_nHistoryCap};
    ILadderViewLink* m_pView = nullptr;
    structCoordinate m_caret;  // the caret without a view
    bool m_bOverwrite = true;
    bool m_bMonitoring = false;
    PastePrompt m_fPastePrompt;
    CSoftAddrMap m_values;              // the watch list's last values (X, Y in octal)
    std::vector<std::string> m_forced;  // names forced in the PLC (as shown)
    int m_nLeftMargin = 0;
};
