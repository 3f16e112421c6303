// CTarvikApp: accessors of the open project, the model readers and verifiers,
// the keyword table, and the file and window services the editors, panes and
// dialogs call.

#include "TarvikApp.h"

#include "DocumentHost.h"
#include "KeyWord.h"
#include "docview/MDIDocBase.h"
#include "docview/PlaceholderDoc.h"

#include "defs/HWLexer.h"
#include "defs/InstLexer.h"
#include "defs/LexerCreater.h"
#include "model/CrossRef.h"
#include "model/DCenter.h"
#include "model/DataObjectFactory.h"
#include "model/DisplayModel.h"
#include "model/ElemMonData.h"
#include "model/FileHelpers.h"
#include "model/ILData.h"
#include "model/LCDData.h"
#include "model/LDData.h"
#include "model/RefData.h"
#include "model/SFCData.h"
#include "model/StringTable.h"
#include "platform/HeldFiles.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"
#include "project/ProjCenter.h"

#include <filesystem>

namespace {


} // namespace

// ---- accessors ----

const std::list<structFileProp>* CTarvikApp::GetFileList() const
{
    return m_pProjCenter ? &m_pProjCenter->GetFileList() : nullptr;
}

bool CTarvikApp::GetFileProp(int fileId, structFileProp& out) const
{
    return m_pProjCenter && m_pProjCenter->GetFileProp(fileId, out);
}

std::string CTarvikApp::GetProjectFilePath() const
{
    return m_pProjCenter ? m_pProjCenter->GetProjectFilePath() : std::string();
}

std::string CTarvikApp::GetProjectName() const
{
    const std::string path = GetProjectFilePath();
    const size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? std::string() : path.substr(at + 1);
}

std::string CTarvikApp::GetHardwareFile() const
{
    return m_pProjCenter ? m_pProjCenter->GetModelLibraryPath() : std::string();
}

bool CTarvikApp::GetPLCType(std::string& out)
{
    if (!m_pProjCenter) return false;
    if (m_pProjCenter->GetPLCModel() == k_strDisplayModelTwin) {
        // The old name of the LCD model becomes the current one; the next save writes it.
        m_pProjCenter->SetProjectInfo(k_strDisplayModel, m_pProjCenter->GetDescription(),
                                      m_pProjCenter->GetModelLibraryPath(), m_pProjCenter->GetDefaultEditor());
    }
    out = m_pProjCenter->GetPLCModel();
    return true;
}

bool CTarvikApp::GetFileIDByName(const std::string& path, int& id) const
{
    if (!m_pProjCenter) return false;
    for (const structFileProp& entry : m_pProjCenter->GetFileList())
        if (entry.FileName == path) {
            id = entry.nFileID;
            return true;
        }
    return false;
}

bool CTarvikApp::GetFilePathByID(int fileId, std::string& out) const
{
    structFileProp entry;
    if (!GetFileProp(fileId, entry)) return false;
    out = entry.FileName;
    return true;
}

std::string CTarvikApp::GetFileNameByType(int fileType) const
{
    if (!m_pProjCenter) return {};
    for (const structFileProp& entry : m_pProjCenter->GetFileList())
        if (entry.FileType == fileType) return entry.FileName;
    return {};
}

int CTarvikApp::GetFileProgType(int fileId) const
{
    structFileProp entry;
    return GetFileProp(fileId, entry) ? entry.ProgType : k_nProgNone;
}

void CTarvikApp::GetPOUCounts(int& subroutines, int& interrupts, int& maxSubroutines, int& maxInterrupts) const
{
    maxSubroutines = 64;
    maxInterrupts = 0;
    if (m_pHWLexer) {
        int count = 0;
        if (m_pHWLexer->GetIntLimit(count)) maxInterrupts = count;
        unsigned limits[k_nProgLimitCount] = {};
        if (m_pHWLexer->GetProgLimit(limits)) maxSubroutines = static_cast<int>(limits[0]);
    }
    subroutines = interrupts = 0;
    if (!m_pProjCenter) return;
    for (const structFileProp& entry : m_pProjCenter->GetFileList()) {
        if (entry.ProgType == k_nProgSubroutine) ++subroutines;
        if (entry.ProgType == k_nProgInterrupt) ++interrupts;
    }
}

int CTarvikApp::GetMonitorTableCount() const
{
    int count = 0;
    if (m_pProjCenter)
        for (const structFileProp& entry : m_pProjCenter->GetFileList())
            if (entry.FileType == k_nFileMonitor) ++count;
    return count;
}

bool CTarvikApp::HasEncryptedProgram() const
{
    if (!m_pProjCenter) return false;
    for (const structFileProp& entry : m_pProjCenter->GetFileList())
        if (entry.ProgType != k_nProgNone && entry.bCrypted) return true;
    return false;
}

void CTarvikApp::SetProjectModified(bool modified)
{
    if (m_pProjCenter) m_pProjCenter->SetModified(modified);
}

// ---- readers, verifiers, keyword table ----

bool CTarvikApp::LoadModelLexers(const std::string& hardwareFile)
{
    IHWLexer* hardware = nullptr;
    IInstLexer* instructions = nullptr;
    if (hardwareFile.empty() || !ILexerCreater().CreateVKRLexer(hardwareFile, hardware, instructions)) return false;
    ReleaseModelLexers();
    m_pHWLexer = hardware;
    m_pInstLexer = instructions;
    ReleaseVerifiers();
    return true;
}

void CTarvikApp::ReleaseModelLexers()
{
    if (m_pHWLexer) m_pHWLexer->ReleaseLexer();
    if (m_pInstLexer) m_pInstLexer->ReleaseLexer();
    m_pHWLexer = nullptr;
    m_pInstLexer = nullptr;
    m_pKeyWord.reset();
}

void CTarvikApp::ReleaseVerifiers()
{
    for (IExecuter** verifier : {&m_pILVerifier, &m_pDBVerifier}) {
        if (*verifier && m_compiler.fnReleaseVerifier) m_compiler.fnReleaseVerifier(*verifier);
        *verifier = nullptr;
    }
}

IExecuter* CTarvikApp::GetILVerifier()
{
    if (!m_pDCenter) return nullptr;
    m_pDCenter->SetLexer(m_pHWLexer, m_pInstLexer, nullptr);
    if (!m_pILVerifier && m_compiler.fnCreateILVerifier) m_pILVerifier = m_compiler.fnCreateILVerifier(0, m_pDCenter.get());
    return m_pILVerifier;
}

IExecuter* CTarvikApp::GetDBVerifier()
{
    if (!m_pDCenter) return nullptr;
    m_pDCenter->SetLexer(m_pHWLexer, m_pInstLexer, nullptr);
    if (!m_pDBVerifier && m_compiler.fnCreateDBVerifier) {
        unsigned first = 0, lastD = 0, lastR = 0, base = 0;
        if (m_pHWLexer) {
            m_pHWLexer->GetAddressLimitByName("D", 10, first, lastD, base);
            m_pHWLexer->GetAddressLimitByName("R", 10, first, lastR, base);
        }
        m_pDBVerifier = m_compiler.fnCreateDBVerifier(0, lastD, lastR);
    }
    return m_pDBVerifier;
}

CKeyWord* CTarvikApp::GetKeyWord()
{
    if (m_pKeyWord) return m_pKeyWord.get();
    m_pKeyWord = std::make_unique<CKeyWord>();
    std::string xml;
    if (!g_fGetXMLSetting(292, xml) || !m_pKeyWord->LoadXMLSettingsFromBuffer(xml)) {
        platform::g_fPrompter().Message(g_fLoadString(63220), platform::EnumPromptIcon::Warning);
        return nullptr;
    }
    return m_pKeyWord.get();
}

bool CTarvikApp::FillInstructionNames()
{
    if (!m_pInstLexer) return false;
    std::vector<std::string> names;
    if (!m_pInstLexer->GetAllILOperand(names)) return false;
    m_instructionNames = std::move(names);
    return true;
}

// ---- file and window services ----

CMDIDocBase* CTarvikApp::OpenFileByID(int fileId)
{
    if (!m_pDocHost || !m_pProjCenter) return nullptr;
    if (CMDIDocBase* shown = m_pDocHost->FindFileWindow(fileId)) {
        m_pDocHost->ActivateDocument(shown);
        return shown;
    }
    platform::IPrompter& prompter = platform::g_fPrompter();
    structFileProp entry;
    structDocTemplate* docTemplate = nullptr;
    if (GetFileProp(fileId, entry)) docTemplate = GetDocTemplate(entry.FileType);
    if (!docTemplate || entry.FileName.empty()) {
        prompter.Message(g_fLoadString(62201), platform::EnumPromptIcon::Error);
        return nullptr;
    }
    if (!platform::g_fPathIsFile(entry.FileName)) {
        prompter.Message(g_fLoadFilledString(62800, {entry.FileName}), platform::EnumPromptIcon::Error);
        return nullptr;
    }
    CMDIDocBase* document = m_pDocHost->OpenDocumentFile(*docTemplate, entry.FileName);
    if (!document) return nullptr;
    document->SetFileID(fileId);
    document->SetTitle("");
    document->UpdateTitle();
    return document;
}

bool CTarvikApp::GotoFileLocation(const std::string& path, int line, int column, int sfcRow, int sfcColumn)
{
    int id = 0;
    if (!GetFileIDByName(path, id) || !OpenFileByID(id)) return false;
    IEditorLocation* target = m_pDocHost->ActiveLocationTarget();
    if (!target) return true;
    switch (m_pDocHost->GetActiveViewType()) {
    case 0:
    case 4: target->GotoLine(line); break;
    case 1: target->MoveCaretTo(line, column, true); break;
    case 2: target->SelectLocation(sfcRow, sfcColumn, line, column); break;
    default: break;
    }
    return true;
}

void CTarvikApp::RemoveFile(int fileId)
{
    if (!m_pProjCenter || IsProjectReadOnly()) return;
    // The window goes first, so no editor writes the file after it is deleted.
    if (m_pDocHost) m_pDocHost->CloseFileWindow(fileId);
    m_pProjCenter->RemoveFile(fileId);
    // The project file follows at once: a project closed without saving never
    // names a file that is no longer on disk.
    SaveProjectFile();
}

std::unique_ptr<CBaseData> CTarvikApp::CreateDataObject(int fileType)
{
    std::unique_ptr<CBaseData> data = g_fCreateDataObject(fileType);
    if (fileType == k_nFileSysBlock && data && m_pDCenter) {
        // Bound to the data centre: the project's model defaults.
        if (auto* block = dynamic_cast<CSysBlockData*>(data.get())) *block = *m_pDCenter->GetSysBlockInfoPtr();
    }
    return data;
}

int CTarvikApp::NewFile(int progType, int fileType, bool open)
{
    // A new file is written at once: never into a project opened read-only.
    if (!m_pProjCenter || IsProjectReadOnly()) return 0;
    if (progType == k_nProgSubroutine || progType == k_nProgInterrupt)
        fileType = m_pProjCenter->GetDefaultEditor() == 1 ? k_nFileIL : k_nFileLD;
    const int id = m_pProjCenter->AddFile(fileType, progType, false);
    structFileProp entry;
    if (id > 0 && m_pProjCenter->GetFileProp(id, entry)) {
        if (std::unique_ptr<CBaseData> data = CreateDataObject(entry.FileType)) {
            if (!data->SaveFile(entry.FileName)) {
                // No entry for a file that is not there.
                m_pProjCenter->RemoveFile(id);
                platform::g_fPrompter().Message(g_fLoadFilledString(62899, {data->GetLastError()}), platform::EnumPromptIcon::Error);
                return 0;
            }
        }
        if (open) OpenFileByID(id);
    }
    return id;
}

bool CTarvikApp::WriteInitialFiles()
{
    if (!m_pProjCenter) return false;
    bool all = true;
    for (const structFileProp& entry : m_pProjCenter->GetFileList()) {
        std::unique_ptr<CBaseData> data = CreateDataObject(entry.FileType);
        if (data && !entry.FileName.empty() && !data->SaveFile(entry.FileName)) all = false;
    }
    return all;
}

std::string CTarvikApp::BuildDocTitle(int fileId, int tableIndex) const
{
    structFileProp entry;
    if (GetFileProp(fileId, entry)) {
        switch (entry.FileType) {
        case k_nFileDataBlock: return g_fLoadString(62186);
        case k_nFileCrossRef: return g_fLoadString(62188);
        case k_nFileInverter: return g_fLoadString(62802);
        case k_nFileUsage: return g_fLoadString(62837);
        default: return entry.Caption;
        }
    }
    if (tableIndex == -1) return {};
    if (tableIndex == 0) return g_fLoadString(63459);
    // Further tables carry their own names once the table editor has them.
    return g_fLoadString(63459) + " " + std::to_string(tableIndex);
}

std::vector<structMonitorMenuItem> CTarvikApp::BuildMonitorTableMenu()
{
    std::vector<structMonitorMenuItem> menu;
    for (size_t i = 0; i < m_monitorSlots.size(); ++i) m_monitorSlots[i] = {33074 + static_cast<int>(i), 0};
    if (!m_pProjCenter) return menu;
    size_t slot = 0;
    for (const structFileProp& entry : m_pProjCenter->GetFileList()) {
        if (entry.FileType != k_nFileMonitor) continue;
        // Eight slots: a ninth table and later ones are not offered.
        if (slot >= m_monitorSlots.size()) break;
        m_monitorSlots[slot].nFileId = entry.nFileID;
        menu.push_back({m_monitorSlots[slot].nCommandId, entry.Caption});
        ++slot;
    }
    return menu;
}

bool CTarvikApp::AddToMonitorTable(int commandId, const std::string& elementText, int dataType)
{
    int fileId = 0xffff;
    for (const structMonitorMenuSlot& slot : m_monitorSlots)
        if (slot.nCommandId == commandId && slot.nFileId != 0) fileId = slot.nFileId;
    std::string path;
    if (!GetFilePathByID(fileId, path)) return false;
    if (m_pDocHost)
        if (CMDIDocBase* open = m_pDocHost->FindFileWindow(fileId))
            if (open->AddMonitorElement(elementText, dataType)) return true;
    // A table that is not open is written at once: never one of a project opened read-only.
    if (IsProjectReadOnly()) return false;
    CElemMonData table;
    if (!table.OpenFile(path)) return false;
    table.AddElem(elementText, dataType);
    return table.SaveFile(path) != 0;
}

namespace {

// Enters the references of one program read from its file; false for a file
// that is not a program or cannot be read (its old records then go).
bool BuildCrossRefOf(const structFileProp& entry, CRefData* refs)
{
    const std::string name = platform::g_fFileNameOf(entry.FileName);
    bool read = false;
    if (entry.FileType == k_nFileIL) {
        CILData data;
        if ((read = data.OpenFile(entry.FileName))) g_fBuildILCrossRef(&data, name, refs);
    } else if (entry.FileType == k_nFileLD) {
        CLDData data;
        if ((read = data.OpenFile(entry.FileName))) g_fBuildLDCrossRef(&data, name, refs, {});
    } else if (entry.FileType == k_nFileSFC) {
        CSFCData data;
        if ((read = data.OpenFile(entry.FileName))) g_fBuildSFCCrossRef(&data, name, refs);
    }
    if (!read) refs->DelFromCrossRefTbl(name);
    // An encrypted program's places are not shown.
    else if (entry.bCrypted) refs->CryptChange(name, true);
    return read;
}

} // namespace

bool CTarvikApp::RebuildCrossRef()
{
    if (!m_pProjCenter || !m_pDCenter) return false;
    SaveCurrentProject();
    return RebuildCrossRefFromFiles();
}

bool CTarvikApp::IsCrossRefBehindPrograms() const
{
    namespace fs = std::filesystem;
    if (!m_pProjCenter) return false;
    const std::string table = GetFileNameByType(k_nFileCrossRef);
    if (table.empty()) return false;
    std::error_code error;
    const fs::file_time_type written = fs::last_write_time(platform::g_fToPosixPath(table), error);
    if (error) return true;
    for (const structFileProp& entry : m_pProjCenter->GetFileList()) {
        if ((entry.FileType != k_nFileIL && entry.FileType != k_nFileLD && entry.FileType != k_nFileSFC)
            || entry.FileName.empty())
            continue;
        const fs::file_time_type changed = fs::last_write_time(platform::g_fToPosixPath(entry.FileName), error);
        if (!error && changed > written) return true;
    }
    return false;
}

bool CTarvikApp::RebuildCrossRefFromFiles()
{
    if (!m_pProjCenter || !m_pDCenter) return false;
    CRefData* refs = m_pDCenter->GetCrossRefData();
    refs->Clear();
    for (const structFileProp& entry : m_pProjCenter->GetFileList()) BuildCrossRefOf(entry, refs);
    // A project opened read-only keeps the table in memory only.
    if (IsProjectReadOnly()) return true;
    const std::string target = GetFileNameByType(k_nFileCrossRef);
    return !target.empty() && refs->SaveFile(target) != 0;
}

bool CTarvikApp::UpdateCrossRefOf(int fileId)
{
    if (!m_pProjCenter || !m_pDCenter) return false;
    structFileProp entry;
    if (!m_pProjCenter->GetFileProp(fileId, entry)) return false;
    if (entry.FileType != k_nFileIL && entry.FileType != k_nFileLD && entry.FileType != k_nFileSFC) return false;
    const std::string target = GetFileNameByType(k_nFileCrossRef);
    if (IsProjectReadOnly()) {
        // Kept in memory only.
        BuildCrossRefOf(entry, m_pDCenter->GetCrossRefData());
        return true;
    }
    // Rewritten by another program since: built again whole, from the programs on disk.
    if (!target.empty() && platform::g_fHeldFileState(target) == platform::EnumHeldFileState::Changed)
        return RebuildCrossRefFromFiles();
    BuildCrossRefOf(entry, m_pDCenter->GetCrossRefData());
    return !target.empty() && m_pDCenter->GetCrossRefData()->SaveFile(target) != 0;
}

bool CTarvikApp::TrimCrossRefPaths()
{
    if (IsProjectReadOnly()) return false;
    const std::string path = GetFileNameByType(k_nFileCrossRef);
    CRefData stored;
    if (path.empty() || !stored.OpenFile(path)) return false;
    CRefData trimmed;
    for (int i = 0; i < stored.GetCount(); ++i) {
        auto* info = new CRefInfo(*stored.GetAt(i));
        info->strFile = platform::g_fFileNameOf(info->strFile);
        trimmed.Add(info);
    }
    return trimmed.SaveFile(path) != 0;
}

int CTarvikApp::SetDialogHelpID(int helpId)
{
    switch (helpId) {
    case 202:
    case 295: return 201;
    case 262: return 261;
    case 290: return 192;
    case 326:
    case 327: return 332;
    default: return helpId;
    }
}
