// The project centre's file list: default files, captions, unit numbers,
// paths in the project folder, removal and renaming.

#include "ProjectTestSupport.h"

#include "model/DCenter.h"
#include "platform/PathUtil.h"

#include <fstream>
#include <vector>
#include "platform/tests/LastOf.h"
#include "platform/tests/ShownPrompts.h"

namespace {

// Checks how a CProjCenter keeps its file list, by driving its public methods and reading the
// entries back. Tests on CProjectTest build complete default projects through MakeNewProject in a
// real folder, so they can also look at what is on disk. Tests on CProjCenterList start from an
// empty centre with a made-up project path, a fixed clock and a scripted prompter, and add only
// the entries they need. Whole lists are compared row by row against tables of this struct, while
// single entries are fetched by id and examined field by field.
struct Expected {
    int id;
    int fileType;
    int progType;
    const char* caption;
    int pouid;
    const char* relativePath; // "" for none
};

// Compares by position, so the order of the list is part of what is checked. The size check must
// come first and must be an ASSERT: the list iterator advances once per expected row and would run
// past the end of a shorter list. A failed ASSERT leaves only this helper, and the calling test
// goes on.
void ExpectList(const CProjCenter& centre, const std::string& folder, const std::vector<Expected>& expected)
{
    const FilePropList& list = centre.GetFileList();
    ASSERT_EQ(expected.size(), list.size());
    auto it = list.begin();
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.caption);
        EXPECT_EQ(e.id, it->nFileID);
        EXPECT_EQ(e.fileType, it->FileType);
        EXPECT_EQ(e.progType, it->ProgType);
        EXPECT_EQ(e.caption, it->Caption);
        EXPECT_EQ(e.pouid, it->POUID);
        // An empty relativePath begins with the terminating zero, so the row then expects an empty
        // FileName. Otherwise the parts are joined: folder "/projects/Demo" and "POUS/MAIN.LD"
        // give "/projects/Demo/POUS/MAIN.LD".
        EXPECT_EQ(*e.relativePath ? folder + "/" + e.relativePath : std::string(), it->FileName);
        EXPECT_EQ("", it->Author);
        // Both times must equal this fixed stamp, so a centre handed to this helper needs a time
        // source that returns exactly this string.
        EXPECT_EQ("2024-05-06 07:08:09", it->CreateTime);
        EXPECT_EQ("2024-05-06 07:08:09", it->LastModifyTime);
        ++it;
    }
}

// A centre with a project path but no files on disk.
class CProjCenterList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The prompter is reached through a global pointer, so messages raised by the centre land
        // in m_prompter, where a test can count them. TearDown has to clear the pointer because
        // m_prompter is destroyed with the fixture.
        platform::g_fSetPrompter(&m_prompter);
        m_centre.SetTimeSource([] { return std::string("2024-05-06 07:08:09"); });
        m_centre.SetProjectFilePath("/projects/Demo/Demo.tvp");
    }
    void TearDown() override { platform::g_fSetPrompter(nullptr); }

    // Returns the new entry's file id, which the tests keep as their handle. With wizard set, the
    // unit number comes from a separate range that starts at 257.
    int AddSub(bool wizard = false) { return m_centre.AddFile(k_nFileLD, k_nProgSubroutine, wizard); }
    // Edits a copy and writes it back as both the old and the new entry, since the entry is found
    // by its file id. Unlike RenameFile, this leaves the stored path as it was, so a test can set
    // up a caption that RenameFile might refuse or change.
    void SetCaption(int id, const std::string& caption)
    {
        structFileProp entry;
        ASSERT_TRUE(m_centre.GetFileProp(id, entry));
        entry.Caption = caption;
        m_centre.UpdateFileProp(&entry, &entry, true);
    }
    void SetUnit(int id, int pouid)
    {
        structFileProp entry;
        ASSERT_TRUE(m_centre.GetFileProp(id, entry));
        entry.POUID = pouid;
        m_centre.UpdateFileProp(&entry, &entry, true);
    }

    platform::CScriptedPrompter m_prompter;
    CProjCenter m_centre;
};

} // namespace

TEST_F(CProjectTest, NewProjectWithLadderHoldsTheTenDefaultFilesInOrder)
{
    CProjCenter centre;
    MakeNewProject(centre);
    // MAIN and SBR_1 both hold unit number 0 without a clash, because the main program is not
    // counted when subroutines are numbered. The cross-reference and usage tables name the same
    // file on disk, which matters when one of them is removed.
    ExpectList(centre, m_project.Path(),
               {{1, k_nFileLD, k_nProgMain, "MAIN", 0, "POUS/MAIN.LD"},
                {2, k_nFileLD, k_nProgSubroutine, "SBR_1", 0, "POUS/SBR_1.LD"},
                {3, k_nFileLD, k_nProgInterrupt, "INT_1", -1, "POUS/INT_1.LD"},
                {4, k_nFileGVT, k_nProgNone, "全局变量表", -1, "POUS/GlobalVarTbl.GVT"},
                {5, k_nFileMonitor, k_nProgNone, "EMT_1", -1, "DATA/EMT_1.CMT"},
                {6, k_nFileDataBlock, k_nProgNone, "数据块", -1, "DATA/DatBlock.DB"},
                {7, k_nFileSysBlock, k_nProgNone, "系统块", -1, "DATA/SysCfgInfo.SSC"},
                {8, k_nFileCrossRef, k_nProgNone, "交叉引用表", -1, "DATA/CrossRefTbl.CRS"},
                {9, k_nFileUsage, k_nProgNone, "元件浏览表", -1, "DATA/CrossRefTbl.CRS"},
                {10, k_nFileInverter, k_nProgNone, "变频器子程序库配置表", -1, "POUS/AnyDrvTbl.adt"}});
    // Ids run from 1 to 10, so the next is 11. The two counters stand at 1 for the single default
    // subroutine and the single default interrupt program.
    EXPECT_EQ(11, centre.GetNextFileID());
    EXPECT_EQ(1, centre.GetSubCounter());
    EXPECT_EQ(1, centre.GetIntCounter());
    EXPECT_EQ("RT2.0", centre.GetCPUVersion());
    // A new project counts as modified from the start, so its first save is not skipped as
    // unnecessary.
    EXPECT_TRUE(centre.IsModified());
    for (const char* folder : {"POUS", "DATA", "Temp", "Release", "UpLoad"})
        EXPECT_TRUE(platform::g_fPathIsDirectory(m_project.File(folder))) << folder;
}

TEST_F(CProjectTest, DefaultEditorChoosesTheKindOfTheMainProgram)
{
    struct {
        int editor;
        int mainType;
        // Editor 2 is the case where the two types differ: the main program is SFC, while the
        // subroutine and the interrupt program fall back to LD.
        int subType;
    } cases[] = {{0, k_nFileLD, k_nFileLD}, {1, k_nFileIL, k_nFileIL}, {2, k_nFileSFC, k_nFileLD}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editor);
        CProjCenter centre;
        MakeNewProject(centre, "QX310KA", c.editor);
        std::vector<int> types;
        for (const structFileProp& entry : centre.GetFileList())
            types.push_back(entry.FileType);
        // Guards the three index accesses below, which would read outside the vector if too few
        // files had been made.
        ASSERT_GE(types.size(), 3u);
        EXPECT_EQ(c.mainType, types[0]);
        EXPECT_EQ(c.subType, types[1]);
        EXPECT_EQ(c.subType, types[2]);
    }
    CProjCenter centre;
    // Editor 3 has no matching kind of program, so creation reports failure and leaves the list
    // empty instead of half filled.
    centre.SetProjectInfo("QX310KA", "", "", 3);
    EXPECT_FALSE(centre.CreateDefaultFiles(true));
    EXPECT_TRUE(centre.GetFileList().empty());
}

TEST_F(CProjectTest, ProjectWithoutSubprogramsHasOnlyMainAndTables)
{
    CProjCenter centre;
    MakeNewProject(centre, "QX310KA", 1, false);
    // The ten default files less the subroutine and the interrupt program leave eight. Their ids
    // close up to 1 to 8, so the next id is 9, and editor 1 gives the main program the extension
    // IL.
    ASSERT_EQ(8u, centre.GetFileList().size());
    EXPECT_EQ("MAIN", centre.GetFileList().front().Caption);
    EXPECT_EQ(m_project.File("POUS/MAIN.IL"), centre.GetFileList().front().FileName);
    EXPECT_EQ(0, centre.GetSubCounter());
    EXPECT_EQ(9, centre.GetNextFileID());
}

TEST_F(CProjectTest, TheLcdModelAlsoGetsAScreenAndTheLcdConfiguration)
{
    CProjCenter centre;
    // The model name is given in lower case and still brings the two LCD entries. They follow the
    // ten usual files, so the screen sits at index 10 with id 11, and the configuration is last.
    MakeNewProject(centre, "qxnr-4410kg");
    const FilePropList& list = centre.GetFileList();
    ASSERT_EQ(12u, list.size());
    auto screen = std::next(list.begin(), 10);
    EXPECT_EQ(11, screen->nFileID);
    EXPECT_EQ(k_nFileLcdScreen, screen->FileType);
    EXPECT_EQ("画面_1", screen->Caption);
    EXPECT_EQ(1, screen->POUID);
    EXPECT_EQ(m_project.File("DATA/LcdWnd1.LSC"), screen->FileName);
    EXPECT_EQ(k_nFileLcdConfig, g_fLastOf(list).FileType);
    EXPECT_EQ("系统设定", g_fLastOf(list).Caption);
    EXPECT_EQ(m_project.File("DATA/LcdCfg.LSC"), g_fLastOf(list).FileName);
}

TEST_F(CProjCenterList, SubroutineCaptionIsTheFirstFreeIgnoringCase)
{
    int first = AddSub();
    int second = AddSub();
    // Traces the search for a free caption: SBR_1 is taken, SBR_2 collides with "sbr_2" when case
    // is ignored, so the third subroutine becomes SBR_3.
    SetCaption(second, "sbr_2");
    int third = AddSub();
    structFileProp entry;
    ASSERT_TRUE(m_centre.GetFileProp(third, entry));
    EXPECT_EQ("SBR_3", entry.Caption);

    // Removal frees the caption but not the id or the count. After four additions and one removal
    // the counter is 4 and the next id is 5, so an id is not handed to a second file.
    m_centre.RemoveFile(first);
    int fourth = AddSub();
    ASSERT_TRUE(m_centre.GetFileProp(fourth, entry));
    EXPECT_EQ("SBR_1", entry.Caption);
    EXPECT_EQ(4, m_centre.GetSubCounter());
    EXPECT_EQ(5, m_centre.GetNextFileID());
}

TEST_F(CProjCenterList, ProgramCaptionsShareOneNameSpace)
{
    // An interrupt program renamed to SBR_1 takes that name from the subroutines.
    int interrupt = m_centre.AddFile(k_nFileIL, k_nProgInterrupt);
    SetCaption(interrupt, "SBR_1");
    structFileProp entry;
    ASSERT_TRUE(m_centre.GetFileProp(AddSub(), entry));
    EXPECT_EQ("SBR_2", entry.Caption);
    // Monitor captions are counted among monitor tables only.
    int monitor = m_centre.AddFile(k_nFileMonitor, k_nProgNone);
    // "EMT_1" is free although other entries exist, and the second monitor table then moves on to
    // "EMT_2".
    ASSERT_TRUE(m_centre.GetFileProp(monitor, entry));
    EXPECT_EQ("EMT_1", entry.Caption);
    ASSERT_TRUE(m_centre.GetFileProp(m_centre.AddFile(k_nFileMonitor, k_nProgNone), entry));
    EXPECT_EQ("EMT_2", entry.Caption);
}

TEST_F(CProjCenterList, UnitNumbersTakeTheSmallestFreeNumber)
{
    int a = AddSub(), b = AddSub(), c = AddSub();
    // Occupies 0, 1 and 3, so the gap at 2 is the smallest free number. Wizard subroutines are
    // searched from 257 and do not see that gap.
    SetUnit(a, 0);
    SetUnit(b, 1);
    SetUnit(c, 3);
    EXPECT_EQ(2, m_centre.AllocPOUID(false));
    EXPECT_EQ(257, m_centre.AllocPOUID(true));
    int wizard = AddSub(true);
    structFileProp entry;
    ASSERT_TRUE(m_centre.GetFileProp(wizard, entry));
    EXPECT_EQ(257, entry.POUID);
    // AllocPOUID only looks up a number and reserves nothing: 257 moves on to 258 once an entry
    // really holds it, while the ordinary answer is still 2.
    EXPECT_EQ(258, m_centre.AllocPOUID(true));
    EXPECT_EQ(2, m_centre.AllocPOUID(false));
    // The main program's 0 and interrupts' -1 take no part.
    CProjCenter other;
    other.AddFile(k_nFileLD, k_nProgMain);
    other.AddFile(k_nFileLD, k_nProgInterrupt);
    EXPECT_EQ(0, other.AllocPOUID(false));
}

TEST_F(CProjCenterList, SixtyFiveSubroutinesLeaveTheLastWithoutANumber)
{
    for (int i = 0; i < 64; ++i)
        AddSub();
    // Ordinary subroutines have the 64 numbers 0 to 63. Once all are held, -1 says that none is
    // free, yet AddFile still adds the 65th with that value.
    EXPECT_EQ(-1, m_centre.AllocPOUID(false));
    int last = AddSub();
    structFileProp entry;
    ASSERT_TRUE(m_centre.GetFileProp(last, entry));
    EXPECT_EQ(-1, entry.POUID);
    EXPECT_EQ("SBR_65", entry.Caption);
    // An insert that needs a number fails and adds nothing.
    structFileProp imported;
    imported.FileType = k_nFileIL;
    imported.ProgType = k_nProgSubroutine;
    imported.Caption = "IMPORTED";
    size_t before = m_centre.GetFileList().size();
    EXPECT_FALSE(m_centre.InsertFileProp(imported, false));
    EXPECT_EQ(before, m_centre.GetFileList().size());
    // With true, the entry is accepted even though no unit number is free. Its id is written back
    // into the caller's struct, and 66 shows that the refused insert used up no id.
    EXPECT_TRUE(m_centre.InsertFileProp(imported, true));
    EXPECT_EQ(66, imported.nFileID);
}

TEST_F(CProjCenterList, ScreensAreNumberedUpTo253)
{
    int first = m_centre.AddFile(k_nFileLcdScreen, k_nProgNone);
    // Starts at 2 because the first screen was added above. An id of 0 is AddFile's sign of
    // failure, so each addition is checked against it.
    for (int i = 2; i <= 253; ++i)
        ASSERT_NE(0, m_centre.AddFile(k_nFileLcdScreen, k_nProgNone));
    int nextID = m_centre.GetNextFileID();
    // The 254th screen is refused with one warning. The list size and the next id stay as they
    // were, so a refusal leaves no gap in the ids.
    EXPECT_EQ(0, m_centre.AddFile(k_nFileLcdScreen, k_nProgNone));
    ASSERT_EQ(1u, m_prompter.MessageTexts().size());
    EXPECT_EQ("画面最多253个", g_fMessageAt(m_prompter, 0));
    EXPECT_EQ(platform::EnumPromptIcon::Warning, g_fPromptAt(m_prompter, 0).icon);
    EXPECT_EQ(253u, m_centre.GetFileList().size());
    EXPECT_EQ(nextID, m_centre.GetNextFileID());
    // A removed screen's number is free again.
    m_centre.RemoveFile(first);
    structFileProp entry;
    ASSERT_TRUE(m_centre.GetFileProp(m_centre.AddFile(k_nFileLcdScreen, k_nProgNone), entry));
    EXPECT_EQ(1, entry.POUID);
    EXPECT_EQ("画面_1", entry.Caption);
    EXPECT_EQ("/projects/Demo/DATA/LcdWnd1.LSC", entry.FileName);
}

// Programs and monitor tables are named after their caption, but a screen takes its file name from
// its unit number: "画面_7" with number 7 becomes LcdWnd7.LSC. A subroutine whose file type has no
// program extension keeps the bare caption, as "Odd" shows.
TEST_F(CProjCenterList, PathsFollowTheNamingRules)
{
    struct {
        int fileType;
        int progType;
        const char* caption;
        int pouid;
        const char* path;
    } cases[] = {
        {k_nFileIL, k_nProgSubroutine, "Motor", 0, "/projects/Demo/POUS/Motor.IL"},
        {k_nFileSFC, k_nProgMain, "MAIN", 0, "/projects/Demo/POUS/MAIN.SFC"},
        {k_nFileGVT, k_nProgSubroutine, "Odd", 0, "/projects/Demo/POUS/Odd"},
        {k_nFileMonitor, k_nProgNone, "MyTab", -1, "/projects/Demo/DATA/MyTab.CMT"},
        {k_nFileLcdScreen, k_nProgNone, "画面_7", 7, "/projects/Demo/DATA/LcdWnd7.LSC"},
        {9, k_nProgNone, "", -1, ""},
        // A caption that is no file name gives no path.
        {k_nFileLD, k_nProgSubroutine, "../../escape", 0, ""},
        {k_nFileMonitor, k_nProgNone, "a/b", -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        structFileProp entry;
        entry.FileType = c.fileType;
        entry.ProgType = c.progType;
        entry.Caption = c.caption;
        entry.POUID = c.pouid;
        EXPECT_EQ(c.path, m_centre.GetFilePath(entry));
    }
    CProjCenter noFolder;
    // A project path without a folder gives nothing to build on, so even a well-formed main
    // program gets an empty path.
    noFolder.SetProjectFilePath("Demo.tvp");
    structFileProp main;
    main.FileType = k_nFileLD;
    main.ProgType = k_nProgMain;
    main.Caption = "MAIN";
    EXPECT_EQ("", noFolder.GetFilePath(main));
}

TEST_F(CProjCenterList, RenameAndNewFolderRecomputePaths)
{
    int sub = AddSub();
    m_centre.SetModified(false);
    EXPECT_EQ("/projects/Demo/POUS/Pump.LD", m_centre.RenameFile(sub, "Pump"));
    EXPECT_TRUE(m_centre.IsModified());
    // The two lookups differ on purpose: the check for a used caption ignores case, while fetching
    // an entry by caption needs the exact spelling.
    EXPECT_TRUE(m_centre.IsCaptionUsed("PUMP"));
    structFileProp entry;
    EXPECT_FALSE(m_centre.GetFilePropByCaption("PUMP", entry));
    EXPECT_TRUE(m_centre.GetFilePropByCaption("Pump", entry));
    // An empty result means the rename was refused, either for a caption that is no file name or
    // for an unknown id. The entry keeps its earlier caption.
    EXPECT_EQ("", m_centre.RenameFile(sub, "../Pump"));
    EXPECT_EQ("", m_centre.RenameFile(999, "Other"));
    ASSERT_TRUE(m_centre.GetFileProp(sub, entry));
    EXPECT_EQ("Pump", entry.Caption);

    m_centre.SetModified(false);
    // Moving the project rewrites the stored path of the existing entry and marks the project as
    // modified.
    m_centre.SetProjectFilePath("/elsewhere/Copy.tvp");
    EXPECT_TRUE(m_centre.IsModified());
    ASSERT_TRUE(m_centre.GetFileProp(sub, entry));
    EXPECT_EQ("/elsewhere/POUS/Pump.LD", entry.FileName);
    std::vector<std::string> paths, captions;
    m_centre.GetFilePaths(paths);
    m_centre.GetCaptions(captions);
    EXPECT_EQ(std::vector<std::string>{"/elsewhere/POUS/Pump.LD"}, paths);
    EXPECT_EQ(std::vector<std::string>{"Pump"}, captions);
}

TEST_F(CProjectTest, RemovingTheUsageTableKeepsTheSharedCrossReferenceFile)
{
    CProjCenter centre;
    MakeNewProject(centre);
    std::string crossRef = m_project.File("DATA/CrossRefTbl.CRS");
    std::string sub = m_project.File("POUS/SBR_1.LD");
    // The files need to exist on disk first, or their later absence would prove nothing about
    // RemoveFile.
    for (const std::string& path : {crossRef, sub})
        std::ofstream(path) << "x";
    // RemoveFile also deletes the file on disk, but only when no remaining entry names it. Entry 8
    // still names the shared file here, so it stays until that entry goes as well.
    centre.RemoveFile(9); // element usage table
    EXPECT_TRUE(platform::g_fPathIsFile(crossRef));
    centre.RemoveFile(8); // cross-reference table: the last entry naming it
    EXPECT_FALSE(platform::g_fPathIsFile(crossRef));
    centre.RemoveFile(2);
    EXPECT_FALSE(platform::g_fPathIsFile(sub));
    EXPECT_EQ(7u, centre.GetFileList().size());
    centre.RemoveFile(42); // no such entry
    EXPECT_EQ(7u, centre.GetFileList().size());
}

TEST_F(CProjCenterList, UpdateFilePropReplacesTheWholeEntry)
{
    int sub = AddSub();
    m_centre.SetModified(false);
    structFileProp old;
    ASSERT_TRUE(m_centre.GetFileProp(sub, old));
    structFileProp changed = old;
    changed.Caption = "Moved";
    changed.FileDesc = "new";
    // The last argument decides whether the change counts as a modification. With false the entry
    // is replaced and the modified flag stays clear.
    m_centre.UpdateFileProp(&old, &changed, false);
    EXPECT_FALSE(m_centre.IsModified());
    structFileProp now;
    ASSERT_TRUE(m_centre.GetFileProp(sub, now));
    EXPECT_EQ(changed, now);
    // A null old entry or an id that is not in the list changes nothing. The flag stays clear even
    // though true is passed.
    m_centre.UpdateFileProp(nullptr, &changed, true);
    structFileProp stranger;
    stranger.nFileID = 77;
    m_centre.UpdateFileProp(&stranger, &changed, true);
    EXPECT_FALSE(m_centre.IsModified());
}

TEST_F(CProjCenterList, ImportedEntriesWithUnsafeCaptionsAreRefused)
{
    structFileProp entry;
    entry.FileType = k_nFileIL;
    entry.ProgType = k_nProgSubroutine;
    // The captions cover a step to the parent folder, a backslash, the bare parent name and an
    // empty caption. They are refused because the caption becomes a file name.
    for (const char* caption : {"../x", "a\\b", "..", ""}) {
        entry.Caption = caption;
        EXPECT_FALSE(m_centre.InsertFileProp(entry, true)) << caption;
    }
    EXPECT_TRUE(m_centre.GetFileList().empty());
    entry.Caption = "导入";
    EXPECT_TRUE(m_centre.InsertFileProp(entry, false));
    // The list is empty, so the imported subroutine gets the smallest unit number, which is
    // written back into the caller's entry.
    EXPECT_EQ(0, entry.POUID);
}

TEST_F(CProjCenterList, ModifiedAlsoAsksTheDataCentreAndTheEditors)
{
    CDCenter data;
    bool editorModified = false;
    m_centre.SetDCenter(&data);
    // The callback captures the local flag by reference and is asked at the time of each
    // IsModified call, so changing the flag later is enough. Any one of the three sources makes
    // the project modified.
    m_centre.SetOpenDocumentsModified([&] { return editorModified; });
    m_centre.SetModified(false);
    EXPECT_FALSE(m_centre.IsModified());
    data.SetModifyFlag(true);
    EXPECT_TRUE(m_centre.IsModified());
    data.SetModifyFlag(false);
    editorModified = true;
    EXPECT_TRUE(m_centre.IsModified());
}

TEST(CProjCenterLcdNames, OnlyTheLcdPatternsMakeLcdEntries)
{
    struct {
        const char* name;
        int type;
    } cases[] = {{"LcdWnd1.LSC", 11}, {"lcdwnd253.lsc", 11}, {"LcdCfg.LSC", 12},      {"MyLcdWnd.LD", -1},
                 {"LcdWnd.LSC", -1},  {"LcdWndX.LSC", -1},   {"LcdCfgOld.LSC", -1},   {"SBR_LcdCfg.IL", -1},
                 {"LcdWnd1.LSC.bak", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.type, CProjCenter::LcdFileTypeOfName(c.name)) << c.name;
}
