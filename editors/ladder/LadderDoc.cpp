#include "LadderDoc.h"

#include "compiler/Executer.h"
#include "docview/EditorHost.h"
#include "model/DCenter.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"

CLadderDoc::CLadderDoc() : m_pData(new CLDData()) {}

CLadderDoc::~CLadderDoc()
{
    ReleaseLocalVariables();
    // The history's commands hold elements of the diagram: they go first.
    m_history.DropCommands();
    if (m_nKind == KIND_PROGRAM) delete m_pData;
}

void CLadderDoc::ReleaseLocalVariables()
{
    // The data centre must not keep a list that goes with this diagram.
    IEditorHost* host = g_fEditorHost();
    CDCenter* dc = host ? host->DataCenter() : nullptr;
    if (dc && m_pData && dc->GetLVTList() == &m_pData->GetLVTList()) dc->SetLVTList(nullptr);
}

int CLadderDoc::MaxCol() const
{
    return (m_nKind == KIND_STEP || m_nKind == KIND_TRANSITION) ? CLDData::nMaxColInner : CLDData::nMaxCol;
}

void CLadderDoc::ShowMessage(unsigned id) { ShowText(g_fLoadString(id)); }

void CLadderDoc::ShowText(const std::string& text)
{
    IEditorHost* host = g_fEditorHost();
    platform::IPrompter& prompter = host ? host->Prompter() : platform::g_fPrompter();
    prompter.Message(text, platform::EnumPromptIcon::Warning);
}

bool CLadderDoc::ShowSymbols() const { return CResourceCenter::IsShowSymbol(); }

// ---------------------------------------------------------------- framework

bool CLadderDoc::IsModified() const
{
    if (IsInnerLadder() || IsLocked()) return false;
    return IsDataModified();
}

void CLadderDoc::SetModifiedFlag(bool modified)
{
    if (IsInnerLadder()) {
        if (m_pOwner) m_pOwner->SetModifiedFlag(modified);
        return;
    }
    CMDIDocBase::SetModifiedFlag(modified);
}

bool CLadderDoc::SaveModified()
{
    if (IsInnerLadder()) return true;
    return CMDIDocBase::SaveModified();
}

void CLadderDoc::OnCloseDocument()
{
    ReleaseLocalVariables();
    // Last: the owner may delete this document when told.
    if (IsInnerLadder() && m_pOwner) m_pOwner->OnInnerLadderClosed(this);
}

bool CLadderDoc::CanSave() const
{
    return !IsInnerLadder() && !IsLocked() && CMDIDocBase::CanSave();
}

bool CLadderDoc::IsDataModified() const
{
    return CMDIDocBase::IsModified() || m_history.IsAwayFromSaved();
}

void CLadderDoc::MarkSaved()
{
    m_history.MarkSaved();
    CMDIDocBase::SetModifiedFlag(false);
    UpdateTitle();
}

bool CLadderDoc::LoadFile(const std::string& path)
{
    auto data = std::make_unique<CLDData>();
    if (!data->OpenFile(path)) return false;
    m_history.DropCommands();
    m_history.MarkSaved();
    ReleaseLocalVariables();
    if (m_nKind == KIND_PROGRAM) delete m_pData;
    m_pData = data.release();
    m_nKind = KIND_PROGRAM;
    m_pOwner = nullptr;
    // A program drawn by hand labels its networks as a converted one does.
    m_pData->FindNetworks();
    // A protected program shows its local variables, never lets them change.
    SetTableReadOnly(IsLocked());
    RebindTableView();
    return true;
}

bool CLadderDoc::OnSaveDocument(const std::string& path)
{
    // A locked program is shown, never rewritten from what is shown.
    if (IsInnerLadder() || IsLocked()) return false;
    // The labels shown once saved name the networks as they now stand.
    m_pData->FindNetworks();
    if (!m_pData->SaveFile(path)) return false;
    m_history.MarkSaved();
    CMDIDocBase::SetModifiedFlag(false);
    // The project's cross references follow the saved program.
    if (IEditorHost* host = g_fEditorHost()) host->ProgramSaved(GetFileID());
    UpdateTitle();
    // The network labels come back with the saved state.
    if (m_pView) m_pView->Repaint();
    return true;
}

void CLadderDoc::DeleteContents() {}

// ---------------------------------------------------------------- editor operations

bool CLadderDoc::RedrawViews()
{
    if (m_pView) m_pView->Repaint();
    return true;
}

void CLadderDoc::InvalidateElements(bool)
{
    for (const auto& [key, e] : m_pData->GetElemMap()) e->SetChanged();
    for (const auto& [key, e] : m_pData->GetVLineMap()) e->SetChanged();
}

void CLadderDoc::SetShowSymbol(bool bSymbols)
{
    if (!IsLocked()) {
        const int way = bSymbols ? 1 : 0;
        if (m_pData->GetAddressingWay() != way) {
            IEditorHost* host = g_fEditorHost();
            CDCenter* dc = host ? host->DataCenter() : nullptr;
            m_pData->SetAddressingWay(way, dc ? dc->GetGVTList() : nullptr);
            InvalidateElements();
            // The operand texts are part of the stored program.
            SetModifiedFlag(true);
            UpdateTitle();
        }
    }
    if (m_pView) m_pView->GridSizeChanged();
}

void CLadderDoc::SetZoom(int percent)
{
    if (m_pView) m_pView->SetZoom(percent);
}

bool CLadderDoc::SetMonitorMode(bool on)
{
    if (!on) SetWatchListChanged(true);
    InvalidateElements();
    if (on != m_bMonitoring) {
        MarkAddrListsStale();
        if (!on) {
            ClearAddrLists();
            m_values.FreeAllElements();
            m_forced.clear();
        }
        m_bMonitoring = on;
    }
    if (m_pView) {
        m_pView->SetMonitorView(on);
        m_pView->FullRefresh();
    }
    return true;
}

void CLadderDoc::DropInstruction(const std::string& text, int x, int y)
{
    if (!IsLocked() && m_pView) m_pView->DropAt(text, x, y);
}

void CLadderDoc::InsertInstruction(const std::string& text)
{
    if (!IsLocked() && m_pView) m_pView->InsertAtCaret(text);
}

bool CLadderDoc::CanDropInstruction(const std::string& text, int x, int y)
{
    if (IsLocked() || !m_pView) return false;
    return m_pView->CanDropAt(text, x, y);
}

void CLadderDoc::PrintPreview()
{
    if (m_pView) m_pView->PrintPreview();
}

void CLadderDoc::Print()
{
    if (m_pView) m_pView->Print();
}

void CLadderDoc::SetPassword(const std::string& password) { m_pData->SetPassword(password); }

bool CLadderDoc::IsLocked() const { return m_pData->IsLocked(); }

void CLadderDoc::RefreshAll()
{
    InvalidateElements();
    if (m_pView) m_pView->FullRefresh();
}

bool CLadderDoc::InsertChecked(const structCheckInput* input)
{
    structCheckResult result;
    if (!input || VerifyLine(input->strText, result) != LINE_OK) return false;
    return InsertElement(result, nullptr, false, false);
}

bool CLadderDoc::ModifyChecked(const structCheckInput* input)
{
    structCheckResult result;
    if (!input || VerifyLine(input->strText, result) != LINE_OK) return false;
    return ModifyElement(result);
}

// ---------------------------------------------------------------- view

int CLadderDoc::GetCaretRow() const { return m_pView ? m_pView->GetCaretRow() : m_caret.nRow; }
int CLadderDoc::GetCaretCol() const { return m_pView ? m_pView->GetCaretCol() : m_caret.nCol; }

void CLadderDoc::MoveCaretTo(int row, int column, bool scroll)
{
    MoveCaretTo(row, column);
    if (scroll && m_pView) m_pView->UpdateCaretDisplay();
}

void CLadderDoc::MoveCaretTo(int row, int col)
{
    if (m_pView)
        m_pView->MoveCaretTo(row, col);
    else
        m_caret = {row, col};
}

// ---------------------------------------------------------------- inner ladders

void CLadderDoc::SetInnerLadder(CLDData* data, int kind, ILadderOwner* owner)
{
    if (!data || kind < KIND_BLOCK || kind > KIND_TRANSITION) return;
    m_history.DropCommands();
    m_history.MarkSaved();
    ReleaseLocalVariables();
    if (m_nKind == KIND_PROGRAM) delete m_pData;
    m_pData = data;
    m_nKind = kind;
    m_pOwner = owner;
    m_pData->ClearNetworks();
    SyncLocalVariables();
    // The element's SFC program owns these variables: shown here, edited there.
    SetTableReadOnly(true);
    RebindTableView();
    SetShowSymbol(ShowSymbols());
    CMDIDocBase::SetModifiedFlag(false);
    if (m_pView) m_pView->FullRefresh();
}

void CLadderDoc::SyncLocalVariables()
{
    if (!IsInnerLadder() || !m_pOwner) return;
    if (CLVTList* owners = m_pOwner->GetLVTList()) m_pData->GetLVTList() = *owners;
    if (IEditorHost* host = g_fEditorHost())
        if (CDCenter* dc = host->DataCenter()) dc->SetLVTList(&m_pData->GetLVTList());
    // The pane shows the program's variables as they now stand.
    RebindTableView();
}

// ---------------------------------------------------------------- cells

bool CLadderDoc::HasVLine(int row, int col) const
{
    return row >= CLDData::nMinRow && col > CLDData::nMinCol && static_cast<bool>(m_pData->GetVLine(row, col - 1));
}

LDElemPtr CLadderDoc::GetCellElem(int row, int col) const
{
    if (LDElemPtr e = m_pData->GetElemAt(row, col)) return e;
    if (col > CLDData::nMinCol) return m_pData->GetVLine(row, col - 1);
    return {};
}

structCoordinate CLadderDoc::CellOf(const CLDElement& elem)
{
    if (elem.GetType() == LD_VLINE) return {elem.GetRow(), elem.GetCol() + 1};
    return {elem.GetRow(), elem.GetCol()};
}

// ---------------------------------------------------------------- whole diagram

void CLadderDoc::FormatDiagram(int columns)
{
    if (m_pData->IsEmpty()) return;
    m_pData->RemoveEmptyLines();
    m_pData->Format(columns);
    // The layout change cannot be undone, nor anything before it.
    m_history.DropCommands();
    SetModifiedFlag(true);
    UpdateTitle();
    if (m_pView) m_pView->FullRefresh();
}

bool CLadderDoc::ReloadFromFile()
{
    if (IsInnerLadder() || GetPathName().empty()) return false;
    // Reads into new data and keeps the old on failure; the history starts afresh at the saved state.
    if (!LoadFile(GetPathName())) return false;
    CMDIDocBase::SetModifiedFlag(false);
    UpdateTitle();
    if (m_pView) m_pView->FullRefresh();
    return true;
}

void CLadderDoc::MarkAddrListsStale()
{
    for (const auto& [key, e] : m_pData->GetElemMap()) e->SetAddrListStale();
}

void CLadderDoc::ClearAddrLists()
{
    for (const auto& [key, e] : m_pData->GetElemMap()) e->ClearAddrList();
}

// ---------------------------------------------------------------- history

void CLadderDoc::AfterHistoryMove()
{
    UpdateTitle();
    if (m_pView) m_pView->FullRefresh();
}

void CLadderDoc::Undo()
{
    m_history.Undo();
    AfterHistoryMove();
}

void CLadderDoc::Redo()
{
    m_history.Redo();
    AfterHistoryMove();
}

bool CLadderDoc::Record(UNDO::Command* command)
{
    const bool recorded = m_history.Record(command);
    UpdateTitle();
    return recorded;
}

bool CLadderDoc::Finish(std::unique_ptr<UNDO::MultiCommand> own, UNDO::MultiCommand* outer)
{
    if (outer) return true;
    return Record(own.release());
}

// ---------------------------------------------------------------- data primitives

void CLadderDoc::RowExtentChanged(int before)
{
    if (m_pData->GetRowCount() != before && m_pView) m_pView->UpdateScrollSizes();
}

bool CLadderDoc::AddElement(const LDElemPtr& elem)
{
    if (!elem || elem->GetType() == LD_VLINE) return false;
    const int rows = m_pData->GetRowCount();
    // A line standing in the cell stays where it is: the element now carries it.
    m_pData->PutElem(elem);
    RowExtentChanged(rows);
    return true;
}

bool CLadderDoc::AddBlockElement(const LDElemPtr& elem)
{
    if (!elem) return false;
    const int rows = m_pData->GetRowCount();
    m_pData->PutElem(elem);
    RowExtentChanged(rows);
    return true;
}

void CLadderDoc::RemoveElement(int row, int col) { m_pData->RemoveElem(row, col, false); }

bool CLadderDoc::AddVLineAt(int row, int col)
{
    if (col <= CLDData::nMinCol || HasVLine(row, col)) return true;
    const int rows = m_pData->GetRowCount();
    m_pData->PutVLine(row, col - 1);
    if (LDElemPtr e = m_pData->GetElemAt(row, col)) e->SetChanged();
    RowExtentChanged(rows);
    return true;
}

bool CLadderDoc::RemoveVLineAt(int row, int col)
{
    if (!HasVLine(row, col)) return false;
    m_pData->RemoveElem(row, col - 1, true);
    if (LDElemPtr e = m_pData->GetElemAt(row, col)) e->SetChanged();
    return true;
}

void CLadderDoc::ShiftRowsDown(int row)
{
    const int rows = m_pData->GetRowCount();
    m_pData->ShiftRows(row, 1);
    RowExtentChanged(rows);
}

void CLadderDoc::ShiftRowsUp(int row) { m_pData->ShiftRows(row + 1, -1); }
