/*
 * Moves subroutines and interrupt programs between a project and a folder of library files, one
 * program per file. Both directions run alike: SetFolder, then FillList to build the rows, then a
 * pass over the checked rows that unchecks what succeeded and leaves failures checked for another
 * try. Export only reads the project. Import writes the program's file first, then enters it in
 * the project's file list, and saves the project once after the whole pass. SetFolder must come
 * first, because paths are made by appending a name straight to m_strFolder.
 */
#include "project/ProgramLibrary.h"

#include "model/BaseData.h"
#include "model/DataObjectFactory.h"
#include "model/FileHelpers.h"
#include "model/SimpleDatas.h"
#include "model/StringHelpers.h"
#include "model/StringTable.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"
#include "project/ProjCenter.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace {

constexpr unsigned k_nKindSubroutine = 62928;
constexpr unsigned k_nKindInterrupt = 62929;

// Both lists filter with this, so the main program and the tables of a project never become a row.
bool isLibraryKind(int progType) { return progType == k_nProgSubroutine || progType == k_nProgInterrupt; }

std::string withSeparator(std::string folder)
{
    // Either slash counts as an ending: "lib/" and "lib\" stay as they are, "lib" becomes "lib/".
    if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
    return folder;
}

void inform(unsigned id, std::initializer_list<std::string> values)
{
    platform::g_fPrompter().Warn(g_fLoadFilledString(id, values));
}

bool ask(unsigned id, const std::string& value)
{
    return platform::g_fPrompter().AskYesNo(g_fLoadFilledString(id, {value}), platform::EnumPromptAnswer::No);
}

// Program files only: the factory's objects of the three program kinds.
std::unique_ptr<CBaseData> programObject(int fileType)
{
    // The type can come out of a library file, so it is checked before the factory sees it. Both
    // callers treat null as a failure of that program.
    if (fileType != k_nFileIL && fileType != k_nFileLD && fileType != k_nFileSFC) return nullptr;
    return g_fCreateDataObject(fileType);
}

bool withinSizeLimit(const std::string& path)
{
    // With an error code file_size does not throw: a file that is missing or cannot be examined
    // simply counts as over the limit. A file of exactly 64 MiB still passes.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return !error && size <= k_nMaxLibraryFileBytes;
}

void summarise(unsigned summary, unsigned nothingChosen, const structLibraryPass& pass)
{
    if (pass.nChecked == 0)
        platform::g_fPrompter().Warn(g_fLoadString(nothingChosen));
    else
        platform::g_fPrompter().Inform(
            g_fLoadFilledString(summary, {std::to_string(pass.nDone), std::to_string(pass.nFailed)}));
}

} // namespace

std::string g_fLibraryFolder()
{
    std::string folder;
    // Without m_pSimpleDatas the folder stays empty, so the default is worked out again on each
    // call, as it cannot be stored either.
    if (CResourceCenter::m_pSimpleDatas) CResourceCenter::m_pSimpleDatas->Get(k_strLibraryFolderSetting, folder);
    if (!folder.empty()) return withSeparator(folder);
    // Beside the user's other data: the program's own folder is no place to write into.
    return g_fSetLibraryFolder(platform::g_fJoinPath(platform::g_fUserDataDirectory(), "lib"));
}

std::string g_fSetLibraryFolder(const std::string& folder)
{
    std::string stored = withSeparator(folder);
    if (CResourceCenter::m_pSimpleDatas) CResourceCenter::m_pSimpleDatas->Set(k_strLibraryFolderSetting, stored);
    return stored;
}

std::string g_fProgramKindText(int progType)
{
    // Every kind except the interrupt gets the subroutine text, so callers check isLibraryKind
    // before they ask.
    return g_fLoadString(progType == k_nProgInterrupt ? k_nKindInterrupt : k_nKindSubroutine);
}

bool g_fIsValidImportName(const std::string& name)
{
    // Trimming serves the check only and the caller gets no trimmed text back; ImportProgram trims
    // again before it uses the name.
    const std::string trimmed = g_fTrim(name);
    const size_t length = platform::g_fCharacterCount(trimmed);
    return length >= 1 && length <= static_cast<size_t>(k_nMaxImportNameLength) && g_fIsValidSBRName(trimmed);
}

// --- export -------------------------------------------------------------

CProgramExport::CProgramExport(const CProjCenter& project, ILibraryHost& host) : m_project(project), m_host(host) {}

void CProgramExport::SetFolder(const std::string& folder) { m_strFolder = withSeparator(folder); }

void CProgramExport::FillList()
{
    m_rows.clear();
    for (const structFileProp& entry : m_project.GetFileList()) {
        // An entry without a path has no file that ExportProgram could open.
        if (entry.FileName.empty() || !isLibraryKind(entry.ProgType)) continue;
        structLibraryRow row;
        row.strProgram = entry.Caption;
        row.strKind = g_fProgramKindText(entry.ProgType);
        row.strTarget = entry.Caption;
        row.strDescription = entry.FileDesc;
        // The row holds a copy, so a pass works with the project as it was when the list was
        // filled.
        row.entry = entry;
        m_rows.push_back(std::move(row));
    }
}

structLibraryPass CProgramExport::Export()
{
    structLibraryPass pass;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        structLibraryRow& row = m_rows[i];
        if (!row.bChecked) continue;
        ++pass.nChecked;
        const int gridRow = static_cast<int>(i) + 1;
        const std::string trimmed = g_fTrim(row.strTarget);
        // The 20-character limit of g_fIsValidImportName is not applied here; it belongs to the
        // import side, which marks a title that breaks it.
        if (trimmed.empty() || !g_fIsValidSBRName(trimmed)) {
            inform(k_nMsgExportNameInvalid, {row.strProgram});
            m_host.ShowRowCell(gridRow, k_nColTarget);
            ++pass.nFailed;
            continue;
        }
        // The file keeps the name as typed.
        const std::string path = m_strFolder + row.strTarget + k_strLibraryExtension;
        // A declined overwrite also returns false, so it is reported and counted as a failed row.
        if (ExportProgram(row.entry, path, row.strDescription)) {
            ++pass.nDone;
            row.bChecked = false;
        } else {
            inform(k_nMsgExportFailed, {row.strProgram});
            m_host.ShowRowCell(gridRow, k_nColChoose);
            ++pass.nFailed;
        }
    }
    summarise(k_nMsgExportSummary, k_nMsgExportNothingChosen, pass);
    return pass;
}

bool CProgramExport::ExportProgram(const structFileProp& entry, const std::string& path,
                                   const std::string& description)
{
    // Asked before the program is opened, so a refusal leaves both files untouched.
    if (g_fFileExists(path) && !ask(k_nMsgExportOverwrite, path)) return false;
    std::unique_ptr<CBaseData> program = programObject(entry.FileType);
    if (!program) return false;
    // As stored on disk: the project was saved before the dialog opened.
    if (!program->OpenFile(entry.FileName)) return false;
    // The program was opened in its project form and is now switched for writing a library file.
    // Import goes the other way: switched on before reading, off before saving.
    program->SetLibOprMod();
    program->SetLibPrgProp(static_cast<uint16_t>(entry.ProgType), static_cast<uint16_t>(entry.FileType), description);
    // Made only after the program could be read, so a failed read leaves no new folder behind.
    if (!g_fDirExists(platform::g_fDirectoryOf(path))) platform::g_fMakeDirectories(platform::g_fDirectoryOf(path));
    return program->SaveFile(path) != 0;
}

// --- import -------------------------------------------------------------

CProgramImport::CProgramImport(CProjCenter& project, ILibraryHost& host) : m_project(project), m_host(host) {}

void CProgramImport::SetFolder(const std::string& folder) { m_strFolder = withSeparator(folder); }

void CProgramImport::FillList()
{
    m_rows.clear();
    for (const std::string& name : platform::g_fFindFiles(m_strFolder, std::string("*") + k_strLibraryExtension)) {
        const std::string path = m_strFolder + name;
        // The size is tested before ReadLibPrgInfo opens the file, so an oversized one is never
        // read.
        if (!withinSizeLimit(path)) continue;
        std::string tag, description;
        uint16_t kind = 0, type = 0;
        if (!CBaseData::ReadLibPrgInfo(path, tag, description, kind, type)) continue;
        // Files with another tag or kind are passed over without a message. The file type is not
        // tested here: a row of unknown type is listed and then refused by ImportProgram.
        if (tag != CBaseData::k_strLibraryTag || !isLibraryKind(kind)) continue;
        // The search pattern guarantees the ending, so the subtraction cannot go below zero:
        // "PUMP.EXP" has 8 characters, less 4 gives "PUMP".
        const std::string title = name.substr(0, name.size() - std::string(k_strLibraryExtension).size());
        structLibraryRow row;
        row.strProgram = title;
        row.strKind = g_fProgramKindText(kind);
        row.strTarget = title;
        row.strDescription = description;
        row.strLibraryFile = name;
        // A file whose title is no valid name is still listed, marked, so that the user can type
        // another name for it.
        row.bTargetMarked = !g_fIsValidImportName(title);
        row.entry.FileType = type;
        row.entry.ProgType = kind;
        row.entry.Caption = title;
        row.entry.FileDesc = description;
        m_rows.push_back(std::move(row));
    }
}

bool CProgramImport::CheckEditedName(int row)
{
    // A row outside the list, the header row 0 included, gives false without a message.
    if (row < 1 || row > static_cast<int>(m_rows.size())) return false;
    structLibraryRow& r = m_rows[static_cast<size_t>(row - 1)];
    r.bTargetMarked = !g_fIsValidImportName(r.strTarget);
    if (r.bTargetMarked) inform(k_nMsgImportNameEdited, {r.strTarget});
    return !r.bTargetMarked;
}

structLibraryPass CProgramImport::Import()
{
    structLibraryPass pass;
    // Nothing is written into a project open read-only (the command asks for a copy first).
    if (m_project.IsReadOnly()) {
        // Returning before the loop also skips the summary, so this is the only message shown.
        inform(CProjCenter::k_nMsgReadOnly, {});
        return pass;
    }
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (!m_rows[i].bChecked) continue;
        ++pass.nChecked;
        // ImportProgram reports its own failures, so the pass only counts them.
        if (ImportProgram(static_cast<int>(i) + 1)) {
            ++pass.nDone;
            m_rows[i].bChecked = false;
        } else {
            ++pass.nFailed;
        }
    }
    // One save covers all imported rows; when none succeeded the project is neither saved nor the
    // bars refreshed.
    if (pass.nDone > 0) {
        m_host.SaveCurrentProject();
        m_host.RefreshWorkspaceBars();
    }
    summarise(k_nMsgImportSummary, k_nMsgImportNothingChosen, pass);
    return pass;
}

// The checks, the questions and the reading all come before SaveFile, so a refusal up to there
// leaves the project folder as it was. After that only InsertFileProp can refuse, and then the new
// file is deleted again.
bool CProgramImport::ImportProgram(int gridRow)
{
    if (gridRow < 1 || gridRow > static_cast<int>(m_rows.size())) return false;
    const structLibraryRow& row = m_rows[static_cast<size_t>(gridRow - 1)];
    // Changes go into a copy, so a failed import leaves the row ready for another try.
    structFileProp entry = row.entry;
    if (!g_fIsValidImportName(row.strTarget)) {
        inform(k_nMsgImportNameInvalid, {row.strProgram});
        return false;
    }
    const std::string name = g_fTrim(row.strTarget);
    entry.Caption = name;
    std::unique_ptr<CBaseData> program = programObject(entry.FileType);
    if (!program) {
        inform(k_nMsgImportUnknownType, {name});
        return false;
    }

    // A program of the same name in other letter case is replaced; its file
    // (as the project names it) receives the program.
    const structFileProp* existing = nullptr;
    if (m_project.IsCaptionUsed(name)) {
        if (!ask(k_nMsgImportReplace, name)) return false;
        for (const structFileProp& candidate : m_project.GetFileList())
            if (platform::g_fEqualsNoCase(candidate.Caption, name)) {
                // Points into the project's own list. That holds because this path updates the
                // entry in place and never inserts one.
                existing = &candidate;
                break;
            }
    }
    if (existing) {
        // The caption of the replaced entry is kept and only the type changes: a subroutine Pump
        // stored as Pump.LD and replaced by an IL program goes to Pump.IL. With equal types the
        // old path is used unchanged.
        structFileProp target = *existing;
        target.FileType = entry.FileType;
        entry.FileName = existing->FileType == entry.FileType ? existing->FileName : m_project.GetFilePath(target);
    } else {
        entry.FileName = m_project.GetFilePath(entry);
    }
    // GetFilePath gives nothing when the project has no folder or the name cannot be a file name.
    if (entry.FileName.empty()) {
        inform(k_nMsgImportNameInvalid, {row.strProgram});
        return false;
    }

    const std::string source = m_strFolder + row.strLibraryFile;
    // Set before OpenFile, because the source is in library form.
    program->SetLibOprMod();
    if (row.strLibraryFile.empty() || !withinSizeLimit(source) || !program->OpenFile(source)) {
        inform(k_nMsgImportDamaged, {name});
        return false;
    }
    // A new subroutine needs a free unit number; nothing is written without one.
    if (!existing && entry.ProgType == k_nProgSubroutine && m_project.AllocPOUID(false) < 0) {
        // AllocPOUID reserves nothing; it only tells whether a number is left, and InsertFileProp
        // picks the number later. A replaced program keeps its number and an interrupt program
        // needs none.
        inform(k_nMsgImportNoUnitFree, {name});
        return false;
    }
    // Switched off so that the file in the project folder is written in project form.
    program->SetLibOprMod(false);
    if (!program->SaveFile(entry.FileName)) {
        inform(k_nMsgImportWriteFailed, {name});
        return false;
    }
    entry.CreateTime = entry.LastModifyTime = m_project.Now();
    // Taken from the program just read, so one exported in encrypted form is entered as encrypted.
    entry.bCrypted = program->IsEncrypted() ? 1 : 0;
    entry.FileDesc = row.strDescription;

    if (existing) return replaceEntry(*existing, entry);

    entry.POUID = -1;
    // An interrupt program keeps the -1 set above; for a subroutine InsertFileProp puts the lowest
    // free number in its place.
    const bool interrupt = entry.ProgType == k_nProgInterrupt;
    if (!m_project.InsertFileProp(entry, interrupt)) {
        // Nothing of a refused program stays in the project folder.
        g_fSafeDelFile(entry.FileName);
        inform(k_nMsgImportNoUnitFree, {name});
        return false;
    }
    return true;
}

bool CProgramImport::replaceEntry(const structFileProp& existing, structFileProp incoming)
{
    // Starting from the existing entry keeps its file id, unit number and caption; only what the
    // import brings is changed.
    structFileProp updated = existing;
    updated.CreateTime = incoming.CreateTime;
    updated.LastModifyTime = incoming.LastModifyTime;
    updated.FileDesc = incoming.FileDesc;
    updated.bCrypted = incoming.bCrypted;
    const std::string oldPath = existing.FileName;
    if (existing.FileType != incoming.FileType) {
        updated.FileType = incoming.FileType;
        updated.FileName = incoming.FileName;
    }
    const int id = existing.nFileID;
    // The reference leads into the project's list and shows the new values once UpdateFileProp has
    // run, so the id, the old path and the old type are copied first.
    const structFileProp before = existing;
    m_project.UpdateFileProp(&before, &updated, true);
    // The old file goes only after the list names the new one, and only when the two paths differ.
    if (before.FileType != updated.FileType && oldPath != updated.FileName) g_fSafeDelFile(oldPath);
    // An open window still shows the replaced program; closing and reopening it by id loads the
    // new file.
    if (m_host.IsFileWindowOpen(id)) {
        m_host.CloseFileWindow(id);
        m_host.OpenFileByID(id);
    }
    return true;
}
