#include "tables/xref/XRefHost.h"

#include "docview/EditorHost.h"
#include "model/DCenter.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "platform/PathUtil.h"
#include "platform/TextCodec.h"
#include "project/ProjCenter.h"

namespace {
constexpr unsigned k_nStrProgramFolder = 62213;  // "\POUS"
}

CRefData* g_fXRefData()
{
    IEditorHost* host = g_fEditorHost();
    CDCenter* center = host ? host->DataCenter() : nullptr;
    return center ? center->GetCrossRefData() : nullptr;
}

const CGVTList* g_fXRefGlobals()
{
    IEditorHost* host = g_fEditorHost();
    CDCenter* center = host ? host->DataCenter() : nullptr;
    return center ? center->GetGVTList() : nullptr;
}

int g_fXRefShowSymbol()
{
    return CResourceCenter::IsShowSymbol() ? 1 : 0;
}

void g_fGotoRecordLocation(const std::string& fileName, int row, int col, int sfcRow, int sfcCol)
{
    IEditorHost* host = g_fEditorHost();
    CProjCenter* project = host ? host->ProjectCenter() : nullptr;
    if (!project || fileName.empty()) return;
    // The entry of the file list holds the path exactly as the application
    // looks it up; a name the list lacks goes as the program folder's file.
    std::string path;
    for (const structFileProp& entry : project->GetFileList())
        if (platform::g_fEqualsNoCase(platform::g_fFileNameOf(entry.FileName), fileName)) {
            path = entry.FileName;
            break;
        }
    if (path.empty()) path = platform::g_fJoinPath(project->GetSubFolderPath(k_nStrProgramFolder), fileName);
    host->GotoLocation(path, row, col, sfcRow, sfcCol);
}

void g_fRebuildXRef()
{
    if (IEditorHost* host = g_fEditorHost()) host->RebuildCrossReference();
}
