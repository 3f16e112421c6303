#include "DataBlockDoc.h"

#include "DataBlockView.h"
#include "PLCTextCtrl.h"

#include "docview/EditorHost.h"

namespace {
using S = QsciScintillaBase;
} // namespace

CDBDoc::CDBDoc() { CreateData(); }

CTextBaseData* CDBDoc::CreateData()
{
    m_pData = std::make_unique<CDBData>();
    return m_pData.get();
}

CPLCTextCtrl* CDBDoc::GetCtrl() const { return m_pView ? m_pView->GetCtrl() : nullptr; }

void CDBDoc::AttachView(CDBView* view)
{
    m_pView = view;
    if (m_pView) {
        if (m_bLoadPending) afterLoad();
        SetReadOnly(IsReadOnly());
    }
}

bool CDBDoc::IsReadOnly() const
{
    if (m_bMonitor || m_bOnlineModify) return true;
    if (IEditorHost* host = g_fEditorHost())
        if (host->IsMonitoring() || host->IsOnlineModify()) return true;
    return CMDIDocBase::IsReadOnly();
}

void CDBDoc::SyncData(bool bToCtrl, bool)
{
    CPLCTextCtrl* ctrl = GetCtrl();
    if (!ctrl || !m_pData) return;
    if (!bToCtrl) {
        m_pData->SetText(ctrl->GetText());
        m_pData->CleanMarker();
        const int count = ctrl->LineCount();
        for (int line = 0; line < count; ++line) {
            const long m = ctrl->Send(S::SCI_MARKERGET, static_cast<unsigned long>(line));
            if (m & 1) m_pData->AddMarker(line, k_nDBMarkerBookmark);
            if (m & 2) m_pData->AddMarker(line, k_nDBMarkerError);
        }
        return;
    }
    const bool readOnly = ctrl->Send(S::SCI_GETREADONLY) != 0;
    ctrl->Send(S::SCI_SETREADONLY, 0);
    ctrl->SetText(m_pData->GetText()); // no line check runs on a load
    ctrl->Send(S::SCI_EMPTYUNDOBUFFER);
    m_pView->UpdateLineNumberMargin();
    for (int i = 0; i < m_pData->MarkerCount(); ++i) {
        structTextMarker marker;
        if (!m_pData->GetMarker(i, marker) || marker.nLine < 0 || marker.nLine >= ctrl->LineCount()) continue;
        if (marker.nType == k_nDBMarkerError) m_pView->MarkLineError(marker.nLine, true);
        else if (marker.nType == k_nDBMarkerBookmark) ctrl->MarkerAdd(marker.nLine, 0);
        // The colour of an error line follows its marker; stored colours are ignored.
    }
    ctrl->Send(S::SCI_SETREADONLY, readOnly ? 1 : 0);
    ctrl->Send(S::SCI_SETSAVEPOINT);
    ctrl->MarkBookmarksSaved();
    if (!m_strTitleBase.empty()) SetTitle(m_strTitleBase);
}

void CDBDoc::SetReadOnly(bool bReadOnly)
{
    CPLCTextCtrl* ctrl = GetCtrl();
    if (!ctrl) return;
    ctrl->Send(S::SCI_SETREADONLY, bReadOnly ? 1 : 0);
    ctrl->UpdateCaretWidth();
}

bool CDBDoc::IsDataModified() const
{
    if (CMDIDocBase::IsModified()) return true;
    CPLCTextCtrl* ctrl = GetCtrl();
    return ctrl && (ctrl->Send(S::SCI_GETMODIFY) || ctrl->m_bBookmarksChanged);
}

void CDBDoc::GotoLine(int line)
{
    if (m_pView) m_pView->GotoLine(line);
}

bool CDBDoc::LoadFile(const std::string& path)
{
    auto data = std::make_unique<CDBData>();
    if (!data->OpenFile(path)) return false;
    m_pData = std::move(data);
    m_bLoadPending = true;
    if (m_pView) afterLoad();
    return true;
}

void CDBDoc::afterLoad()
{
    m_bLoadPending = false;
    SyncData(true, false);
    UpdateTitle();
}

bool CDBDoc::OnSaveDocument(const std::string& path)
{
    CPLCTextCtrl* ctrl = GetCtrl();
    if (ctrl) SyncData(false, false);
    if (!m_pData->SaveFile(path)) return false; // the document stays modified
    if (ctrl) {
        ctrl->Send(S::SCI_SETSAVEPOINT);
        ctrl->MarkBookmarksSaved();
    }
    if (IEditorHost* host = g_fEditorHost()) host->ProgramSaved(GetFileID());
    UpdateTitle();
    return true;
}
