#include "wizards/host/GuideStepCounter.h"

#include "compiler/Compiler.h"
#include "docview/EditorHost.h"
#include "model/DCenter.h"
#include "model/ErrorHold.h"
#include "model/FileProp.h"
#include "model/ILData.h"
#include "platform/ScratchFolder.h"
#include "platform/TextCodec.h"
#include "project/ProjCenter.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool isProgram(const structFileProp& entry)
{
    return entry.FileType == k_nFileIL || entry.FileType == k_nFileLD || entry.FileType == k_nFileSFC;
}

// The steps of these units as the build counts them; -1 when one does not compile.
int programSteps(const FilePropList& files, CDCenter* dataCenter)
{
    CErrorHold quiet;
    CCompiler job(&files, 0, CMP_BUILD, dataCenter);
    return job.CountProgramSteps();
}

} // namespace

CGuideStepCounter::CGuideStepCounter(IEditorHost& host, std::string except)
    : m_host(host), m_strExcept(std::move(except))
{
}

void CGuideStepCounter::Attach(structGuideContext& context)
{
    context.pfnCountSteps = &CGuideStepCounter::CountSteps;
    context.pStepCounter = this;
}

bool CGuideStepCounter::CountSteps(void* counter, const std::vector<std::string>* lines, structGuideSteps* steps)
{
    if (!counter || !lines || !steps) return false;
    return static_cast<CGuideStepCounter*>(counter)->Count(*lines, *steps);
}

bool CGuideStepCounter::Count(const std::vector<std::string>& lines, structGuideSteps& steps)
{
    steps = structGuideSteps{};
    CProjCenter* pc = m_host.ProjectCenter();
    CDCenter* dc = m_host.DataCenter();
    if (!pc || !dc || !dc->GetHardwareLexer()) return false;
    platform::CScratchFolder scratch("tarvik-steps");
    if (scratch.Path().empty()) return false;

    // The subroutine as the wizard would add it: in place of the program it
    // rewrites, or under a unit number and a caption no program has.
    structFileProp subroutine;
    subroutine.FileType = k_nFileIL;
    subroutine.ProgType = k_nProgSubroutine;
    subroutine.FileName = scratch.Path() + "/GUIDE.IL";
    FilePropList project;
    for (const structFileProp& entry : pc->GetFileList()) {
        if (!isProgram(entry)) continue;
        if (!m_strExcept.empty() && platform::g_fEqualsNoCase(fs::path(entry.FileName).filename().string(), m_strExcept)) {
            subroutine.POUID = entry.POUID;
            subroutine.Caption = entry.Caption;
            continue;
        }
        project.push_back(entry);
    }
    if (subroutine.POUID == -1) {
        // No wizard unit free: the wizard could not add it, but its steps still count.
        subroutine.POUID = std::max(pc->AllocPOUID(true), k_nWizardPOUBase);
        subroutine.Caption = pc->FreeProgramCaption("GUIDE");
    }
    CILData text;
    for (const std::string& line : lines) text.AddNewLine(line);
    if (!text.SaveFile(subroutine.FileName)) return false;

    steps.nSubroutine = programSteps(FilePropList{subroutine}, dc);
    project.push_back(subroutine);
    steps.nProgram = programSteps(project, dc);
    return true;
}
