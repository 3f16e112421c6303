// The host's count of the steps a positioning subroutine takes, against what
// the build of the project counts and refuses (E0113): a project of the model
// that offers the wizard (QX310KC) on disk, compiled by the IDE's compile job.

#include "HostFixture.h"

#include "compiler/Compiler.h"
#include "defs/HWLexer.h"
#include "defs/InstLexer.h"
#include "defs/LexerCreater.h"
#include "model/ErrorCenter.h"
#include "model/ILData.h"
#include "wizards/host/GuideStepCounter.h"
#include "wizards/pos/POSGenerator.h"

namespace {

// A path of `segments` straight lines, as the wizard keeps it.
structPOSGuideData Path(int segments)
{
    structPOSGuideData config;
    config.nStartD = 0;
    for (int k = 1; k <= segments; ++k) {
        auto s = std::make_unique<structPOSStepData>();
        s->nType = 1;
        s->nStartSpeed = 100;
        s->nMaxSpeed = 1000;
        s->nAccTime = 50;
        s->nEndX = 10 * k;
        config.mapSteps[k] = std::move(s);
    }
    return config;
}

// What the build said: whether it refused the program as too large, and the steps its summary names.
struct structBuildSays {
    bool tooLarge = false;
    int steps = -1;
};

class CGuideStepCounterTest : public CWizardHostFixture {
protected:
    void SetUp() override
    {
        CWizardHostFixture::SetUp();
        const std::string model = std::string(TARVIK_CONFIG_DIR) + "/QX310KC.so";
        ASSERT_TRUE(ILexerCreater().CreateVKRLexer(model, m_hw, m_inst));
        m_dc.SetLexer(m_hw, m_inst, nullptr);
        m_dc.SetHardwareFile(model, m_hw);
        structModCharacter features{};
        ASSERT_EQ(m_hw->GetModCharacter(&features), 1);
        m_dc.SetModCharacter(features);
        CErrorCenter::ClearAllMessage();
        // An IL main program calls the positioning subroutine, which the wizard made.
        std::vector<int> ids;
        for (const structFileProp& e : m_pc.GetFileList()) ids.push_back(e.nFileID);
        for (int id : ids) m_pc.RemoveFile(id);
        const int main = m_pc.AddFile(k_nFileIL, k_nProgMain, false);
        ASSERT_GT(main, 0);
        for (const structFileProp& e : m_pc.GetFileList())
            if (e.nFileID == main) Write(m_pc.GetFilePath(e), {"LD SM0", "CALL POS_EXE"});
        const int id = m_pc.AddFile(k_nFileIL, k_nProgSubroutine, true);
        ASSERT_GT(id, 0);
        m_strSubroutine = m_pc.RenameFile(id, "POS_EXE");
        ASSERT_FALSE(m_strSubroutine.empty());
    }
    void TearDown() override
    {
        CErrorCenter::ClearAllMessage();
        m_dc.SetLexer(nullptr, nullptr, nullptr);
        if (m_hw) m_hw->ReleaseLexer();
        if (m_inst) m_inst->ReleaseLexer();
        CWizardHostFixture::TearDown();
    }
    static void Write(const std::string& path, const std::vector<std::string>& lines)
    {
        CILData data;
        for (const std::string& line : lines) data.AddNewLine(line);
        ASSERT_TRUE(data.SaveFile(path)) << path;
    }
    // Builds the project's download image as the build command does.
    structBuildSays Build()
    {
        CErrorCenter::ClearAllMessage();
        FilePropList files = m_pc.GetFileList();
        CCompiler job(&files, 0, CMP_BUILD, &m_dc);
        job.BuildDownloadImage();
        structBuildSays says;
        structErrorMessage m;
        for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, m); ++i) {
            says.tooLarge = says.tooLarge || m.strCode == "E0113";
            const size_t at = m.strMessage.find(")步占用");
            if (at != std::string::npos) {
                const size_t open = m.strMessage.rfind('(', at);
                says.steps = std::stoi(m.strMessage.substr(open + 1, at - open - 1));
            }
        }
        CErrorCenter::ClearAllMessage();
        return says;
    }
    std::string BaseName() const { return fs::path(m_strSubroutine).filename().string(); }

    IHWLexer* m_hw = nullptr;
    IInstLexer* m_inst = nullptr;
    std::string m_strSubroutine;
};

} // namespace

// Rewriting the subroutine: the count of the whole program is the build's own,
// step for step, and it passes the capacity exactly where the build refuses.
TEST_F(CGuideStepCounterTest, TheCountIsTheBuildsAndCrossesTheCapacityWhereTheBuildRefuses)
{
    CGuideStepCounter counter(m_host, BaseName());
    int last = 0;
    for (int segments : {197, 198}) {
        SCOPED_TRACE(segments);
        const std::vector<std::string> lines = pos::ProgramLines(Path(segments));
        structGuideSteps steps;
        ASSERT_TRUE(counter.Count(lines, steps));
        EXPECT_EQ(0u, CErrorCenter::GetMessageCount(ERROR_PAGE_COMPILE)) << "the count shows nothing";
        Write(m_strSubroutine, lines);
        const structBuildSays build = Build();
        ASSERT_GT(build.steps, 0) << "the build counted the program";
        EXPECT_EQ(build.steps, steps.nProgram);
        EXPECT_GT(steps.nProgram, steps.nSubroutine) << "the main program takes steps too";
        EXPECT_EQ(segments == 198, steps.nProgram > 16384);
        EXPECT_EQ(segments == 198, build.tooLarge);
        EXPECT_GT(steps.nProgram, last);
        last = steps.nProgram;
    }
}

// A new subroutine shares the capacity with the programs the project has,
// the subroutine it would stand beside among them; a project whose programs
// do not compile leaves the count of the subroutine alone.
TEST_F(CGuideStepCounterTest, ANewSubroutineIsCountedWithTheProjectsOtherPrograms)
{
    Write(m_strSubroutine, pos::ProgramLines(Path(150)));
    const std::vector<std::string> lines = pos::ProgramLines(Path(60));
    CGuideStepCounter counter(m_host, "");
    structGuideSteps steps;
    ASSERT_TRUE(counter.Count(lines, steps));
    EXPECT_LT(steps.nSubroutine, 16384);
    EXPECT_GT(steps.nProgram, 16384);
    // Rewriting the subroutine with the same lines instead: it alone takes the place.
    CGuideStepCounter rewrite(m_host, BaseName());
    structGuideSteps rewritten;
    ASSERT_TRUE(rewrite.Count(lines, rewritten));
    EXPECT_EQ(steps.nSubroutine, rewritten.nSubroutine);
    EXPECT_LT(rewritten.nProgram, 16384);

    // The main program has an error: the whole program cannot be counted.
    for (const structFileProp& e : m_pc.GetFileList())
        if (e.ProgType == k_nProgMain) Write(m_pc.GetFilePath(e), {"LD SM0", "CALL POS_EXE", "NOSUCH D0"});
    ASSERT_TRUE(counter.Count(lines, steps));
    EXPECT_EQ(-1, steps.nProgram);
    EXPECT_EQ(rewritten.nSubroutine, steps.nSubroutine);
    EXPECT_EQ(0u, CErrorCenter::GetMessageCount(ERROR_PAGE_COMPILE)) << "the count shows nothing";
}

// Without a model there is nothing to count for.
TEST_F(CGuideStepCounterTest, WithoutAModelNothingIsCounted)
{
    m_dc.SetLexer(nullptr, nullptr, nullptr);
    CGuideStepCounter counter(m_host, "");
    structGuideSteps steps;
    EXPECT_FALSE(counter.Count({"LD SM0"}, steps));
    m_dc.SetLexer(m_hw, m_inst, nullptr);
}
