#pragma once
// CDBDoc: the document of the project's data block ("DatBlock.DB"). Its text
// and line markers are read and written through CDBData; while the document
// is open the text lives in its view's control. The file keeps bookmarks
// (type 1) and error markers (type 0x10000), never the error colour. The
// document is read-only while the PLC is monitored or modified online.

#include "TextDoc.h"

#include "docview/EditorLocation.h"
#include "model/TextBaseData.h"

class CDBView;

constexpr int k_nDBMarkerBookmark = 1;
constexpr int k_nDBMarkerError = 0x10000;
constexpr int k_nDBMarkerErrorColour = 0x20004;

class CDBDoc : public CTextDoc, public IEditorLocation {
public:
    CDBDoc();

    CDBData* Data() const { return static_cast<CDBData*>(m_pData.get()); }
    CDBView* GetDBView() const { return m_pView; }
    // The view shows the document from now on (the loaded data goes to it).
    void AttachView(CDBView* view);

    CPLCTextCtrl* GetCtrl() const override;
    CTextBaseData* CreateData() override;
    void SyncData(bool bToCtrl, bool bLocked) override;
    void SetReadOnly(bool bReadOnly) override;
    bool IsDataModified() const override;
    bool IsReadOnly() const override;

    void GotoLine(int line) override;
    void MoveCaretTo(int, int, bool) override {}
    void SelectLocation(int, int, int, int) override {}

protected:
    bool LoadFile(const std::string& path) override;
    bool OnSaveDocument(const std::string& path) override;

private:
    void afterLoad();

    CDBView* m_pView = nullptr;
    bool m_bLoadPending = false;
};
