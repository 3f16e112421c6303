// Find and replace across the programs of a project, on real files: scopes
// and kinds, encrypted programs, counts, the find page's lines, the stored
// options, and that only changed programs are written (failures reported).

#include "TestTempDir.h"

#include "editors/text/ProjectFind.h"
#include "editors/text/ProjectFindDlg.h"
#include "model/ErrorCenter.h"
#include "platform/Prompter.h"
#include "model/ILData.h"
#include "model/LDData.h"
#include "model/LDGridNotation.h"
#include "model/SFCData.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "model/TextBaseData.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Saves small programs into a temporary directory, runs the static find and replace calls on their
// paths, and reads the files back to see what a run changed. The fixture is built anew for each
// test that uses it, so one test's replacements never reach the next. Tests without the fixture
// work on plain strings, option sets and result records. The dialog tests go through callbacks
// that hand over the paths, and they read the outcome from the find page of the error center. That
// page and the settings pointer are static, so those tests clear both before they end.
class ProjectFindTest : public ::testing::Test {
protected:
    // The ladder path is just named here: no file exists behind it until a test saves one. The
    // order of the paths matters too, because results are compared with lists in this order.
    void SetUp() override
    {
        il1 = write<CILData>("Main.IL", "LD X0\nOUT Y0 // X0 start\n");
        // X10 does not contain the text X0, so this program gives a searched file without a hit.
        il2 = write<CILData>("Sub.IL", "LD X10\nOUT Y1\n");
        db = write<CDBData>("DatBlock.DB", "D0 1, 2 // X0\n");
        // The text behind the password does hold X0, so a total of 3 instead of 4 shows that the
        // program was skipped.
        locked = write<CILData>("Secret.IL", "LD X0\n", "pw");
        ld = dir.Path() + "/Ladder.LD";
        paths = {il1, il2, db, locked, ld};
    }
    template <class Data>
    std::string write(const std::string& name, const std::string& text, const std::string& password = {})
    {
        Data data;
        data.SetText(text);
        if (!password.empty()) data.SetPassword(password);
        const std::string path = dir.Path() + "/" + name;
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed save is
        // recorded and the path is still returned.
        EXPECT_TRUE(data.SaveFile(path));
        return path;
    }
    // A file that cannot be opened gives "?", which no expected text equals, so the comparison
    // fails instead of passing on an empty string. It reads through CILData; the data block is
    // opened through its own class.
    static std::string textOf(const std::string& path)
    {
        CILData data;
        return data.OpenFile(path) ? data.GetText() : std::string("?");
    }
    CTestTempDir dir;
    std::string il1, il2, db, locked, ld;
    std::vector<std::string> paths;
};

} // namespace

TEST(ProjectFindText, WholeWordAndCase)
{
    // The third argument is match case and the fourth whole word. Here case is ignored and whole
    // words are wanted: X0 and x0 count, X01 does not.
    EXPECT_EQ(g_fCountInText("LD X0\nLD X01 x0", "X0", false, true), 2);
    EXPECT_EQ(g_fCountInText("LD X0\nLD X01 x0", "X0", true, true), 1);
    // Case matters but parts of words count: X0 and the start of X01 are hits, x0 is not.
    EXPECT_EQ(g_fCountInText("LD X0\nLD X01 x0", "X0", true, false), 2);
    // The scan goes on behind a hit, so "aaaa" holds "aa" at 0 and 2. Overlapping hits would give
    // 3.
    EXPECT_EQ(g_fCountInText("aaaa", "aa", true, false), 2);
    std::string text = "ld x0 // x0";
    // The text is changed in place and the return value is the number of replacements.
    EXPECT_EQ(g_fReplaceInText(text, "x0", "X1", false, true), 2);
    EXPECT_EQ(text, "ld X1 // X1");
}

TEST_F(ProjectFindTest, FindCountsEveryProgramSearchedButNotEncryptedOnes)
{
    structProjectFindOptions options;
    options.strFind = "X0";
    const structProjectFindResult all = CProjectFind::Find(paths, options);
    // Main 2, DatBlock 1, Sub 0 (still a file); Secret and the ladder program count nowhere.
    EXPECT_EQ(all.nOccurrences, 3);
    // A program counts as a file once it is searched, hit or not: Main, Sub and DatBlock.
    EXPECT_EQ(all.nFiles, 3);
    // The data block is no program: it counts among the files only where it holds the text.
    options.strFind = "X10";
    const structProjectFindResult sub = CProjectFind::Find(paths, options);
    EXPECT_EQ(sub.nOccurrences, 1);
    // Main and Sub are searched; DatBlock has no X10 and drops out, so the file count falls from 3
    // to 2.
    EXPECT_EQ(sub.nFiles, 2);
    options.strFind = "X0";
    // Only the ladder kind: the text programs are not taken.
    options.bFindInIL = 0;
    // The data block's hit disappears as well, so data blocks follow the instruction-list box.
    EXPECT_EQ(CProjectFind::Find(paths, options).nOccurrences, 0);
    // The current program ignores the kind boxes.
    options.nScope = PROJECT_FIND_CURRENT;
    // The instruction-list box is still off from the step before, yet both hits in Main are found.
    const structProjectFindResult current = CProjectFind::Find({il1}, options);
    EXPECT_EQ(current.nOccurrences, 2);
    EXPECT_EQ(current.nFiles, 1);
    // No open windows: nothing.
    options.nScope = PROJECT_FIND_OPEN;
    EXPECT_EQ(CProjectFind::Find({}, options).nFiles, 0);
}

TEST_F(ProjectFindTest, ReplaceWritesOnlyChangedProgramsAndLeavesEncryptedOnesAlone)
{
    // Comparing write times also catches a file rewritten with the same content, which a
    // comparison of texts would miss. The stamps must be taken before the replacement runs.
    const auto stamp = [](const std::string& p) { return std::filesystem::last_write_time(p); };
    const auto subBefore = stamp(il2);
    const auto secretBefore = stamp(locked);
    structProjectFindOptions options;
    options.strFind = "  X0 ";
    options.strReplace = " X7";
    // The check trims both texts inside the options, so it has to come before Replace, which then
    // gets "X0" and "X7". A return of 0 means the input is accepted.
    ASSERT_EQ(CProjectFind::CheckReplaceInput(options), 0);
    EXPECT_EQ(options.strFind, "X0");
    EXPECT_EQ(options.strReplace, "X7");
    const structProjectFindResult result = CProjectFind::Replace(paths, options);
    EXPECT_EQ(result.nOccurrences, 3);
    // Sub is among the 3 files because it was searched, although it is missing from the written
    // list below.
    EXPECT_EQ(result.nFiles, 3);
    EXPECT_EQ(result.vecWritten, (std::vector<std::string>{il1, db}));
    EXPECT_TRUE(result.vecWriteFailures.empty());
    EXPECT_EQ(textOf(il1), "LD X7\nOUT Y0 // X7 start\n");
    CDBData block;
    ASSERT_TRUE(block.OpenFile(db));
    EXPECT_EQ(block.GetText(), "D0 1, 2 // X7\n");
    EXPECT_EQ(stamp(il2), subBefore);
    EXPECT_EQ(stamp(locked), secretBefore);
}

TEST_F(ProjectFindTest, AProgramThatCannotBeWrittenIsReported)
{
    structProjectFindOptions options;
    options.strFind = "X0";
    options.strReplace = "X9";
    // The disk refuses the write of Main; Sub has no hit and is never written.
    std::vector<std::string> tried;
    // The third argument takes the place of the real save. It gets the program and its path, and
    // on false the text left in why becomes the reason in the failure line.
    const structProjectFindResult result =
        CProjectFind::Replace({il1, il2}, options, [&tried](CBaseData&, const std::string& path, std::string& why) {
            tried.push_back(path);
            why = "disk full";
            return false;
        });
    EXPECT_EQ(tried, std::vector<std::string>{il1});
    ASSERT_EQ(result.vecWriteFailures.size(), 1u);
    EXPECT_TRUE(result.vecWritten.empty());
    const std::vector<std::string> lines = CProjectFind::FailureLines(result);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(il1), std::string::npos);
    EXPECT_NE(lines[0].find("disk full"), std::string::npos);
    // The callback wrote nothing, so the old text on disk shows that Replace does not save by
    // another route.
    EXPECT_EQ(textOf(il1), "LD X0\nOUT Y0 // X0 start\n");
}

// Ladder and SFC programs: the elements' texts and comments are searched;
// a replacement changes operands, comments and inner ladders, never an
// instruction's name nor a chart element's address.
TEST_F(ProjectFindTest, LadderAndSFCProgramsAreSearchedAndTheirOperandsReplaced)
{
    CLDData ladder;
    std::string error;
    // The grid text fills rows from 0: the comment, then a contact and a box, then a closed
    // contact on d0. The lower-case d0 is there to be hit while case is ignored.
    ASSERT_TRUE(g_fParseLDGrid("#D0 is the speed\n[X0] {MOV D0 D1}\n[/d0]\n", ladder, &error)) << error;
    auto* set = new CLDElement(LD_COIL);
    set->SetText("SET Y0");
    // Row 2, column 1, right behind the closed contact. The element has no D0, so it must come
    // back unchanged.
    set->SetPosition(2, 1);
    ASSERT_TRUE(ladder.AddElem(set));
    ASSERT_TRUE(ladder.SaveFile(ld));
    CSFCData chart;
    ASSERT_TRUE(g_fParseSFCGrid("=S0\nT\nS20\n", *chart.GetSFCMap()));
    // Row 2 of the chart is the step S20. Its inner ladder and its comment get one D0 each, which
    // makes the chart's share of the hits 2.
    ASSERT_TRUE(g_fParseLDGrid("[D0] (Y1)\n", *chart.GetSFCMap()->Lookup(2, 0)->GetLDData()));
    chart.GetSFCMap()->Lookup(2, 0)->SetComment("fill D0");
    const std::string sfc = dir.Path() + "/Chart.SFC";
    ASSERT_TRUE(chart.SaveFile(sfc));

    structProjectFindOptions options;
    options.strFind = "D0";
    options.bFindInIL = 0;
    // Ladder: comment, box, closed contact (case ignored); chart: inner contact, comment.
    const structProjectFindResult found = CProjectFind::Find({ld, sfc}, options);
    // Three hits from the ladder plus two from the chart.
    EXPECT_EQ(found.nOccurrences, 5);
    EXPECT_EQ(found.nFiles, 2);
    options.bFindInSFC = 0;
    EXPECT_EQ(CProjectFind::Find({ld, sfc}, options).nOccurrences, 3);
    options.bFindInSFC = 1;
    options.strFind = "S20";
    // The hit is the step's own address, which is searched like other text.
    EXPECT_EQ(CProjectFind::Find({sfc}, options).nOccurrences, 1);
    options.strFind = "MOV";
    EXPECT_EQ(CProjectFind::Find({ld}, options).nOccurrences, 1);

    // "MOV" names an instruction: nothing is replaced, nothing written.
    options.strReplace = "ADD";
    // The same text was found once just above. Replace counts what it changed, not what it could
    // find, so the result is 0.
    EXPECT_EQ(CProjectFind::Replace({ld}, options).nOccurrences, 0);
    options.strFind = "D0";
    options.strReplace = "D5";
    const structProjectFindResult replaced = CProjectFind::Replace({ld, sfc}, options);
    EXPECT_EQ(replaced.nOccurrences, 5);
    EXPECT_EQ(replaced.vecWritten, (std::vector<std::string>{ld, sfc}));
    CLDData ladderBack;
    ASSERT_TRUE(ladderBack.OpenFile(ld));
    EXPECT_EQ(ladderBack.GetElemAt(1, 1)->GetText(), "MOV D5 D1");
    EXPECT_EQ(ladderBack.GetElemAt(2, 0)->GetText(), "D5");
    // The replaced operand was d0 on a closed contact; the element keeps its type and just the
    // operand text changes.
    EXPECT_EQ(ladderBack.GetElemAt(2, 0)->GetType(), LD_CONTACT_NC);
    EXPECT_EQ(ladderBack.GetElemAt(2, 1)->GetText(), "SET Y0");
    CSFCData chartBack;
    ASSERT_TRUE(chartBack.OpenFile(sfc));
    const SFCElemPtr step = chartBack.GetSFCMap()->Lookup(2, 0);
    EXPECT_EQ(step->GetComment(), "fill D5");
    EXPECT_EQ(step->GetText(), "S20");
    EXPECT_EQ(step->GetLDData()->GetElemAt(0, 0)->GetText(), "D5");
    // A chart element's address is found but never replaced.
    options.strFind = "S20";
    options.strReplace = "S21";
    EXPECT_EQ(CProjectFind::Replace({sfc}, options).nOccurrences, 0);
}

TEST(ProjectFindInput, ChecksOfTheTwoRuns)
{
    structProjectFindOptions o;
    o.strFind = "   ";
    // Spaces alone are a valid search text for a find run, while the replace check below trims
    // them to nothing and refuses.
    EXPECT_EQ(CProjectFind::CheckFindInput(o), 0); // find keeps spaces
    o.strReplace = "x";
    // A nonzero result is the number of the message to show; the dialog test loads 63138 as a
    // string in this way.
    EXPECT_EQ(CProjectFind::CheckReplaceInput(o), 62939);
    o.strFind = "D0";
    o.strReplace = "d0";
    // The two texts are compared with case, so D0 to d0 is a real change and passes, while D0 to
    // D0 is refused.
    EXPECT_EQ(CProjectFind::CheckReplaceInput(o), 0);
    o.strReplace = "D0";
    EXPECT_EQ(CProjectFind::CheckReplaceInput(o), 63138);
    o.strReplace = "  ";
    // A blank replacement is refused, so a run cannot be used to delete text.
    EXPECT_EQ(CProjectFind::CheckReplaceInput(o), 62267);
    o.strReplace = "D1";
    o.bFindInIL = o.bFindInLD = o.bFindInSFC = 0;
    EXPECT_EQ(CProjectFind::CheckReplaceInput(o), 62940);
    o.nScope = PROJECT_FIND_CURRENT;
    // The same options passed over to the current program are accepted, because the kind boxes
    // play no part in that scope.
    EXPECT_EQ(CProjectFind::CheckReplaceInput(o), 0);
}

TEST(ProjectFindLines, StartAndSummaryLinesOfTheFindPage)
{
    structProjectFindResult r;
    r.nOccurrences = 5;
    r.nFiles = 2;
    EXPECT_EQ(CProjectFind::StartLine(false, "X0"), "查找 \"X0\"...");
    // The occurrence count comes first and the file count second; the flag in front picks the
    // wording for find or replace.
    EXPECT_EQ(CProjectFind::SummaryLine(false, "X0", r), "查找完成，共找到 \"X0\" 5 次。(2 个文件中)");
    EXPECT_EQ(CProjectFind::StartLine(true, "X0"), "替换 \"X0\"...");
    EXPECT_EQ(CProjectFind::SummaryLine(true, "X0", r), "替换完成，共找到 \"X0\" 5 次。(2 个文件中)");
}

TEST(ProjectFindSettings, SevenOptionsStoredInOrderAndReadBack)
{
    CSimpleDatas store;
    structProjectFindOptions o;
    o.strFind = "Y1";
    o.nScope = 1;
    o.bFindInLD = 0;
    o.bMatchCase = 1;
    o.bWholeWord = 0;
    o.strReplace = "never stored";
    CProjectFind::StoreSettings(&store, o);
    structProjectFindOptions back;
    CProjectFind::LoadSettings(&store, back);
    EXPECT_EQ(back.strFind, "Y1");
    EXPECT_EQ(back.nScope, 1);
    EXPECT_EQ(back.bFindInLD, 0);
    EXPECT_EQ(back.bFindInIL, 1);
    EXPECT_EQ(back.bMatchCase, 1);
    EXPECT_EQ(back.bWholeWord, 0);
    // The replacement text is left out of the store, so it stays empty after loading.
    EXPECT_TRUE(back.strReplace.empty());
    // FindOption holds the scope. A stored 7 is outside the known scopes and falls back to 0, so a
    // damaged setting cannot select a scope that does not exist.
    store.Set("FindOption", 7);
    CProjectFind::LoadSettings(&store, back);
    EXPECT_EQ(back.nScope, 0);
}

TEST_F(ProjectFindTest, TheReplaceDialogSavesFirstReportsOnTheFindPageAndReloads)
{
    CSimpleDatas store;
    // The static pointer refers to a local object, as does the prompter below, so both must be set
    // back to null before this test returns.
    CResourceCenter::m_pSimpleDatas = &store;
    platform::CScriptedPrompter prompter;
    platform::g_fSetPrompter(&prompter);
    std::vector<std::string> calls;
    structProjectFindServices services;
    // Each callback notes its call in one list, so the order of saving, listing and reloading can
    // be checked afterwards.
    services.fnSaveAll = [&calls] { calls.push_back("save"); return true; };
    services.fnProgramPaths = [&](int scope) { calls.push_back("list " + std::to_string(scope)); return paths; };
    services.fnReloadOpenPrograms = [&calls] { calls.push_back("reload"); };
    {
        CProjectFindDlg dialog(true, services);
        dialog.FindEdit()->setText("X0");
        dialog.ReplaceEdit()->setText("X0");
        EXPECT_FALSE(dialog.Run()); // the same texts
        EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>{g_fLoadString(63138)});
        // The input check comes before any callback: refused texts cost neither a save nor a
        // listing.
        EXPECT_TRUE(calls.empty());
        dialog.ReplaceEdit()->setText("X5");
        dialog.SetScope(PROJECT_FIND_CURRENT);
        EXPECT_FALSE(dialog.KindBox(0)->isEnabled());
        dialog.SetScope(PROJECT_FIND_ALL);
        EXPECT_TRUE(dialog.KindBox(0)->isEnabled());
        ASSERT_TRUE(dialog.Run());
    }
    // Saving comes first so that the search on disk sees what the open windows hold, and reloading
    // comes last so that the windows show the replaced text.
    EXPECT_EQ(calls, (std::vector<std::string>{"save", "list 0", "reload"}));
    // A replace run reports just its start and summary lines, without a line for each place.
    ASSERT_EQ(CErrorCenter::GetMessageCount(ERROR_PAGE_FIND), 2u);
    structErrorMessage line;
    ASSERT_TRUE(CErrorCenter::GetMessage(0, ERROR_PAGE_FIND, line));
    EXPECT_EQ(line.strMessage, "替换 \"X0\"...");
    ASSERT_TRUE(CErrorCenter::GetMessage(1, ERROR_PAGE_FIND, line));
    EXPECT_EQ(line.strMessage, "替换完成，共找到 \"X0\" 3 次。(3 个文件中)");
    EXPECT_EQ(textOf(il1), "LD X5\nOUT Y0 // X5 start\n");
    std::string stored;
    EXPECT_TRUE(store.Get("FindWhat", stored));
    EXPECT_EQ(stored, "X0");
    EXPECT_FALSE(store.Get("ReplaceWith", stored));
    // A failed save stops the run: nothing searched, nothing reported.
    calls.clear();
    services.fnSaveAll = [&calls] { calls.push_back("save"); return false; };
    CProjectFindDlg again(false, services);
    // The new dialog takes its text from the store that the first run filled.
    EXPECT_EQ(again.FindEdit()->text(), "X0"); // from the settings
    EXPECT_FALSE(again.Run());
    EXPECT_EQ(calls, std::vector<std::string>{"save"});
    // These are still the two lines of the first run; the stopped run neither added to them nor
    // cleared them.
    EXPECT_EQ(CErrorCenter::GetMessageCount(ERROR_PAGE_FIND), 2u);
    // The page outlives the test, and the next dialog test expects an exact number of lines.
    CErrorCenter::ClearMessage(ERROR_PAGE_FIND);
    platform::g_fSetPrompter(nullptr);
    CResourceCenter::m_pSimpleDatas = nullptr;
}

// A find run names every place: the instruction-list line, the ladder cell,
// the chart element and the cell of its inner ladder, each line of the find
// page leading there as a compile message does.
TEST_F(ProjectFindTest, AFindRunListsEveryPlaceAndEachLineLeadsThere)
{
    CLDData ladder;
    ASSERT_TRUE(g_fParseLDGrid("#X0 starts it\n[X1] [X0] (Y0)\n", ladder));
    ASSERT_TRUE(ladder.SaveFile(ld));
    CSFCData chart;
    ASSERT_TRUE(g_fParseSFCGrid("=S0\nT\nS20\n", *chart.GetSFCMap()));
    // This time the inner ladder hangs on the transition in row 1, so its hit needs two positions:
    // the chart element and the cell inside it.
    ASSERT_TRUE(g_fParseLDGrid("[X0] (Y1)\n", *chart.GetSFCMap()->Lookup(1, 0)->GetLDData()));
    chart.GetSFCMap()->Lookup(2, 0)->SetComment("after X0");
    const std::string sfc = dir.Path() + "/Chart.SFC";
    ASSERT_TRUE(chart.SaveFile(sfc));

    structProjectFindOptions options;
    options.strFind = "X0";
    const structProjectFindResult found = CProjectFind::Find({il1, db, ld, sfc}, options);
    int placed = 0;
    // One place can hold several hits, so the places' counts are summed instead of counting the
    // places.
    for (const structProjectFindPlace& p : found.vecPlaces) placed += p.place.nCount;
    EXPECT_EQ(placed, found.nOccurrences);
    std::vector<std::string> lines;
    for (const structProjectFindPlace& p : found.vecPlaces)
        lines.push_back(CProjectFind::PlaceLine(p.strPath.substr(p.strPath.rfind('/') + 1), p.place));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Main.IL(行1): LD X0",
                         "Main.IL(行2): OUT Y0 // X0 start",
                         "DatBlock.DB(行1): D0 1, 2 // X0",
                         "Ladder.LD(行1, 列1): X0 starts it",
                         "Ladder.LD(行2, 列2): LD X0",
                         "Chart.SFC(行2, 列1) 内置(行1, 列1): LD X0",
                         "Chart.SFC(行3, 列1): S20  after X0",
                     }));

    // The dialog writes them between its start and summary lines, each with its place.
    CSimpleDatas store;
    CResourceCenter::m_pSimpleDatas = &store;
    // Saving and reloading are left unset, and the find run below must still succeed without them.
    structProjectFindServices services;
    services.fnProgramPaths = [&](int) { return std::vector<std::string>{il1, ld, sfc}; };
    // The name is cut to four letters, "Ladd" for Ladder.LD, which shows that the lines use this
    // callback's name and not the file name.
    services.fnProgramName = [](const std::string& path) { return path.substr(path.rfind('/') + 1, 4); };
    CProjectFindDlg dialog(false, services);
    dialog.FindEdit()->setText("X0");
    ASSERT_TRUE(dialog.Run());
    struct {
        int kind, line, ldRow, ldCol, sfcRow, sfcCol;
        std::string file;
        std::string text;
    } expected[] = {
        {ERROR_POS_NONE, 0, 0, 0, 0, 0, "", "查找 \"X0\"..."},
        {ERROR_POS_IL, 0, -1, -1, -1, -1, il1, "Main(行1): LD X0"},
        {ERROR_POS_IL, 1, -1, -1, -1, -1, il1, "Main(行2): OUT Y0 // X0 start"},
        {ERROR_POS_LD, -1, 0, 0, -1, -1, ld, "Ladd(行1, 列1): X0 starts it"},
        {ERROR_POS_LD, -1, 1, 1, -1, -1, ld, "Ladd(行2, 列2): LD X0"},
        {ERROR_POS_LD_IN_SFC, -1, 0, 0, 1, 0, sfc, "Char(行2, 列1) 内置(行1, 列1): LD X0"},
        {ERROR_POS_SFC, -1, -1, -1, 2, 0, sfc, "Char(行3, 列1): S20  after X0"},
        {ERROR_POS_NONE, 0, 0, 0, 0, 0, "", "查找完成，共找到 \"X0\" 6 次。(3 个文件中)"},
    };
    ASSERT_EQ(CErrorCenter::GetMessageCount(ERROR_PAGE_FIND), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        // Adds the table index to a failure message, so the failing line can be told from the
        // others.
        SCOPED_TRACE(i);
        structErrorMessage m;
        ASSERT_TRUE(CErrorCenter::GetMessage(static_cast<int>(i), ERROR_PAGE_FIND, m));
        EXPECT_EQ(m.strMessage, expected[i].text);
        EXPECT_EQ(m.strFile, expected[i].file);
        EXPECT_EQ(m.nPosKind, expected[i].kind);
        // The start and summary lines lead nowhere; their zeros in the table are fillers and are
        // not compared.
        if (expected[i].kind == ERROR_POS_NONE) continue;
        EXPECT_EQ(m.nILLine, expected[i].line);
        EXPECT_EQ(m.nLDRow, expected[i].ldRow);
        EXPECT_EQ(m.nLDCol, expected[i].ldCol);
        EXPECT_EQ(m.nSFCRow, expected[i].sfcRow);
        EXPECT_EQ(m.nSFCCol, expected[i].sfcCol);
    }
    CErrorCenter::ClearMessage(ERROR_PAGE_FIND);
    CResourceCenter::m_pSimpleDatas = nullptr;
}
