#pragma once
// CInstructionListDoc: the document of one IL program unit. Its program data
// (text, line markers, addressing way) is read and written through CILData;
// while the document is open the text lives in its view's control. The view
// is attached after the file was read; the data goes to the control then.

#include "TextDoc.h"

#include "docview/EditorLocation.h"
#include "model/ILData.h"
#include "model/SoftAddr.h"
#include "model/VarTable.h"

#include <string>
#include <vector>

class CInstructionListView;

class CInstructionListDoc : public CTextDoc, public IEditorLocation {
public:
    CInstructionListDoc();

    CILData* Data() const { return static_cast<CILData*>(m_pData.get()); }
    CInstructionListView* GetILView() const { return m_pView; }
    // The view shows the document from now on (the loaded data goes to it).
    void AttachView(CInstructionListView* view);

    CPLCTextCtrl* GetCtrl() const override;
    CTextBaseData* CreateData() override;
    void SyncData(bool bToCtrl, bool bLocked) override;
    void SetReadOnly(bool bReadOnly) override;
    bool IsDataModified() const override;
    CLVTList* GetLVTList() override { return &m_LVTList; }
    void UpdateTitle() override;
    // The title without the modified mark.
    void ResetTitle();
    void SetShowSymbol(bool bSymbol) override;
    void DropInstruction(const std::string& text, int x, int y) override;
    void InsertInstruction(const std::string& text) override;
    bool CanDropInstruction(const std::string& text, int x, int y) override;
    bool CanSave() const override;

    // Monitoring: the shown lines' elements form the watch list; their values show beside the lines.
    bool FillMonitorBuffer(CMonitElemBuffer* buffer) override;
    bool ReadMonitorBuffer(CMonitElemBuffer* buffer) override;
    bool RedrawViews() override;
    bool SetMonitorMode(bool on) override;
    const CSoftAddrMap& WatchValues() const { return m_watchValues; }

    // Location services of the application.
    void GotoLine(int line) override;
    void MoveCaretTo(int, int, bool) override {}
    void SelectLocation(int, int, int, int) override {}

protected:
    bool LoadFile(const std::string& path) override;
    bool OnSaveDocument(const std::string& path) override;
    void DeleteContents() override;

private:
    // The steps after the program was read, once a view exists.
    void afterLoad();

    CInstructionListView* m_pView = nullptr;
    CLVTList m_LVTList;
    bool m_bLoadPending = false;
    // The keys of the watch list handed to the buffer last, and the values taken back.
    std::vector<std::string> m_watchKeys;
    CSoftAddrMap m_watchValues;
};
