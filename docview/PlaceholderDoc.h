#pragma once
// CPlaceholderDoc: the document of a project file whose editor is not part
// of the program yet. It holds the file's data object (read and written
// through it, encryption included), the program's local variables, and the
// last location an editor operation asked for, so that a plain view can show
// the file and the location services work end to end.

#include "EditorLocation.h"
#include "MDIDocBase.h"

#include "model/BaseData.h"
#include "model/VarTable.h"

#include <memory>

class CPlaceholderDoc : public CMDIDocBase, public IEditorLocation {
public:
    explicit CPlaceholderDoc(int fileType);

    int FileType() const { return m_nFileType; }
    CBaseData* Data() const { return m_pData.get(); }
    CLVTList* GetLVTList() override;
    bool IsLocked() const override { return m_pData && m_pData->IsEncrypted(); }
    void SetPassword(const std::string& password) override;
    bool IsReadOnly() const override;

    // The last location asked for: kind 0 none, 1 line, 2 cell, 3 SFC location.
    struct structLocation {
        int nKind = 0;
        int nLine = -1, nColumn = -1, nSFCRow = -1, nSFCColumn = -1;
    };
    const structLocation& Location() const { return m_location; }
    void GotoLine(int line) override;
    void MoveCaretTo(int row, int column, bool scroll) override;
    void SelectLocation(int sfcRow, int sfcColumn, int ldRow, int ldColumn) override;

    // A short description of the file for the placeholder view.
    std::string Summary() const;

protected:
    bool LoadFile(const std::string& path) override;
    bool OnSaveDocument(const std::string& path) override;
    void DeleteContents() override;

private:
    int m_nFileType;
    std::unique_ptr<CBaseData> m_pData;
    CLVTList m_ownLVT; // the IL program's local variables
    structLocation m_location;
};

// The document a template makes when its editor has not attached its own.
std::unique_ptr<CMDIDocBase> g_fCreatePlaceholderDocument(int fileType);

// The editor kind a window of a FileType shows (9 for none).
int g_fViewTypeOfFileType(int fileType);
