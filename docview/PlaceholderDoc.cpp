#include "PlaceholderDoc.h"

#include "model/DataObjectFactory.h"
#include "model/LDData.h"
#include "model/SFCData.h"
#include "platform/PathUtil.h"

CPlaceholderDoc::CPlaceholderDoc(int fileType) : m_nFileType(fileType), m_pData(g_fCreateDataObject(fileType == 10 ? 7 : fileType)) {}
// (the element usage table shows the cross-reference file it shares)

std::unique_ptr<CMDIDocBase> g_fCreatePlaceholderDocument(int fileType)
{
    return std::make_unique<CPlaceholderDoc>(fileType);
}

CLVTList* CPlaceholderDoc::GetLVTList()
{
    if (auto* ld = dynamic_cast<CLDData*>(m_pData.get())) return &ld->GetLVTList();
    if (auto* sfc = dynamic_cast<CSFCData*>(m_pData.get())) return &sfc->GetLVTList();
    if (m_nFileType == 0) return &m_ownLVT;
    return nullptr;
}

void CPlaceholderDoc::SetPassword(const std::string& password)
{
    // Only a new password changes the program's lock; reading keeps the file's own.
    if (m_pData && !password.empty()) m_pData->SetPassword(password);
}

bool CPlaceholderDoc::IsReadOnly() const
{
    // Usage and cross-reference tables are shown, never edited.
    if (m_nFileType == 7 || m_nFileType == 10) return true;
    if (m_nFileType == 6) return false;
    return CMDIDocBase::IsReadOnly();
}

void CPlaceholderDoc::GotoLine(int line) { m_location = {1, line, -1, -1, -1}; }

void CPlaceholderDoc::MoveCaretTo(int row, int column, bool)
{
    m_location = {2, row < 0 ? 0 : row, column < 0 ? 0 : column, -1, -1};
}

void CPlaceholderDoc::SelectLocation(int sfcRow, int sfcColumn, int ldRow, int ldColumn)
{
    m_location = {3, ldRow, ldColumn, sfcRow, sfcColumn};
}

std::string CPlaceholderDoc::Summary() const
{
    std::string text = platform::g_fFileNameOf(GetPathName());
    if (IsLocked()) text += "\n[encrypted]";
    switch (m_location.nKind) {
    case 1: text += "\nline " + std::to_string(m_location.nLine); break;
    case 2: text += "\ncell " + std::to_string(m_location.nLine) + "," + std::to_string(m_location.nColumn); break;
    case 3:
        text += "\nSFC " + std::to_string(m_location.nSFCRow) + "," + std::to_string(m_location.nSFCColumn) + " / "
            + std::to_string(m_location.nLine) + "," + std::to_string(m_location.nColumn);
        break;
    default: break;
    }
    return text;
}

bool CPlaceholderDoc::LoadFile(const std::string& path)
{
    // LCD screens and tables are stored plain; programs may be encrypted, which
    // the data object deciphers itself.
    if (!m_pData) return false;
    return m_pData->OpenFile(path) != 0;
}

bool CPlaceholderDoc::OnSaveDocument(const std::string& path)
{
    return m_pData && m_pData->SaveFile(path) != 0;
}

void CPlaceholderDoc::DeleteContents()
{
    if (m_pData) m_pData->Clear();
    m_ownLVT.RemoveAll();
    m_location = {};
}

int g_fViewTypeOfFileType(int fileType)
{
    switch (fileType) {
    case 0: case 1: case 2: case 3: case 4: case 6: case 7: case 10: return fileType;
    default: return 9;
    }
}
