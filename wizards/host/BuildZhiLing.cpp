#include "wizards/host/BuildZhiLing.h"

#include "defs/HWLexer.h"
#include "defs/LibraryText.h"
#include "docview/EditorHost.h"
#include "model/CrossRef.h"
#include "model/DCenter.h"
#include "model/FileProp.h"
#include "model/RefData.h"
#include "model/ILData.h"
#include "model/StringHelpers.h"
#include "model/StringTable.h"
#include "platform/DynamicLibrary.h"
#include "platform/Prompter.h"
#include "project/ProjCenter.h"
#include "wizards/host/ExecImageVersion.h"
#include "wizards/host/GuideStepCounter.h"
#include "wizards/guide/GuideFormat.h"
#include "wizards/host/ReadIL.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <map>
#include <memory>
#include <set>

namespace {

constexpr int k_nDefaultMaxSubroutines = 64;

std::string upper(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool endsWithNoCase(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && upper(text.substr(text.size() - tail.size())) == upper(tail);
}

std::string baseName(const std::string& path)
{
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The library's records have a layout this program runs (read from the file,
// not loaded): its own, or an older one whose context this one only extends.
bool SameInterface(const std::string& version)
{
    for (int layout = k_nGuideOldestInterfaceVersion; layout <= k_nGuideInterfaceVersion; ++layout)
        if (version == std::to_string(layout)) return true;
    return false;
}

bool SameInterfaceFile(const std::string& path) { return SameInterface(CExecImageVersion(path).Value("InterfaceVersion")); }

bool hasNullLine(const GuideLineList& lines)
{
    return std::any_of(lines.begin(), lines.end(), [](const auto& line) { return !line; });
}

} // namespace

CBuildZhiLing::CBuildZhiLing(IEditorHost& host) : m_host(host) {}

std::string CBuildZhiLing::LibraryPath(const std::string& name) const
{
    // A wizard's name comes out of a library file; it only ever names a file
    // of the wizard folder itself.
    if (!g_fIsValidSBRName(name) || name.find_first_of("/\\") != std::string::npos) return {};
    return m_strConfigPath + "/" + name + k_strLibrarySuffix;
}

int CBuildZhiLing::ModelGuideMask()
{
    CDCenter* dc = m_host.DataCenter();
    return dc ? static_cast<int>(dc->GetModCharacter().SupportedGuide) : 0;
}

bool CBuildZhiLing::CheckGuide(const std::string& path, std::string& name)
{
    CExecImageVersion version(path);
    if (version.GetCompanyName() != "Halvex" || version.GetComments() != "Instruction Guide") return false;
    // A wizard built for another layout of the records is never called.
    if (!SameInterface(version.Value("InterfaceVersion"))) return false;
    std::string internal = version.GetInternalName();
    if (LibraryPath(internal).empty()) return false; // could never be run
    std::string why;
    if (!defs::g_fIsTrustedLibraryFile(path, why)) return false;
    platform::CDynamicLibrary library;
    if (!library.Open(path)) return false;
    auto getGuideID = library.Function<PFN_GetGuideID>("GetGuideID");
    if (!getGuideID) return false;
    if ((getGuideID() & ModelGuideMask()) == 0) return false;
    name = internal;
    return true;
}

bool CBuildZhiLing::ScanGuides(std::vector<std::string>& names)
{
    std::string why;
    if (!defs::g_fIsTrustedFolder(m_strConfigPath, why)) return true;
    DIR* dir = opendir(m_strConfigPath.c_str());
    if (!dir) return true;
    std::vector<std::string> files;
    while (dirent* entry = readdir(dir)) {
        std::string file = entry->d_name;
        if (file.size() > 3 && endsWithNoCase(file, k_strLibrarySuffix)) files.push_back(file);
    }
    closedir(dir);
    std::sort(files.begin(), files.end()); // a stable order, whatever the file system yields
    for (const std::string& file : files) {
        std::string name;
        if (CheckGuide(m_strConfigPath + "/" + file, name)) names.push_back(name);
    }
    return true;
}

void CBuildZhiLing::CountSubroutines(int& count, int& maximum)
{
    count = 0;
    maximum = k_nDefaultMaxSubroutines;
    if (CProjCenter* pc = m_host.ProjectCenter())
        for (const structFileProp& entry : pc->GetFileList())
            if (entry.ProgType == k_nProgSubroutine) ++count;
    if (CDCenter* dc = m_host.DataCenter())
        if (IHWLexer* hw = dc->GetHardwareLexer()) {
            unsigned limits[k_nProgLimitCount] = {};
            hw->GetProgLimit(limits);
            if (limits[k_nMaxSubProg] > 0) maximum = static_cast<int>(limits[k_nMaxSubProg]);
        }
}

bool CBuildZhiLing::RunGuide()
{
    std::vector<std::string> names;
    ScanGuides(names);
    std::string chosen;
    if (!m_fnChoose || !m_fnChoose(names, chosen)) return true;
    if (chosen.empty()) return false;

    int count = 0, maximum = 0;
    CountSubroutines(count, maximum);
    int need = upper(chosen).find("POS") != std::string::npos ? 1 : 2;
    platform::IPrompter& prompter = m_host.Prompter();
    if (count + need > maximum) {
        prompter.Warn(g_fGuideFormat(g_fLoadString(63222).c_str(), need, maximum));
        return false;
    }
    if (!prompter.AskYesNo(g_fLoadString(62721))) return true;
    bool saved = m_fnSaveProject ? m_fnSaveProject() : m_host.SaveProjectFile();
    if (!saved) return false;
    m_nModify = 0;
    if (!RunInstruction(chosen)) return false;
    if (CProjCenter* pc = m_host.ProjectCenter()) pc->SetModified(true);
    return true;
}

void CBuildZhiLing::CollectDWords(structGuideContext& context, const std::string& except)
{
    CDCenter* dc = m_host.DataCenter();
    CProjCenter* pc = m_host.ProjectCenter();
    CRefData* refs = dc ? dc->GetCrossRefData() : nullptr;
    if (!refs || !pc) return;
    // The D words each program names (the cross reference follows every save),
    // by the program's file name.
    std::map<std::string, std::set<int>> words;
    for (const structUsageEntry& use : refs->GetUsageList()) {
        if (use.strClass != "D" || !use.pUse || upper(use.pUse->strFile) == upper(except)) continue;
        words[upper(use.pUse->strFile)].insert(static_cast<int>(use.nNumber));
    }
    for (const auto& [file, numbers] : words) {
        std::string program = file;
        for (const structFileProp& entry : pc->GetFileList())
            if (upper(baseName(entry.FileName)) == file) program = entry.Caption;
        // Consecutive words in runs.
        for (auto at = numbers.begin(); at != numbers.end();) {
            structDWordUse run{program, *at, *at};
            while (++at != numbers.end() && *at == run.nLast + 1) run.nLast = *at;
            context.DWordsInUse.push_back(std::move(run));
        }
    }
}

bool CBuildZhiLing::BuildContext(structGuideContext& context, const std::string& except)
{
    context.pParentWindow = m_pDialogParent;
    CollectDWords(context, except);
    if (CProjCenter* pc = m_host.ProjectCenter()) {
        pc->GetCaptions(context.Captions);
        context.PLCModel = pc->GetPLCModel();
    }
    if (CDCenter* dc = m_host.DataCenter())
        if (IHWLexer* hw = dc->GetHardwareLexer()) {
            unsigned start = 0, end = 0, system = 0;
            if (hw->GetAddressLimitByName("D", 10, start, end, system))
                context.nDFirst = static_cast<int>(start), context.nDLast = static_cast<int>(end);
            if (hw->GetAddressLimitByName("M", 10, start, end, system))
                context.nMFirst = static_cast<int>(start), context.nMLast = static_cast<int>(end);
            unsigned capacities[k_nVkrCapabilityCount] = {};
            if (hw->GetVkrCapability(capacities)) context.nProgramSteps = static_cast<int>(capacities[k_nUcdCapability]);
        }
    return true;
}

bool CBuildZhiLing::RunInstruction(const std::string& name)
{
    std::string path = LibraryPath(name);
    std::string why;
    platform::CDynamicLibrary library;
    if (path.empty() || !SameInterfaceFile(path) || !defs::g_fIsTrustedLibraryFile(path, why) || !library.Open(path)) {
        m_host.Prompter().Warn(g_fLoadString(63219));
        return false;
    }
    std::string up = upper(path);
    std::size_t at = up.find(upper(std::string("POS") + k_strLibrarySuffix));
    m_nPositioning = (at != std::string::npos && at > 0) ? 1 : 0;

    structGuideContext context;
    BuildContext(context);
    CGuideStepCounter steps(m_host, {});
    steps.Attach(context);
    auto instruction = library.Function<PFN_Instruction>("Instruction");
    if (!instruction) return false;
    auto* result = new structGuideResult;
    bool outcome = instruction(&context, 0, result) != 0 && InsertGuideResult(*result);
    FreeGuideResult(result); // before the library goes
    library.Close();
    return outcome;
}

bool CBuildZhiLing::ModifyGuide(const std::string& caption, const std::string& path, int fileId)
{
    platform::CDynamicLibrary library;
    std::string libraryPath = LibraryPath("POS");
    std::string why;
    if (!SameInterfaceFile(libraryPath) || !defs::g_fIsTrustedLibraryFile(libraryPath, why) || !library.Open(libraryPath)) {
        m_host.Prompter().Warn(g_fLoadString(63219));
        return false;
    }
    // The subroutine being rewritten gives its D words up.
    structGuideContext context;
    BuildContext(context, baseName(path));
    CGuideStepCounter steps(m_host, baseName(path));
    steps.Attach(context);
    auto modify = library.Function<PFN_ModifyPOS>("ModifyPOS");
    if (!modify) return false;
    auto* result = new structGuideResult;
    CReadIL reader;
    if (!reader.ReadProgram(path, caption) || !reader.GetGuideData()) {
        FreeGuideResult(result);
        library.Close();
        m_host.Prompter().Warn(g_fGuideFormat(g_fLoadString(63287).c_str(), caption.c_str()));
        return false;
    }
    std::unique_ptr<structPOSGuideData> data = reader.TakeGuideData();
    bool outcome = false;
    if (modify(&context, data.get(), result)) {
        m_nModify = 1;
        m_nModifyFileId = fileId;
        m_nPositioning = 1;
        outcome = InsertGuideResult(*result);
    }
    FreeGuideResult(result);
    data.reset();
    library.Close();
    return outcome;
}

bool CBuildZhiLing::InsertGuideResult(structGuideResult& result)
{
    m_bModifyWritten = false;
    // Nothing is written into a project open read-only (the commands ask for a copy first).
    if (CProjCenter* pc = m_host.ProjectCenter(); pc && pc->IsReadOnly()) {
        m_host.Prompter().Warn(g_fLoadString(CProjCenter::k_nMsgReadOnly));
        return false;
    }
    bool outcome = InsertChildPrograms(result);
    if (outcome) InsertIntermitPrograms(result);
    return outcome;
}

bool CBuildZhiLing::InsertChildPrograms(structGuideResult& result)
{
    if (result.mapChildPrograms.empty()) return true;
    for (auto& [name, program] : result.mapChildPrograms)
        if (!InsertChildProgram(name, program ? &program->lstLines : nullptr)) return false;
    if (m_fnRefresh) m_fnRefresh();
    return true;
}

bool CBuildZhiLing::InsertIntermitPrograms(structGuideResult& result)
{
    if (result.mapIntermitPrograms.empty()) return true;
    for (auto& [name, program] : result.mapIntermitPrograms)
        InsertIntermitProgram(name, program ? &program->lstLines : nullptr);
    if (m_fnRefresh) m_fnRefresh();
    return true;
}

bool CBuildZhiLing::InsertChildProgram(const std::string& name, const GuideLineList* lines)
{
    // In modify mode the first subroutine of the result rewrites the program
    // being modified; any further one is added beside it, so none is lost.
    bool rewrite = m_nModify == 1 && !m_bModifyWritten;
    if (!InsertProgram(name, lines, k_nProgSubroutine, rewrite)) return false;
    if (rewrite) m_bModifyWritten = true;
    return true;
}

bool CBuildZhiLing::InsertIntermitProgram(const std::string& name, const GuideLineList* lines)
{
    return InsertProgram(name, lines, k_nProgInterrupt, false);
}

bool CBuildZhiLing::InsertProgram(const std::string& name, const GuideLineList* lines, int progType, bool rewrite)
{
    CProjCenter* pc = m_host.ProjectCenter();
    if (!pc || !lines || hasNullLine(*lines)) return false;

    CILData data;
    for (const auto& line : *lines) data.AddNewLine(line->Text);

    std::string path;
    int newId = 0;
    if (rewrite) {
        structFileProp entry;
        if (!pc->GetFileProp(m_nModifyFileId, entry)) return false;
        path = pc->GetFilePath(entry);
    } else {
        // The name comes from the wizard: it must name a file inside POUS.
        if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
            return false;
        newId = pc->AddFile(k_nFileIL, progType, m_nPositioning != 0);
        if (newId <= 0) return false;
        path = pc->RenameFile(newId, name);
        if (path.empty()) {
            pc->RemoveFile(newId);
            return false;
        }
    }
    if (!data.SaveFile(path)) {
        if (newId > 0) pc->RemoveFile(newId); // no entry for a file that is not there
        m_host.Prompter().Warn(data.GetLastError());
        return false;
    }
    return UpdateCrossRef(data, path);
}

bool CBuildZhiLing::UpdateCrossRef(CILData& data, const std::string& path)
{
    CDCenter* dc = m_host.DataCenter();
    CProjCenter* pc = m_host.ProjectCenter();
    if (!dc || !pc) return true;
    CRefData* refs = dc->GetCrossRefData();
    if (!refs) return true;
    g_fBuildILCrossRef(&data, baseName(path), refs);
    for (const structFileProp& entry : pc->GetFileList())
        if (entry.FileType == k_nFileCrossRef) {
            std::string refPath = pc->GetFilePath(entry);
            if (refPath.empty()) return true;
            if (!refs->SaveFile(refPath)) {
                m_host.Prompter().Warn(refs->GetLastError());
                return false;
            }
            return true;
        }
    return true;
}

void CBuildZhiLing::FreeGuideResult(structGuideResult* result) { delete result; }
