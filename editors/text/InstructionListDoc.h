#pragma once
// CInstructionListDoc: the document of one IL program unit. Its program data
// (text, line markers, addressing way) is read and written through CILData;
// while the document is open the text lives in its view's control. The view
// is attached after the file was read; the data goes to the control then.

#include "TextDoc.h"

#include "app/DocumentHost.h"
#include "model/ILData.h"
#include "model/VarTable.h"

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
};
