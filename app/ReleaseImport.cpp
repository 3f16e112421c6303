// CCompileDispatch::ImportReleaseFiles: what an upload conversion or a
// foreign import left in the project's "Temp" and "UpLoad" folders becomes
// part of the project. A file is taken over by copying it to its place and
// only then deleting its source and the file it replaces, so an upload is
// never lost to a failed copy.

#include "CompileDispatch.h"

#include "DocumentHost.h"
#include "RecentFileList.h"
#include "TarvikApp.h"

#include "model/CrossRef.h"
#include "model/Crypter.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/FileHelpers.h"
#include "model/ILData.h"
#include "model/POUTable.h"
#include "model/StringTable.h"
#include "model/UCodeCrypt.h"
#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"
#include "platform/TextCodec.h"
#include "project/ProjCenter.h"

#include <ctime>

namespace {

std::string nowText()
{
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

void reportLine(const std::string& text)
{
    auto* record = new structErrorMessage;
    record->strMessage = text;
    record->nDisplayPage = ERROR_PAGE_COMPILE;
    record->nPosKind = ERROR_POS_NONE;
    CErrorCenter::AddMessage(record);
}

// Copies source over target (atomically); the source is deleted only after the copy succeeded.
bool moveFile(const std::string& source, const std::string& target)
{
    std::string bytes;
    if (!platform::g_fReadWholeFile(source, bytes)) return false;
    if (!platform::g_fWriteFileAtomic(target, bytes)) {
        reportLine(g_fLoadFilledString(63322, {target}));
        return false;
    }
    g_fSafeDelFile(source);
    return true;
}

struct structDataFile {
    const char* strName;
    unsigned nCaption;
    int nFileType;
    unsigned nFolder;
};
constexpr structDataFile k_dataFiles[] = {
    {"GlobalVarTbl.GVT", 62190, k_nFileGVT, 62213},
    {"DatBlock.DB", 62186, k_nFileDataBlock, 62216},
    {"SysCfgInfo.SSC", 62187, k_nFileSysBlock, 62216},
    {"AnyDrvTbl.adt", 62802, k_nFileInverter, 62213},
};

} // namespace

void CCompileDispatch::ImportReleaseFiles()
{
    CProjCenter* project = m_app.GetProjCenter();
    CDCenter* center = m_app.GetDCenter();
    if (!project || !center) return;
    IDocumentHost* host = m_app.DocumentHost();
    if (host) host->CloseAllDocumentsWaiting();

    const std::string temp = project->GetSubFolderPath(62300);
    const std::string upload = project->GetSubFolderPath(62301);
    const std::string release = project->GetSubFolderPath(62214);
    const std::string now = nowText();

    // 1. The data files.
    for (const std::string& name : platform::g_fFindFiles(temp, "*.*")) {
        const std::string source = platform::g_fJoinPath(temp, name);
        if (!platform::g_fPathIsFile(source)) continue;
        const structDataFile* kind = nullptr;
        for (const structDataFile& file : k_dataFiles)
            if (platform::g_fEqualsNoCase(name, file.strName)) kind = &file;
        if (!kind) continue;
        const std::string target = platform::g_fJoinPath(project->GetSubFolderPath(kind->nFolder), kind->strName);
        const std::string caption = g_fLoadString(kind->nCaption);
        structFileProp entry;
        const bool found = project->GetFilePropByCaption(caption, entry);
        if (!moveFile(source, target)) continue; // the entry and its file stay as they were
        if (found) {
            if (!entry.FileName.empty() && entry.FileName != target) g_fSafeDelFile(entry.FileName);
            structFileProp updated = entry;
            updated.FileName = target;
            project->UpdateFileProp(&entry, &updated, true);
        } else {
            structFileProp added;
            added.FileType = kind->nFileType;
            added.ProgType = k_nProgNone;
            added.Caption = caption;
            added.FileName = target;
            added.CreateTime = now;
            added.LastModifyTime = now;
            project->InsertFileProp(added, true);
        }
        if (kind->nFileType == k_nFileDataBlock) {
            const std::string image = platform::g_fJoinPath(release, "PLCAPP.DB");
            if (platform::g_fPathIsFile(platform::g_fJoinPath(upload, "PLCAPP.DB")) &&
                moveFile(platform::g_fJoinPath(upload, "PLCAPP.DB"), image))
                CUCodeCrypt::UCodeFileEncrypt(image);
            if (platform::g_fPathIsFile(platform::g_fJoinPath(upload, "DatBlock.DB")))
                moveFile(platform::g_fJoinPath(upload, "DatBlock.DB"), platform::g_fJoinPath(release, "DatBlock.DB"));
        } else if (kind->nFileType == k_nFileSysBlock) {
            center->GetSysBlockInfoPtr()->OpenFile(target);
            if (platform::g_fPathIsFile(platform::g_fJoinPath(upload, "PLCAPP.SSC")))
                moveFile(platform::g_fJoinPath(upload, "PLCAPP.SSC"), platform::g_fJoinPath(release, "PLCAPP.SSC"));
        }
    }

    // 2. The program units.
    const std::string pous = project->GetSubFolderPath(62213);
    CRefData* refs = center->GetCrossRefData();
    // An uploaded program's units are those of its image's table, which the
    // conversion left in "Release" (the job never fills the data centre's
    // table from its thread); otherwise the centre's table names them.
    CPOUTable converted;
    const bool fromImage =
        m_nProgramUploaded &&
        converted.OpenVKRPOU(platform::g_fJoinPath(release, "PLCAPP.POU"), center->m_nPOUTableFlag != 0 ? 1 : 0) != 0;
    const std::vector<structPOUItem> units = fromImage ? converted.Items() : center->GetPOUTable()->Items();
    for (const structPOUItem& unit : units) {
        if (!g_fIsSafeUnitName(unit.strName)) {
            if (!unit.strName.empty()) reportLine(g_fLoadFilledString(62984, {unit.strName}));
            continue;
        }
        const std::string source = platform::g_fJoinPath(temp, unit.strName + ".il");
        if (!platform::g_fPathIsFile(source)) continue;
        const std::string target = platform::g_fJoinPath(pous, unit.strName + ".il");
        int crypted = 0;
        CCrypter::IsCrypted(source, crypted);
        if (!crypted) {
            CILData data;
            if (data.OpenFile(source)) g_fBuildILCrossRef(&data, platform::g_fFileNameOf(target), refs);
        }
        structFileProp main;
        const bool hasMain = unit.nProgKind == k_nProgMain && project->GetFilePropByCaption("MAIN", main);
        if (!moveFile(source, target)) continue;
        if (hasMain) {
            structFileProp updated = main;
            if (!main.FileName.empty() && main.FileName != target) g_fSafeDelFile(main.FileName);
            updated.FileName = target;
            updated.Caption = unit.strName;
            updated.FileType = k_nFileIL;
            updated.CreateTime = now;
            updated.LastModifyTime = now;
            updated.bCrypted = crypted ? 1 : 0;
            project->UpdateFileProp(&main, &updated, true);
        } else {
            // A project without a "MAIN" entry gets the main unit as a new entry.
            structFileProp added;
            added.FileType = k_nFileIL;
            added.ProgType = unit.nProgKind;
            // An interrupt program is numbered by its interrupt event.
            added.POUID = unit.nProgKind == k_nProgMain        ? 0
                          : unit.nProgKind == k_nProgInterrupt ? unit.nEvent
                                                               : unit.nPOUID;
            added.Caption = unit.strName;
            added.FileName = target;
            added.CreateTime = now;
            added.LastModifyTime = now;
            added.bCrypted = crypted ? 1 : 0;
            project->InsertFileProp(added, true);
        }
    }

    // 3. The cross reference, and the uploaded program image.
    saveCrossRef();
    if (m_nProgramUploaded) {
        const std::string image = platform::g_fJoinPath(release, "PLCAPP.UCD");
        if (platform::g_fPathIsFile(platform::g_fJoinPath(upload, "PLCAPP.UCD")) &&
            moveFile(platform::g_fJoinPath(upload, "PLCAPP.UCD"), image))
            CUCodeCrypt::UCodeFileEncrypt(image);
        m_nProgramUploaded = 0;
    }

    // 4. The project takes its new state.
    center->GetPOUTable()->Clear();
    m_app.LoadProjectData();
    if (host) {
        host->RefreshWorkspaceBars();
        host->UpdateFrameTitle();
    }
    if (m_app.RecentFileList()) m_app.RecentFileList()->Add(m_app.GetProjectFilePath());
    m_app.OpenFileByID(1);
    m_app.SaveCurrentProject();
}
