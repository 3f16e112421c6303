#include "AppEditorHost.h"

#include "DocumentHost.h"
#include "KeyWord.h"
#include "TarvikApp.h"

#include "platform/Prompter.h"

IDocumentHost* CAppEditorHost::frame() const
{
    if (m_pFrame) return m_pFrame;
    return m_pApp ? m_pApp->DocumentHost() : nullptr;
}

CDCenter* CAppEditorHost::DataCenter() { return m_pApp ? m_pApp->GetDCenter() : nullptr; }

CProjCenter* CAppEditorHost::ProjectCenter() { return m_pApp ? m_pApp->GetProjCenter() : nullptr; }

std::string CAppEditorHost::ProjectName() { return m_pApp ? m_pApp->GetProjectName() : std::string(); }

std::string CAppEditorHost::DocumentTitle(int fileId, int tableIndex)
{
    return m_pApp ? m_pApp->BuildDocTitle(fileId, tableIndex) : std::string();
}

bool CAppEditorHost::SaveProjectFile() { return m_pApp && m_pApp->IsProjectOpen() && m_pApp->SaveProjectFile(); }

void CAppEditorHost::ProgramSaved(int fileId)
{
    // Only the saved program's references are built again: the work follows
    // the program's size, not the project's.
    if (m_pApp && m_pApp->IsProjectOpen()) m_pApp->UpdateCrossRefOf(fileId);
}

bool CAppEditorHost::MayWriteProject() { return m_pApp && m_pApp->IsProjectOpen() && m_pApp->MayWriteProject(); }
bool CAppEditorHost::RebuildCrossReference() { return m_pApp && m_pApp->IsProjectOpen() && m_pApp->RebuildCrossRef(); }

IExecuter* CAppEditorHost::ILVerifier() { return m_pApp ? m_pApp->GetILVerifier() : nullptr; }

IExecuter* CAppEditorHost::DBVerifier() { return m_pApp ? m_pApp->GetDBVerifier() : nullptr; }

const std::vector<std::string>* CAppEditorHost::InstructionNames()
{
    return m_pApp ? &m_pApp->InstructionNames() : nullptr;
}

bool CAppEditorHost::IsKeyword(const std::string& word)
{
    CKeyWord* keywords = m_pApp ? m_pApp->GetKeyWord() : nullptr;
    return keywords && keywords->IsKeyWord(word);
}

platform::IPrompter& CAppEditorHost::Prompter() { return platform::g_fPrompter(); }

platform::TargetId CAppEditorHost::FrameTarget()
{
    IDocumentHost* window = frame();
    return window ? window->FrameTarget() : 0;
}

void CAppEditorHost::SetStatusText(const std::string& text)
{
    if (IDocumentHost* window = frame()) window->SetStatusText(text);
}

CMDIDocBase* CAppEditorHost::OpenDocument(int fileId) { return m_pApp ? m_pApp->OpenFileByID(fileId) : nullptr; }

CMDIDocBase* CAppEditorHost::FindOpenDocument(int fileId)
{
    IDocumentHost* window = frame();
    return window ? window->FindFileWindow(fileId) : nullptr;
}

bool CAppEditorHost::GotoLocation(const std::string& path, int line, int column, int sfcRow, int sfcColumn)
{
    return m_pApp && m_pApp->IsProjectOpen() && m_pApp->GotoFileLocation(path, line, column, sfcRow, sfcColumn);
}

bool CAppEditorHost::ShowKeptDocument(CMDIDocBase& document, int fileType, std::function<void()> onClosed)
{
    IDocumentHost* window = frame();
    return window && window->ShowKeptDocument(document, fileType, std::move(onClosed));
}

void CAppEditorHost::CloseKeptDocument(CMDIDocBase& document)
{
    if (IDocumentHost* window = frame()) window->CloseKeptDocument(document);
}

bool CAppEditorHost::ExecuteCommand(int id)
{
    IDocumentHost* window = frame();
    return window && window->ExecuteFrameCommand(id);
}

bool CAppEditorHost::IsCommandEnabled(int id)
{
    IDocumentHost* window = frame();
    return window && window->IsFrameCommandEnabled(id);
}

void CAppEditorHost::ShowFindSheet(int page)
{
    if (IDocumentHost* window = frame()) window->ShowFindSheet(page);
}

void CAppEditorHost::ShowHelpKeyword(const std::string& keyword)
{
    if (IDocumentHost* window = frame()) window->ShowHelpKeyword(keyword);
}

void CAppEditorHost::ShowHelpContext(unsigned context)
{
    if (IDocumentHost* window = frame()) window->ShowHelpContext(context);
}

int CAppEditorHost::IsMonitoring()
{
    IDocumentHost* window = frame();
    return window ? window->IsMonitoring() : 0;
}

bool CAppEditorHost::IsOnlineModify()
{
    IDocumentHost* window = frame();
    return window && window->IsOnlineModify();
}

bool CAppEditorHost::HasPendingAction()
{
    IDocumentHost* window = frame();
    return window && window->HasPendingAction();
}

std::vector<structMonitorMenuItem> CAppEditorHost::MonitorTableMenu()
{
    return m_pApp ? m_pApp->BuildMonitorTableMenu() : std::vector<structMonitorMenuItem>();
}

bool CAppEditorHost::AddToMonitorTable(int commandId, const std::string& element, int dataType)
{
    return m_pApp && m_pApp->AddToMonitorTable(commandId, element, dataType);
}

CForceTable* CAppEditorHost::ForceTable()
{
    IDocumentHost* window = frame();
    return window ? window->GetForceTable() : nullptr;
}

void CAppEditorHost::UnforceAllElements()
{
    if (IDocumentHost* window = frame()) window->UnforceAllElements();
}

void CAppEditorHost::OpenElementValueDialog(EnumElementValueMode mode, const CSoftAddrMap* elements)
{
    if (IDocumentHost* window = frame()) window->OpenElementValueDialog(mode, elements);
}
