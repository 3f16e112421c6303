#include "InstructionListDoc.h"

#include "InstructionListView.h"
#include "PLCTextCtrl.h"

#include "docview/EditorHost.h"
#include "model/CrossRef.h"
#include "model/DCenter.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"

#include <QApplication>

namespace {
using S = QsciScintillaBase;

struct CModEventsOff {
    explicit CModEventsOff(CPLCTextCtrl* c) : ctrl(c), mask(c->Send(S::SCI_GETMODEVENTMASK)) { ctrl->Send(S::SCI_SETMODEVENTMASK, 0); }
    ~CModEventsOff() { ctrl->Send(S::SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask)); }
    CPLCTextCtrl* ctrl;
    long mask;
};
} // namespace

CInstructionListDoc::CInstructionListDoc() { CreateData(); }

CTextBaseData* CInstructionListDoc::CreateData()
{
    m_pData = std::make_unique<CILData>();
    return m_pData.get();
}

CPLCTextCtrl* CInstructionListDoc::GetCtrl() const { return m_pView ? m_pView->GetCtrl() : nullptr; }

void CInstructionListDoc::AttachView(CInstructionListView* view)
{
    m_pView = view;
    if (m_pView && m_bLoadPending) afterLoad();
}

void CInstructionListDoc::SyncData(bool bToCtrl, bool bLocked)
{
    CPLCTextCtrl* ctrl = GetCtrl();
    if (!ctrl || !m_pData) return;
    CModEventsOff off(ctrl);
    if (!bToCtrl) {
        const int caretLine = ctrl->LineFromPosition(ctrl->CurrentPos());
        m_pView->CheckLine(caretLine, true);
        // The data object holds exactly the control's markers afterwards.
        m_pData->SetText(ctrl->GetText());
        m_pData->CleanMarker();
        const int count = ctrl->LineCount();
        for (int line = 0; line < count; ++line) {
            const long m = ctrl->Send(S::SCI_MARKERGET, static_cast<unsigned long>(line));
            if (m & 1) m_pData->AddMarker(line, 0);
            if (m & 2) m_pData->AddMarker(line, 1);
        }
        return;
    }
    if (bLocked) {
        ctrl->Send(S::SCI_SETREADONLY, 0);
        ctrl->SetText(g_fLoadString(62841));
        ctrl->Send(S::SCI_EMPTYUNDOBUFFER);
        ctrl->Send(S::SCI_SETREADONLY, 1);
        ctrl->UpdateCaretWidth();
        if (!m_strTitleBase.empty()) SetTitle(m_strTitleBase);
        return;
    }
    ctrl->SetText(m_pData->GetText());
    ctrl->Send(S::SCI_EMPTYUNDOBUFFER);
    if (!m_strTitleBase.empty()) SetTitle(m_strTitleBase);
    m_pView->UpdateLineNumberMargin();
    for (int i = 0; i < m_pData->MarkerCount(); ++i) {
        structTextMarker marker;
        if (m_pData->GetMarker(i, marker) && (marker.nType == 0 || marker.nType == 1))
            ctrl->MarkerAdd(marker.nLine, marker.nType);
    }
    // A program of the first format was written before lines were kept in
    // their normal form: every line is checked and rewritten, which sets
    // its error marks anew. Opening still leaves it unmodified (the save
    // point follows this copy).
    if (m_pData->IsVersion1Dot0()) m_pView->CheckAllLines();
}

void CInstructionListDoc::SetReadOnly(bool bReadOnly)
{
    CPLCTextCtrl* ctrl = GetCtrl();
    if (!ctrl) return;
    ctrl->Send(S::SCI_SETREADONLY, bReadOnly ? 1 : 0);
    ctrl->UpdateCaretWidth();
}

bool CInstructionListDoc::IsDataModified() const
{
    if (CMDIDocBase::IsModified()) return true;
    CPLCTextCtrl* ctrl = GetCtrl();
    return ctrl && (ctrl->Send(S::SCI_GETMODIFY) || ctrl->m_bConverted || ctrl->m_bBookmarksChanged);
}

bool CInstructionListDoc::CanSave() const { return !IsLocked() && CMDIDocBase::CanSave(); }

void CInstructionListDoc::UpdateTitle()
{
    // Modified: the control's save point, an addressing switch or changed bookmarks.
    CMDIDocBase::UpdateTitle();
}

void CInstructionListDoc::ResetTitle() { CMDIDocBase::UpdateTitle(); }

void CInstructionListDoc::SetShowSymbol(bool bSymbol)
{
    if (m_pView && m_pView->GetShowSymbol() != bSymbol) m_pView->SetShowSymbol(bSymbol);
}

void CInstructionListDoc::DropInstruction(const std::string& text, int x, int y)
{
    if (!IsReadOnly() && m_pView) m_pView->DropInstruction(text, m_pView->GetCtrl()->viewport()->mapFromGlobal(QPoint(x, y)));
}

void CInstructionListDoc::InsertInstruction(const std::string& text)
{
    if (!IsReadOnly() && m_pView) m_pView->InsertInstruction(text);
}

bool CInstructionListDoc::CanDropInstruction(const std::string&, int x, int y)
{
    if (IsReadOnly() || !m_pView) return false;
    return m_pView->CanDropInstruction(m_pView->GetCtrl()->viewport()->mapFromGlobal(QPoint(x, y)));
}

void CInstructionListDoc::GotoLine(int line)
{
    if (m_pView) m_pView->SelectLine(line);
}

bool CInstructionListDoc::LoadFile(const std::string& path)
{
    auto data = std::make_unique<CILData>();
    if (!data->OpenFile(path)) return false;
    m_LVTList = data->GetLVTList();
    m_pData = std::move(data);
    // A protected program shows its local variables, never lets them change.
    SetTableReadOnly(IsLocked());
    m_bLoadPending = true;
    if (m_pView) afterLoad();
    return true;
}

void CInstructionListDoc::afterLoad()
{
    m_bLoadPending = false;
    CPLCTextCtrl* ctrl = GetCtrl();
    const bool locked = IsLocked();
    SyncData(true, locked);
    ctrl->Send(S::SCI_SETSAVEPOINT);
    ctrl->MarkBookmarksSaved();
    ctrl->m_bConverted = false;
    const bool showSymbol = CResourceCenter::IsShowSymbol();
    if (!locked && Data()->GetAddressWay() != (showSymbol ? 1 : 0)) {
        // The view's mode follows the stored form first, so that the switch converts.
        m_pView->SetShowSymbol(Data()->GetAddressWay() != 0);
        m_pView->GetCtrl()->m_bConverted = false;
        m_pView->SetShowSymbol(showSymbol);
    }
    UpdateTitle();
}

bool CInstructionListDoc::OnSaveDocument(const std::string& path)
{
    if (IsLocked()) return false; // the notice text never replaces the stored program
    CPLCTextCtrl* ctrl = GetCtrl();
    if (m_pView) Data()->SetAddressWay(m_pView->GetShowSymbol() ? 1 : 0, nullptr, false);
    if (ctrl) SyncData(false, false);
    Data()->GetLVTList() = m_LVTList;
    // A failed save leaves the document modified.
    if (!m_pData->SaveFile(path)) return false;
    if (ctrl) {
        ctrl->Send(S::SCI_SETSAVEPOINT);
        ctrl->MarkBookmarksSaved();
        ctrl->m_bConverted = false;
    }
    // The project's cross references follow the saved program.
    if (IEditorHost* host = g_fEditorHost()) host->ProgramSaved(GetFileID());
    UpdateTitle();
    return true;
}

void CInstructionListDoc::DeleteContents()
{
    if (CPLCTextCtrl* ctrl = GetCtrl()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool readOnly = ctrl->Send(S::SCI_GETREADONLY) != 0;
        ctrl->Send(S::SCI_SETREADONLY, 0);
        ctrl->Send(S::SCI_CLEARALL);
        ctrl->Send(S::SCI_EMPTYUNDOBUFFER);
        ctrl->Send(S::SCI_SETREADONLY, readOnly ? 1 : 0);
        QApplication::restoreOverrideCursor();
    }
}
