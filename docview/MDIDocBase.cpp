#include "MDIDocBase.h"

#include "EditorHost.h"

#include "defs/MessageCodes.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/FileProp.h"
#include "model/LDData.h"
#include "model/LDElement.h"
#include "model/MonitElemBuffer.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "platform/HeldFiles.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"
#include "project/ProjCenter.h"

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string fillMark(const std::string& text, const std::string& value)
{
    std::string out = text;
    size_t at = out.find("%s");
    return at == std::string::npos ? out : out.replace(at, 2, value);
}

platform::IPrompter& prompter()
{
    IEditorHost* host = g_fEditorHost();
    return host ? host->Prompter() : platform::g_fPrompter();
}

// The project file entry of the id; false without a project or entry.
bool fileEntry(int fileId, structFileProp& entry)
{
    IEditorHost* host = g_fEditorHost();
    CProjCenter* centre = host ? host->ProjectCenter() : nullptr;
    return centre && centre->GetFileProp(fileId, entry);
}

std::string documentTitle(int fileId, int tableIndex)
{
    IEditorHost* host = g_fEditorHost();
    return host ? host->DocumentTitle(fileId, tableIndex) : std::string();
}

// The file can be written: it exists and carries no read-only mark.
bool isWritable(const std::string& path)
{
    struct stat info {};
    const std::string posix = platform::g_fToPosixPath(path);
    if (::stat(posix.c_str(), &info) != 0) return false;
    if ((info.st_mode & S_IWUSR) == 0) return false;
    return ::access(posix.c_str(), W_OK) == 0;
}

} // namespace

CMDIDocBase::CMDIDocBase() = default;
CMDIDocBase::~CMDIDocBase() = default;

void CMDIDocBase::titleChanged()
{
    if (m_fnTitleChanged) m_fnTitleChanged();
}

void CMDIDocBase::SetTitle(const std::string& text)
{
    std::string title = documentTitle(m_nFileID, m_nTableIndex);
    if (title.empty()) title = text;
    m_strTitle = title;
    m_strTitleBase = title;
    titleChanged();
}

void CMDIDocBase::SetPathName(const std::string& path, bool /*addToRecent*/)
{
    if (path.empty()) return;
    m_strPathName = path;
}

void CMDIDocBase::UpdateTitle()
{
    if (m_strTitleBase.empty()) {
        if (!m_strTitle.empty()) m_strTitleBase = m_strTitle;
        return;
    }
    // The title is a string of its own length: no base title is too long.
    std::string composed = m_strTitleBase;
    if (IsModified()) composed += " *";
    if (composed != m_strTitle) {
        m_strTitle = composed;
        titleChanged();
    }
}

void CMDIDocBase::SetZoom(int /*percent*/)
{
    ++m_nZoomRequests;
    RedrawViews();
}

bool CMDIDocBase::SetOnlineModifyMode(bool on)
{
    if (m_pTableView) m_pTableView->SetOnlineModify(on);
    return true;
}

bool CMDIDocBase::IsReadOnly() const
{
    IEditorHost* host = g_fEditorHost();
    return host && host->IsMonitoring() == 1 && !host->IsOnlineModify();
}

bool CMDIDocBase::CanSave() const
{
    IEditorHost* host = g_fEditorHost();
    return !(host && host->HasPendingAction()) && g_fIsProjectWritable() && IsModified();
}

int CMDIDocBase::GetProgType() const
{
    structFileProp entry;
    if (fileEntry(m_nFileID, entry)) return entry.ProgType;
    return k_nProgNone;
}

int CMDIDocBase::GetPOUID() const
{
    structFileProp entry;
    if (fileEntry(m_nFileID, entry) && entry.ProgType != k_nProgNone)
        return entry.POUID;
    return 0;
}

void CMDIDocBase::SetFileID(int id)
{
    m_nFileID = id;
    structFileProp entry;
    if (m_pTableView && fileEntry(id, entry)
        && (entry.FileType == k_nFileIL || entry.FileType == k_nFileLD || entry.FileType == k_nFileSFC))
        m_pTableView->SetProgramKind(entry.ProgType);
}

bool CMDIDocBase::PutWatchList(CMonitElemBuffer* buffer, const CSoftAddrMap& shown)
{
    if (!buffer || !m_bWatchListChanged) return false;
    CSoftAddrMap decimal;
    if (!shown.OctToDec(decimal)) {
        // A name that is no octal number stays out; the others are watched.
        for (const auto& [key, record] : shown) {
            if (!record) continue;
            structSoftAddr copy = *record;
            if (g_fChangeAddrBase(record->strName, true, copy.strName)) decimal.AddElem(copy);
        }
    }
    buffer->SetState(0);
    if (!buffer->WriteMonitBuf(&decimal, 0)) return false;
    m_bWatchListChanged = false;
    return true;
}

bool CMDIDocBase::TakeWatchValues(CMonitElemBuffer* buffer, CSoftAddrMap& shown) const
{
    if (!buffer) return false;
    CSoftAddrMap decimal;
    buffer->ReadMonitBuf(&decimal);
    shown.FreeAllElements();
    for (const auto& [key, record] : decimal) {
        if (!record) continue;
        structSoftAddr copy = *record;
        if (g_fChangeAddrBase(record->strName, false, copy.strName)) shown.AddElem(copy);
    }
    return true;
}

void CMDIDocBase::SetTableView(ILocalVarPane* pane)
{
    m_pTableView = pane;
    if (m_pTableView) m_pTableView->SetReadOnly(m_bTableReadOnly);
}

void CMDIDocBase::SetTableReadOnly(bool readOnly)
{
    m_bTableReadOnly = readOnly;
    if (m_pTableView) m_pTableView->SetReadOnly(readOnly);
}

void CMDIDocBase::RebindTableView()
{
    if (m_pTableView) m_pTableView->SetLVTList(GetLVTList());
}

void CMDIDocBase::RefreshTableView()
{
    if (m_pTableView) m_pTableView->GridToList();
}

bool CMDIDocBase::OnOpenDocument(const std::string& path)
{
    DeleteContents();
    SetModifiedFlag(true);
    if (ReadsOwnFile()) platform::g_fHoldFile(path);
    if (!LoadFile(path)) {
        DeleteContents();
        return false;
    }
    m_strPathName = path;
    SetModifiedFlag(false);
    return true;
}

bool CMDIDocBase::ReloadFromFile()
{
    // Straight to the reader: what is shown goes only once the file was read.
    if (m_strPathName.empty()) return false;
    if (ReadsOwnFile()) {
        platform::g_fHoldFile(m_strPathName);
    } else {
        // A shared table: the data centre reads its file again for every window that shows it.
        IEditorHost* host = g_fEditorHost();
        CDCenter* centre = host ? host->DataCenter() : nullptr;
        if (!centre || !centre->ReloadFile(m_strPathName)) return false;
    }
    if (!LoadFile(m_strPathName)) return false;
    SetModifiedFlag(false);
    UpdateTitle();
    RedrawViews();
    return true;
}

bool CMDIDocBase::SaveModified()
{
    if (!IsModified()) return true;
    std::string name = documentTitle(m_nFileID, m_nTableIndex);
    if (name.empty()) name = g_fLoadString(61441);
    const auto answer = prompter().Message(fillMark(g_fLoadString(61709), name),
                                                        platform::EnumPromptIcon::Question,
                                                        platform::EnumPromptButtons::YesNoCancel,
                                                        platform::EnumPromptAnswer::Yes);
    if (answer == platform::EnumPromptAnswer::Cancel) return false;
    if (answer == platform::EnumPromptAnswer::Yes && !DoFileSave()) return false;
    return true;
}

bool CMDIDocBase::DoFileSave()
{
    // 1. A project opened read-only is another IDE's: its files are written
    //    only once it is this IDE's (taken over), or as a copy saved under a
    //    new name (which saves this document with the rest). A file that is
    //    read-only or gone is not written.
    if (!g_fIsProjectWritable()) {
        IEditorHost* host = g_fEditorHost();
        if (!host || !host->MayWriteProject()) return false;
        if (!IsModified()) return true;
    }
    if (!isWritable(m_strPathName)) {
        prompter().Message(fillMark(g_fLoadString(63109), m_strPathName),
                                        platform::EnumPromptIcon::Warning);
        return false;
    }
    // A file another program changed since it was read is asked about before it is written.
    if (platform::g_fHeldFileState(m_strPathName) == platform::EnumHeldFileState::Changed) {
        const auto answer = prompter().Message(fillMark(g_fLoadString(64607), m_strPathName),
                                               platform::EnumPromptIcon::Question,
                                               platform::EnumPromptButtons::YesNoCancel, platform::EnumPromptAnswer::Cancel);
        if (answer == platform::EnumPromptAnswer::Cancel) return false;
        if (answer == platform::EnumPromptAnswer::No) return ReloadFromFile();
        platform::g_fHoldFile(m_strPathName);
    }
    // 2. The save itself.
    if (!OnSaveDocument(m_strPathName)) return false;
    SetModifiedFlag(false);
    UpdateTitle();
    // 3. A wizard-made subroutine becomes an ordinary one once saved from its editor.
    //    Only subroutines take part, and the number is compared with its sign:
    //    -1 (no number) is not above 256.
    structFileProp entry;
    if (fileEntry(m_nFileID, entry) && entry.ProgType == k_nProgSubroutine && entry.POUID > 256) {
        IEditorHost* host = g_fEditorHost();
        CProjCenter* centre = host->ProjectCenter();
        structFileProp renumbered = entry;
        renumbered.POUID = centre->AllocPOUID(false);
        centre->UpdateFileProp(&entry, &renumbered, true);
        host->SaveProjectFile();
    }
    return true;
}

bool CMDIDocBase::CheckVerifyResult(const structCheckInput* result, bool bShowBox, int nContext,
                                    std::string& strMessage)
{
    if (!result) return false;
    // 1. The program kind; a document without an entry counts as a data file.
    const int progKind = GetProgType();
    // 2. The instruction as the ladder would show it.
    std::string text = result->strName;
    if (std::unique_ptr<CLDElement> element{CLDData::CreateCorrespondElem(result->nElemType, result->strText)}) {
        element->SetCheckResult(CResourceCenter::IsShowSymbol() ? 1 : 0);
        const std::string whole = element->GetWholeInstruction();
        if (!whole.empty()) text = whole;
    }
    // 3. The placement rules.
    const int elemType = result->nElemType;
    std::string code;
    switch (result->nRestriction) {
    case 0:
        if (nContext == 0 ? (result->strName == "STL" || result->strName == "RET") : progKind != k_nProgMain)
            code = msgcode::MainProgramOnly;
        break;
    case 1: if (progKind != k_nProgSubroutine) code = msgcode::SubroutineOnly; break;
    case 2: if (progKind != k_nProgInterrupt) code = msgcode::InterruptOnly; break;
    case 3: if (nContext == 2 && (elemType == 5 || elemType == 6)) code = msgcode::NotInTransitionLadder; break;
    case 4: if (nContext != 2) code = msgcode::TransitionLadderOnly; break;
    case 5: if (progKind == k_nProgInterrupt) code = msgcode::CallInInterrupt; break;
    case 0xFFFF: code = msgcode::WrongInstruction; break;
    default: break;
    }
    if (code.empty()) return true;
    // 4. The refusal's text from the message catalogue.
    structErrorMessage record;
    record.strCode = code;
    record.nKind = 1;
    record.nDisplayPage = ERROR_PAGE_COMM;
    record.nPosKind = ERROR_POS_NONE;
    if (CErrorCenter::GetMessage(record))
        strMessage = code == msgcode::CallInInterrupt ? record.strMessage
                                     : CErrorCenter::FormatMessageText(record.strMessage, text, 0, false);
    else
        strMessage = code + ": " + text;
    if (bShowBox) prompter().Message(strMessage, platform::EnumPromptIcon::Warning);
    return false;
}
