// CTarvikApp: the project commands. New, open (with the upgrade of older
// versions), save, save as and close, the recent-project list, and the
// loading of the project's data.

#include "TarvikApp.h"

#include "CommandTable.h"
#include "DocumentHost.h"
#include "KeyWord.h"
#include "ModelHardware.h"
#include "docview/MDIDocBase.h"
#include "FileTypeRegistration.h"
#include "ProjProperty.h"
#include "RecentFileList.h"

#include "defs/HWLexer.h"
#include "defs/InstLexer.h"
#include "model/DCenter.h"
#include "model/DisplayModel.h"
#include "model/ErrorCenter.h"
#include "model/FileHelpers.h"
#include "model/SFCElem.h"
#include "model/StringTable.h"
#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"
#include "project/ProjCenter.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// The table text with its "%s" marks filled in order.
constexpr int k_nRecentFirst = 57616;
constexpr int k_nRecentLast = 57631;

} // namespace

std::string g_fWriteFailureText(int error)
{
    const bool chinese = g_fIsChineseUI();
    switch (error) {
    case 0: return {};
    case ENOSPC:
    case EDQUOT: return chinese ? "磁盘已满" : "The disk is full.";
    case EROFS: return chinese ? "磁盘是只读的" : "The disk is read-only.";
    case EACCES:
    case EPERM: return chinese ? "没有写入文件的权限" : "There is no permission to write the file.";
    case EIO: return chinese ? "磁盘读写出错" : "The disk could not be written.";
    default: return std::strerror(error);
    }
}

void CTarvikApp::deleteProjectObjects()
{
    m_pProjCenter.reset();
    m_pDCenter.reset();
}

bool CTarvikApp::CreateProjectFolders(const std::string& folder, std::vector<std::string>* made)
{
    // Each one is made when missing; an existing folder stays as it is.
    bool all = true;
    for (unsigned id : {62213u, 62214u, 62216u, 62300u, 62301u}) {
        const std::string path = platform::g_fJoinPath(folder, g_fLoadString(id));
        const bool stood = platform::g_fPathIsDirectory(path);
        if (!platform::g_fMakeDirectories(path)) all = false;
        else if (!stood && made) made->push_back(path);
    }
    return all;
}

void CTarvikApp::DiscardImportProject()
{
    if (!m_pProjCenter) return;
    structImportProject made;
    std::swap(made, m_importProject);
    if (made.strProjectFile.empty() || made.strProjectFile != GetProjectFilePath()) {
        CloseProject(false, false);
        return;
    }
    std::vector<std::string> files;
    m_pProjCenter->GetFilePaths(files);
    files.push_back(made.strProjectFile);
    // Its lock goes with it: nobody else ever had this project.
    files.push_back(CProjectLock::LockPathOf(made.strProjectFile));
    CloseProject(false, false);
    for (const std::string& file : files)
        if (!file.empty()) g_fSafeDelFile(file);
    // Made by this project: nothing of the user's can be inside.
    for (auto it = made.lstMadeFolders.rbegin(); it != made.lstMadeFolders.rend(); ++it)
        platform::g_fRemoveTree(*it);
}

bool CTarvikApp::SaveModifiedProject()
{
    if (!m_pProjCenter || !m_pProjCenter->IsModified()) return true;
    const auto answer = platform::g_fPrompter().Message(
        g_fLoadFilledString(62173, {g_fGetFileNameFromPath(GetProjectFilePath())}), platform::EnumPromptIcon::Question,
        platform::EnumPromptButtons::YesNoCancel, platform::EnumPromptAnswer::Yes);
    if (answer == platform::EnumPromptAnswer::Yes) return SaveCurrentProject();
    return answer == platform::EnumPromptAnswer::No;
}

void CTarvikApp::CloseProject(bool keepPort, bool clearMessages)
{
    if (!m_pProjCenter) return;
    if (clearMessages) CErrorCenter::ClearAllMessage();
    if (m_pDocHost) {
        m_pDocHost->CloseAllDocumentsWaiting();
        m_pDocHost->ClearWorkspaceBars();
    }
    ReleaseModelLexers();
    ReleaseVerifiers();
    m_pProjCenter->Close();
    deleteProjectObjects();
    m_instructionNames.clear();
    m_bTakeOverDeclined = false;
    if (!keepPort && m_fnClosePort) m_fnClosePort();
    if (m_pDocHost) {
        m_pDocHost->UpdateFrameTitle();
        // What the status bar said of the closed project's windows goes with them.
        m_pDocHost->SetStatusText(std::string());
    }
}

bool CTarvikApp::SaveProjectFile()
{
    if (!m_pProjCenter || !m_pProjCenter->Save()) return false;
    if (m_pDocHost) m_pDocHost->RefreshWorkspaceBars();
    return true;
}

bool CTarvikApp::LoadProjectData()
{
    if (!m_pDCenter) return false;
    const bool loaded = m_pDCenter->LoadAll(GetFileNameByType(k_nFileGVT), GetFileNameByType(k_nFileCrossRef),
                                            GetFileNameByType(k_nFileSysBlock), GetFileNameByType(k_nFileInverter))
        != 0;
    std::string model;
    if (loaded && GetPLCType(model)
        && g_fIsDisplayModelOrTwin(model))
        m_pDCenter->LoadLcdCfg(GetFileNameByType(k_nFileLcdConfig));
    return loaded;
}

CMDIDocBase* CTarvikApp::OpenProject(const std::string& path)
{
    platform::IPrompter& prompter = platform::g_fPrompter();
    m_bOpenDeclined = false;
    // 1. The same project again changes nothing.
    if (m_pProjCenter && path == GetProjectFilePath()) return nullptr;
    // 2. The project file is read first (version gate, upgrade question,
    // password): a file that cannot be read leaves the open project as it is
    // and says why.
    auto incoming = std::make_unique<CProjCenter>();
    incoming->SetProjectFilePath(path);
    int version = k_nProjectFileVersion;
    if (!incoming->Read(path, version)) {
        // "打开工程失败", the file once, and why in the user's words.
        std::string text = g_fLoadString(62204) + "\n" + path;
        if (!incoming->GetLastError().empty()) text += "\n" + incoming->GetLastError();
        prompter.Message(text, platform::EnumPromptIcon::Error);
        return nullptr;
    }
    // Another IDE has it open: who, and whether to open it read-only.
    if (!acceptHeldProject(*incoming, path)) return nullptr;
    // 3. The open project goes, after its save question.
    if (m_pProjCenter) {
        if (!SaveModifiedProject()) return nullptr;
        CloseProject(false, true);
    }
    // What writes of a run that was killed or crashed left behind (in a
    // project opened read-only they may be the other IDE's writes under way).
    if (!incoming->IsReadOnly())
        for (const std::string& folder : incoming->GetWrittenFolders())
            platform::g_fRemoveWriteTemporaries(platform::g_fToPosixPath(folder));
    // The output pane starts empty for the project (also when none was open before).
    CErrorCenter::ClearAllMessage();
    // The centres.
    m_pProjCenter = std::move(incoming);
    m_bTakeOverDeclined = false;
    m_pDCenter = std::make_unique<CDCenter>();
    m_pProjCenter->SetDCenter(m_pDCenter.get());
    if (m_pDocHost) m_pProjCenter->SetOpenDocumentsModified([this] { return m_pDocHost->AnyDocumentModified(); });
    CSFCElemBase::SetGVTList(m_pDCenter->GetGVTList());
    m_pDCenter->SetProjectPath(path);
    // 4. Older versions are brought up to date and written at once (a
    // project opened read-only only in this IDE's memory: its inverter
    // table is listed, not written).
    const bool upgradeInMemory = m_pProjCenter->IsReadOnly();
    switch (version) {
    case 10:
        if (upgradeInMemory)
            m_pProjCenter->AddFile(k_nFileInverter, k_nProgNone, false);
        else
            NewFile(k_nProgNone, k_nFileInverter, false);
        [[fallthrough]];
    case 20:
        m_pProjCenter->AddFile(k_nFileUsage, k_nProgNone, false);
        TrimCrossRefPaths();
        if (!upgradeInMemory) m_pProjCenter->Save();
        break;
    case 23:
    case 236:
    case 241:
    case 242:
    case 251:
        m_pProjCenter->SetModified(true);
        if (!upgradeInMemory) m_pProjCenter->Save();
        break;
    default: break;
    }
    // 5. The model's readers.
    if (!LoadModelLexers(m_pProjCenter->GetModelLibraryPath())) {
        prompter.Message(g_fLoadFilledString(62730, {m_pProjCenter->GetPLCModel(), g_fLoadString(62901)}),
                         platform::EnumPromptIcon::Error);
        m_pProjCenter->Close();
        deleteProjectObjects();
        return nullptr;
    }
    m_pProjCenter->SetHardwareLexer(m_pHWLexer);
    // 6./7. The data centre and the project's data; a cross reference that
    // a save cut short left behind its programs is built again from them.
    g_fSetModelReaders(*m_pDCenter, m_pProjCenter->GetModelLibraryPath(), m_pHWLexer, m_pInstLexer);
    LoadProjectData();
    if (IsCrossRefBehindPrograms()) RebuildCrossRefFromFiles();
    // 8. The trees and the recent list.
    if (m_pDocHost) {
        m_pDocHost->RefreshWorkspaceBars();
        m_pDocHost->UpdateFrameTitle();
    }
    if (m_pRecent) m_pRecent->Add(path);
    // 9. The first program.
    if (!FillInstructionNames()) return nullptr;
    return OpenFileByID(1);
}

bool CTarvikApp::NewProject(int mode, std::string& model, int defaultEditor)
{
    platform::IPrompter& prompter = platform::g_fPrompter();
    // 1./2. The properties of the new project.
    if (mode == CProjProperty::k_nModeProperties) return false;
    CProjProperty dialog(mode, defaultEditor, model, "", "");
    if (!m_fnRunProjProperty || !m_fnRunProjProperty(dialog)) return false;
    const bool foreign = mode == CProjProperty::k_nModeForeign;
    m_importProject = {};
    // 3./4. The open project goes (an upload project keeps the port).
    if (m_pProjCenter && !SaveModifiedProject()) return false;
    CloseProject(mode == CProjProperty::k_nModeUpload, true);
    // 5. The model's readers.
    if (!LoadModelLexers(dialog.m_strLibraryPath)) {
        prompter.Message(g_fLoadFilledString(62730, {dialog.m_strPLCModel, g_fLoadString(62900)}), platform::EnumPromptIcon::Error);
        return false;
    }
    model = dialog.m_strPLCModel;
    // The output pane starts empty for the new project (an upload keeps what its transfer reported).
    if (mode != CProjProperty::k_nModeUpload) CErrorCenter::ClearAllMessage();
    // 6./7. The centres.
    m_pProjCenter = std::make_unique<CProjCenter>();
    m_pDCenter = std::make_unique<CDCenter>();
    m_pProjCenter->SetDCenter(m_pDCenter.get());
    m_pProjCenter->SetHardwareLexer(m_pHWLexer);
    if (m_pDocHost) m_pProjCenter->SetOpenDocumentsModified([this] { return m_pDocHost->AnyDocumentModified(); });
    CSFCElemBase::SetGVTList(m_pDCenter->GetGVTList());
    m_pProjCenter->SetProjectInfo(dialog.m_strPLCModel, dialog.m_strDescription, dialog.m_strLibraryPath,
                                  dialog.m_nDefaultEditor);
    const std::string projectFile =
        platform::g_fJoinPath(dialog.m_strFolder, "/" + dialog.m_strName + ".tvp");
    m_pProjCenter->SetProjectFilePath(projectFile);
    m_pDCenter->SetProjectPath(projectFile);
    if (foreign) m_pDCenter->SetMitsFile(dialog.m_strForeignFile);
    g_fSetModelReaders(*m_pDCenter, dialog.m_strLibraryPath, m_pHWLexer, m_pInstLexer);
    // 8. The default files (an upload project gets no optional subprograms).
    if (!m_pProjCenter->CreateDefaultFiles(mode == CProjProperty::k_nModeNew)) {
        deleteProjectObjects();
        return false;
    }
    // 9. Folders, empty files, project file; a file that cannot be written fails the new project.
    std::vector<std::string> made;
    if (!dialog.m_strMadeFolder.empty()) made.push_back(dialog.m_strMadeFolder);
    CreateProjectFolders(dialog.m_strFolder, &made);
    if (foreign) m_importProject = {projectFile, made};
    if (!WriteInitialFiles() || !m_pProjCenter->Save()) {
        ReleaseModelLexers();
        deleteProjectObjects();
        return false;
    }
    // The tables the centre holds are saved into those files from now on.
    m_pDCenter->SetDataPaths(GetFileNameByType(k_nFileGVT), GetFileNameByType(k_nFileCrossRef),
                             GetFileNameByType(k_nFileSysBlock), GetFileNameByType(k_nFileInverter));
    // 10. An upload or foreign project is filled by a job; nothing is opened.
    if (mode != CProjProperty::k_nModeNew) return true;
    // 11. The recent list, the trees and the first program.
    if (m_pRecent) m_pRecent->Add(projectFile);
    if (m_pDocHost) {
        m_pDocHost->RefreshWorkspaceBars();
        m_pDocHost->UpdateFrameTitle();
    }
    if (!FillInstructionNames()) return false;
    OpenFileByID(1);
    return true;
}

bool CTarvikApp::NewProjectFromMitsFile(int mode, std::string& text)
{
    if (mode != CProjProperty::k_nModeForeign) return false;
    // The import makes an instruction-list project.
    return NewProject(mode, text, 1);
}

bool CTarvikApp::SaveCurrentProject()
{
    return m_pProjCenter && SaveProject(0);
}

bool CTarvikApp::CheckProjectFileOnDisk()
{
    if (!m_pProjCenter) return true;
    // A project open read-only whose other IDE is gone is offered to this one (asked once).
    if (IsProjectReadOnly() && offerTakeOver(false) == EnumTakeOver::Taken) return true;
    if (!m_pProjCenter) return true;
    const bool inStep = m_pProjCenter->CheckProjectFile();
    if (m_pDocHost) m_pDocHost->UpdateFrameTitle();
    return inStep;
}

bool CTarvikApp::SaveProject(int mode)
{
    if (!m_pProjCenter) return false;
    platform::IPrompter& prompter = platform::g_fPrompter();
    // A project opened read-only is saved only under a new name, and only
    // when this IDE changed something of it (a download saves first).
    // Once the IDE that had it is gone, it may become this IDE's instead.
    if (mode != 1 && IsProjectReadOnly() && offerTakeOver(true) != EnumTakeOver::Taken) {
        if (!m_pProjCenter->IsModified()) return true;
        if (!prompter.AskYesNo(g_fLoadString(64604))) return false;
        mode = 1;
    }
    if (!m_pProjCenter) return false;
    // 1. The path to go back to.
    const std::string oldPath = GetProjectFilePath();
    std::string newPath;
    if (mode == 1) {
        // 2. Save as: the chosen name names the new project folder.
        std::string start = platform::g_fDirectoryOf(platform::g_fDirectoryOf(oldPath));
        std::string chosen;
        bool ok;
        if (m_fnChooseSaveAs) {
            ok = m_fnChooseSaveAs(start, chosen);
        } else {
            const std::vector<std::string> parts = g_fSplitDocString(g_fLoadString(129));
            std::vector<platform::structFileFilter> filters;
            if (parts.size() > 4) filters.push_back({parts[3], "*" + parts[4]});
            filters.push_back({g_fLoadString(61442), "*"});
            ok = prompter.SaveFile(g_fCommandTip(32862), filters, start, "", chosen);
        }
        if (!ok || chosen.empty()) return false;
        if (chosen.size() > 4 && platform::g_fEqualsNoCase(chosen.substr(chosen.size() - 4), ".tvp"))
            chosen.resize(chosen.size() - 4);
        const std::string title = platform::g_fFileNameOf(chosen);
        if (title.empty()) return false;
        newPath = platform::g_fJoinPath(chosen, "/" + title + ".tvp");
        CreateProjectFolders(chosen);
        std::vector<std::string> before, after;
        m_pProjCenter->GetFilePaths(before);
        m_pProjCenter->SetProjectFilePath(newPath);
        m_pDCenter->SetProjectPath(newPath);
        // The new name's lock before anything is copied: a project another IDE has open is not written over.
        if (m_pProjCenter->LockProjectFile() == EnumProjectLock::HeldElsewhere) {
            prompter.Message(g_fLoadFilledString(64606, {newPath}), platform::EnumPromptIcon::Error);
            m_pProjCenter->SetProjectFilePath(oldPath);
            m_pDCenter->SetProjectPath(oldPath);
            return false;
        }
        const EnumReadOnlyReason wasReadOnly = m_pProjCenter->GetReadOnlyReason();
        m_pProjCenter->SetReadOnly(EnumReadOnlyReason::None);
        // Every file to its place in the new folder.
        m_pProjCenter->GetFilePaths(after);
        for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
            if (before[i] == after[i] || !platform::g_fPathIsFile(before[i])) continue;
            std::error_code error;
            std::filesystem::copy_file(platform::g_fToPosixPath(before[i]), platform::g_fToPosixPath(after[i]),
                                       std::filesystem::copy_options::overwrite_existing, error);
            if (error) {
                prompter.Message(g_fLoadFilledString(62899, {error.message()}), platform::EnumPromptIcon::Error);
                m_pProjCenter->SetProjectFilePath(oldPath);
                m_pDCenter->SetProjectPath(oldPath);
                m_pProjCenter->SetReadOnly(wasReadOnly);
                if (wasReadOnly == EnumReadOnlyReason::None) m_pProjCenter->LockProjectFile();
                return false;
            }
        }
        if (m_pDocHost && !m_pDocHost->RebaseDocumentPaths()) {
            prompter.Message(g_fLoadString(62200), platform::EnumPromptIcon::Error);
            return false;
        }
        if (m_pDocHost) m_pDocHost->UpdateFrameTitle();
    }
    // 3. Nothing is written before the user answered for every file another
    // program changed since this IDE read it.
    if (!confirmChangedFiles()) return false;
    // The open documents: the programs first, so that a save cut short
    // never leaves tables derived from programs newer than the programs.
    platform::g_fClearLastWriteErrno();
    const bool documentsSaved = !m_pDocHost || m_pDocHost->SaveAllDocuments();
    followChangedCrossRef();
    // 4. The data centre's files (the cross reference among them): a file not written fails the save.
    std::string model;
    GetPLCType(model);
    bool dataSaved = true;
    if (g_fIsDisplayModel(model))
        dataSaved = m_pDCenter->SaveLcdCfg(GetFileNameByType(k_nFileLcdConfig)) != 0;
    if (!m_pDCenter->SaveAll(GetFileNameByType(k_nFileSysBlock))) dataSaved = false;
    // 5. The project file last.
    if (!dataSaved || !documentsSaved || !SaveProjectFile()) {
        // Why, when the system or the project says it.
        std::string text = g_fLoadString(62200);
        std::string reason = g_fWriteFailureText(platform::g_fLastWriteErrno());
        if (reason.empty()) reason = m_pProjCenter->GetLastError();
        if (!reason.empty()) text += "\n" + reason;
        prompter.Message(text, platform::EnumPromptIcon::Error);
        return false;
    }
    m_pDCenter->SetModifyFlag(false);
    // 6. The new project in the recent list.
    if (mode == 1 && m_pRecent) m_pRecent->Add(newPath);
    // 7.
    return FillInstructionNames();
}

void CTarvikApp::RebaseDocumentPath(CMDIDocBase* document)
{
    if (!m_pProjCenter || !document) return;
    const std::string path = m_pProjCenter->GetFilePathByID(document->GetFileID());
    if (!path.empty()) document->SetPathName(path, true);
}

bool CTarvikApp::IsRecentProjectEnabled(int commandId) const
{
    if (!m_pRecent || commandId < k_nRecentFirst || commandId > k_nRecentLast) return false;
    if (m_pDocHost && (m_pDocHost->HasPendingAction() || m_pDocHost->IsMonitoring())) return false;
    return commandId - k_nRecentFirst < m_pRecent->GetCount();
}

bool CTarvikApp::OnOpenRecentProject(int commandId)
{
    if (m_pDocHost && (m_pDocHost->HasPendingAction() || m_pDocHost->IsMonitoring())) return false;
    if (!m_pRecent) return false;
    const int index = commandId - k_nRecentFirst;
    const std::string path = m_pRecent->GetEntry(index);
    if (path.empty()) return false;
    if (path == GetProjectFilePath()) return true;
    if (!OpenProject(path)) {
        // A project that opened but whose first program did not stays in the list;
        // the entry is found by its path, as the open may have moved it.
        if (!IsProjectOpen() || GetProjectFilePath() != path) {
            const auto& entries = m_pRecent->Entries();
            for (int i = 0; i < static_cast<int>(entries.size()); ++i)
                if (entries[static_cast<size_t>(i)] == path) {
                    m_pRecent->Remove(i);
                    break;
                }
        }
    }
    return true;
}
