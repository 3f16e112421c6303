#include "wizards/host/GuideStepCounter.h"

#include "compiler/Compiler.h"
#include "docview/EditorHost.h"
#include "model/DCenter.h"
#include "model/ErrorHold.h"
#include "model/FileProp.h"
#include "model/ILData.h"
#include "platform/TextCodec.h"
#include "project/ProjCenter.h"

#include <cstdlib>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

bool isProgram(const structFileProp& entry)
{
    return entry.FileType == k_nFileIL || entry.FileType == k_nFileLD || entry.FileType == k_nFileSFC;
}

// A folder of its own under the system's temporary folder, removed with it.
class CScratchFolder {
public:
    CScratchFolder()
    {
        std::error_code error;
        std::string pattern = (fs::temp_directory_path(error) / "tarvik-steps-XXXXXX").string();
        if (!error && ::mkdtemp(pattern.data())) m_path = pattern;
    }
    ~CScratchFolder()
    {
        std::error_code error;
        if (!m_path.empty()) fs::remove_all(m_path, error);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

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
    CScratchFolder scratch;
    if (scratch.Path().empty()) return false;

    // The subroutine as the wizard would add it: in place of the program it
    // rewrites, or under a unit number and a caption no program has.
    structFileProp subroutine;
    subroutine.FileType = k_nFileIL;
    subroutine.ProgType = k_nProgSubroutine;
    subroutine.FileName = scratch.Path() + "/GUIDE.IL";
    FilePropList project;
    std::set<int> numbers;
    std::set<std::string> captions;
    for (const structFileProp& entry : pc->GetFileList()) {
        if (!isProgram(entry)) continue;
        if (!m_strExcept.empty() && platform::g_fEqualsNoCase(fs::path(entry.FileName).filename().string(), m_strExcept)) {
            subroutine.POUID = entry.POUID;
            subroutine.Caption = entry.Caption;
            continue;
        }
        project.push_back(entry);
        numbers.insert(entry.POUID);
        captions.insert(entry.Caption);
    }
    if (subroutine.POUID == -1) {
        subroutine.POUID = k_nWizardPOUBase;
        while (numbers.count(subroutine.POUID)) ++subroutine.POUID;
        for (int n = 1; subroutine.Caption.empty() || captions.count(subroutine.Caption); ++n)
            subroutine.Caption = "GUIDE" + std::to_string(n);
    }
    CILData text;
    for (const std::string& line : lines) text.AddNewLine(line);
    if (!text.SaveFile(subroutine.FileName)) return false;

    steps.nSubroutine = programSteps(FilePropList{subroutine}, dc);
    project.push_back(subroutine);
    steps.nProgram = programSteps(project, dc);
    return true;
}
