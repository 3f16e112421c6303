/*
 * Keeps one project in memory, its header values and its list of files, in step with the project
 * file on disk. Read collects everything in local variables and takes it over only after every
 * check has passed; Save and CheckProjectFile both end in writeProjectFile, which takes the lock,
 * builds the document and replaces the file. Entries are known by nFileID, and their paths are
 * derived from caption, types and project folder, so the project path has to be set before files
 * are added. The lock, the record of the held file and the folder guard depend on that path too,
 * and Close lets go of them.
 */
#include "ProjCenter.h"

#include "ProjectPassword.h"

#include "defs/HWLexer.h"
#include "defs/LexerCreater.h"
#include "defs/ProjectLexer.h"
#include "defs/XmlDocument.h"
#include "model/Crypter.h"
#include "model/DCenter.h"
#include "model/DisplayModel.h"
#include "model/FileHelpers.h"
#include "model/StringTable.h"
#include "platform/AtomicFile.h"
#include "platform/HeldFiles.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"

#include <filesystem>
#include <ctime>
#include <limits>
#include <memory>
#include <set>

namespace {

// Texts of the string table used here.
enum : unsigned {
    k_idMain = 62178,
    k_idSubPrefix = 62179,
    k_idIntPrefix = 62180,
    k_idGVTFile = 62181,
    k_idDataBlockFile = 62182,
    k_idSysBlockFile = 62183,
    k_idCrossRefFile = 62184,
    k_idDataBlock = 62186,
    k_idSysBlock = 62187,
    k_idCrossRef = 62188,
    k_idGVT = 62190,
    k_idNewerVersion = 62203,
    k_idPousFolder = 62213,
    k_idReleaseFolder = 62214,
    k_idDataFolder = 62216,
    k_idTempFolder = 62300,
    k_idUploadFolder = 62301,
    k_idPlainReleaseFolder = 63457,
    k_idInverter = 62802,
    k_idInverterFile = 62803,
    k_idOldVersion = 62817,
    k_idMonitorPrefix = 62834,
    k_idUsage = 62837,
    k_idPasswordPrompt = 63119,
    k_idProjectKind = 63363,
    k_idWrongPassword = 63364,
    k_idLcdConfig = 63413,
    k_idScreenCaption = 63415,
    k_idLcdConfigFile = 63416,
    k_idScreenFile = 63418,
    k_idTooManyScreens = 63445,
    // Why a project file did not open (the caller names the file).
    k_idUnreadable = 64124,
    k_idBadEncoding = 64125,
    k_idMalformedAtLine = 64126,
    k_idMalformed = 64127,
    k_idNotAProject = 64128,
    k_idNewerFile = 64129,
    k_idUpgradeDeclined = 64130,
    k_idNoPassword = 64131,
    k_idPasswordWrong = 64132,
    k_idPasswordDamaged = 64133,
    k_idEmptyField = 64134,
    k_idBadLibraryName = 64135,
    k_idFileListDamaged = 64136,
    k_idBadFileId = 64137,
    k_idBadFileName = 64138,
    k_idNoRandom = 64139,
    k_idNoSuchFile = 64140,
    // The project file on disk, the lock and the read-only state.
    k_idProjectFileKept = 64600,
    k_idReadOnlyProject = 64605,
    k_idHeldElsewhere = 64606,
    k_idNoProjectPath = 64612,
    k_idNoModel = 64613,
    k_idNoDocument = 64614,
    k_idNotWritten = 64615,
    k_idProjectFileGone = 64616,
    k_idProjectFileChanged = 64617,
};

// Format versions that must be brought up to date after they are read.
bool IsUpgradeVersion(int version)
{
    // Read asks the user before it opens one of these versions. Other versions up to the current
    // one open without a question, and every save writes the current number.
    return version == 10 || version == 20 || version == 23 || version == 236 || version == 241 || version == 242;
}

// Models and model libraries of the second family that open as their first-family twins.
struct structModelTwin {
    const char* strOld;
    const char* strNew;
};
// Names are compared exactly, letter case included. RV305 and RV305_V2 both become QX320, so the
// step cannot be undone: once saved, the project carries the new name.
constexpr structModelTwin k_modelTwins[] = {
    {"RV305", "QX320"}, {"RV305_V2", "QX320"}, {"RV301", "QX310"}, {"RV302", "QX308"},
    {"RV306", "QX380"}, {"RVNS", "QXNS"},      {"RVNR", "QXNR"},
};
// Model and library name are translated separately, so a pair added to one table needs its partner
// here; otherwise a project would join a model of one family with a library of the other.
constexpr structModelTwin k_libraryTwins[] = {
    {"RV305.dll", "QX320.dll"}, {"RV305_V2.dll", "QX320.dll"}, {"RV301.dll", "QX310.dll"},
    {"RV302.dll", "QX308.dll"}, {"RV306.dll", "QX380.dll"},    {"RVNS.dll", "QXNS.dll"},
    {"RVNR.dll", "QXNR.dll"},
};

// The array is taken by reference so that its length is deduced. A name that is not in the table
// comes back unchanged.
template <std::size_t N>
std::string Twin(const structModelTwin (&table)[N], const std::string& name)
{
    for (const structModelTwin& twin : table)
        if (name == twin.strOld)
            return twin.strNew;
    return name;
}

// The table text with its "%d" (or "%s") replaced by the value; never used as a printf format.
std::string Fill(unsigned id, const std::string& value)
{
    return g_fLoadFilledString(id, {value});
}

bool Exists(const std::string& path)
{
    // With an error code a path that cannot be examined counts as missing instead of throwing.
    std::error_code error;
    return std::filesystem::exists(platform::g_fToPosixPath(path), error);
}

// The user's words for a fault of the project file's reader.
std::string ReadFaultText(defs::EnumXmlFault fault, int line)
{
    switch (fault) {
    case defs::EnumXmlFault::Encoding: return g_fLoadString(k_idBadEncoding);
    case defs::EnumXmlFault::Malformed:
        // A line of 0 or less means the reader gave no position, so the text without a line number
        // is used.
        return line > 0 ? Fill(k_idMalformedAtLine, std::to_string(line)) : g_fLoadString(k_idMalformed);
    default: return g_fLoadString(k_idUnreadable);
    }
}

bool IsProgram(const structFileProp& entry)
{
    return entry.ProgType == k_nProgMain || entry.ProgType == k_nProgSubroutine ||
           entry.ProgType == k_nProgInterrupt;
}

// A text that can be one file name inside a project folder: no folder part, no
// control characters, not "." or "..".
bool IsBareFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // The bytes are read as unsigned: with a signed char the bytes of non-ASCII letters would be
    // negative, fall below 0x20 and be refused as control characters.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20)
            return false;
    return platform::g_fIsValidUtf8(name);
}

// Readers end through ReleaseLexer.
struct ReleaseProjectLexer {
    // Held in a unique_ptr, the lexer is released on every early return of Read and
    // writeProjectFile.
    void operator()(IProjectLexer* lexer) const
    {
        if (lexer)
            lexer->ReleaseLexer();
    }
};
using ProjectLexerPtr = std::unique_ptr<IProjectLexer, ReleaseProjectLexer>;

// An empty text counts as blank too. Read uses this to refuse a Version node with no content
// before a number is taken from it.
bool IsBlank(const std::string& text)
{
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    return true;
}

} // namespace

CProjCenter::CProjCenter() = default;

CProjCenter::~CProjCenter()
{
    // Close releases the lock as well, so this can be the second release for the same project.
    UnlockProjectFile();
}

// Returns false so that a caller can record the reason and leave in one statement.
bool CProjCenter::Fail(std::string why)
{
    m_strLastError = std::move(why);
    return false;
}

std::string CProjCenter::Now() const
{
    // A clock set from outside replaces the system time, for instance to get repeatable stamps.
    if (m_fnNow)
        return m_fnNow();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's structure, where localtime would use a buffer shared by the
    // whole process. The format yields 19 characters for a four-digit year, well within the 32.
    localtime_r(&now, &local);
    char text[32];
    std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, n);
}

// The pointer leads into m_FileList, so it must not be kept across a call that adds or removes
// files. Null means that no entry has the id.
structFileProp* CProjCenter::Find(int id)
{
    for (structFileProp& entry : m_FileList)
        if (entry.nFileID == id)
            return &entry;
    return nullptr;
}

const structFileProp* CProjCenter::Find(int id) const
{
    for (const structFileProp& entry : m_FileList)
        if (entry.nFileID == id)
            return &entry;
    return nullptr;
}

// ---- naming ----

std::string CProjCenter::FreeProgramCaption(const std::string& prefix) const
{
    // Both sides are put in upper case, so an existing "sub1" also blocks "SUB1". Only entries
    // with a program kind count; tables may carry the same caption.
    std::set<std::string> used;
    for (const structFileProp& entry : m_FileList)
        if (entry.ProgType != k_nProgNone)
            used.insert(platform::g_fAsciiUpper(entry.Caption));
    // Gaps are filled: with SUB1 and SUB3 in use the result is SUB2. The search ends because the
    // list is finite.
    for (int n = 1;; ++n) {
        std::string caption = platform::g_fAsciiUpper(prefix + std::to_string(n));
        if (!used.count(caption))
            return caption;
    }
}

std::string CProjCenter::FreeMonitorCaption() const
{
    // Monitor tables are compared only with each other. Their files have an extension of their
    // own, so a program of the same caption does not collide with them.
    std::set<std::string> used;
    for (const structFileProp& entry : m_FileList)
        if (entry.FileType == k_nFileMonitor)
            used.insert(platform::g_fAsciiUpper(entry.Caption));
    std::string prefix = g_fLoadString(k_idMonitorPrefix);
    for (int n = 1;; ++n) {
        std::string caption = platform::g_fAsciiUpper(prefix + std::to_string(n));
        if (!used.count(caption))
            return caption;
    }
}

int CProjCenter::FreeScreenNumber() const
{
    std::set<int> used;
    for (const structFileProp& entry : m_FileList)
        if (entry.FileType == k_nFileLcdScreen)
            used.insert(entry.POUID);
    // Screens 1, 2 and 4 give 3. The result can lie above k_nMaxLcdScreen; AddFile tests for that.
    int n = 1;
    while (used.count(n))
        ++n;
    return n;
}

int CProjCenter::LcdFileTypeOfName(const std::string& fileName)
{
    // "LcdWnd%d.LSC": the text before and after the number.
    std::string format = g_fLoadString(k_idScreenFile);
    // The name pattern is cut at "%d": for "LcdWnd12.LSC" the head is "LcdWnd", the tail ".LSC"
    // and "12" remains as the number.
    std::size_t mark = format.find("%d");
    if (mark != std::string::npos) {
        std::string head = format.substr(0, mark);
        std::string tail = format.substr(mark + 2);
        // The name must be longer than head and tail together. That leaves at least one character
        // for the number and keeps the two from overlapping, so the cuts below stay in range.
        if (fileName.size() > head.size() + tail.size() &&
            platform::g_fEqualsNoCase(fileName.substr(0, head.size()), head) &&
            platform::g_fEqualsNoCase(fileName.substr(fileName.size() - tail.size()), tail)) {
            std::string digits = fileName.substr(head.size(), fileName.size() - head.size() - tail.size());
            bool allDigits = !digits.empty() && digits.size() <= 3;
            for (char c : digits)
                allDigits = allDigits && c >= '0' && c <= '9';
            if (allDigits)
                return k_nFileLcdScreen;
        }
    }
    if (platform::g_fEqualsNoCase(fileName, g_fLoadString(k_idLcdConfigFile)))
        return k_nFileLcdConfig;
    // No LCD file; Read overrides the stored type only for a result above 0.
    return -1;
}

std::string CProjCenter::GetProjectFolder() const
{
    return platform::g_fDirectoryOf(m_strProjectFilePath);
}

std::string CProjCenter::GetSubFolderPath(unsigned stringId) const
{
    std::string folder = GetProjectFolder();
    // Without this an unset project path would give a path relative to the current directory.
    if (folder.empty())
        return {};
    return platform::g_fJoinPath(folder, g_fLoadString(stringId));
}

std::vector<std::string> CProjCenter::GetWrittenFolders() const
{
    if (GetProjectFolder().empty()) return {};
    std::vector<std::string> folders{GetProjectFolder()};
    // The plain release folder is listed here but not made by CreateProjectFolders, so a folder in
    // this list need not exist.
    for (unsigned id : {k_idPousFolder, k_idDataFolder, k_idReleaseFolder, k_idPlainReleaseFolder, k_idTempFolder,
                        k_idUploadFolder})
        folders.push_back(GetSubFolderPath(id));
    return folders;
}

bool CProjCenter::CreateProjectFolders() const
{
    if (GetProjectFolder().empty())
        return false;
    // Stops at the first folder that cannot be made; those made before it stay.
    for (unsigned id : {k_idPousFolder, k_idReleaseFolder, k_idDataFolder, k_idTempFolder, k_idUploadFolder})
        if (!platform::g_fMakeDirectories(GetSubFolderPath(id)))
            return false;
    return true;
}

// Works the path out from the entry alone and changes nothing. A subroutine SUB1 of type LD gives
// SUB1.LD in the program folder. An empty result means that the entry has no file, its caption
// cannot name one, or the project has no folder.
std::string CProjCenter::GetFilePath(const structFileProp& entry) const
{
    std::string name;
    if (IsProgram(entry)) {
        const char* extension = "";
        if (entry.FileType == k_nFileIL)
            extension = ".IL";
        else if (entry.FileType == k_nFileLD)
            extension = ".LD";
        else if (entry.FileType == k_nFileSFC)
            extension = ".SFC";
        // The caption becomes part of a path here, so one with a folder part, such as "../x", must
        // not get through.
        if (!IsBareFileName(entry.Caption))
            return {};
        name = entry.Caption + extension;
    } else {
        switch (entry.FileType) {
        case k_nFileGVT: name = g_fLoadString(k_idGVTFile); break;
        case k_nFileDataBlock: name = g_fLoadString(k_idDataBlockFile); break;
        case k_nFileSysBlock: name = g_fLoadString(k_idSysBlockFile); break;
        case k_nFileMonitor:
            if (!IsBareFileName(entry.Caption))
                return {};
            name = entry.Caption + ".CMT";
            break;
        case k_nFileCrossRef:
        case k_nFileUsage: name = g_fLoadString(k_idCrossRefFile); break;
        case k_nFileInverter: name = g_fLoadString(k_idInverterFile); break;
        // Screen files are named by their number and not by their caption, so a new caption leaves
        // the file where it is.
        case k_nFileLcdScreen: name = Fill(k_idScreenFile, std::to_string(entry.POUID)); break;
        case k_nFileLcdConfig: name = g_fLoadString(k_idLcdConfigFile); break;
        default: break;
        }
    }
    if (name.empty())
        return {};
    // Read applies the same rule when it rebuilds paths. The two must stay alike, or a file
    // written to one folder would be looked for in the other.
    bool inPous = entry.ProgType != k_nProgNone || entry.FileType == k_nFileGVT || entry.FileType == k_nFileInverter;
    std::string folder = GetSubFolderPath(inPous ? k_idPousFolder : k_idDataFolder);
    if (folder.empty())
        return {};
    return platform::g_fJoinPath(folder, name);
}

std::string CProjCenter::GetFilePathByID(int id)
{
    structFileProp* entry = Find(id);
    if (!entry)
        return {};
    // Asking for a path can therefore correct the stored one and mark the project modified.
    UpdateFilePath(*entry);
    return entry->FileName;
}

void CProjCenter::UpdateFilePath(structFileProp& entry)
{
    std::string path = GetFilePath(entry);
    // Only a real difference marks the project, so mere lookups do not ask for a save.
    if (path != entry.FileName) {
        entry.FileName = path;
        m_bModified = true;
    }
}

std::string CProjCenter::RefreshFilePath(int id)
{
    structFileProp* entry = Find(id);
    if (!entry)
        return {};
    // An entry that has no file keeps its empty path, yet the project is marked modified in either
    // case.
    if (!entry->FileName.empty())
        entry->FileName = GetFilePath(*entry);
    m_bModified = true;
    return entry->FileName;
}

void CProjCenter::GetFilePaths(std::vector<std::string>& paths) const
{
    // A path can appear twice, because the cross-reference and usage tables have one file between
    // them.
    for (const structFileProp& entry : m_FileList)
        if (!entry.FileName.empty())
            paths.push_back(entry.FileName);
}

void CProjCenter::GetCaptions(std::vector<std::string>& captions) const
{
    for (const structFileProp& entry : m_FileList)
        if (!entry.Caption.empty())
            captions.push_back(entry.Caption);
}

void CProjCenter::SetProjectFilePath(const std::string& path)
{
    // Set before the loop, because GetFilePath reads it. Nothing on disk is moved and no lock is
    // taken; writeProjectFile sees that the lock belongs to another path and takes the new one.
    m_strProjectFilePath = path;
    for (structFileProp& entry : m_FileList)
        if (!entry.FileName.empty())
            entry.FileName = GetFilePath(entry);
    m_bModified = true;
}

// ---- the file list ----

int CProjCenter::AllocPOUID(bool wizardMade) const
{
    // Two separate ranges are tracked, ordinary numbers from 0 and wizard numbers from
    // k_nWizardPOUBase, each with k_nMaxUserPOU places. Numbers outside both, such as -1, are
    // passed over.
    bool ordinary[k_nMaxUserPOU] = {};
    bool wizard[k_nMaxUserPOU] = {};
    for (const structFileProp& entry : m_FileList) {
        if (entry.ProgType != k_nProgSubroutine)
            continue;
        if (entry.POUID >= 0 && entry.POUID < k_nMaxUserPOU)
            ordinary[entry.POUID] = true;
        else if (entry.POUID >= k_nWizardPOUBase && entry.POUID < k_nWizardPOUBase + k_nMaxUserPOU)
            wizard[entry.POUID - k_nWizardPOUBase] = true;
    }
    const bool* marks = wizardMade ? wizard : ordinary;
    // The lowest gap wins: with 0, 1 and 3 taken the result is 2, or k_nWizardPOUBase + 2 in the
    // wizard range. Nothing is reserved, so a second call gives the same number until an entry
    // uses it.
    for (int i = 0; i < k_nMaxUserPOU; ++i)
        if (!marks[i])
            return wizardMade ? k_nWizardPOUBase + i : i;
    return -1;
}

// The counters of subroutines and interrupt programs ever made only count
// (names come from the free captions): at the top of their range they stay.
void CProjCenter::CountUp(int& counter)
{
    if (counter < std::numeric_limits<int>::max())
        ++counter;
}

int CProjCenter::AddFile(int fileType, int progType, bool wizardMade)
{
    // 0 stands for "not added" and can never be mistaken for an id, since Read accepts only ids
    // above 0.
    if (!FileIDLeft())
        return 0;
    structFileProp entry;
    entry.FileType = fileType;
    entry.ProgType = progType;
    entry.POUID = -1;
    switch (progType) {
    case k_nProgMain:
        entry.Caption = g_fLoadString(k_idMain);
        // This does not clash with subroutine 0, because AllocPOUID looks at subroutines only.
        entry.POUID = 0;
        break;
    case k_nProgSubroutine:
        CountUp(m_nSubCounter);
        entry.POUID = AllocPOUID(wizardMade);
        entry.Caption = FreeProgramCaption(g_fLoadString(k_idSubPrefix));
        break;
    case k_nProgInterrupt:
        CountUp(m_nIntCounter);
        // The number stays -1: interrupt programs draw none from AllocPOUID.
        entry.Caption = FreeProgramCaption(g_fLoadString(k_idIntPrefix));
        break;
    default:
        switch (fileType) {
        case k_nFileGVT: entry.Caption = g_fLoadString(k_idGVT); break;
        case k_nFileDataBlock: entry.Caption = g_fLoadString(k_idDataBlock); break;
        case k_nFileSysBlock: entry.Caption = g_fLoadString(k_idSysBlock); break;
        case k_nFileMonitor: entry.Caption = FreeMonitorCaption(); break;
        case k_nFileCrossRef: entry.Caption = g_fLoadString(k_idCrossRef); break;
        case k_nFileInverter: entry.Caption = g_fLoadString(k_idInverter); break;
        case k_nFileUsage: entry.Caption = g_fLoadString(k_idUsage); break;
        case k_nFileLcdScreen: {
            int number = FreeScreenNumber();
            // Returns before the id is drawn, so a refused screen uses none up.
            if (number > k_nMaxLcdScreen) {
                platform::g_fPrompter().Message(g_fLoadString(k_idTooManyScreens), platform::EnumPromptIcon::Warning);
                return 0;
            }
            entry.POUID = number;
            entry.Caption = Fill(k_idScreenCaption, std::to_string(number));
            break;
        }
        case k_nFileLcdConfig: entry.Caption = g_fLoadString(k_idLcdConfig); break;
        default: break;
        }
    }
    entry.nFileID = m_nNextFileID++;
    entry.CreateTime = entry.LastModifyTime = Now();
    // Must follow the switch: the path depends on the caption, and for a screen on its number.
    // Only the entry is made here, not the file itself.
    entry.FileName = GetFilePath(entry);
    m_FileList.push_back(entry);
    m_bModified = true;
    return entry.nFileID;
}

bool CProjCenter::CreateDefaultFiles(bool withSubprograms)
{
    int mainType;
    switch (m_nDefaultEditor) {
    case 0: mainType = k_nFileLD; break;
    case 1: mainType = k_nFileIL; break;
    case 2: mainType = k_nFileSFC; break;
    // Fails before the first AddFile, so an unknown editor leaves the file list untouched.
    default: return Fail("the default editor " + std::to_string(m_nDefaultEditor) + " is not LD, IL or SFC");
    }
    AddFile(mainType, k_nProgMain);
    if (withSubprograms) {
        // An SFC main program gets its subroutine and interrupt program in LD; otherwise they
        // share the type of the main program.
        int subType = mainType == k_nFileSFC ? k_nFileLD : mainType;
        AddFile(subType, k_nProgSubroutine);
        AddFile(subType, k_nProgInterrupt);
    }
    for (int type : {k_nFileGVT, k_nFileMonitor, k_nFileDataBlock, k_nFileSysBlock, k_nFileCrossRef, k_nFileUsage,
                     k_nFileInverter})
        AddFile(type, k_nProgNone);
    // The model decides about the LCD files, so SetProjectInfo has to run before this method.
    if (g_fIsDisplayModel(m_strPLCModel)) {
        AddFile(k_nFileLcdScreen, k_nProgNone);
        AddFile(k_nFileLcdConfig, k_nProgNone);
    }
    m_bModified = true;
    return true;
}

bool CProjCenter::FileIDLeft()
{
    // The last id of the range is never handed out: the counter could not pass it.
    if (m_nNextFileID < std::numeric_limits<int>::max())
        return true;
    return Fail("every file id of the project is taken");
}

// The entry is also output: on success it carries the new id and number back to the caller. Its
// FileName is stored as given, so the caller must have set the path already.
bool CProjCenter::InsertFileProp(structFileProp& entry, bool keepNumber)
{
    // Only for programs and monitor tables does the caption become the file name; other entries
    // may have any caption.
    if ((IsProgram(entry) || entry.FileType == k_nFileMonitor) && !IsBareFileName(entry.Caption))
        return Fail("\"" + entry.Caption + "\" cannot name a file of the project");
    if (!FileIDLeft())
        return false;
    int number = entry.POUID;
    // With keepNumber the caller's number is stored without a test for duplicates. Otherwise the
    // lowest free ordinary number replaces it.
    if (!keepNumber) {
        number = AllocPOUID(false);
        if (number < 0)
            return Fail("every program-unit number is taken");
    }
    entry.POUID = number;
    // Drawn after the last refusal, so a failed call uses up no id.
    entry.nFileID = m_nNextFileID++;
    m_FileList.push_back(entry);
    m_bModified = true;
    return true;
}

void CProjCenter::RemoveFile(int id)
{
    for (auto it = m_FileList.begin(); it != m_FileList.end(); ++it) {
        if (it->nFileID != id)
            continue;
        // Copied before the erase, which destroys the entry. The iterator is not usable afterwards
        // either, so every path from here returns.
        std::string path = it->FileName;
        m_FileList.erase(it);
        m_bModified = true;
        if (path.empty())
            return;
        // The cross-reference table and the element usage table share one file.
        for (const structFileProp& other : m_FileList)
            if (other.FileName == path)
                return;
        // Reached only when no remaining entry names the same path.
        g_fSafeDelFile(path);
        return;
    }
}

void CProjCenter::UpdateFileProp(const structFileProp* oldEntry, const structFileProp* newEntry, bool markModified)
{
    // A null pointer or an unknown id is passed over silently. Otherwise the whole entry is
    // overwritten, id included, so the new one must carry the same nFileID.
    if (!oldEntry || !newEntry)
        return;
    structFileProp* entry = Find(oldEntry->nFileID);
    if (!entry)
        return;
    *entry = *newEntry;
    if (markModified)
        m_bModified = true;
}

bool CProjCenter::GetFileProp(int id, structFileProp& entry) const
{
    const structFileProp* found = Find(id);
    if (!found)
        return false;
    entry = *found;
    return true;
}

bool CProjCenter::GetFilePropByCaption(const std::string& caption, structFileProp& entry) const
{
    for (const structFileProp& candidate : m_FileList) {
        // Letter case matters here, unlike in IsCaptionUsed: "pump" is reported as used when
        // "PUMP" exists, yet is not found by this method.
        if (candidate.Caption == caption) {
            entry = candidate;
            return true;
        }
    }
    return false;
}

bool CProjCenter::IsCaptionUsed(const std::string& caption) const
{
    for (const structFileProp& entry : m_FileList)
        if (platform::g_fEqualsNoCase(entry.Caption, caption))
            return true;
    return false;
}

std::string CProjCenter::RenameFile(int id, const std::string& caption)
{
    structFileProp* entry = Find(id);
    // An unknown id or an unusable caption gives an empty path and changes nothing. Duplicate
    // captions are not tested; IsCaptionUsed answers that.
    if (!entry || !IsBareFileName(caption))
        return {};
    entry->Caption = caption;
    // Only the entry is renamed. The returned path tells the caller where the file on disk now
    // belongs.
    entry->FileName = GetFilePath(*entry);
    m_bModified = true;
    return entry->FileName;
}

// ---- header ----

void CProjCenter::SetProjectInfo(const std::string& model, const std::string& description,
                                 const std::string& modelLibraryPath, int defaultEditor)
{
    m_strPLCModel = model;
    m_strDescription = description;
    m_strModelLibraryPath = modelLibraryPath;
    m_strStoredHardwareFile = platform::g_fFileNameOf(modelLibraryPath);
    m_nDefaultEditor = defaultEditor;
    // The hardware description supplies the CPU version. Without one the former version stays.
    if (m_pHWLexer) {
        std::string version;
        if (m_pHWLexer->GetCPUVersion(version))
            m_strCPUVersion = version;
    }
    m_bModified = true;
}

std::string CProjCenter::GetHardwareFileName() const
{
    // A library that was found gives the name. Otherwise the name read from the project file is
    // used, so saving on a machine without that library does not lose it.
    if (!m_strModelLibraryPath.empty())
        return platform::g_fFileNameOf(m_strModelLibraryPath);
    return m_strStoredHardwareFile;
}

bool CProjCenter::SetPassword(const std::string& text)
{
    // Built in a local variable, so a failure keeps the previous password.
    std::string stored;
    if (!CProjectPassword::MakeVerifier(text, stored))
        return Fail("no random bytes for the password verifier");
    m_strPassword = stored;
    m_bModified = true;
    return true;
}

bool CProjCenter::IsModified() const
{
    if (m_bModified)
        return true;
    // A project open read-only is never written, so the state of its file on disk is not looked
    // at.
    const EnumProjectFileState disk = IsReadOnly() ? EnumProjectFileState::Same : GetProjectFileState();
    // The file then differs from what is in memory, so there is something to save even when
    // nothing was edited.
    if (disk == EnumProjectFileState::Missing || disk == EnumProjectFileState::Changed)
        return true;
    if (m_pDCenter && m_pDCenter->IsModified())
        return true;
    // The callback is optional; without it open documents count as unmodified.
    return m_fnDocumentsModified && m_fnDocumentsModified();
}

// ---- the project file ----

bool CProjCenter::Read(const std::string& path, int& version)
{
    // From here until the values are taken over, only this text changes in the object, so a false
    // return leaves the project that was open as it was.
    m_strLastError.clear();
    // Entries live in the folder of the project file path, which the caller sets first.
    const std::string projectFile = m_strProjectFilePath.empty() ? path : m_strProjectFilePath;
    platform::IPrompter& prompter = platform::g_fPrompter();

    ILexerCreater creater;
    ProjectLexerPtr lexer(creater.CreateProjectLexer(path.c_str()));
    if (!lexer)
        return Fail(Exists(path) ? ReadFaultText(creater.LastFault(), creater.LastFaultLine())
                                 : g_fLoadString(k_idNoSuchFile));

    std::string versionText;
    if (!lexer->GetNodeTextByName("//project/Version", versionText) || IsBlank(versionText))
        return Fail(Fill(k_idNotAProject, "Version"));
    int fileVersion = defs::g_fParseLeadingInt(versionText);
    // Refused before anything else is read. The user sees the warning here and the caller gets the
    // shorter reason.
    if (fileVersion > k_nProjectFileVersion) {
        prompter.Message(g_fLoadString(k_idNewerVersion), platform::EnumPromptIcon::Warning);
        return Fail(g_fLoadString(k_idNewerFile));
    }
    if (IsUpgradeVersion(fileVersion) &&
        prompter.Message(Fill(k_idOldVersion, path), platform::EnumPromptIcon::Question,
                         platform::EnumPromptButtons::YesNo, platform::EnumPromptAnswer::Yes)
            != platform::EnumPromptAnswer::Yes)
        return Fail(g_fLoadString(k_idUpgradeDeclined));

    // The password is checked for every version, old ones included.
    std::string stored;
    if (!lexer->GetAttribute("project", "id", stored))
        return Fail(Fill(k_idNotAProject, "project"));
    // Set for the old form, which then runs through the same prompt and comparison as a verifier.
    // Afterwards the typed text is turned into a verifier.
    bool oldForm = false;
    std::string password;
    switch (CProjectPassword::Classify(stored)) {
    case EnumStoredPassword::None: break;
    case EnumStoredPassword::Damaged: return Fail(g_fLoadString(k_idPasswordDamaged));
    case EnumStoredPassword::OldForm: oldForm = true; [[fallthrough]];
    case EnumStoredPassword::Verifier: {
        std::string typed;
        std::string kind = g_fLoadString(k_idProjectKind);
        // Cancelling the prompt ends the reading with a text of its own, apart from that of a
        // wrong password.
        if (!prompter.Password(kind, Fill(k_idPasswordPrompt, kind), k_nProjectPasswordMaxLength, typed))
            return Fail(g_fLoadString(k_idNoPassword));
        if (!CProjectPassword::Matches(stored, typed)) {
            prompter.Message(g_fLoadString(k_idWrongPassword), platform::EnumPromptIcon::Error);
            return Fail(g_fLoadString(k_idPasswordWrong));
        }
        if (oldForm) {
            // Only a verifier is kept: the clear form leaves the file at the next save.
            if (!CProjectPassword::MakeVerifier(typed, password))
                return Fail(g_fLoadString(k_idNoRandom));
        } else {
            password = stored;
        }
        break;
    }
    }

    std::string description, model, cpuVersion, hardwareFile;
    unsigned defaultEditor = 0, capability = 0, maxFileID = 0, maxSubID = 0, maxIntID = 0;
    // Each row sets either text or number, never both, and needed belongs to text rows only,
    // because the loop reads item.text for it. Every listed node must be readable; needed also
    // demands that it is not empty.
    struct {
        const char* name;
        std::string* text;
        unsigned* number;
        bool needed;
    } header[] = {
        {"ProjectDesc", &description, nullptr, false}, {"DefaultEditor", nullptr, &defaultEditor, false},
        {"VKRModal", &model, nullptr, true},           {"CPUVersion", &cpuVersion, nullptr, true},
        {"Capbility", nullptr, &capability, false},    {"MaxFileID", nullptr, &maxFileID, false},
        {"MaxSubID", nullptr, &maxSubID, false},       {"MaxIntID", nullptr, &maxIntID, false},
        {"HardwareFile", &hardwareFile, nullptr, false},
    };
    for (auto& item : header) {
        std::string xpath = std::string("//project/") + item.name;
        bool ok = item.text ? lexer->GetNodeTextByName(xpath.c_str(), *item.text)
                            : lexer->GetNodeTextByName(xpath.c_str(), *item.number);
        if (!ok)
            return Fail(Fill(k_idNotAProject, item.name));
        if (item.needed && item.text->empty())
            return Fail(Fill(k_idEmptyField, item.name));
    }

    // Translated before the search below, which looks for the library under its new name.
    model = Twin(k_modelTwins, model);
    hardwareFile = Twin(k_libraryTwins, hardwareFile);
    // The model library must be one of the configuration folder's model
    // libraries, named by a bare file name.
    if (!hardwareFile.empty() && !IsBareFileName(hardwareFile))
        return Fail(Fill(k_idBadLibraryName, hardwareFile));
    std::string libraryPath;
    if (!hardwareFile.empty()) {
        structPLCLib library;
        // A library that is not found does not stop the reading: the path stays empty and the name
        // is kept.
        if (creater.FindModelLibrary(g_fGetConfigPath(), hardwareFile, library))
            libraryPath = library.strLibraryPath;
    }

    FilePropList list;
    if (!lexer->GetFileList(&list, "//project/file"))
        return Fail(g_fLoadString(k_idFileListDamaged));
    lexer.reset();

    std::set<int> ids;
    int highestID = 0;
    for (structFileProp& entry : list) {
        // insert reports false in second when the id is already in the set, so this refuses
        // duplicates as well as ids of 0 or less.
        if (entry.nFileID <= 0 || !ids.insert(entry.nFileID).second)
            return Fail(Fill(k_idBadFileId, std::to_string(entry.nFileID)));
        highestID = std::max(highestID, entry.nFileID);
        if (entry.FileName.empty())
            continue;
        if (!IsBareFileName(entry.FileName))
            return Fail(Fill(k_idBadFileName, entry.FileName));
        // For LCD files the name overrules the stored type. This has to happen before the folder
        // is chosen, since that depends on the type.
        int lcdType = LcdFileTypeOfName(entry.FileName);
        if (lcdType > 0)
            entry.FileType = lcdType;
        bool inPous = entry.ProgType != k_nProgNone || entry.FileType == k_nFileGVT ||
                      entry.FileType == k_nFileInverter;
        std::string folder = platform::g_fDirectoryOf(projectFile);
        if (folder.empty()) {
            entry.FileName.clear();
            continue;
        }
        // The project file holds bare names; in memory FileName is the full path.
        entry.FileName = platform::g_fJoinPath(
            platform::g_fJoinPath(folder, g_fLoadString(inPous ? k_idPousFolder : k_idDataFolder)), entry.FileName);
        int crypted = 0;
        // The program file itself decides whether it is encrypted; when it cannot tell, the flag
        // from the list stays.
        if (CCrypter::IsCrypted(entry.FileName, crypted))
            entry.bCrypted = crypted ? 1 : 0;
    }

    // The id of the next new file must still be a file id: a list that
    // reaches the top of the range leaves none.
    const long long nextFileID = std::max<long long>(maxFileID, static_cast<long long>(highestID) + 1);
    // Computed in long long, as highestID + 1 would overflow an int at the top of the range. A
    // stored counter of 8 with a highest id of 12 gives 13; a stored counter of 20 gives 20.
    if (nextFileID > std::numeric_limits<int>::max())
        return Fail("the file list of " + path + " leaves no file id for a new file (its highest id is " +
                    std::to_string(std::max<long long>(maxFileID, highestID)) + ")");

    // Everything was read: the centre takes it.
    UnlockProjectFile();
    // Must precede LockProjectFile and holdFile, which both work on this path.
    m_strProjectFilePath = projectFile;
    m_strDescription = description;
    m_nDefaultEditor = static_cast<int>(defaultEditor);
    m_strPLCModel = model;
    m_strCPUVersion = cpuVersion;
    m_nCapability = static_cast<int>(capability);
    // Ids are never reused, even when the stored counter lags behind the list.
    m_nNextFileID = static_cast<int>(nextFileID);
    m_nSubCounter = static_cast<int>(maxSubID);
    m_nIntCounter = static_cast<int>(maxIntID);
    m_strModelLibraryPath = libraryPath;
    m_strStoredHardwareFile = hardwareFile;
    m_FileList = std::move(list);
    m_strPassword = password;
    // Another IDE may have the project open: the caller asks GetLockState.
    LockProjectFile();
    holdFile();
    // A project just read has nothing to save, except when its password was in the old form: then
    // the mark makes the next save write the verifier.
    m_bModified = oldForm;
    version = fileVersion;
    return true;
}

bool CProjCenter::Save()
{
    m_strLastError.clear();
    if (IsReadOnly()) return Fail(g_fLoadString(k_idReadOnlyProject));
    const EnumProjectFileState disk = GetProjectFileState();
    // A file that vanished or changed behind the centre's back is written
    // even when nothing here changed.
    if (!m_bModified && (disk == EnumProjectFileState::Same || disk == EnumProjectFileState::NotHeld))
        return true;
    // Only a changed file is asked about, since saving would overwrite someone's work. A missing
    // one is written again without a question.
    if (disk == EnumProjectFileState::Changed &&
        platform::g_fPrompter().Message(Fill(k_idProjectFileChanged, m_strProjectFilePath),
                                        platform::EnumPromptIcon::Question, platform::EnumPromptButtons::YesNo,
                                        platform::EnumPromptAnswer::Yes) != platform::EnumPromptAnswer::Yes)
        return Fail(Fill(k_idProjectFileKept, m_strProjectFilePath));
    return writeProjectFile();
}

void CProjCenter::holdFile()
{
    // The path is remembered beside the record, so after SetProjectFilePath the state is NotHeld
    // and the new file is not measured against the old one.
    m_strHeldPath = m_strProjectFilePath;
    platform::g_fHoldFile(m_strProjectFilePath);
}

EnumProjectFileState CProjCenter::GetProjectFileState() const
{
    if (m_strProjectFilePath.empty() || m_strHeldPath != m_strProjectFilePath) return EnumProjectFileState::NotHeld;
    return platform::g_fHeldFileState(m_strProjectFilePath);
}

// True means that nothing needs doing or the file was written again; false means that the user
// declined, now or earlier, or that writing failed.
bool CProjCenter::CheckProjectFile()
{
    // A project opened read-only is another IDE's to write.
    if (IsReadOnly()) return true;
    const EnumProjectFileState disk = GetProjectFileState();
    if (disk == EnumProjectFileState::Same || disk == EnumProjectFileState::NotHeld) return true;
    const platform::structFileStamp now = platform::g_fFileStampOf(m_strProjectFilePath);
    if (m_askedStamp && *m_askedStamp == now) return false; // this one was asked about already
    // Stored before the question is shown, so a check made while the message is open returns at
    // once, and a "no" holds until the file changes again.
    m_askedStamp = now;
    const unsigned question = disk == EnumProjectFileState::Missing ? k_idProjectFileGone : k_idProjectFileChanged;
    if (platform::g_fPrompter().Message(Fill(question, m_strProjectFilePath), platform::EnumPromptIcon::Question,
                                        platform::EnumPromptButtons::YesNo, platform::EnumPromptAnswer::Yes)
        != platform::EnumPromptAnswer::Yes)
        return false;
    return writeProjectFile();
}

bool CProjCenter::writeProjectFile()
{
    if (IsReadOnly()) return Fail(g_fLoadString(k_idReadOnlyProject));
    if (m_strProjectFilePath.empty())
        return Fail(g_fLoadString(k_idNoProjectPath));
    // Read refuses a project with either of these empty, so a file written without them could not
    // be opened again.
    if (m_strPLCModel.empty() || m_strCPUVersion.empty())
        return Fail(g_fLoadString(k_idNoModel));
    // A project saved under a new name takes that name's lock first: one
    // another IDE has open is not written over.
    if (!m_lock.IsTaken() || m_lock.Project() != m_strProjectFilePath) {
        // Only a lock held elsewhere stops the save; when locking is unavailable the file is
        // written without one.
        if (LockProjectFile() == EnumProjectLock::HeldElsewhere)
            return Fail(Fill(k_idHeldElsewhere, m_strProjectFilePath));
    }

    ILexerCreater creater;
    ProjectLexerPtr lexer(creater.CreateProjectLexer(""));
    if (!lexer)
        return Fail(g_fLoadString(k_idNoDocument));
    auto number = [](int value) { return static_cast<unsigned>(value); };
    const char* parent = "//project";
    // The chain stops at the first failure. The project node has to be made first, because the
    // others are placed under it. The names must match those Read looks up, spelling included,
    // "VKRModal" and "Capbility" among them.
    bool ok = lexer->CreateProcessingInstruction("xml", "version='1.0' encoding='UTF-16'") &&
              lexer->SetNodeTextByName("project", "", "") &&
              (m_strPassword.empty() || lexer->SetAttribute("project", "id", m_strPassword.c_str())) &&
              lexer->SetNodeTextByName("Version", number(k_nProjectFileVersion), parent) &&
              lexer->SetNodeTextByName("ProjectDesc", m_strDescription.c_str(), parent) &&
              lexer->SetNodeTextByName("DefaultEditor", number(m_nDefaultEditor), parent) &&
              lexer->SetNodeTextByName("VKRModal", m_strPLCModel.c_str(), parent) &&
              lexer->SetNodeTextByName("CPUVersion", m_strCPUVersion.c_str(), parent) &&
              lexer->SetNodeTextByName("Capbility", number(m_nCapability), parent) &&
              lexer->SetNodeTextByName("MaxFileID", number(m_nNextFileID), parent) &&
              lexer->SetNodeTextByName("MaxSubID", number(m_nSubCounter), parent) &&
              lexer->SetNodeTextByName("MaxIntID", number(m_nIntCounter), parent) &&
              lexer->SetNodeTextByName("HardwareFile", GetHardwareFileName().c_str(), parent) &&
              lexer->SetFileList(&m_FileList, parent);
    if (!ok)
        return Fail(g_fLoadString(k_idNoDocument));
    // The file is replaced whole (a temporary file renamed over it).
    if (!lexer->Save(m_strProjectFilePath.c_str()))
        return Fail(Fill(k_idNotWritten, m_strProjectFilePath));
    // Records the file as just written; otherwise the next check would take this save for a change
    // made by someone else.
    holdFile();
    m_bModified = false;
    return true;
}

void CProjCenter::Close()
{
    // The path and the header values stay set; what goes is the list and the hold on the file and
    // its folders.
    m_FileList.clear();
    UnlockProjectFile();
    m_folderGuard.Release();
    // A closed project's file is no longer the centre's to keep in step.
    m_strHeldPath.clear();
    m_askedStamp.reset();
}

EnumProjectLock CProjCenter::LockProjectFile()
{
    // Stores the result and returns it in one step, so GetLockState later gives the same answer.
    if (m_strProjectFilePath.empty()) return m_lockState = EnumProjectLock::Unavailable;
    return m_lockState = m_lock.Take(m_strProjectFilePath);
}

bool CProjCenter::UnlockProjectFile()
{
    m_lock.Release();
    return true;
}

// ---- read-only ----

// Guarded: every folder of the project this program writes into, its own,
// those of its files and those of its builds and transfers.
void CProjCenter::SetReadOnly(EnumReadOnlyReason reason)
{
    // Recorded first: the reason is what makes Save and CheckProjectFile refuse or skip writing,
    // while the guard covers the folders.
    m_readOnlyReason = reason;
    if (reason == EnumReadOnlyReason::None) {
        m_folderGuard.Release();
        return;
    }
    // The folders are worked out at this moment, so the project path has to be set before the
    // call.
    m_folderGuard.Guard(GetWrittenFolders());
}

bool CProjCenter::IsFolderWritable() const
{
    const std::string folder = GetProjectFolder();
    // A project path without a folder part means the current directory, hence the ".".
    if (!CProjectFolderGuard::CanWriteIn(folder.empty() ? "." : folder)) return false;
    for (unsigned id : {k_idPousFolder, k_idDataFolder}) {
        const std::string sub = GetSubFolderPath(id);
        // A folder that does not exist yet is no obstacle; only an existing one that cannot be
        // written in gives false.
        if (platform::g_fPathIsDirectory(platform::g_fToPosixPath(sub)) && !CProjectFolderGuard::CanWriteIn(sub))
            return false;
    }
    return true;
}

bool CProjCenter::TakeLockOfGoneHolder()
{
    // Applies only when another holder was the reason for read-only. The reason itself is left as
    // it is: after a true result the caller still has to end the read-only state through
    // SetReadOnly.
    if (m_readOnlyReason != EnumReadOnlyReason::HeldElsewhere || m_strProjectFilePath.empty()) return false;
    return LockProjectFile() == EnumProjectLock::Taken;
}
