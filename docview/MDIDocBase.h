#pragma once
// CMDIDocBase: the base document of every editor and table window. It ties
// a document to its entry in the project's file list (the file id), builds
// its window title from the project (with " *" while modified), reads and
// saves its file with a read-only guard and the renumbering of wizard-made
// subroutines, and declares the operations through which the main frame,
// the instruction tree, the monitoring timers and the local variable pane
// drive any editor without knowing its kind. What it needs of the project
// and the frame it asks the editor host (EditorHost.h). No widgets: the
// views and the child frame are the Qt side's.

#include <functional>
#include <string>

class CLVTList;
class CMonitElemBuffer;
class CSoftAddrMap;

// The local variable pane above a program editor, as the document sees it.
class ILocalVarPane {
public:
    virtual ~ILocalVarPane() = default;
    virtual void SetProgramKind(int kind) = 0;
    virtual void SetOnlineModify(bool on) = 0;
    // Copies the grid's addresses and names back into the list.
    virtual void GridToList() = 0;
    // Protected programs and the inner ladder of an SFC element show their variables read only.
    virtual void SetReadOnly(bool readOnly) = 0;
    // The pane shows this list from now on and refills (the document's list was replaced).
    virtual void SetLVTList(CLVTList* list) = 0;
};

// What the IL verifier reports of an instruction, as the document judges it.
struct structCheckInput {
    std::string strName;        // the instruction name ("STL", "CALL" ...)
    std::string strText;        // the whole line as entered ("MOV D0 D1")
    int nRestriction = -1;      // placement restriction (0..5, 0xFFFF not recognised)
    int nElemType = -1;         // ladder element kind that represents it
};

class CMDIDocBase {
public:
    CMDIDocBase();
    virtual ~CMDIDocBase();
    CMDIDocBase(const CMDIDocBase&) = delete;
    CMDIDocBase& operator=(const CMDIDocBase&) = delete;

    int m_nFileID = -1;
    int m_nTableIndex = -1;
    std::string m_strTitleBase;
    bool m_bWatchListChanged = true;

    // ---- the framework's side ----
    const std::string& GetTitle() const { return m_strTitle; }
    const std::string& GetPathName() const { return m_strPathName; }
    virtual void SetTitle(const std::string& text);
    // Programs never enter the recent-file list.
    virtual void SetPathName(const std::string& path, bool addToRecent = true);
    virtual bool IsModified() const { return m_bModified; }
    virtual void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    virtual bool OnOpenDocument(const std::string& path);
    // Reads the document's program file again after it was rewritten behind
    // the editor (a replace across the project): the new contents, the saved
    // state, the title and the views. False, with the document as it was,
    // when the file cannot be read.
    virtual bool ReloadFromFile();
    // Asks whether to save a modified document; false keeps it open.
    virtual bool SaveModified();
    // Saves to the document's path with the read-only guard and the
    // renumbering. Nothing is written for a project opened read-only; a file
    // another program changed since this document read it is asked about
    // first: written over, or kept and read again (true, the document then
    // shows it), or not saved.
    virtual bool DoFileSave();
    // Called whenever the shown title changes (the child frame's caption).
    void SetTitleListener(std::function<void()> listener) { m_fnTitleChanged = std::move(listener); }

    // ---- the editor operations ----
    virtual CLVTList* GetLVTList() { return nullptr; }
    virtual int GetProgType() const;
    virtual bool RedrawViews() { return true; }
    virtual bool FillMonitorBuffer(CMonitElemBuffer*) { return false; }
    virtual bool ReadMonitorBuffer(CMonitElemBuffer*) { return true; }
    virtual void InvalidateElements(bool) {}
    virtual void UpdateTitle();
    virtual void SetShowSymbol(bool) {}
    virtual void SetZoom(int percent);
    virtual bool SetMonitorMode(bool) { return true; }
    virtual bool SetOnlineModifyMode(bool on);
    virtual void DropInstruction(const std::string&, int, int) {}
    virtual void InsertInstruction(const std::string&) {}
    virtual bool CanDropInstruction(const std::string&, int, int) { return false; }
    virtual void PrintPreview() {}
    virtual void Print() {}
    virtual bool IsReadOnly() const;
    virtual bool CanSave() const;
    virtual void SetPassword(const std::string&) {}
    virtual bool IsLocked() const { return false; }
    // A monitor table's document appends the element (add-to-monitor-table); false for every other document.
    virtual bool AddMonitorElement(const std::string& /*element*/, int /*dataType*/) { return false; }
    virtual void RefreshAll() {}
    virtual bool InsertChecked(const structCheckInput*) { return true; }
    virtual bool ModifyChecked(const structCheckInput*) { return true; }

    // ---- own members ----
    void SetFileID(int id);
    int GetFileID() const { return m_nFileID; }
    int GetPOUID() const;
    void SetWatchListChanged(bool changed) { m_bWatchListChanged = changed; }
    // The pane takes the document's read-only state for the local variables when it is attached.
    void SetTableView(ILocalVarPane* pane);
    ILocalVarPane* GetTableView() const { return m_pTableView; }
    void RefreshTableView();
    // The local variable pane read only (a protected program, an SFC element's
    // inner ladder); kept for a pane attached later.
    void SetTableReadOnly(bool readOnly);
    bool IsTableReadOnly() const { return m_bTableReadOnly; }
    // The pane shows the document's list again, after a load replaced it.
    void RebindTableView();
    // Judges an instruction against the program this document holds; nContext:
    // 0 an SFC ladder block's inner ladder, 1 a step's, 2 a transition's, 3 a
    // program. False with the message text when it may not stand here.
    bool CheckVerifyResult(const structCheckInput* result, bool bShowBox, int nContext, std::string& strMessage);

    // ---- the watch set, shared by the editors' FillMonitorBuffer and ReadMonitorBuffer ----
    // Hands the elements the editor shows (X and Y numbered in octal) to the
    // buffer as its watch list, in decimal numbering. Does nothing and gives
    // false without a buffer or while the watch list has not changed; clears
    // the changed flag once the buffer took the list. True when a list was
    // written (the frame then registers it).
    bool PutWatchList(CMonitElemBuffer* buffer, const CSoftAddrMap& shown);
    // The watch list with the values last read, X and Y back in octal
    // numbering as the editor shows them; false without a buffer.
    bool TakeWatchValues(CMonitElemBuffer* buffer, CSoftAddrMap& shown) const;

    // Redraw requests of SetZoom (the views count them).
    int ZoomRequests() const { return m_nZoomRequests; }

protected:
    // Reads the file into the document; false when it cannot be read.
    virtual bool LoadFile(const std::string& path) = 0;
    // Writes the document to the path; false when it cannot be written.
    virtual bool OnSaveDocument(const std::string& path) = 0;
    virtual void DeleteContents() {}
    // Whether LoadFile reads the document's file itself. The tables the data
    // centre shares (global variables, cross reference) are read, and their
    // files held as read, by the centre with the project.
    virtual bool ReadsOwnFile() const { return true; }

private:
    void titleChanged();

    std::string m_strTitle;
    std::string m_strPathName;
    bool m_bModified = false;
    ILocalVarPane* m_pTableView = nullptr;
    bool m_bTableReadOnly = false;
    std::function<void()> m_fnTitleChanged;
    int m_nZoomRequests = 0;
};
