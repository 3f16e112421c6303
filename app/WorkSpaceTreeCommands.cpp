// CWorkSpaceTreeCtrl: the commands of the project tree's context menus.

#include "WorkSpaceTreeCtrl.h"

#include "DocumentHost.h"
#include "FilePropSet.h"
#include "editors/lcd/LCDFilePropDlg.h"
#include "TarvikApp.h"

#include "defs/MessageCodes.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/FileProp.h"
#include "model/RefData.h"
#include "model/StringHelpers.h"
#include "model/StringTable.h"
#include "model/VarTable.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"
#include "project/ProjCenter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

using platform::EnumPromptAnswer;
using platform::EnumPromptButtons;
using platform::EnumPromptIcon;

namespace {

std::string fill(unsigned id, const std::string& text)
{
    std::string s = g_fLoadString(id);
    if (size_t at = s.find("%s"); at != std::string::npos) s.replace(at, 2, text);
    return s;
}

std::string fillNumber(unsigned id, int number)
{
    std::string s = g_fLoadString(id);
    if (size_t at = s.find("%d"); at != std::string::npos) s.replace(at, 2, std::to_string(number));
    return s;
}

bool pathExists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool isProgramKind(const structFileProp& entry)
{
    return entry.ProgType >= k_nProgMain && entry.ProgType <= k_nProgInterrupt;
}

// The commands that change the project's files at once: none runs in a
// project opened read-only.
bool changesProject(int id)
{
    using namespace treecmd;
    switch (id) {
    case ID_DELETE:
    case ID_DELETE_GVT:
    case ID_PROPERTIES:
    case ID_INSERT_SUBROUTINE:
    case ID_INSERT_INTERRUPT:
    case ID_INSERT_MONITOR:
    case ID_INSERT_GVT:
    case ID_NEW_SCREEN:
    case ID_RENAME:
    case ID_RENAME_GVT:
    case ID_CRYPT:
    case ID_PROJECT_PASSWORD: return true;
    default: return false;
    }
}

} // namespace

// ---- helpers ----

bool CWorkSpaceTreeCtrl::isChildOf(const structTreeNode* node, EnumNode parent) const
{
    return node && m_nodes[parent] && node->pParent == m_nodes[parent];
}

bool CWorkSpaceTreeCtrl::isFixed(const structTreeNode* node) const
{
    for (structTreeNode* fixed : m_nodes)
        if (fixed && fixed == node) return true;
    return false;
}

bool CWorkSpaceTreeCtrl::selectedEntry(structFileProp& entry) const
{
    const structTreeNode* node = m_pSelected;
    if (!node) return false;
    // Page positions, table ids and wizard items are no file ids: an item
    // there never stands for a project file, whatever its number.
    if (isChildOf(node, k_nSysBlock) || isChildOf(node, k_nGVT) || isChildOf(node, k_nWizards)
        || isChildOf(node, k_nComm))
        return false;
    return node->nData != -1 && m_app.GetFileProp(node->nData, entry);
}

bool CWorkSpaceTreeCtrl::pending() const
{
    IDocumentHost* host = m_app.DocumentHost();
    return host && host->HasPendingAction();
}

bool CWorkSpaceTreeCtrl::monitoringOrModify() const
{
    IDocumentHost* host = m_app.DocumentHost();
    return host && (host->IsMonitoring() != 0 || host->IsOnlineModify());
}

bool CWorkSpaceTreeCtrl::busy() const { return pending() || monitoringOrModify(); }

std::string CWorkSpaceTreeCtrl::globalTablePath() const { return m_app.GetFileNameByType(k_nFileGVT); }

bool CWorkSpaceTreeCtrl::renameFile(const std::string& oldPath, const std::string& newPath, std::string& why) const
{
    // A file already at the new path is never replaced.
    if (pathExists(newPath)) {
        why = std::strerror(EEXIST);
        return false;
    }
    if (std::rename(oldPath.c_str(), newPath.c_str()) != 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

// ---- menus and enabled states ----

structTreeMenu CWorkSpaceTreeCtrl::ContextMenu() const
{
    using namespace treecmd;
    if (!m_app.IsProjectOpen() || !m_pRoot) return {};
    const structTreeNode* n = m_pSelected;
    const structTreeMenu program{348, {ID_OPEN, ID_DELETE, ID_PROPERTIES, ID_CRYPT}};
    if (!n) return program;
    if (n == m_nodes[k_nRoot])
        return {346, {ID_SAVE_PROJECT, ID_SAVE_PROJECT_AS, ID_CLOSE_PROJECT, 0, ID_PROJECT_PASSWORD, 0, ID_PROPERTIES}};
    if (n == m_nodes[k_nScreens]) return {419, {ID_NEW_SCREEN}};
    if (n == m_nodes[k_nPrograms]) return {347, {ID_INSERT_SUBROUTINE, ID_INSERT_INTERRUPT}};
    if (n == m_nodes[k_nDataBlock] || n == m_nodes[k_nXRefTable] || n == m_nodes[k_nUsage]
        || n == m_nodes[k_nSysSettings])
        return {349, {ID_OPEN}};
    if (n == m_nodes[k_nMonitor]) return {375, {ID_INSERT_MONITOR}};
    if (n == m_nodes[k_nGVT]) return {421, {ID_INSERT_GVT}};
    if (isChildOf(n, k_nGVT)) return {422, {ID_OPEN_GVT, ID_DELETE_GVT, ID_RENAME_GVT}};
    if (n == m_nodes[k_nXRefGroup] || n == m_nodes[k_nSysBlock] || n == m_nodes[k_nWizards] || n == m_nodes[k_nComm]
        || n == m_nodes[k_nLcdSettings])
        return {};
    if (isChildOf(n, k_nSysBlock) || isChildOf(n, k_nWizards) || isChildOf(n, k_nComm)) return {349, {ID_OPEN}};
    structFileProp entry;
    if (selectedEntry(entry)) {
        if (entry.FileType == k_nFileMonitor) return {376, {ID_OPEN, ID_DELETE, ID_RENAME}};
        if (entry.FileType == k_nFileLcdScreen) return {420, {ID_OPEN, ID_DELETE, ID_PROPERTIES}};
    }
    return program;
}

bool CWorkSpaceTreeCtrl::IsEnabled(int id) const
{
    using namespace treecmd;
    const structTreeNode* n = m_pSelected;
    structFileProp entry;
    const bool hasEntry = selectedEntry(entry);
    if (changesProject(id) && m_app.IsProjectReadOnly()) return false;
    switch (id) {
    case ID_OPEN:
    case ID_OPEN_GVT:
        return n && (isChildOf(n, k_nSysBlock) || isChildOf(n, k_nWizards) || isChildOf(n, k_nComm) || hasEntry
                     || (id == ID_OPEN_GVT && isChildOf(n, k_nGVT)));
    case ID_DELETE:
        return !pending() && hasEntry
            && (entry.FileType == k_nFileMonitor || entry.FileType == k_nFileLcdScreen
                || (entry.FileType != k_nFileCrossRef && entry.FileType != k_nFileUsage && !monitoringOrModify()));
    case ID_PROPERTIES:
        if (!n) return false;
        if (n == m_nodes[k_nRoot]) return !busy();
        return hasEntry && (entry.ProgType != k_nProgNone || entry.FileType == k_nFileLcdScreen);
    case ID_INSERT_SUBROUTINE:
    case ID_INSERT_INTERRUPT: return !busy() && (!n || n == m_nodes[k_nPrograms]);
    case ID_CRYPT: return !busy() && hasEntry && isProgramKind(entry);
    case ID_CLOSE_PROJECT:
    case ID_SAVE_PROJECT:
    case ID_SAVE_PROJECT_AS:
    case ID_PROJECT_PASSWORD: return !busy();
    case ID_DELETE_GVT:
    case ID_RENAME_GVT: return n && isChildOf(n, k_nGVT) && n->nData != 0 && !pending();
    case ID_INSERT_MONITOR:
    case ID_RENAME:
    case ID_NEW_SCREEN:
    case ID_INSERT_GVT: return true;
    default: return false;
    }
}

void CWorkSpaceTreeCtrl::OnCommand(int id)
{
    using namespace treecmd;
    if (changesProject(id) && m_app.IsProjectReadOnly()) return;
    switch (id) {
    case ID_OPEN:
    case ID_OPEN_GVT: OnOpen(); break;
    case ID_DELETE: OnDelete(); break;
    case ID_DELETE_GVT: OnDeleteTable(); break;
    case ID_PROPERTIES: OnProperties(); break;
    case ID_INSERT_SUBROUTINE: OnAddSubroutine(); break;
    case ID_INSERT_INTERRUPT: OnAddInterrupt(); break;
    case ID_INSERT_MONITOR: OnAddMonitorTable(); break;
    case ID_NEW_SCREEN: OnAddScreen(); break;
    case ID_INSERT_GVT: OnAddTable(); break;
    case ID_CRYPT: OnCrypt(); break;
    case ID_SAVE_PROJECT: m_app.SaveCurrentProject(); break;
    case ID_SAVE_PROJECT_AS: m_app.SaveProject(1); break;
    case ID_CLOSE_PROJECT:
        if (m_app.SaveModifiedProject()) m_app.CloseProject(false, true);
        break;
    case ID_PROJECT_PASSWORD: {
        std::string password;
        if (m_pHost->RunProjectPassword(password) && m_app.GetProjCenter()) {
            m_app.GetProjCenter()->SetPassword(password);
            m_app.SetProjectModified(true);
        }
        break;
    }
    default: break;
    }
}

// ---- open ----

void CWorkSpaceTreeCtrl::OnOpen()
{
    structTreeNode* n = m_pSelected;
    if (!n) return;
    if (isChildOf(n, k_nGVT)) {
        m_pHost->OpenGlobalTable(k_nFileGVT, n->nData, n->strText);
        return;
    }
    if (isChildOf(n, k_nSysBlock)) {
        if (IDocumentHost* host = m_app.DocumentHost()) host->ShowSystemBlock(m_nodes[k_nSysBlock]->IndexOf(n));
        return;
    }
    if (n == m_nodes[k_nSysSettings]) {
        std::string path;
        if (m_app.GetFilePathByID(n->nData, path)) m_pHost->ShowLcdConfig(path);
        return;
    }
    if (isChildOf(n, k_nComm)) {
        m_pHost->OpenCommConfigDlg();
        return;
    }
    if (isChildOf(n, k_nWizards)) {
        // The wizard writes into the project: a read-only one is asked about first.
        if (!m_app.MayWriteProject()) return;
        if (platform::g_fPrompter().Message(g_fLoadString(62721), EnumPromptIcon::Question, EnumPromptButtons::YesNo)
            == EnumPromptAnswer::Yes
            && m_app.SaveCurrentProject() && m_pHost->RunWizard(n->strText))
            m_app.SetProjectModified(true);
        return;
    }
    structFileProp entry;
    if (!selectedEntry(entry)) return;
    if (entry.ProgType == k_nProgSubroutine && entry.FileType == k_nFileIL && entry.POUID > 256 && !entry.bCrypted) {
        if (platform::g_fPrompter().Message(g_fLoadString(63284), EnumPromptIcon::Question, EnumPromptButtons::YesNo)
            == EnumPromptAnswer::Yes) {
            // Asked first; a copy saved under a new name has its own paths.
            if (!m_app.MayWriteProject() || !m_app.GetFileProp(entry.nFileID, entry)) return;
            if (IDocumentHost* host = m_app.DocumentHost()) host->CloseFileWindow(entry.nFileID);
            if (m_pHost->ModifyWizardUnit(entry.Caption, entry.FileName, entry.nFileID)) m_app.SaveProjectFile();
            return;
        }
    }
    m_app.OpenFileByID(entry.nFileID);
}

void CWorkSpaceTreeCtrl::OnDoubleClick()
{
    if (m_pSelected && !m_pSelected->children.empty()) {
        m_pSelected->bExpanded = !m_pSelected->bExpanded;
        touch();
    }
    OnOpen();
    if (IDocumentHost* host = m_app.DocumentHost()) host->FocusActiveChildFrame();
}

// ---- delete ----

void CWorkSpaceTreeCtrl::OnDelete()
{
    structFileProp entry;
    if (pending() || !selectedEntry(entry)) return;
    const bool deletable = entry.ProgType == k_nProgSubroutine || entry.ProgType == k_nProgInterrupt
        || entry.FileType == k_nFileMonitor || entry.FileType == k_nFileLcdScreen;
    if (!deletable) return;
    if (platform::g_fPrompter().Message(g_fLoadString(62202), EnumPromptIcon::Question, EnumPromptButtons::OkCancel)
        != EnumPromptAnswer::Ok)
        return;
    if (CDCenter* center = m_app.GetDCenter())
        if (CRefData* refs = center->GetCrossRefData()) {
            const size_t at = entry.FileName.find_last_of('\\');
            refs->DelFromCrossRefTbl(at == std::string::npos ? platform::g_fFileNameOf(entry.FileName)
                                                             : entry.FileName.substr(at + 1));
            const std::string refPath = m_app.GetFileNameByType(k_nFileCrossRef);
            if (!refPath.empty()) refs->SaveFile(refPath);
        }
    m_app.RemoveFile(entry.nFileID);
    SyncWithProject();
}

void CWorkSpaceTreeCtrl::OnDeleteTable()
{
    if (pending() || !m_pSelected || !isChildOf(m_pSelected, k_nGVT) || m_pSelected->nData == 0) return;
    CDCenter* center = m_app.GetDCenter();
    if (!center) return;
    if (platform::g_fPrompter().Message(g_fLoadString(62202), EnumPromptIcon::Question, EnumPromptButtons::OkCancel)
        != EnumPromptAnswer::Ok)
        return;
    const int tableId = m_pSelected->nData;
    center->GetGVTList()->DeleteTableAndList(tableId);
    center->SaveGVTTable(globalTablePath());
    m_pHost->CloseGlobalTableWindow(tableId);
    SyncWithProject();
}

// ---- add ----

void CWorkSpaceTreeCtrl::OnAddSubroutine()
{
    int subs = 0, ints = 0, maxSubs = 0, maxInts = 0;
    m_app.GetPOUCounts(subs, ints, maxSubs, maxInts);
    if (subs >= maxSubs) {
        platform::g_fPrompter().Message(fillNumber(62570, maxSubs), EnumPromptIcon::Warning);
        return;
    }
    if (m_app.NewFile(k_nProgSubroutine, 9, true) > 0) SyncWithProject();
}

void CWorkSpaceTreeCtrl::OnAddInterrupt()
{
    int subs = 0, ints = 0, maxSubs = 0, maxInts = 0;
    m_app.GetPOUCounts(subs, ints, maxSubs, maxInts);
    if (ints >= maxInts) {
        platform::g_fPrompter().Message(fillNumber(62571, maxInts), EnumPromptIcon::Warning);
        return;
    }
    if (m_app.NewFile(k_nProgInterrupt, 9, true) > 0) SyncWithProject();
}

void CWorkSpaceTreeCtrl::OnAddMonitorTable()
{
    if (m_app.GetMonitorTableCount() >= k_nMaxTables) {
        platform::g_fPrompter().Message(fillNumber(62833, k_nMaxTables), EnumPromptIcon::Warning);
        return;
    }
    if (m_app.NewFile(k_nProgNone, k_nFileMonitor, true) > 0) SyncWithProject();
}

void CWorkSpaceTreeCtrl::OnAddScreen()
{
    if (m_app.NewFile(k_nProgNone, k_nFileLcdScreen, true) > 0) SyncWithProject();
}

void CWorkSpaceTreeCtrl::OnAddTable()
{
    CDCenter* center = m_app.GetDCenter();
    if (!center) return;
    CGVTList* list = center->GetGVTList();
    if (list->GetarrayFileIdSize() >= k_nMaxTables) {
        platform::g_fPrompter().Message(fillNumber(63460, k_nMaxTables), EnumPromptIcon::Warning);
        return;
    }
    list->AddTable(fillNumber(63458, list->GetEmptyTableNum()));
    center->SaveGVTTable(globalTablePath());
    SyncWithProject();
}

// ---- rename in place ----

bool CWorkSpaceTreeCtrl::BeginRename(std::string& text)
{
    if (m_app.IsProjectReadOnly()) return false;
    structTreeNode* n = m_pSelected;
    structFileProp entry;
    const bool table = n && isChildOf(n, k_nGVT) && n->nData != 0;
    const bool monitor = n && selectedEntry(entry) && entry.FileType == k_nFileMonitor;
    if (!table && !monitor) return false;
    m_bLabelEdit = true;
    m_strOldLabel = n->strText;
    text = m_strOldLabel;
    return true;
}

bool CWorkSpaceTreeCtrl::EndRename(const std::string* edited)
{
    structTreeNode* n = m_pSelected;
    // A cancelled edit (Escape) changes nothing.
    if (!edited || !n || !m_bLabelEdit) {
        m_bLabelEdit = false;
        return true;
    }
    const std::string text = *edited;
    platform::IPrompter& prompter = platform::g_fPrompter();
    auto again = [&](unsigned id) {
        prompter.Message(g_fLoadString(id), EnumPromptIcon::Warning);
        return false; // editing starts again; the label keeps its old text
    };
    if (text != m_strOldLabel) {
        if (text.empty()) return again(63159);
        if (!g_fIsValidSBRName(text)) return again(63158);
        if (isChildOf(n, k_nGVT)) {
            CDCenter* center = m_app.GetDCenter();
            if (!center) return again(63160);
            CGVTList* list = center->GetGVTList();
            const bool ownName = platform::g_fEqualsNoCase(text, m_strOldLabel);
            if ((!ownName && list->TableNameIsSame(text)) || text == g_fLoadString(63459)) return again(63160);
            list->ChangeTableName(n->nData, text);
            center->SaveGVTTable(globalTablePath());
            m_pHost->RenameGlobalTableWindow(n->nData, text);
        } else {
            structFileProp entry;
            CProjCenter* project = m_app.GetProjCenter();
            if (!selectedEntry(entry) || !project) {
                m_bLabelEdit = false;
                return true;
            }
            structFileProp copy = entry;
            copy.Caption = text;
            const std::string newPath = project->GetFilePath(copy);
            if (!newPath.empty() && pathExists(newPath)) return again(63160);
            const std::string oldPath = entry.FileName;
            std::string why;
            if (!oldPath.empty() && !newPath.empty() && oldPath != newPath && !renameFile(oldPath, newPath, why)) {
                prompter.Message(fill(63161, why), EnumPromptIcon::Error);
                m_bLabelEdit = false;
                return true;
            }
            copy.FileName = newPath;
            const int id = entry.nFileID;
            project->UpdateFileProp(&entry, &copy, true);
            project->RefreshFilePath(id);
            if (!m_app.GetProjectFilePath().empty()) m_app.SaveProjectFile();
            if (IDocumentHost* host = m_app.DocumentHost()) host->RefreshWorkspaceBars();
            SyncWithProject();
            m_pHost->UpdateRenamedProgram(id, newPath);
            n = FindFileItem(id);
        }
    }
    m_bLabelEdit = false;
    if (n) setText(n, text);
    return true;
}

// ---- properties ----

void CWorkSpaceTreeCtrl::OnProperties()
{
    structTreeNode* n = m_pSelected;
    if (!n) return;
    if (!n->pParent) {
        m_pHost->ChangeProjectPLCType();
        return;
    }
    structFileProp entry;
    CProjCenter* project = m_app.GetProjCenter();
    if (!selectedEntry(entry) || !project) return;
    structFileProp copy = entry;
    const bool screen = entry.FileType == k_nFileLcdScreen;
    if (screen) {
        CLCDFilePropDlg dialog(entry, m_app.GetFileList());
        dialog.OnInitDialog();
        if (!m_pHost->RunLCDFileProp(dialog)) return;
        copy.Caption = dialog.m_strCaption;
        copy.POUID = dialog.m_nNumber;
        copy.FileDesc = dialog.m_strDesc;
    } else {
        CFilePropSet dialog(entry, !busy(), m_app.GetHWLexer(), m_app.GetFileList());
        dialog.OnInitDialog();
        if (!m_pHost->RunFilePropSet(dialog)) return;
        copy.Caption = dialog.m_strName;
        copy.Author = dialog.m_strAuthor;
        copy.FileDesc = dialog.m_strDesc;
        copy.POUID = dialog.m_nIntNumber;
    }
    const std::string oldPath = entry.FileName;
    const std::string newPath = project->GetFilePath(copy);
    if (!oldPath.empty() && !newPath.empty() && oldPath != newPath) {
        std::string why;
        if (!renameFile(oldPath, newPath, why)) {
            platform::g_fPrompter().Message(fill(63157, why), EnumPromptIcon::Error);
            return;
        }
        if (CDCenter* center = m_app.GetDCenter())
            if (CRefData* refs = center->GetCrossRefData()) {
                refs->ChangeFileName(platform::g_fFileNameOf(oldPath), platform::g_fFileNameOf(newPath));
                const std::string refPath = m_app.GetFileNameByType(k_nFileCrossRef);
                if (!refPath.empty()) refs->SaveFile(refPath);
            }
    }
    if (!newPath.empty()) copy.FileName = newPath;
    project->UpdateFileProp(&entry, &copy, true);
    project->RefreshFilePath(entry.nFileID);
    if (!m_app.GetProjectFilePath().empty()) m_app.SaveProjectFile();
    if (IDocumentHost* host = m_app.DocumentHost()) host->RefreshWorkspaceBars();
    SyncWithProject();
    m_pHost->UpdateRenamedProgram(entry.nFileID, newPath);
    if (screen && copy.POUID != entry.POUID) {
        IDocumentHost* host = m_app.DocumentHost();
        if (host && host->FindFileWindow(entry.nFileID)) m_pHost->SetLcdScreenNumber(entry.nFileID, copy.POUID);
    }
}

// ---- encryption ----

void CWorkSpaceTreeCtrl::OnCrypt()
{
    CDCenter* center = m_app.GetDCenter();
    structFileProp entry;
    if (!center || !selectedEntry(entry) || !isProgramKind(entry)) return;
    if (center->GetModCharacter().CryptSupport == 0) {
        std::string model;
        m_app.GetPLCType(model);
        auto* record = new structErrorMessage;
        record->strCode = msgcode::EncryptionUnsupported;
        record->nKind = 1;
        record->nDisplayPage = ERROR_PAGE_COMPILE;
        record->nPosKind = ERROR_POS_NONE;
        CErrorCenter::GetMessage(*record);
        CErrorCenter::AddMessage(record, model);
        return;
    }
    bool all = false;
    if (!m_pHost->RunCryptSet(entry.FileName, entry.bCrypted == 0, all)) return;
    CProjCenter* project = m_app.GetProjCenter();
    if (!project) return;
    if (all) {
        for (const structFileProp& program : *m_app.GetFileList())
            if (isProgramKind(program))
                if (structTreeNode* item = FindFileItem(program.nFileID)) {
                    item->nImage = ProgramImage(program);
                    touch();
                }
        return;
    }
    structFileProp changed = entry;
    changed.bCrypted = entry.bCrypted ? 0 : 1;
    project->UpdateFileProp(&entry, &changed, false);
    if (structTreeNode* item = FindFileItem(entry.nFileID)) {
        item->nImage = ProgramImage(changed);
        touch();
    }
}
