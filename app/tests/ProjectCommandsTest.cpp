/*
 * Exercises the project commands of CTarvikApp end to end against real files in a temporary
 * folder: creating, saving, saving under another name, opening, upgrading and closing a project.
 * CProjectCommandTest supplies the shared state: the app, a document host, a scripted prompter, a
 * registry and the folder m_dir. A test queues the answers it expects to need, runs a command,
 * then compares the return value, the prompted messages, the file list in memory and the bytes on
 * disk. Answers must be pushed before the command that asks, and m_prompter is cleared first where
 * earlier messages would spoil the comparison.
 */
#include "ProjectTestHost.h"

#include "app/KeyWord.h"
#include "app/RecentFileList.h"
#include "project/ProjectLock.h"
#include "defs/HWLexer.h"
#include "defs/InstLexer.h"
#include "model/ModCharacter.h"
#include "model/SimpleDatas.h"
#include "platform/PathUtil.h"
#include "defs/LexerCreater.h"
#include "model/DCenter.h"
#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"
#include "project/ProjCenter.h"
#include "model/ILData.h"
#include "model/RefData.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include "platform/tests/LastOf.h"
#include "platform/tests/ShownPrompts.h"

namespace {

// Expected messages are looked up by the same string ids the program uses, so a reworded string
// does not break a comparison.
std::string Text(unsigned id) { return g_fLoadString(id); }


// Counts the entries of one file type in the open project's list, so a test can tell a missing
// entry (0) from a duplicated one (2). A project must be open, as the list is dereferenced
// unchecked.
int CountType(const CTarvikApp& app, int fileType)
{
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const structFileProp& e : *app.GetFileList()) n += e.FileType == fileType;
    return n;
}

} // namespace

TEST_F(CProjectCommandTest, NewProjectLaysOutTheFolderWritesEveryFileAndOpensTheFirstProgram)
{
    // NewProject returns the full path of the project file, here the one inside Work/Pump.
    const std::string project = NewProject("Pump");
    ASSERT_TRUE(m_app.IsProjectOpen());
    EXPECT_EQ(m_app.GetProjectFilePath(), project);
    EXPECT_TRUE(Exists(project));
    for (const char* folder : {"POUS", "Release", "DATA", "Temp", "UpLoad"})
        EXPECT_TRUE(std::filesystem::is_directory(m_dir.File(std::string("Work/Pump/") + folder))) << folder;
    // The usage entry is listed in the project but is exempt from the check on disk; each other
    // entry must already have its file.
    for (const structFileProp& entry : *m_app.GetFileList())
        if (entry.FileType != k_nFileUsage) {
            EXPECT_TRUE(Exists(entry.FileName)) << entry.FileName;
        }
    EXPECT_EQ(m_app.RecentFileList()->GetEntry(0), project);
    ASSERT_NE(m_host.active, nullptr);
    // File id 1 is the main program; later tests rely on the same id to find it.
    EXPECT_EQ(m_host.active->GetFileID(), 1);
    EXPECT_EQ(m_host.active->GetTitle(), "MAIN");
    // The base folder is remembered for the next new project.
    std::string recent;
    ASSERT_TRUE(CResourceCenter::m_pSimpleDatas->Get("RecentProjPath", recent));
    // The remembered folder is the base folder, not the project's own, and it is stored with a
    // trailing slash.
    EXPECT_EQ(recent, m_dir.File("Work") + "/");
}

TEST_F(CProjectCommandTest, ASaveCutOffBetweenItsFilesLeavesAProjectThatOpensConsistent)
{
    // The second argument picks the default editor; with 1 the main program is an instruction list
    // file, which the search below needs in order to find it.
    const std::string project = NewProject("Pump", 1);
    std::string program, variables;
    for (const structFileProp& e : *m_app.GetFileList()) {
        if (e.FileType == k_nFileIL && e.ProgType == k_nProgMain) program = e.FileName;
        if (e.FileType == k_nFileGVT) variables = e.FileName;
    }
    ASSERT_FALSE(program.empty());
    ASSERT_FALSE(variables.empty());
    // The program changes; the save writes it, and the program dies before the
    // tables: in the middle of the next write, whose temporary file stays.
    struct CCutOff {};
    // The host calls this once the documents are saved and before the tables are. Throwing from
    // here leaves the disk as a killed process would: a new program beside old tables.
    m_host.fnAfterSavingDocuments = [&] {
        CILData changed;
        changed.SetText("LD M77\nOUT Y3\n");
        ASSERT_TRUE(changed.SaveFile(program));
        ASSERT_TRUE(platform::g_fWriteFileAtomic(variables + ".tmpK1lL3d", "half a table"));
        // Left by a run that died a while ago; one written just now may be another IDE's save under way.
        ASSERT_TRUE(platform::g_fWriteFileAtomic(variables + ".tmpN0wW1p", "a save under way"));
        // One minute beyond the limit puts the file clearly on the stale side, whatever time the
        // test itself takes.
        const auto longAgo = std::filesystem::file_time_type::clock::now()
                             - std::chrono::seconds(platform::k_nStaleWriteSeconds + 60);
        // Only the first temporary file is backdated. The second keeps the time of its writing, so
        // age is the one difference between the two when the project is opened.
        std::filesystem::last_write_time(variables + ".tmpK1lL3d", longAgo);
        throw CCutOff{};
    };
    m_app.GetProjCenter()->SetModified(true);
    EXPECT_THROW(m_app.SaveProject(0), CCutOff);
    // The hook would throw again at any later save, and it captures locals of this test by
    // reference while m_host outlives them.
    m_host.fnAfterSavingDocuments = nullptr;
    // Closing without finishing the save makes the next open start from what is on disk.
    m_app.CloseProject(false, true);

    // The next run opens it: the stray file goes, the cross reference agrees with the program.
    ASSERT_NE(m_app.OpenProject(project), nullptr) << testing::PrintToString(m_prompter.MessageTexts());
    EXPECT_FALSE(Exists(variables + ".tmpK1lL3d"));
    EXPECT_TRUE(Exists(variables + ".tmpN0wW1p")) << "a write under way lost its temporary file";
    EXPECT_TRUE(Exists(variables));
    // Linear search by element name; null entries are skipped, as GetAt may return them.
    auto uses = [](const CRefData& refs, const std::string& element) {
        for (int i = 0; i < refs.GetCount(); ++i)
            if (refs.GetAt(i) && refs.GetAt(i)->strElement == element) return true;
        return false;
    };
    // M77 occurs only in the program text written just before the cut, so finding it shows that
    // the cross reference was rebuilt from the program and not taken from the old table.
    EXPECT_TRUE(uses(*m_app.GetDCenter()->GetCrossRefData(), "M77"));
    // Reads the table back from disk as well: the repair has to reach the file, not just the data
    // in memory.
    CRefData stored;
    ASSERT_TRUE(stored.OpenFile(m_app.GetFileNameByType(k_nFileCrossRef)));
    EXPECT_TRUE(uses(stored, "M77"));
    EXPECT_TRUE(uses(stored, "Y3"));
}

TEST_F(CProjectCommandTest, AProjectFileDeletedOrDamagedBehindTheOpenProjectComesBackAtTheSave)
{
    // The bytes of the new project file are the reference: nothing in the project is edited
    // afterwards, so each rewrite must reproduce them exactly.
    const std::string project = NewProject("Pump");
    std::string held;
    ASSERT_TRUE(platform::g_fReadWholeFile(project, held));
    std::filesystem::remove(project);
    // Nothing else changed, and yet the project counts as modified: its file is gone.
    EXPECT_TRUE(m_app.GetProjCenter()->IsModified());
    ASSERT_TRUE(m_app.SaveCurrentProject()) << testing::PrintToString(m_prompter.MessageTexts());
    std::string written;
    ASSERT_TRUE(platform::g_fReadWholeFile(project, written));
    EXPECT_EQ(written, held);
    // Cut short behind the program's back: the save asks, and writes it whole.
    std::filesystem::resize_file(project, 100);
    // Queued before the save, because a damaged file, unlike a deleted one, is replaced only after
    // the user agrees.
    m_prompter.Push(platform::EnumPromptAnswer::Yes);
    ASSERT_TRUE(m_app.SaveCurrentProject());
    ASSERT_TRUE(platform::g_fReadWholeFile(project, written));
    EXPECT_EQ(written, held);
    // Reopening shows that the rewritten file is not just equal in bytes but also loads.
    m_app.CloseProject(false, true);
    EXPECT_NE(m_app.OpenProject(project), nullptr);
    EXPECT_TRUE(m_app.IsProjectOpen());
}

TEST_F(CProjectCommandTest, AFailedSaveSaysWhy)
{
    const std::string project = NewProject("Pump");
    // The path is that of the k_nFileSysBlock entry here, not of the k_nFileGVT table used in the
    // cut-off test.
    const std::string variables = m_app.GetFileNameByType(k_nFileSysBlock);
    ASSERT_FALSE(variables.empty());
    // A table whose place is taken by a folder cannot be replaced.
    std::filesystem::remove(variables);
    // An atomic write ends by renaming its temporary file onto the target. Renaming a file onto a
    // directory fails with EISDIR, which is the reason looked for in the message below.
    std::filesystem::create_directory(variables);
    // Marks the tables as changed, so that the save has a reason to write them and runs into the
    // folder.
    m_app.GetDCenter()->SetModifyFlag(true);
    m_prompter.Clear();
    EXPECT_FALSE(m_app.SaveCurrentProject());
    ASSERT_EQ(m_prompter.MessageTexts().size(), 1u);
    const std::string said = m_prompter.MessageTexts()[0];
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: the general failure text comes first and the reason follows it.
    EXPECT_EQ(said.rfind(Text(62200), 0), 0u) << said;
    EXPECT_NE(said.find(g_fWriteFailureText(EISDIR)), std::string::npos) << said;
    EXPECT_FALSE(g_fWriteFailureText(EISDIR).empty());
    // A full disk is said as such.
    EXPECT_EQ(g_fWriteFailureText(ENOSPC), "磁盘已满");
    // Also deletes an empty directory, so the path is free again when the fixture cleans up.
    std::filesystem::remove(variables);
}

TEST_F(CProjectCommandTest, ProjectNamesWithReservedCharactersAreRefused)
{
    // A dot is refused only at the front: ".hidden" fails while "my.project" passes. The other
    // refused names each hold one reserved character.
    struct Case {
        const char* name;
        bool accepted;
    } cases[] = {{"a:b", false}, {"x|y", false}, {".hidden", false}, {"a*b", false}, {"my.project", true}};
    for (const Case& c : cases) {
        m_prompter.Clear();
        // The dialog logic runs without a window. The calls follow the order of a user's steps:
        // initialise, choose the base folder, type the name, confirm.
        CProjProperty dialog(0, 0, "", "", "");
        dialog.OnInitDialog();
        dialog.OnFolderChosen(m_dir.File("Work"));
        dialog.OnChangeName(c.name);
        EXPECT_EQ(dialog.OnOK(), c.accepted) << c.name;
        if (!c.accepted) {
            // A refusal gives exactly one message, returns the focus to the name and leaves no
            // folder behind.
            EXPECT_EQ(m_prompter.MessageTexts(), std::vector<std::string>{Text(62778)}) << c.name;
            EXPECT_EQ(dialog.Focus(), CProjProperty::EnumFocus::Name);
            EXPECT_FALSE(Exists(m_dir.File(std::string("Work/") + c.name)));
        } else {
            // The project folder is the base folder plus the name, so "my.project" gives
            // Work/my.project. Model and library were never chosen and come from the defaults set
            // by OnInitDialog.
            EXPECT_EQ(dialog.m_strFolder, m_dir.File(std::string("Work/") + c.name));
            EXPECT_EQ(dialog.m_strPLCModel, dialog.ModelNames().front());
            EXPECT_EQ(dialog.m_strLibraryPath, m_dir.File("Config/QX310KA.so"));
        }
    }
}

TEST_F(CProjectCommandTest, AFolderThatHoldsAProjectIsRefusedAndAMissingRecentFolderFallsBack)
{
    std::filesystem::create_directories(m_dir.File("Work/Old"));
    // The file's name differs from the project's and its content is no project, so the refusal
    // rests on a .tvp file being in the folder, not on what it holds.
    ASSERT_TRUE(platform::g_fWriteFileAtomic(m_dir.File("Work/Old/other.tvp"), "x"));
    CProjProperty dialog(0, 0, "", "", "");
    dialog.OnInitDialog();
    dialog.OnFolderChosen(m_dir.File("Work"));
    dialog.OnChangeName("Old");
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(m_prompter.MessageTexts(), std::vector<std::string>{Text(62780)});
    EXPECT_EQ(dialog.Focus(), CProjProperty::EnumFocus::FolderButton);

    // The folder "gone" is never created, so the remembered path leads nowhere and the dialog must
    // fall back to the documents folder.
    CResourceCenter::m_pSimpleDatas->Set("RecentProjPath", m_dir.File("gone") + "/");
    CProjProperty fresh(0, 0, "", "", "");
    fresh.OnInitDialog();
    std::string documents = platform::g_fDocumentsDirectory();
    // The dialog keeps its base folder with a trailing slash, so the expected value needs exactly
    // one as well.
    if (documents.back() != '/') documents += "/";
    EXPECT_EQ(fresh.m_strBaseFolder, documents);
    // As long as no name is typed, the project folder equals the base folder.
    EXPECT_EQ(fresh.m_strFolder, documents);
}

TEST_F(CProjectCommandTest, OpeningTheOpenProjectAgainAsksNothingAndChangesNothing)
{
    const std::string project = NewProject();
    // With unsaved changes, an open that first closed the current project would have to ask about
    // saving. No prompt therefore shows that nothing was closed.
    m_app.SetProjectModified(true);
    CProjCenter* centre = m_app.GetProjCenter();
    m_prompter.Clear();
    // Null here does not mean that the project is closed: it is also the answer when the requested
    // project is already the open one.
    EXPECT_EQ(m_app.OpenProject(project), nullptr);
    EXPECT_TRUE(m_prompter.Prompts().empty());
    EXPECT_EQ(m_app.GetProjCenter(), centre);
}

TEST_F(CProjectCommandTest, ADamagedProjectFileKeepsTheOpenProjectAndSaysWhy)
{
    const std::string project = NewProject();
    std::string good;
    ASSERT_TRUE(platform::g_fReadWholeFile(project, good));
    std::string text;
    // The project file is UTF-16LE, so it is converted to UTF-8 for searching and cutting, and
    // converted back with a byte order mark for the damaged copies.
    ASSERT_TRUE(platform::g_fUtf16LEToUtf8(good, text));
    const size_t list = text.find("<file ");
    ASSERT_NE(list, std::string::npos);
    std::string noVersion = text;
    // 22 is the length of the whole element: 9 for the opening tag, 3 for the number and 10 for
    // the closing tag.
    noVersion.replace(noVersion.find("<Version>252</Version>"), 22, "");
    const size_t listLine = static_cast<size_t>(std::count(text.begin(), text.begin() + list, '\n')) + 1;
    // Each case pairs file bytes with the reason shown to the user. The random bytes are given
    // with an explicit length of 8, since the zero among them would otherwise end the string
    // early.
    struct Case {
        const char* name;
        std::string bytes;
        std::string reason; // the reason as the user reads it
    } cases[] = {
        {"empty", "", g_fLoadFilledString(64126, {"1"})},
        {"random", std::string("\x13\x9c\xff\x00\x41\xfe\x7f\x80", 8), Text(64125)},
        {"plain text", "this is no project\n", g_fLoadFilledString(64126, {"1"})},
        {"truncated", platform::g_fUtf8ToUtf16LEWithBom(text.substr(0, list + 10)),
         g_fLoadFilledString(64126, {std::to_string(listLine)})},
        {"no version", platform::g_fUtf8ToUtf16LEWithBom(noVersion), g_fLoadFilledString(64128, {"Version"})},
    };
    // The damaged file lies outside the open project's folder, so the two cannot be mistaken for
    // the same project.
    const std::string damaged = m_dir.File("Other/damaged.tvp");
    std::filesystem::create_directories(m_dir.File("Other"));
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::g_fWriteFileAtomic(damaged, c.bytes)) << c.name;
        // Set again in each round: if the failed open had saved or dropped the changes, the flag
        // checked below would be gone.
        m_app.SetProjectModified(true);
        CProjCenter* centre = m_app.GetProjCenter();
        m_prompter.Clear();
        EXPECT_EQ(m_app.OpenProject(damaged), nullptr) << c.name;
        // The open project is still open, unasked and unchanged.
        EXPECT_EQ(m_app.GetProjCenter(), centre) << c.name;
        EXPECT_EQ(m_app.GetProjectFilePath(), project) << c.name;
        EXPECT_TRUE(centre->IsModified()) << c.name;
        const std::vector<std::string> messages = m_prompter.MessageTexts();
        // Exactly one message also means that no question about saving came before the file was
        // found to be unreadable.
        ASSERT_EQ(messages.size(), 1u) << c.name;
        // In the UI's language, the file named once: no reader's developer text.
        EXPECT_EQ(messages[0], Text(62204) + "\n" + damaged + "\n" + c.reason) << c.name;
    }
    // The project's own file stays as it was.
    std::string after;
    ASSERT_TRUE(platform::g_fReadWholeFile(project, after));
    EXPECT_EQ(after, good);
}

TEST_F(CProjectCommandTest, OlderVersionsAreBroughtUpToDateWhenOpened)
{
    const std::string project = NewProject();
    // The inverter table and usage entries as an old version lacks them.
    auto entryOf = [&](int type) {
        for (const structFileProp& e : *m_app.GetFileList())
            if (e.FileType == type) return e;
        // A type that is not listed gives an empty entry. Results are copies, so those taken below
        // stay usable after the project is closed.
        return structFileProp{};
    };
    const structFileProp inverter = entryOf(k_nFileInverter);
    const structFileProp usage = entryOf(k_nFileUsage);
    m_app.CloseProject(false, true);
    std::string current;
    ASSERT_TRUE(platform::g_fUtf16LEToUtf8(
        [&] { std::string b; platform::g_fReadWholeFile(project, b); return b; }(), current));

    // A copy of the project file of another version, without the entries it lacks.
    auto writeVersion = [&](int version, bool dropInverter, bool dropUsage) {
        // Each call starts again from the untouched text, so one version's edits do not carry over
        // into the next.
        std::string text = current;
        text.replace(text.find("<Version>252</Version>"), 22, "<Version>" + std::to_string(version) + "</Version>");
        auto drop = [&](const structFileProp& e) {
            const std::string marker = "<file id=\"" + std::to_string(e.nFileID) + "\">";
            size_t begin = text.find(marker);
            ASSERT_NE(begin, std::string::npos);
            // The 7 is the length of the closing tag, so the erased range takes in the whole
            // entry.
            size_t end = text.find("</file>", begin) + 7;
            text.erase(begin, end - begin);
        };
        if (dropInverter) drop(inverter);
        if (dropUsage) drop(usage);
        ASSERT_TRUE(platform::g_fWriteFileAtomic(project, platform::g_fUtf8ToUtf16LEWithBom(text)));
        // Deleted whether or not its entry is dropped, so an inverter file found after an open was
        // made by that open, unless a test puts it back itself.
        std::filesystem::remove(inverter.FileName);
    };
    struct Case {
        int version;
        int inverters, usages;
    } cases[] = {{10, 1, 1}, {20, 1, 1}, {251, 1, 1}};
    for (const Case& c : cases) {
        // Version 10 lacks both entries, version 20 lacks only the usage entry, and 251 has both.
        // Each must end with exactly one of either, so an upgrade may neither miss an entry nor
        // add it twice.
        writeVersion(c.version, c.version <= 10, c.version <= 20);
        if (c.version == 251) {
            // The entry is still listed in this version, so its file is put back after
            // writeVersion removed it; an empty one is enough for the open.
            ASSERT_TRUE(platform::g_fWriteFileAtomic(inverter.FileName, "")) ; // kept on disk
        }
        m_prompter.Clear();
        m_prompter.Push(platform::EnumPromptAnswer::Yes); // the upgrade question
        EXPECT_NE(m_app.OpenProject(project), nullptr) << c.version;
        ASSERT_TRUE(m_app.IsProjectOpen()) << c.version;
        EXPECT_EQ(CountType(m_app, k_nFileInverter), c.inverters) << c.version;
        EXPECT_EQ(CountType(m_app, k_nFileUsage), c.usages) << c.version;
        if (c.version == 10) {
            EXPECT_TRUE(Exists(entryOf(k_nFileInverter).FileName));
        }
        // Written at once in the current version.
        std::string bytes, text;
        // Read from disk while the project is still open and without any save command, so the new
        // version number was written by the open itself.
        platform::g_fReadWholeFile(project, bytes);
        ASSERT_TRUE(platform::g_fUtf16LEToUtf8(bytes, text));
        EXPECT_NE(text.find("<Version>252</Version>"), std::string::npos) << c.version;
        m_app.CloseProject(false, true);
    }

    // Opened read-only (another IDE holds it), an old project is brought up
    // to date in this IDE's memory alone: its inverter table is listed, and
    // nothing is written.
    writeVersion(10, true, true);
    std::string before;
    ASSERT_TRUE(platform::g_fReadWholeFile(project, before));
    // Plays the other IDE. It has to take the lock before the open, and it keeps holding it until
    // the end of the test.
    CProjectLock other;
    ASSERT_EQ(other.Take(project), EnumProjectLock::Taken);
    m_prompter.Clear();
    // The order of the two answers matters: the upgrade is asked about first, the read-only open
    // second.
    m_prompter.Push(platform::EnumPromptAnswer::Yes); // the upgrade question
    m_prompter.Push(platform::EnumPromptAnswer::Yes); // open it read-only
    EXPECT_NE(m_app.OpenProject(project), nullptr);
    ASSERT_TRUE(m_app.IsProjectReadOnly());
    EXPECT_EQ(CountType(m_app, k_nFileInverter), 1);
    EXPECT_EQ(CountType(m_app, k_nFileUsage), 1);
    // The entry is in the list with a file name, but the file is not created: the counterpart of
    // the version 10 case above.
    EXPECT_FALSE(Exists(entryOf(k_nFileInverter).FileName));
    std::string after;
    ASSERT_TRUE(platform::g_fReadWholeFile(project, after));
    EXPECT_EQ(after, before);
    m_app.CloseProject(false, true);
}

TEST_F(CProjectCommandTest, AMissingModelLibraryFailsTheOpenWithItsMessage)
{
    const std::string project = NewProject();
    m_app.CloseProject(false, true);
    // The library goes only after the project was created and closed, since creating a project
    // needs it too.
    std::filesystem::remove(m_dir.File("Config/QX310KA.so"));
    m_prompter.Clear();
    EXPECT_EQ(m_app.OpenProject(project), nullptr);
    EXPECT_FALSE(m_app.IsProjectOpen());
    const std::string expected =
        "装载工程所选PLC主模块" + m_model + "的配置文件失败，" + Text(62901);
    EXPECT_EQ(m_prompter.MessageTexts(), std::vector<std::string>{expected});
}

TEST_F(CProjectCommandTest, SaveAsMakesAProjectFolderOfTheChosenNameAndCopiesTheFiles)
{
    NewProject();
    // A missing program file is skipped.
    std::string subroutine;
    for (const structFileProp& e : *m_app.GetFileList())
        if (e.ProgType == k_nProgSubroutine) subroutine = e.FileName;
    // Guards the setup: without a subroutine nothing would be removed, and the skipping of missing
    // files would go untested.
    ASSERT_FALSE(subroutine.empty());
    std::filesystem::remove(subroutine);
    // The extension is optional: "x/new.tvp" and "y/new" both name a project "new", giving
    // x/new/new.tvp and y/new/new.tvp. The second round copies from the project the first one
    // made.
    for (const char* chosen : {"x/new.tvp", "y/new"}) {
        std::filesystem::create_directories(m_dir.File(std::string(chosen).substr(0, 1)));
        // Replaces the file dialog: returning true confirms the choice, and the path goes back
        // through the reference.
        m_app.SetSaveAsChooser([&](const std::string&, std::string& path) {
            path = m_dir.File(chosen);
            return true;
        });
        ASSERT_TRUE(m_app.SaveProject(1)) << chosen << testing::PrintToString(m_prompter.MessageTexts());
        const std::string expected = m_dir.File(std::string(chosen).substr(0, 1) + "/new/new.tvp");
        EXPECT_EQ(m_app.GetProjectFilePath(), expected);
        EXPECT_TRUE(Exists(expected));
        EXPECT_EQ(m_app.RecentFileList()->GetEntry(0), expected);
        // Subroutines are left out of the check because one was deleted, and usage entries because
        // they need no file.
        for (const structFileProp& e : *m_app.GetFileList())
            if (e.ProgType != k_nProgSubroutine && e.FileType != k_nFileUsage) {
                EXPECT_TRUE(Exists(e.FileName)) << e.FileName;
            }
        // The open program moved with the project.
        EXPECT_EQ(m_host.active->GetPathName().rfind(m_dir.File(std::string(chosen).substr(0, 1) + "/new/"), 0), 0u);
    }
}

TEST_F(CProjectCommandTest, ACopyFailureOfSaveAsKeepsTheOldPath)
{
    const std::string project = NewProject();
    // A folder where the main program's copy should go: the copy cannot be made.
    structFileProp main;
    ASSERT_TRUE(m_app.GetFileProp(1, main));
    // Creates a directory bearing the exact name of the main program's copy. This also makes
    // ro/new/POUS, so the failure comes from this one file and not from a missing folder.
    std::filesystem::create_directories(m_dir.File("ro/new/POUS/" + platform::g_fFileNameOf(main.FileName)));
    m_app.SetSaveAsChooser([&](const std::string&, std::string& path) {
        path = m_dir.File("ro/new");
        return true;
    });
    EXPECT_FALSE(m_app.SaveProject(1));
    ASSERT_FALSE(m_prompter.MessageTexts().empty());
    EXPECT_EQ(g_fLastMessage(m_prompter).rfind("保存工程失败，错误原因为：", 0), 0u);
    EXPECT_EQ(m_app.GetProjectFilePath(), project);
    // A failure partway must not leave some entries pointing into the new folder: each named file
    // still lies under the old project.
    for (const structFileProp& e : *m_app.GetFileList())
        if (!e.FileName.empty()) {
            EXPECT_EQ(e.FileName.rfind(m_dir.File("Work/Pump/"), 0), 0u) << e.FileName;
        }
}

TEST_F(CProjectCommandTest, ARecentProjectThatNoLongerOpensIsRemoved)
{
    const std::string first = NewProject("One");
    const std::string second = NewProject("Two");
    // The newest project comes first, so "Two" is entry 0 and "One" is entry 1.
    ASSERT_EQ(m_app.RecentFileList()->Entries(), (std::vector<std::string>{second, first}));
    std::filesystem::remove_all(m_dir.File("Work/One"));
    m_prompter.Clear();
    // Command ids count up from 57616 for entry 0, so 57617 means "One", whose folder was just
    // deleted. The result is true because the command was handled, even though the project did not
    // open.
    EXPECT_TRUE(m_app.OnOpenRecentProject(57617));
    EXPECT_EQ(m_app.RecentFileList()->Entries(), std::vector<std::string>{second});
    // The list is in the profile: a new list reads the same.
    CRecentFileList again(m_registry);
    EXPECT_EQ(again.Entries(), std::vector<std::string>{second});
    // While monitoring, the command is not handled.
    m_host.monitoring = true;
    // Entry 0 is still a project that exists, so the refusal comes from monitoring alone.
    EXPECT_FALSE(m_app.OnOpenRecentProject(57616));
    EXPECT_FALSE(m_app.IsRecentProjectEnabled(57616));
}

TEST_F(CProjectCommandTest, TheOldLcdModelNameIsReplacedAndWrittenAtTheNextSave)
{
    const std::string project = NewProject();
    CProjCenter* centre = m_app.GetProjCenter();
    // Puts the old name into the open project as if it had been read from a file. The name is
    // replaced when asked for, and the save then writes the new one.
    centre->SetProjectInfo("RVNR-4410KG", "", centre->GetModelLibraryPath(), 0);
    std::string model;
    ASSERT_TRUE(m_app.GetPLCType(model));
    EXPECT_EQ(model, "QXNR-4410KG");
    ASSERT_TRUE(m_app.SaveCurrentProject()) << testing::PrintToString(m_prompter.MessageTexts());
    std::string bytes, text;
    platform::g_fReadWholeFile(project, bytes);
    ASSERT_TRUE(platform::g_fUtf16LEToUtf8(bytes, text));
    EXPECT_NE(text.find("<VKRModal>QXNR-4410KG</VKRModal>"), std::string::npos);
}

TEST_F(CProjectCommandTest, TemplatesHelpIdsTitlesAndNewFiles)
{
    for (int type : {8, 5, 12, 9, -1}) EXPECT_EQ(m_app.GetDocTemplate(type), nullptr) << type;
    for (int type : {0, 1, 2, 3, 4, 6, 7, 10, 11}) EXPECT_NE(m_app.GetDocTemplate(type), nullptr) << type;
    // Several dialogs share one help page, so different ids may map to the same number. An id
    // without a mapping, such as 500, comes back unchanged.
    struct { int from, to; } ids[] = {{202, 201}, {295, 201}, {262, 261}, {290, 192}, {326, 332}, {327, 332}, {500, 500}};
    for (auto& c : ids) EXPECT_EQ(CTarvikApp::SetDialogHelpID(c.from), c.to);

    std::string model;
    // With no project open there is no model to report and no title to build from a file id.
    EXPECT_FALSE(m_app.GetPLCType(model));
    EXPECT_EQ(m_app.BuildDocTitle(1, -1), "");
    EXPECT_EQ(m_app.BuildDocTitle(1, 0), Text(63459));

    NewProject("Sfc", 2); // SFC is the default editor
    // An SFC subroutine is requested, but the entry created is a ladder file, as the check on its
    // type shows.
    const int id = m_app.NewFile(k_nProgSubroutine, k_nFileSFC, false);
    structFileProp entry;
    ASSERT_TRUE(m_app.GetFileProp(id, entry));
    EXPECT_EQ(entry.FileType, k_nFileLD);
    EXPECT_TRUE(Exists(entry.FileName));
    for (const structFileProp& e : *m_app.GetFileList()) {
        if (e.FileType == k_nFileDataBlock) {
            EXPECT_EQ(m_app.BuildDocTitle(e.nFileID, -1), Text(62186));
        }
        if (e.FileType == k_nFileCrossRef) {
            EXPECT_EQ(m_app.BuildDocTitle(e.nFileID, -1), Text(62188));
        }
        if (e.FileType == k_nFileUsage) {
            EXPECT_EQ(m_app.BuildDocTitle(e.nFileID, -1), Text(62837));
        }
    }
    // Having a data object and having a document template are separate matters: 5, 8 and 12 have
    // only the former, and 10 only the latter.
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12}) EXPECT_NE(m_app.CreateDataObject(type), nullptr) << type;
    EXPECT_EQ(m_app.CreateDataObject(10), nullptr);
}

TEST_F(CProjectCommandTest, MonitorTableMenuAndAddingAnElement)
{
    NewProject();
    // The table must exist before the menu is built, so that it takes up a slot.
    const int table = m_app.NewFile(k_nProgNone, k_nFileMonitor, false);
    auto menu = m_app.BuildMonitorTableMenu();
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(menu[0].nCommandId, 33074);
    // Slots and menu items run in parallel: the last item belongs to the table just added, and a
    // slot without a table holds file id 0.
    EXPECT_EQ(m_app.MonitorMenuSlots()[menu.size() - 1].nFileId, table);
    EXPECT_EQ(m_app.MonitorMenuSlots()[7].nFileId, 0);
    // 33081 is 33074 + 7, the command of slot 7, which was found empty above.
    EXPECT_FALSE(m_app.AddToMonitorTable(33081, "D0", 0)); // a slot without a table
    ASSERT_TRUE(m_app.AddToMonitorTable(g_fLastOf(menu).nCommandId, "D10", 1));
    std::string path;
    ASSERT_TRUE(m_app.GetFilePathByID(table, path));
    // Loading the file afresh shows that adding the element left a table that can still be read.
    auto data = m_app.CreateDataObject(k_nFileMonitor);
    ASSERT_TRUE(data->OpenFile(path));
}

TEST_F(CProjectCommandTest, VerifiersComeFromTheCompilerFactoryAndGoWithTheModel)
{
    EXPECT_EQ(m_app.GetILVerifier(), nullptr); // no project
    NewProject();
    EXPECT_EQ(m_app.GetILVerifier(), nullptr); // no compiler library
    int made = 0, released = 0;
    // Only the addresses matter: they give two distinct non-null values to recognise the verifiers
    // by, and no verifier is called through them here.
    static char il, db;
    structCompilerFactory factory;
    unsigned lastD = 0;
    factory.fnCreateILVerifier = [&](platform::TargetId, CDCenter* centre) {
        ++made;
        EXPECT_EQ(centre->GetHardwareLexer(), m_app.GetHWLexer());
        return reinterpret_cast<IExecuter*>(&il);
    };
    // Keeps the size passed in, so that the check below can tell a real limit of the model from
    // the initial 0.
    factory.fnCreateDBVerifier = [&](platform::TargetId, unsigned d, unsigned) {
        ++made;
        lastD = d;
        return reinterpret_cast<IExecuter*>(&db);
    };
    factory.fnReleaseVerifier = [&](IExecuter*) { ++released; };
    m_app.SetCompilerFactory(factory);
    IExecuter* first = m_app.GetILVerifier();
    EXPECT_EQ(first, reinterpret_cast<IExecuter*>(&il));
    EXPECT_EQ(m_app.GetILVerifier(), first);
    EXPECT_EQ(m_app.GetDBVerifier(), reinterpret_cast<IExecuter*>(&db));
    EXPECT_GT(lastD, 0u);
    // Three requests made two verifiers: the second request for the instruction list verifier
    // returned the one already held.
    EXPECT_EQ(made, 2);
    // Loading the lexers again, even from the same file, releases both verifiers, since they were
    // made for the lexers being replaced.
    EXPECT_TRUE(m_app.LoadModelLexers(m_app.GetHardwareFile()));
    EXPECT_EQ(released, 2);
    // A load that fails must still leave the app with a hardware lexer.
    EXPECT_FALSE(m_app.LoadModelLexers(m_dir.File("Config/none.so")));
    EXPECT_NE(m_app.GetHWLexer(), nullptr);
}

// The keyword table the variable tables check names against comes with the
// program and holds every instruction of the model, as instruction list
// writes it; nothing is said while it loads.
TEST_F(CProjectCommandTest, TheKeywordTableHoldsEveryInstructionOfTheModel)
{
    NewProject();
    CKeyWord* keywords = m_app.GetKeyWord();
    ASSERT_NE(keywords, nullptr);
    // The streamed text is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(m_prompter.MessageTexts().empty()) << m_prompter.MessageTexts().front();
    ASSERT_FALSE(m_app.InstructionNames().empty());
    for (const std::string& name : m_app.InstructionNames())
        EXPECT_TRUE(keywords->IsKeyWord(name)) << name;
    // Lower case "mov" must match as well: the lookup ignores case.
    for (const char* word : {"LD>=", "mov", "TON", "CRC16"})
        EXPECT_TRUE(keywords->IsKeyWord(word)) << word;
    // The match is on the whole word: "LD0" is free to use although it begins with an instruction.
    for (const char* word : {"start", "LD0", "count"})
        EXPECT_FALSE(keywords->IsKeyWord(word)) << word;
    EXPECT_EQ(m_app.GetKeyWord(), keywords);

    CKeyWord table;
    EXPECT_TRUE(table.LoadXMLSettingsFromBuffer("<KeyWords><Key>LD</Key><Key>OUT</Key></KeyWords>"));
    EXPECT_TRUE(table.IsKeyWord("ld"));
    // The element is not closed, so loading fails, and the two keywords loaded before are kept.
    EXPECT_FALSE(table.LoadXMLSettingsFromBuffer("<KeyWords>"));
    EXPECT_EQ(table.GetCount(), 2u);
}

TEST_F(CProjectCommandTest, ModelChangeInThePropertiesAsksOrRefusesAnEncryptedProject)
{
    // A second library gives the dialog another model to switch to; with only one there would be
    // no change to refuse.
    std::filesystem::copy_file(std::string(TARVIK_CONFIG_DIR) + "/QX310KB.so", m_dir.File("Config/QX310KB.so"));
    struct Case {
        bool encrypted;
        unsigned expected;
    } cases[] = {{false, 63245}, {true, 62867}};
    for (const Case& c : cases) {
        m_prompter.Clear();
        // Declines the question about changing the model, so OnOK returns false both when it asks
        // and when it refuses outright; the message tells the two apart.
        m_prompter.Push(platform::EnumPromptAnswer::No);
        PLCLibList libraries;
        ILexerCreater().SupportedQuery(m_dir.File("Config"), libraries);
        ASSERT_EQ(libraries.size(), 2u);
        std::string current, other;
        // The conditional chooses which string to assign to, so the two names are sorted out by
        // library path, whatever order the query returns them in.
        for (const structPLCLib& lib : libraries)
            (lib.strLibraryPath == m_dir.File("Config/QX310KA.so") ? current : other) = lib.strModuleName;
        CProjProperty dialog(1, 0, current, "", m_dir.File("Work/Pump/Pump.tvp"));
        dialog.SetHasEncryptedProgram(c.encrypted);
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.m_strName, "Pump.tvp");
        EXPECT_FALSE(dialog.NameEnabled());
        ASSERT_TRUE(dialog.SelectModel(other));
        EXPECT_FALSE(dialog.OnOK());
        // Whether the model has encryption decides; a model with it only asks.
        IHWLexer* hw = nullptr;
        IInstLexer* inst = nullptr;
        ASSERT_TRUE(ILexerCreater().CreateVKRLexer(m_dir.File("Config/QX310KB.so"), hw, inst));
        // Zeroed first, so that a field the lexer does not fill reads as 0.
        structModCharacter record{};
        hw->GetModCharacter(&record);
        // Both lexers belong to the caller here and are released once the record is filled.
        hw->ReleaseLexer();
        inst->ReleaseLexer();
        // An unencrypted project always gets the question 63245. An encrypted one is refused with
        // 62867 if the new model's CryptSupport is 0, and otherwise gets the same question.
        const unsigned expected = c.encrypted && record.CryptSupport == 0 ? 62867u : 63245u;
        EXPECT_EQ(m_prompter.MessageTexts(), std::vector<std::string>{Text(expected)});
    }
}

TEST_F(CProjectCommandTest, AProjectNamedOnTheCommandLineOpensAndOneThatFailsEndsTheStart)
{
    const std::string project = NewProject();
    // The fixture's app has to let go of the project before another instance opens it.
    m_app.ExitInstance();
    structStartupOptions options;
    options.strProgramPath = m_dir.File("bin/Tarvik");
    options.nStartPauseMs = 0;
    options.pRegistry = &m_registry;
    options.nSystemLangID = 2052;
    options.strDataHome = m_dir.File("share");
    options.arguments = {project};
    {
        // The inner scope ends this host and app before the second start. The host is declared
        // first, so it is destroyed after the app that uses it.
        CListDocumentHost host;
        CTarvikApp app;
        ASSERT_TRUE(app.InitInstance(host, options));
        EXPECT_TRUE(app.IsProjectOpen());
        EXPECT_EQ(app.GetProjectFilePath(), project);
        ASSERT_NE(host.active, nullptr);
        EXPECT_EQ(host.active->GetFileID(), 1);
        app.ExitInstance();
    }
    // Only the path changes; the other options are those of the start that worked, so the missing
    // file alone makes this one fail.
    options.arguments = {m_dir.File("Work/none.tvp")};
    CListDocumentHost host;
    CTarvikApp app;
    m_prompter.Clear();
    EXPECT_FALSE(app.InitInstance(host, options));
    EXPECT_EQ(g_fLastMessage(m_prompter).rfind(Text(62204) + "\n", 0), 0u);
    app.ExitInstance();
}

TEST_F(CProjectCommandTest, AForeignProgramProjectAsksForTheFileFirstAndMakesABareILProject)
{
    {
        CProjProperty dialog(CProjProperty::k_nModeForeign, 0, "", "", "");
        dialog.OnInitDialog();
        EXPECT_EQ(Text(63162), dialog.Title());
        EXPECT_EQ(1, dialog.m_nDefaultEditor);
        dialog.m_nModelSel = -1;  // missing too, but the file is named first
        // Blanks alone count as no file name.
        dialog.m_strForeignFile = "   ";
        EXPECT_FALSE(dialog.OnOK());
        EXPECT_EQ(std::vector<std::string>{Text(63366)}, m_prompter.MessageTexts());
        EXPECT_EQ(CProjProperty::EnumFocus::ForeignFile, dialog.Focus());
    }
    m_prompter.Clear();
    const std::string source = m_dir.File("plant.wpg");  // its content is the import job's to check
    // Stands in for showing the dialog: it fills in the fields and returns the result of OnOK,
    // which decides whether the project is made.
    m_app.SetProjPropertyRunner([&](CProjProperty& dialog) {
        dialog.OnInitDialog();
        dialog.OnFolderChosen(m_dir.File("Work"));
        dialog.OnChangeName("Plant");
        // The blanks around the path must be gone by the time it reaches GetMitsFile, which is
        // compared with the bare path below.
        dialog.m_strForeignFile = " " + source + " ";
        return dialog.OnOK();
    });
    std::string text;
    ASSERT_TRUE(m_app.NewProjectFromMitsFile(CProjProperty::k_nModeForeign, text)) << testing::PrintToString(m_prompter.MessageTexts());
    ASSERT_TRUE(m_app.IsProjectOpen());
    EXPECT_EQ(m_dir.File("Work/Plant/Plant.tvp"), m_app.GetProjectFilePath());
    EXPECT_EQ(1, m_app.GetProjCenter()->GetDefaultEditor());
    EXPECT_EQ(source, m_app.GetDCenter()->GetMitsFile());
    // A bare project has the main program and the tables, but no subroutines or other program
    // kinds; the single instruction list file counted below is that main program.
    for (const structFileProp& entry : *m_app.GetFileList())
        EXPECT_TRUE(entry.ProgType == k_nProgMain || entry.ProgType == k_nProgNone) << entry.Caption;
    EXPECT_EQ(1, CountType(m_app, k_nFileIL));
    // Filled by the job: nothing is opened and the recent list waits for it.
    EXPECT_EQ(nullptr, m_host.active);
    EXPECT_EQ(0, m_app.RecentFileList()->GetCount());
}
