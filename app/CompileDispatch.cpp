#include "CompileDispatch.h"

#include "DocumentHost.h"
#include "docview/MDIDocBase.h"
#include "TarvikApp.h"

#include "compiler/Creater.h"
#include "model/CompileResultFile.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/FileHelpers.h"
#include "model/StringTable.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"
#include "project/ProjCenter.h"

#include <memory>

namespace {

// A line without a code on the compile page.
void addCompileLine(const std::string& text)
{
    auto record = std::make_unique<structErrorMessage>();
    record->strMessage = text;
    record->nKind = 1;
    record->nDisplayPage = ERROR_PAGE_COMPILE;
    record->nThird = 1;
    record->nPosKind = ERROR_POS_NONE;
    CErrorCenter::AddMessage(record.release());
}

// Whether the job writes into the project's folders: every build of the
// image, and the compile of the data block or the system block (their image
// files); compiling a program only checks it.
bool writesIntoProject(EnumCmpOption option, const FilePropList& files)
{
    if (option != CMP_COMPILE) return true;
    for (const structFileProp& entry : files)
        if (entry.FileType != k_nFileIL && entry.FileType != k_nFileLD && entry.FileType != k_nFileSFC) return true;
    return false;
}

} // namespace

structJobFactory g_fDefaultJobFactory()
{
    structJobFactory factory;
    factory.fnCreateCompiler = [](const FilePropList* files, platform::TargetId window, EnumCmpOption option,
                                  CDCenter* center) -> IExecuter* {
        ICreater creater;
        return creater.CreateCompiler(files, window, option, center);
    };
    factory.fnCanCompile = [](EnumCmpOption option) { return ICreater::CanRun(option); };
    factory.fnCreateConverter = [](const FilePropList* files, platform::TargetId window, int target,
                                   CDCenter* center) -> IExecuter* {
        ICreater creater;
        return creater.CreateConverter(files, window, target, center);
    };
    return factory;
}

structSwitchUI g_fEditorSwitchUI(int target, const structSwitchState& s)
{
    structSwitchUI ui;
    if (!s.bHasActiveChild) return ui;
    if (s.nActiveViewType == target) {
        // The editor on show carries the radio mark and stays enabled.
        ui.bChecked = true;
        ui.bEnabled = true;
        return ui;
    }
    if (s.nActiveViewType < 0 || s.nActiveViewType > 2) return ui;
    if (!s.bCanConvert) return ui; // no converter: the program stays in its editor
    if (s.bMonitoring || !s.bProgramEditable || s.bPending) return ui;
    if (target == 2 && s.nActiveProgType != k_nProgMain) return ui;
    if (target == 0 && s.nActiveViewType == 1 && s.bInnerLadder) return ui;
    ui.bEnabled = true;
    return ui;
}

CCompileDispatch::CCompileDispatch(CTarvikApp& app, platform::CMessagePort& port)
    : m_app(app), m_port(port), m_factory(g_fDefaultJobFactory())
{
    m_nTarget = m_port.Register([this](uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) {
        if (message == k_nMsgCompileDone) {
            OnCompileDone(static_cast<int>(wParam), static_cast<int>(lParam));
            return platform::LRESULT(1);
        }
        if (message == k_nMsgConvertDone) {
            OnConvertDone(static_cast<int>(wParam));
            return platform::LRESULT(1);
        }
        return platform::LRESULT(0);
    });
}

CCompileDispatch::~CCompileDispatch() { m_port.Unregister(m_nTarget); }

void CCompileDispatch::showOutput()
{
    if (m_hooks.fnShowOutputBar) m_hooks.fnShowOutputBar(true);
    CErrorCenter::ClearMessage(ERROR_PAGE_COMPILE);
}

void CCompileDispatch::showBanner()
{
    const std::string name = g_fGetFileNameFromPath(m_app.GetProjectFilePath());
    if (!name.empty()) addCompileLine(g_fLoadFilledString(62740, {name}));
}

void CCompileDispatch::reportNotStarted() { addCompileLine(g_fLoadString(63326)); }

bool CCompileDispatch::startJob(IExecuter* job, int action)
{
    // A job that cannot be made or started never reports: nothing may stay pending.
    if (!job) {
        m_nPendingAction = PENDING_NONE;
        reportNotStarted();
        return false;
    }
    if (job->ExecuteCompile() == 0) {
        m_nPendingAction = PENDING_NONE;
        reportNotStarted();
        return false;
    }
    (void)action;
    return true;
}

FilePropList CCompileDispatch::ProjectFileList() const
{
    const FilePropList* list = m_app.GetFileList();
    return list ? *list : FilePropList{};
}

void CCompileDispatch::OnCompile()
{
    if (m_hooks.fnCommitTableEdit) m_hooks.fnCommitTableEdit();
    showOutput();
    IDocumentHost* host = m_app.DocumentHost();
    CMDIDocBase* document = host ? host->ActiveDocument() : nullptr;
    if (!document || !m_app.IsProjectOpen()) return;
    if (document->IsModified() && !document->DoFileSave()) return;
    structFileProp entry;
    if (!m_app.GetFileProp(document->GetFileID(), entry)) return;
    const EnumCmpOption option = entry.FileType == k_nFileDataBlock ? CMP_CHECK_AND_COMPILE : CMP_COMPILE;
    StartCompile(PENDING_COMPILE, FilePropList{entry}, option);
}

bool CCompileDispatch::StartCompile(int action, const FilePropList& listed, EnumCmpOption option)
{
    FilePropList files = listed;
    if (writesIntoProject(option, files)) {
        // A project open read-only is asked about first; a copy saved under a
        // new name is the project built then, with its own paths.
        const std::string before = m_app.GetProjectFilePath();
        if (!m_app.MayWriteProject()) {
            m_nPendingAction = PENDING_NONE;
            return false;
        }
        if (m_app.GetProjectFilePath() != before)
            for (structFileProp& entry : files) m_app.GetFileProp(entry.nFileID, entry);
    }
    m_nPendingAction = action;
    showOutput();
    CDCenter* center = m_app.GetDCenter();
    if (center) {
        center->SetLexer(m_app.GetHWLexer(), m_app.GetInstLexer(), m_app.GetCommLinkedLexer());
        // A build for the download goes to the PLC the link reaches.
        center->m_bForSimulatedPLC =
            action == PENDING_DOWNLOAD && m_hooks.fnIsSimulating && m_hooks.fnIsSimulating();
    }
    IExecuter* job = m_factory.fnCreateCompiler ? m_factory.fnCreateCompiler(&files, m_nTarget, option, center)
                                                : nullptr;
    if (job) showBanner();
    return startJob(job, action);
}

structSwitchState CCompileDispatch::SwitchState(bool monitoring) const
{
    structSwitchState state;
    state.bMonitoring = monitoring;
    state.bPending = HasPendingAction();
    state.bCanConvert = CanConvert();
    IDocumentHost* host = m_app.DocumentHost();
    CMDIDocBase* document = host ? host->ActiveDocument() : nullptr;
    if (!document) return state;
    state.bHasActiveChild = true;
    state.nActiveViewType = host->GetActiveViewType();
    structFileProp entry;
    if (m_app.GetFileProp(document->GetFileID(), entry)) {
        state.nActiveProgType = entry.ProgType;
        // A conversion writes the program's new file: never in a project opened read-only.
        state.bProgramEditable = !entry.bCrypted && !document->IsReadOnly() && !m_app.IsProjectReadOnly();
    }
    state.bInnerLadder = m_hooks.fnIsInnerLadder && m_hooks.fnIsInnerLadder(document);
    return state;
}

void CCompileDispatch::ConvertActiveProgram(int type)
{
    IDocumentHost* host = m_app.DocumentHost();
    CMDIDocBase* document = host ? host->ActiveDocument() : nullptr;
    if (!document || type < 0 || type > 2 || host->GetActiveViewType() == type) return;
    if (document->IsModified() && !document->DoFileSave()) return;
    if (m_hooks.fnShowOutputBar) m_hooks.fnShowOutputBar(true);
    CErrorCenter::ClearMessage(ERROR_PAGE_COMPILE);
    structFileProp entry;
    if (!m_app.GetFileProp(document->GetFileID(), entry)) return;
    m_nPendingAction = type == 0 ? PENDING_CONVERT_IL : type == 1 ? PENDING_CONVERT_LD : PENDING_CONVERT_SFC;
    m_nConvertedFileId = entry.nFileID;
    const FilePropList files{entry};
    CDCenter* center = m_app.GetDCenter();
    if (center) {
        center->SetLVTList(document->GetLVTList());
        center->SetLexer(m_app.GetHWLexer(), m_app.GetInstLexer(), m_app.GetCommLinkedLexer());
    }
    IExecuter* job = m_factory.fnCreateConverter ? m_factory.fnCreateConverter(&files, m_nTarget, type, center)
                                                 : nullptr;
    startJob(job, m_nPendingAction);
}

void CCompileDispatch::OnConvertDone(int result)
{
    const int action = m_nPendingAction;
    if (action < PENDING_CONVERT_LD || action > PENDING_CONVERT_SFC) return;
    m_nPendingAction = PENDING_NONE;
    if (result != 0) return; // the old program stays; the job's messages stand
    CProjCenter* project = m_app.GetProjCenter();
    structFileProp oldEntry;
    if (!project || !m_app.GetFileProp(m_nConvertedFileId, oldEntry)) return;
    structFileProp newEntry = oldEntry;
    const char* extension = ".IL";
    newEntry.FileType = k_nFileIL;
    if (action == PENDING_CONVERT_LD) {
        extension = ".LD";
        newEntry.FileType = k_nFileLD;
    } else if (action == PENDING_CONVERT_SFC) {
        extension = ".SFC";
        newEntry.FileType = k_nFileSFC;
    }
    const size_t dot = oldEntry.FileName.rfind('.');
    newEntry.FileName = (dot == std::string::npos ? oldEntry.FileName : oldEntry.FileName.substr(0, dot)) + extension;
    // A job that reported success without its file changes nothing.
    if (!platform::g_fPathIsFile(newEntry.FileName)) return;

    m_nConverting = 1;
    IDocumentHost* host = m_app.DocumentHost();
    if (host) host->CloseFileWindow(oldEntry.nFileID);
    project->UpdateFileProp(&oldEntry, &newEntry, true);
    m_app.SaveProjectFile();
    m_app.OpenFileByID(oldEntry.nFileID);
    if (host) host->UpdateInstructionTree(true);
    if (oldEntry.FileName != newEntry.FileName) g_fSafeDelFile(oldEntry.FileName);
    m_nConverting = 0;
}

void CCompileDispatch::saveCrossRef()
{
    CDCenter* center = m_app.GetDCenter();
    const std::string path = m_app.GetFileNameByType(k_nFileCrossRef);
    if (center && !path.empty() && !m_app.IsProjectReadOnly()) center->GetCrossRefData()->SaveFile(path);
}

void CCompileDispatch::OnCompileDone(int option, int result)
{
    IDocumentHost* host = m_app.DocumentHost();
    if (host && host->ActiveDocument()) {
        if (m_hooks.fnRefreshLadderViews) m_hooks.fnRefreshLadderViews(option, result);
        const int kind = host->GetActiveViewType();
        if ((kind == 0 || kind == 1 || kind == 2) && m_app.GetDCenter())
            m_app.GetDCenter()->SetLVTList(host->ActiveDocument()->GetLVTList());
    }
    saveCrossRef();

    const bool ok = result == 0;
    const int action = m_nPendingAction;
    switch (action) {
    case PENDING_UPLOAD:
    case PENDING_IMPORT:
        m_nPendingAction = PENDING_NONE;
        if (ok)
            ImportReleaseFiles();
        else if (action == PENDING_UPLOAD && m_hooks.fnUploadNotConverted)
            m_hooks.fnUploadNotConverted();
        else if (action == PENDING_IMPORT)
            m_app.DiscardImportProject(); // the project made for it goes; its messages stay
        else
            m_app.CloseProject(false, false); // the project made to receive it; its messages stay
        break;
    case PENDING_DOWNLOAD:
        // The download works on the image in "Release": after a failed build
        // that image is empty or partial, so nothing is downloaded.
        if (ok && m_hooks.fnDownloadProject) m_hooks.fnDownloadProject();
        m_nPendingAction = PENDING_NONE;
        break;
    case PENDING_MONITOR:
        m_nPendingAction = PENDING_NONE;
        if (ok && m_hooks.fnStartMonitoring) m_hooks.fnStartMonitoring();
        break;
    case PENDING_COMPARE:
        m_nPendingAction = PENDING_NONE;
        if (ok && m_hooks.fnValidatePLCProgram) m_hooks.fnValidatePLCProgram();
        break;
    case PENDING_RESULT_FILE:
        if (ok) WriteCompileResultFile();
        m_nPendingAction = PENDING_NONE;
        break;
    case PENDING_CONVERT_LD:
    case PENDING_CONVERT_IL:
    case PENDING_CONVERT_SFC:
        // A conversion is still running: its own message ends it.
        break;
    default: m_nPendingAction = PENDING_NONE; break;
    }
}

bool CCompileDispatch::WriteCompileResultFile()
{
    std::string path;
    if (!m_hooks.fnAskCompileResultFile || !m_hooks.fnAskCompileResultFile(path) || path.empty()) return false;
    CDCenter* center = m_app.GetDCenter();
    CProjCenter* project = m_app.GetProjCenter();
    if (!center || !project) return false;
    const uint32_t code = g_fGetModelProductCode(m_app.GetHardwareFile());
    const bool solidity = center->GetModCharacter().NeedSolidity != 0;
    std::string failed;
    platform::IPrompter& prompter = platform::g_fPrompter();
    switch (g_fWriteCompileResultFile(path, project->GetSubFolderPath(62214), code, solidity, failed)) {
    case EnumCompileResult::Written: prompter.Inform(g_fLoadString(63325)); return true;
    case EnumCompileResult::ReadFailed:
        prompter.Message(g_fLoadFilledString(63324, {failed}), platform::EnumPromptIcon::Error);
        return false;
    case EnumCompileResult::WriteFailed:
        prompter.Message(g_fLoadFilledString(63322, {failed}), platform::EnumPromptIcon::Error);
        return false;
    }
    return false;
}
