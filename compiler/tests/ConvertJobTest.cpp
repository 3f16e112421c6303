// The conversion job on its worker thread: the result file beside its
// source, the blocking 0x465 handled by the test's own "UI" loop, the
// summary line, and failures that leave every file as it was.

#include "ConvertTestSupport.h"
#include "JobTestBase.h"

#include "compiler/Creater.h"
#include "model/LDGridNotation.h"
#include "model/SFCData.h"
#include "model/SimpleDatas.h"
#include "model/tests/ProgramTexts.h"
#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"

#include <filesystem>
#include <type_traits>

namespace {

class ConvertJobTest : public CJobTestBase {
protected:
    void SetUp() override
    {
        CJobTestBase::SetUp();
        ILexerCreater creater;
        m_pTexts = std::make_unique<CErrorTextSource>(creater.CreateErrorLexer());
        CErrorCenter::SetErrorTextSource(m_pTexts.get());
        std::filesystem::create_directories(dir.File("POUS"));
    }
    void TearDown() override
    {
        CJobTestBase::TearDown();
        CErrorCenter::SetErrorTextSource(nullptr);
    }
    structFileProp Ladder(const std::string& grid)
    {
        CLDData ladder;
        std::string error;
        EXPECT_TRUE(g_fParseLDGrid(grid, ladder, &error)) << error;
        const std::string path = dir.File("POUS/MAIN.LD");
        EXPECT_TRUE(ladder.SaveFile(path));
        return FileEntry(k_nFileLD, k_nProgMain, 0, "MAIN", path);
    }
    // Runs a conversion job to its end; the wParam of its 0x465 (-1: none came).
    int Convert(const structFileProp& file, int target)
    {
        CErrorCenter::ClearAllMessage();
        window.Clear();
        const FilePropList files{file};
        ICreater creater;
        IExecuter* job = creater.CreateConverter(&files, window.Id(), target, &env.dc);
        EXPECT_NE(job, nullptr);
        if (!job) return -1;
        EXPECT_EQ(job->ExecuteCompile(), 1);
        // The worker waits in its send until this loop handles the message.
        for (int i = 0; i < 2000 && window.Count(k_nMsgConvertDone) == 0; ++i)
            platform::CMessagePort::Instance().WaitAndProcess(5);
        CExecThread::WaitIdle();
        const auto records = window.Records();
        for (const auto& r : records)
            if (r.message == k_nMsgConvertDone) return static_cast<int>(r.wParam);
        return -1;
    }
    static std::vector<std::string> Page3()
    {
        std::vector<std::string> out;
        structErrorMessage m;
        for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_CONVERT, m); ++i)
            out.push_back(m.strCode.empty() ? m.strMessage : m.strCode);
        return out;
    }

    platform::CRecordingTarget window{platform::CMessagePort::Instance()};
    std::unique_ptr<CErrorTextSource> m_pTexts;
};

TEST_F(ConvertJobTest, ChangeExtensionFollowsTheLastDot)
{
    struct Case {
        const char* path;
        const char* result;
        bool changed;
    } cases[] = {{"ab", "ab", false}, {"MAIN", "MAIN.SFC", true}, {".LD", ".LD.SFC", true},
                 {"A.B.LD", "A.B.SFC", true}, {"/p/POUS/MAIN.LD", "/p/POUS/MAIN.SFC", true}};
    for (const Case& c : cases) {
        std::string path = c.path;
        EXPECT_EQ(CGrafcomp::ChangeExtension(path, "SFC"), c.changed) << c.path;
        EXPECT_EQ(path, c.result);
    }
}

TEST_F(ConvertJobTest, ALadderBecomesItsILBesideItAndTheSummaryCounts)
{
    env.dc.SetProjectPath(dir.File("Demo.tvp"));
    const structFileProp file = Ladder("[X0] [/X1] (Y0)\n<S0> [X2] {SET S20}\n<S20> [X3] (S0)\n{RET}\n");
    EXPECT_EQ(Convert(file, CONVERT_TO_IL), 0);
    CILData il;
    ASSERT_TRUE(il.OpenFile(dir.File("POUS/MAIN.IL")));
    EXPECT_EQ(il.GetText(), "LD X0\nANI X1\nOUT Y0\nSTL S0\nLD X2\nSET S20\nSTL S20\nLD X3\nOUT S0\nRET\n");
    const std::vector<std::string> page = Page3();
    ASSERT_FALSE(page.empty());
    EXPECT_NE(page.front().find("Demo"), std::string::npos) << page.front();
    EXPECT_EQ(page.back(), "MAIN.LD:  Total - (0)errors");

    // And back: the IL drawn as a ladder beside it.
    structFileProp ilFile = FileEntry(k_nFileIL, k_nProgMain, 0, "MAIN", dir.File("POUS/MAIN.IL"));
    std::filesystem::remove(file.FileName);
    EXPECT_EQ(Convert(ilFile, CONVERT_TO_LD), 0);
    CLDData ladder;
    ASSERT_TRUE(ladder.OpenFile(file.FileName));
    EXPECT_EQ(g_fRenderLDGrid(ladder), g_fRenderLDGrid([] {
                  CLDData expected;
                  g_fParseLDGrid("[X0] [/X1] (Y0)\n<S0> [X2] {SET S20}\n<S20> [X3] (S0)\n{RET}\n", expected);
                  return expected;
              }()));
}

// A subroutine's local variables go with it into the other language and
// back: its parameters stay the same whatever it is written in.
TEST_F(ConvertJobTest, LocalVariablesGoWithTheProgramEveryWay)
{
    const std::string ladderPath = dir.File("POUS/SUB.LD");
    {
        CLDData ladder;
        ASSERT_TRUE(g_fParseLDGrid("[X0] (Y0)\n", ladder));
        ladder.GetLVTList().Add({"start", "LM0", "go", LVT_IN, 1, 0});
        ladder.GetLVTList().Add({"count", "LM16", "", LVT_OUT, 2, 0});
        ASSERT_TRUE(ladder.SaveFile(ladderPath));
    }
    auto names = [](const CLVTList& list) {
        std::vector<std::string> out;
        for (const CLVTItem& item : list.Items()) out.push_back(item.strName + " " + item.GetIOTypeStr() + " " + item.strAddress);
        return out;
    };
    const std::vector<std::string> expected{"start IN LM0", "count OUT LM16"};
    ASSERT_EQ(Convert(FileEntry(k_nFileLD, k_nProgSubroutine, 1, "SUB", ladderPath), CONVERT_TO_IL), 0);
    CILData il;
    ASSERT_TRUE(il.OpenFile(dir.File("POUS/SUB.IL")));
    EXPECT_EQ(names(il.GetLVTList()), expected);
    std::filesystem::remove(ladderPath);
    ASSERT_EQ(Convert(FileEntry(k_nFileIL, k_nProgSubroutine, 1, "SUB", dir.File("POUS/SUB.IL")), CONVERT_TO_SFC), 0);
    CSFCData chart;
    ASSERT_TRUE(chart.OpenFile(dir.File("POUS/SUB.SFC")));
    EXPECT_EQ(names(chart.GetLVTList()), expected);
}

// A subroutine's IL that names its own variables reads into the other
// languages: the check of each line knows the unit's variables.
TEST_F(ConvertJobTest, AnILSubroutineNamingItsVariablesConverts)
{
    const std::string path = dir.File("POUS/SUB.IL");
    {
        CILData il;
        il.SetText("LD #start\nOUT #done\n");
        il.GetLVTList().Add({"start", "LM0", "", LVT_IN, 1, 0});
        il.GetLVTList().Add({"done", "LM1", "", LVT_OUT, 1, 0});
        ASSERT_TRUE(il.SaveFile(path));
    }
    for (int target : {CONVERT_TO_LD, CONVERT_TO_SFC})
        EXPECT_EQ(Convert(FileEntry(k_nFileIL, k_nProgSubroutine, 1, "SUB", path), target), 0)
            << target << ": " << testing::PrintToString(Page3());
}

// The program file at path as the test expects it: its texts, and the mode it is shown in.
template <class Data> void ExpectProgram(const std::string& path, const std::vector<std::string>& texts, int way)
{
    Data data;
    ASSERT_TRUE(data.OpenFile(path)) << path;
    EXPECT_EQ(g_fProgramTexts(data), texts);
    if constexpr (std::is_same_v<Data, CILData>)
        EXPECT_EQ(data.GetAddressWay(), way);
    else
        EXPECT_EQ(data.GetAddressingWay(), way);
}

// A subroutine with parameters converted through every pair of languages:
// with symbolic addressing on, each result names the subroutine's own
// variables on disk as the source did; with it off, each holds their slots.
TEST_F(ConvertJobTest, ASubroutineKeepsItsVariablesNamesThroughEveryLanguage)
{
    CSimpleDatas store;
    CResourceCenter::m_pSimpleDatas = &store;
    struct Guard {
        ~Guard() { CResourceCenter::m_pSimpleDatas = nullptr; }
    } guard;
    CLVTList locals;
    locals.Add({"in1", "LM0", "", LVT_IN, 1, 0});
    locals.Add({"w_in", "V0", "", LVT_IN, 2, 0});
    locals.Add({"out1", "LM1", "", LVT_OUT, 1, 0});
    locals.Add({"tmp1", "V1", "", LVT_TEMP, 2, 0});
    const struct {
        int mode;
        std::vector<std::string> lines;  // the IL as it stands in that mode
        std::vector<std::string> ladder; // the ladder's element texts, sorted
    } cases[] = {
        {1, {"LD #in1", "OUT #out1", "LD SM0", "MOV #w_in #tmp1", "CALL SBR_2 #in1 #w_in"},
         {"#in1", "#out1", "CALL SBR_2 #in1 #w_in", "MOV #w_in #tmp1", "SM0"}},
        {0, {"LD LM0", "OUT LM1", "LD SM0", "MOV V0 V1", "CALL SBR_2 LM0 V0"},
         {"CALL SBR_2 LM0 V0", "LM0", "LM1", "MOV V0 V1", "SM0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        store.Set("bShowSymbol", c.mode);
        const std::string base = dir.File("POUS/SUB");
        {
            CILData il;
            std::string text;
            for (const std::string& line : c.lines) text += line + "\n";
            il.SetText(text);
            il.SetAddressWay(c.mode, nullptr, false);
            il.GetLVTList() = locals;
            ASSERT_TRUE(il.SaveFile(base + ".IL"));
        }
        auto convert = [&](int fromType, const char* from, int target) {
            const structFileProp entry = FileEntry(fromType, k_nProgSubroutine, 1, "SUB", base + from);
            ASSERT_EQ(Convert(entry, target), 0) << from << " -> " << target << ": " << testing::PrintToString(Page3());
            std::filesystem::remove(base + from);
        };
        // Every pair once: IL, LD, SFC, IL, SFC, LD, IL.
        const struct {
            int fromType;
            const char* from;
            int target;
        } steps[] = {{k_nFileIL, ".IL", CONVERT_TO_LD},   {k_nFileLD, ".LD", CONVERT_TO_SFC},
                     {k_nFileSFC, ".SFC", CONVERT_TO_IL}, {k_nFileIL, ".IL", CONVERT_TO_SFC},
                     {k_nFileSFC, ".SFC", CONVERT_TO_LD}, {k_nFileLD, ".LD", CONVERT_TO_IL}};
        for (const auto& step : steps) {
            SCOPED_TRACE(std::string(step.from) + " -> " + std::to_string(step.target));
            ASSERT_NO_FATAL_FAILURE(convert(step.fromType, step.from, step.target));
            if (step.target == CONVERT_TO_IL) ExpectProgram<CILData>(base + ".IL", c.lines, c.mode);
            if (step.target == CONVERT_TO_LD) ExpectProgram<CLDData>(base + ".LD", c.ladder, c.mode);
            if (step.target == CONVERT_TO_SFC) ExpectProgram<CSFCData>(base + ".SFC", c.ladder, c.mode);
        }
        std::filesystem::remove(base + ".IL");
    }
}

TEST_F(ConvertJobTest, TheSameLanguageConvertsNothingAndSaysSo)
{
    const structFileProp file = ILFile("LD X0\nOUT Y0");
    EXPECT_EQ(Convert(file, CONVERT_TO_IL), 1);
    // No project name: no banner, the progress line and the summary.
    EXPECT_EQ(Page3(), (std::vector<std::string>{"正在转换... ...", "MAIN.il:  Total - (0)errors"}));
    EXPECT_FALSE(platform::g_fPathIsFile(dir.File("MAIN.IL")));
}

TEST_F(ConvertJobTest, AFailedConversionSavesNothingAndCountsItsErrors)
{
    // Three faulty networks: two contacts after coils, a contact without an output.
    const structFileProp file = Ladder("[X0] (Y0) [X1] (Y1)\n[X2] (Y2) [X3] (Y3)\n[X4]\n");
    EXPECT_EQ(Convert(file, CONVERT_TO_IL), 1);
    EXPECT_FALSE(platform::g_fPathIsFile(dir.File("POUS/MAIN.IL")));
    EXPECT_EQ(Page3().back(), "MAIN.LD:  Total - (3)errors");
}

TEST_F(ConvertJobTest, AnUnreadableSourceOrAFailedSaveFailsTheJobAndTouchesNothing)
{
    // Not a ladder file at all.
    const std::string path = dir.File("POUS/MAIN.LD");
    ASSERT_TRUE(platform::g_fWriteFileAtomic(path, "not a ladder"));
    const structFileProp broken = FileEntry(k_nFileLD, k_nProgMain, 0, "MAIN", path);
    EXPECT_EQ(Convert(broken, CONVERT_TO_IL), 1);
    EXPECT_FALSE(platform::g_fPathIsFile(dir.File("POUS/MAIN.IL")));
    std::string bytes;
    ASSERT_TRUE(platform::g_fReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, "not a ladder");
    const std::vector<std::string> page = Page3();
    EXPECT_NE(std::find(page.begin(), page.end(), "E0039"), page.end()) << ::testing::PrintToString(page);

    // The result's place is taken by a folder: the save fails.
    const structFileProp file = Ladder("[X0] (Y0)\n");
    std::filesystem::create_directories(dir.File("POUS/MAIN.IL"));
    EXPECT_EQ(Convert(file, CONVERT_TO_IL), 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("POUS/MAIN.IL")));
    EXPECT_EQ(Page3().back(), "MAIN.LD:  Total - (1)errors");
}

} // namespace
