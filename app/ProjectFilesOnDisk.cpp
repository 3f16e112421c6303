// CTarvikApp: the project's files against what other programs do to them.
// A project another IDE has open is opened read-only, after saying who has
// it, and so is one whose folder cannot be written; a command that would
// write into a read-only project asks first (take it over when the other
// IDE is gone, or save it under a new name); a save looks at every file it
// would write before it writes any, and asks about each one another
// program changed since this IDE read it.

#include "TarvikApp.h"

#include "DocumentHost.h"

#include "docview/MDIDocBase.h"
#include "model/BaseData.h"
#include "model/DCenter.h"
#include "model/DataObjectFactory.h"
#include "model/DisplayModel.h"
#include "model/StringTable.h"
#include "platform/AtomicFile.h"
#include "platform/HeldFiles.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"
#include "project/ProjCenter.h"

#include <algorithm>

namespace {

enum : unsigned {
    k_idHolderQuestion = 64601,
    k_idUnknownHolderQuestion = 64602,
    k_idChangedFiles = 64607,
    k_idChangedProjectFile = 64608,
    k_idWriteNeedsCopy = 64619,
    k_idTakeOver = 64620,
    k_idFolderNotWritable = 64621,
    k_idFileDamaged = 64622,
    k_idFileUnreadable = 64624,
};

bool isLcdModel(const std::string& model)
{
    return g_fIsDisplayModel(model);
}

} // namespace

bool CTarvikApp::IsProjectReadOnly() const
{
    return m_pProjCenter && m_pProjCenter->IsReadOnly();
}

bool CTarvikApp::acceptHeldProject(CProjCenter& incoming, const std::string& path)
{
    if (incoming.GetLockState() != EnumProjectLock::HeldElsewhere) {
        // Nobody else has it; whether this IDE may write it is the folder's to say.
        if (incoming.IsFolderWritable()) return true;
        platform::g_fPrompter().Message(g_fLoadFilledString(k_idFolderNotWritable, {path}),
                                        platform::EnumPromptIcon::Information);
        incoming.SetReadOnly(EnumReadOnlyReason::FolderNotWritable);
        return true;
    }
    const structProjectHolder& holder = incoming.GetLockHolder();
    const bool known = holder.nProcess > 0 || !holder.strUser.empty() || !holder.strHost.empty();
    const std::string question =
        known ? g_fLoadFilledString(k_idHolderQuestion, {path, holder.strUser, holder.strHost,
                                                         std::to_string(holder.nProcess), holder.strSince})
              : g_fLoadFilledString(k_idUnknownHolderQuestion, {path});
    if (!platform::g_fPrompter().AskYesNo(question)) {
        m_bOpenDeclined = true;
        return false;
    }
    incoming.SetReadOnly(EnumReadOnlyReason::HeldElsewhere);
    return true;
}

std::string CTarvikApp::shownName(const std::string& path) const
{
    // Named as it stands in the project folder.
    const std::string folder = m_pProjCenter ? m_pProjCenter->GetProjectFolder() + "/" : std::string();
    return !folder.empty() && path.rfind(folder, 0) == 0 ? path.substr(folder.size()) : path;
}

bool CTarvikApp::MayWriteProject()
{
    if (!m_pProjCenter || !IsProjectReadOnly()) return true;
    if (offerTakeOver(true) == EnumTakeOver::Taken) return true;
    if (!platform::g_fPrompter().AskYesNo(g_fLoadString(k_idWriteNeedsCopy))) return false;
    return SaveProject(1) && !IsProjectReadOnly();
}

CTarvikApp::EnumTakeOver CTarvikApp::offerTakeOver(bool askAgain)
{
    if (!m_pProjCenter || (m_bTakeOverDeclined && !askAgain)) return EnumTakeOver::NotOffered;
    CProjCenter& centre = *m_pProjCenter;
    if (!centre.TakeLockOfGoneHolder()) return EnumTakeOver::NotOffered;
    // The other IDE is gone: this one holds the lock now, until the user says no.
    if (!centre.IsFolderWritable()
        || !platform::g_fPrompter().AskYesNo(g_fLoadFilledString(k_idTakeOver, {GetProjectFilePath()}))) {
        centre.UnlockProjectFile();
        m_bTakeOverDeclined = true;
        return EnumTakeOver::Declined;
    }
    m_bTakeOverDeclined = false;
    const std::string projectFile = GetProjectFilePath();
    const bool projectFileChanged = platform::g_fHeldFileState(projectFile) == platform::EnumHeldFileState::Changed;
    if (projectFileChanged && !centre.IsModified()) {
        // Another file list: the project is opened again as the other IDE left it.
        CloseProject(true, true);
        OpenProject(projectFile);
        return IsProjectOpen() && !IsProjectReadOnly() ? EnumTakeOver::Taken : EnumTakeOver::Declined;
    }
    centre.SetReadOnly(EnumReadOnlyReason::None);
    readChangedFilesAgain();
    if (m_pDocHost) m_pDocHost->UpdateFrameTitle();
    return EnumTakeOver::Taken;
}

void CTarvikApp::readChangedFilesAgain()
{
    if (!m_pDCenter) return;
    auto changedOnDisk = [](const std::string& path) {
        return !path.empty() && platform::g_fHeldFileState(path) == platform::EnumHeldFileState::Changed;
    };
    // What this IDE changed stays: the next save asks about those files as about any other program's change.
    std::vector<CMDIDocBase*> unchanged;
    std::vector<std::string> changed;
    for (CMDIDocBase* document : m_pDocHost ? m_pDocHost->OpenDocuments() : std::vector<CMDIDocBase*>{}) {
        if (document->IsModified()) continue;
        unchanged.push_back(document);
        if (changedOnDisk(document->GetPathName())) changed.push_back(document->GetPathName());
    }
    if (!m_pDCenter->IsModified())
        for (const std::string& path : projectTablePaths())
            if (changedOnDisk(path)) changed.push_back(path);
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    for (const std::string& path : changed)
        if (!readAgain(path, unchanged))
            platform::g_fPrompter().Message(whyNotReadAgain(path), platform::EnumPromptIcon::Error);
    followChangedCrossRef();
}

std::vector<std::string> CTarvikApp::projectTablePaths()
{
    std::vector<std::string> paths;
    for (int type : {k_nFileSysBlock, k_nFileGVT, k_nFileInverter}) paths.push_back(GetFileNameByType(type));
    std::string model;
    if (GetPLCType(model) && isLcdModel(model)) paths.push_back(GetFileNameByType(k_nFileLcdConfig));
    return paths;
}

bool CTarvikApp::readAgain(const std::string& path, const std::vector<CMDIDocBase*>& documents)
{
    bool read = false, shown = false;
    for (CMDIDocBase* document : documents)
        if (document->GetPathName() == path) {
            shown = true;
            read = document->ReloadFromFile() || read;
        }
    return shown ? read : m_pDCenter->ReloadFile(path) != 0;
}

std::string CTarvikApp::whyNotReadAgain(const std::string& path) const
{
    // A file that is there and reads, but that its reader refuses, is damaged.
    std::string bytes;
    int fileId = 0;
    structFileProp entry;
    std::unique_ptr<CBaseData> data;
    if (GetFileIDByName(path, fileId) && GetFileProp(fileId, entry)) data = g_fCreateDataObject(entry.FileType);
    if (platform::g_fReadWholeFile(path, bytes) && (!data || !data->OpenFile(path)))
        return g_fLoadFilledString(k_idFileDamaged, {shownName(path)});
    return g_fLoadFilledString(k_idFileUnreadable, {shownName(path)});
}

void CTarvikApp::followChangedCrossRef()
{
    const std::string table = GetFileNameByType(k_nFileCrossRef);
    if (!table.empty() && platform::g_fHeldFileState(table) == platform::EnumHeldFileState::Changed)
        RebuildCrossRefFromFiles();
}

bool CTarvikApp::confirmChangedFiles()
{
    if (!m_pProjCenter || !m_pDCenter) return true;
    // What this save writes: the modified documents, the data centre's tables, the project file.
    const std::vector<CMDIDocBase*> open = m_pDocHost ? m_pDocHost->OpenDocuments() : std::vector<CMDIDocBase*>{};
    std::vector<std::string> targets;
    for (CMDIDocBase* document : open)
        if (document->IsModified() && !document->GetPathName().empty()) targets.push_back(document->GetPathName());
    for (const std::string& path : projectTablePaths()) targets.push_back(path);
    const std::string projectFile = GetProjectFilePath();
    targets.push_back(projectFile);

    std::vector<std::string> changed;
    for (const std::string& path : targets)
        if (!path.empty() && std::find(changed.begin(), changed.end(), path) == changed.end()
            && platform::g_fHeldFileState(path) == platform::EnumHeldFileState::Changed)
            changed.push_back(path);
    if (changed.empty()) return true;

    std::string list;
    for (const std::string& path : changed) list += "\n" + shownName(path);
    const bool projectFileChanged = std::find(changed.begin(), changed.end(), projectFile) != changed.end();
    std::string question = g_fLoadFilledString(k_idChangedFiles, {list.substr(1)});
    if (projectFileChanged) question += "\n" + g_fLoadString(k_idChangedProjectFile);
    const auto answer = platform::g_fPrompter().Message(question, platform::EnumPromptIcon::Question,
                                                        platform::EnumPromptButtons::YesNoCancel,
                                                        platform::EnumPromptAnswer::Cancel);
    if (answer == platform::EnumPromptAnswer::Cancel) return false;

    if (answer == platform::EnumPromptAnswer::Yes) {
        // This IDE's versions are written over the others.
        for (const std::string& path : changed) platform::g_fHoldFile(path);
        if (projectFileChanged) m_pProjCenter->SetModified(true);
        return true;
    }

    // The other program's versions stay and are read again.
    if (projectFileChanged) {
        // Another program's file list: the project is opened again as it is on disk.
        CloseProject(true, true);
        OpenProject(projectFile);
        return false;
    }
    for (const std::string& path : changed) {
        if (!readAgain(path, open)) {
            platform::g_fPrompter().Message(whyNotReadAgain(path), platform::EnumPromptIcon::Error);
            return false;
        }
    }
    return true;
}
