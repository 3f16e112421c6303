#pragma once
// CSFCDoc: the document of one SFC program. It owns the program's data and
// the undo history every chart edit runs through, tracks the modified state
// against the last save, and keeps the inner ladders of its steps,
// transitions and ladder blocks that are open for editing (one ladder
// document per element, found by element key and by document).

#include "docview/EditorLocation.h"
#include "SFCCommands.h"
#include "SFCViewLink.h"

#include "docview/MDIDocBase.h"
#include "editors/ladder/LadderDoc.h"
#include "editors/ladder/LadderOwner.h"
#include "model/SFCData.h"
#include "model/UndoHistory.h"

#include <map>
#include <memory>
#include <string>

class CSoftAddrMap;
struct structSoftAddr;

class CSFCDoc : public CMDIDocBase, public ILadderOwner, public IEditorLocation {
public:
    // A place of the chart (the cross reference, the output pane): the SFC cell
    // and, inside its ladder block, the ladder cell (-1: none).
    void GotoLine(int) override {}
    void MoveCaretTo(int, int, bool) override {}
    void SelectLocation(int sfcRow, int sfcColumn, int ldRow, int ldColumn) override
    {
        if (m_pView) m_pView->GotoPosition(sfcRow, sfcColumn, ldRow, ldColumn);
    }

    static constexpr uint32_t k_nHistoryCap = 1000;
    // The longest element text, in GBK bytes.
    static constexpr size_t k_nMaxTextBytes = 16;

    CSFCDoc();
    ~CSFCDoc() override;

    CSFCData* GetSFCData() { return m_pData.get(); }
    CSFCElemMap* GetSFCMap() { return m_pData->GetSFCMap(); }
    long GetLastRow() const { return m_pData->GetSFCMap()->GetLastRow(); }
    long GetLastCol() const;
    // The element in the neighbouring cell, or an empty handle.
    SFCElemPtr GetUpElem(const CSFCElemBase& elem) const { return neighbour(elem, -1, 0); }
    SFCElemPtr GetDownElem(const CSFCElemBase& elem) const { return neighbour(elem, 1, 0); }
    SFCElemPtr GetLeftElem(const CSFCElemBase& elem) const { return neighbour(elem, 0, -1); }
    SFCElemPtr GetRightElem(const CSFCElemBase& elem) const { return neighbour(elem, 0, 1); }
    const CUndoHistory& GetHistory() const { return m_history; }
    // The view that shows the program (null without one).
    void SetViewLink(ISFCViewLink* view) { m_pView = view; }
    ISFCViewLink* GetView() const { return m_pView; }
    void Print() override
    {
        if (m_pView) m_pView->Print();
    }
    void PrintPreview() override
    {
        if (m_pView) m_pView->PrintPreview();
    }

    // ---- framework
    bool IsModified() const override;
    void SetModifiedFlag(bool modified = true) override;
    CLVTList* GetLVTList() override { return &m_pData->GetLVTList(); }
    void SetPassword(const std::string& password) override { m_pData->SetPassword(password); }
    bool IsLocked() const override { return m_pData->IsLocked(); }
    bool CanSave() const override { return !IsLocked() && CMDIDocBase::CanSave(); }
    // Opens the program and aligns its texts with the "bShowSymbol" setting.
    bool OnOpenDocument(const std::string& path) override;
    // Element texts and inner ladders between symbol names and addresses;
    // a change marks the program modified.
    void SetShowSymbol(bool show) override;
    // The text turned to the form "bShowSymbol" asks for: a global symbol's
    // address to its name, or a name to its address. True when it changed.
    bool ConvertAddressText(std::string& text) const;
    // A new step (an initial step for numbers up to SFC_VAR::lMaxInitStep)
    // with the text in the shown form and the comment; not yet in the chart.
    SFCElemPtr CreateStepElement(const std::string& text, const std::string& comment,
                                 const structCoordinate& cell) const;

    // ---- instructions of the instruction tree
    // The element type of an SFC instruction name, -1 for an unknown name or
    // without the model's instruction definition.
    int FindSFCInstruction(const std::string& name);
    // Not while read-only (monitoring without online modify); nothing for a
    // name that is no SFC instruction.
    void DropInstruction(const std::string& name, int x, int y) override;
    void InsertInstruction(const std::string& name) override;
    bool CanDropInstruction(const std::string& name, int x, int y) override;

    // ---- the view and the online display
    bool RedrawViews() override;
    void InvalidateElements(bool all = true) override;
    void SetZoom(int percent) override;
    bool SetMonitorMode(bool on) override;
    // The visible steps that are not forced become the watch list (equal
    // addresses share one record); false while the watched set is unchanged.
    bool FillMonitorBuffer(CMonitElemBuffer* buffer) override;
    // The values read (or forced) go to the visible steps; a step without a
    // value asks for the watch list to be sent again.
    bool ReadMonitorBuffer(CMonitElemBuffer* buffer) override;
    // The watch key of a step: the BOOL record key of its address.
    static std::string MakeWatchKey(const CSFCElemBase& step);
    static structSoftAddr SoftAddrProp(const CSFCElemBase& step);
    static bool AddStepToWatchMap(const CSFCElemBase& elem, CSoftAddrMap& map);

    // ---- history
    // Empties the redo list, runs the command and keeps it; a failing command is deleted.
    bool ExecuteCommand(UNDO::Command* command);
    void Undo();
    void Redo();
    bool CanUndo() const { return m_history.CanUndo(); }
    bool CanRedo() const { return m_history.CanRedo(); }

    // ---- edits (each one undoable step)
    bool ClearElements(const CSFCElemList* list);
    // Puts the elements in, replacing what their cells held; elements off the
    // grid are dropped from the caller's list. The number of replaced elements.
    int PlaceElements(CSFCElemList* list);
    bool ModifyElement(const SFCElemPtr& oldElem, const SFCElemPtr& newElem);
    bool InsertRow(long row);
    bool DeleteRow(long row);
    // Places a pasted block so that its start element (the top-left one)
    // comes to the cell, the others at the same offsets, in one undoable
    // step. False, with message 62819 or 62820 and nothing changed, when an
    // element would land outside the grid's rows or columns.
    bool PasteElements(CSFCElemList& list, const structCoordinate& at);
    // Refuses a replacement too long for an element (message 63154); a key
    // without element is accepted unchanged.
    bool ReplaceElementText(long key, const std::string& find, const std::string& replace, bool matchCase,
                            bool wholeWord);

    // ---- find
    int FindElements(const std::string& text, CKeySet* keys, bool matchCase, bool wholeWord) const;
    // The next match from current (down or up, wrapping), or current itself with
    // includeCurrent; the number of matches. found is untouched without matches.
    static int FindNextKey(const CKeySet& matches, unsigned long current, bool down, bool includeCurrent,
                           unsigned long& found);
    int FindNextElement(unsigned long* found, const unsigned long* current, const std::string& text,
                        const bool* matchCase, const bool* wholeWord, const bool* down,
                        const bool* includeCurrent) const;

    // ---- row moves used by the row commands: every element at row >= fromRow
    // moves by delta rows and is filed again under its new key; the open
    // inner ladders follow their elements.
    void MoveRows(long fromRow, int delta);

    // ---- inner ladders
    // The ladder document of the element's inner ladder, opened once; null for
    // an element without one.
    CLadderDoc* OpenInnerLadder(const SFCElemPtr& elem);
    CLadderDoc* OpenInnerLadderByKey(long key);
    CLadderDoc* FindInnerLadder(long key) const;
    long FindInnerLadderKey(const CLadderDoc* ladder) const;
    int GetInnerLadderCount() const { return static_cast<int>(m_mapKeyToFrame.size()); }
    static std::string InnerLadderTitle(const CSFCElemBase& elem);
    void CloseInnerLadderOf(const SFCElemPtr& elem);
    void CloseInnerLaddersOf(const CSFCElemList& list);
    void CloseAllInnerLadders();
    bool IsInnerLadderModified() const;
    void MarkInnerLaddersSaved();
    // The elements with an open inner ladder are drawn anew.
    void MarkInnerLadderOwners();
    // The caret of the view goes to the element whose inner ladder this is.
    bool LocateOwnerElement(const CLadderDoc* ladder);
    void LocateElement(CLadderDoc* ladder) override { LocateOwnerElement(ladder); }
    void OnInnerLadderClosed(CLadderDoc* ladder) override;

    static void ShowMessage(unsigned id);
    // The title, and the view follows the program.
    void UpdateViews();

protected:
    bool LoadFile(const std::string& path) override;
    bool OnSaveDocument(const std::string& path) override;

private:
    SFCElemPtr neighbour(const CSFCElemBase& elem, int dRow, int dCol) const;
    void CloseInnerLadder(long key);
    bool ShowInnerLadder(CLadderDoc* ladder);

    std::map<long, std::unique_ptr<CLadderDoc>> m_mapKeyToFrame;
    std::map<const CLadderDoc*, long> m_mapFrameToKey;
    CUndoHistory m_history{k_nHistoryCap};
    std::map<std::string, int> m_mapInstructionType;
    std::unique_ptr<CSFCData> m_pData;
    ISFCViewLink* m_pView = nullptr;
};
