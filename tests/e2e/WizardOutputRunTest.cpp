// What the positioning wizard makes of a drawing and of its table, built by
// the IDE's build command for the model that offers the wizard (its program
// capacity applied) and run by the simulated PLC, scan by scan: the path runs
// to its end and the PLC stays in RUN. A path the interpolation instructions
// would refuse (a maximum speed of 0 from a drawing, 100001 Hz typed in) is
// refused by the wizard, naming the row, before any program is made; the
// longest path the model's program holds runs, one segment more the build
// refuses.

#include "ControlRunFixture.h"
#include "TestTempDir.h"

#include "compiler/Compiler.h"
#include "model/FileProp.h"
#include "model/ILData.h"
#include "model/PLCFile.h"
#include "model/StringTable.h"
#include "platform/AtomicFile.h"
#include "wizards/pos/POSStrings.h"
#include "wizards/pos/DXFImportLogic.h"
#include "wizards/pos/DXFReader.h"
#include "wizards/pos/ImportSpeeds.h"
#include "wizards/pos/POSAsk.h"
#include "wizards/pos/POSGenerator.h"
#include "wizards/pos/SetTableLogic.h"

#include <deque>

namespace {

class WizardOutputRun : public simtest::CControlRunTest {
protected:
    void SetUp() override
    {
        CControlRunTest::SetUp();
        ASSERT_TRUE(env.Load(std::string(TARVIK_CONFIG_DIR) + "/QX310KC.so"));
        // As the IDE does on opening a project: the model's features give the
        // image its byte order and layouts.
        env.dc.SetProjectPath(dir.File("Wizard.tvp"));
        structModCharacter features{};
        ASSERT_EQ(env.hw->GetModCharacter(&features), 1);
        env.dc.SetModCharacter(features);
        g_fSetUILangID(1033);
        // Every message recorded, every question answered OK.
        pos::SetAsker([this](QWidget*, const std::string& text, pos::EnumAsk) {
            asked.push_back(text);
            return 1;
        });
        config.nStartD = 2000;
        config.nDFirst = 0;
        config.nDLast = 7999;
        config.nMLast = 1000;
        config.SubName = "POS_EXE";
        config.nActionMode = 1; // absolute: the drawing's own coordinates
    }
    void TearDown() override
    {
        pos::SetAsker({});
        g_fSetUILangID(2052);
        CControlRunTest::TearDown();
    }

    // The wizard's subprogram called from a main program, in a project on
    // disk built by the IDE's build command; it keeps the number the IDE gives
    // a wizard's subroutine. The program's UCode records, or "" when the build
    // refused it (`tooLarge`: as more than the model's program holds).
    std::string BuildWizardProgram(bool* tooLarge = nullptr)
    {
        CErrorCenter::ClearAllMessage();
        auto unit = [this](int kind, int number, const std::string& caption, const std::vector<std::string>& lines) {
            structFileProp file;
            file.FileType = k_nFileIL;
            file.ProgType = kind;
            file.POUID = number;
            file.Caption = caption;
            file.FileName = dir.File(caption + ".IL");
            CILData text;
            for (const std::string& line : lines) text.AddNewLine(line);
            EXPECT_TRUE(text.SaveFile(file.FileName));
            return file;
        };
        const FilePropList files{unit(k_nProgMain, 0, "MAIN", {"LD SM0", "CALL POS_EXE"}),
                                 unit(k_nProgSubroutine, k_nWizardPOUBase, "POS_EXE", pos::ProgramLines(config))};
        CCompiler job(&files, 0, CMP_BUILD, &env.dc);
        const bool built = job.BuildDownloadImage();
        if (tooLarge) {
            *tooLarge = false;
            for (const structMessage& m : CompileMessages()) *tooLarge = *tooLarge || m.code == "E0113";
        }
        CErrorCenter::ClearAllMessage();
        std::string image;
        if (!built || !platform::g_fReadWholeFile(dir.File("ReleaseUncryption/PLCAPP.UCD"), image) ||
            image.size() < CPLCFile::k_nHeadSize + CPLCFile::k_nTailSize)
            return {};
        // The records between the file's head and tail, after the zero word
        // a model with program encryption puts first.
        const size_t first = CPLCFile::k_nHeadSize + (env.dc.m_nPrgEncrypt != 0 ? 2 : 0);
        return image.substr(first, image.size() - CPLCFile::k_nTailSize - first);
    }
    void StartWizardProgram()
    {
        const std::string code = BuildWizardProgram();
        ASSERT_FALSE(code.empty()) << "the build refused the program";
        Start(code);
    }
    // Scans until the segment counter stands at `segments` (at most `limit` scans).
    void RunPath(int segments, int limit = 60000)
    {
        for (int scans = 0; scans < limit && Get("D2000") < segments && RunError() == 0; ++scans) Scan();
    }

    // A path of `segments` straight lines of 10 units along X.
    void LinePath(int segments)
    {
        config.mapSteps.clear();
        for (int k = 1; k <= segments; ++k) {
            auto s = std::make_unique<structPOSStepData>();
            *s = {k, 1, 0, 100, 1000, 0, 0, 0, 10 * k, 0, 0, 0};
            config.mapSteps[k] = std::move(s);
        }
    }

    CTestTempDir dir;
    structPOSGuideData config;
    std::vector<std::string> asked;
};

} // namespace

TEST_F(WizardOutputRun, ADrawingsPathRunsToItsEndAtTheSpeedsTheImportAskedFor)
{
    CDXFReader reader;
    std::unique_ptr<structPOSGuideData> drawing = reader.ReadFile(POS_TEST_DATA "/segments-meet-between-units.dxf");
    ASSERT_NE(nullptr, drawing) << reader.LastError();
    pos::CDXFImportLogic review(*drawing, config.nActionMode, reader.Geometry(), reader.Report());
    review.Fill();
    ASSERT_TRUE(review.Accept()) << testing::PrintToString(asked);

    // As the drawing gives it, without speeds, the table refuses the path: it would stop the PLC.
    pos::CSetTableLogic table(config);
    table.LoadFrom(*drawing);
    EXPECT_FALSE(table.Store(false));
    EXPECT_EQ("[Segment No:1]Speed (Hz)Maximum lies beyond the frequencies of the pulse outputs. Please input an "
              "integer from 1 to 100000.",
              asked.back());

    // With the speeds the import asks for once, every segment runs.
    pos::EnumSpeedField field;
    const pos::structSegmentSpeeds speeds{"10", "100", "2000"};
    ASSERT_EQ("", pos::CheckSpeeds(speeds, field));
    pos::GiveSpeeds(*drawing, speeds);
    table.LoadFrom(*drawing);
    ASSERT_TRUE(table.Store(false)) << testing::PrintToString(asked);
    ASSERT_EQ(6u, config.mapSteps.size());
    StartWizardProgram();
    RunPath(6);
    EXPECT_EQ(RunError(), 0);
    EXPECT_EQ(plc.Env().run_state, 3) << "the PLC stays in RUN";
    EXPECT_EQ(Get("D2000"), 6) << "every segment ran";
    // The axes stand at the drawing's last point.
    EXPECT_EQ(plc.Env().motion.axisX[0], 60);
    EXPECT_EQ(plc.Env().motion.axisY[0], 10);
}

TEST_F(WizardOutputRun, ATableSpeedAboveThePulseOutputsIsRefusedAndTheHighestOneRuns)
{
    pos::CSetTableLogic table(config);
    table.SetRowCount(2);
    const pos::GridRow rows[2] = {{"1", "Straight line", "", "0", "1000", "100001", "5000", "0", "", ""},
                                  {"2", "Straight line", "", "0", "1000", "100000", "5000", "5000", "", ""}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < pos::k_nTableColumns; ++c) table.SetCell(r, c, rows[r][c]);
    EXPECT_FALSE(table.Store(false));
    EXPECT_EQ("[Segment No:1]Speed (Hz)Maximum lies beyond the frequencies of the pulse outputs. Please input an "
              "integer from 1 to 100000.",
              asked.back());
    table.SetCell(0, pos::k_cTableMaxSpeed, "100000");
    ASSERT_TRUE(table.Store(false)) << testing::PrintToString(asked);
    StartWizardProgram();
    RunPath(2);
    EXPECT_EQ(RunError(), 0);
    EXPECT_EQ(plc.Env().run_state, 3);
    EXPECT_EQ(Get("D2000"), 2);
    EXPECT_EQ(plc.Env().motion.axisY[0], 5000);
}

// The longest path of lines whose subprogram the model's program holds builds
// and runs to its end; one line more and the build refuses the program as
// larger than the model holds.
TEST_F(WizardOutputRun, TheLongestPathTheProgramHoldsRunsAndOneSegmentMoreIsRefused)
{
    bool tooLarge = true;
    LinePath(198);
    EXPECT_EQ("", BuildWizardProgram(&tooLarge));
    EXPECT_TRUE(tooLarge);
    LinePath(197);
    const std::string code = BuildWizardProgram(&tooLarge);
    ASSERT_FALSE(code.empty());
    EXPECT_FALSE(tooLarge);
    Start(code);
    RunPath(197);
    EXPECT_EQ(RunError(), 0);
    EXPECT_EQ(Get("D2000"), 197);
    EXPECT_EQ(plc.Env().motion.axisX[0], 1970);
}

// Pulse and direction: the direction output is on while an axis runs towards
// smaller positions, as the mode's label says in both languages.
TEST_F(WizardOutputRun, TheDirectionOutputIsOnForAReverseMoveAsThePulseModesLabelSays)
{
    config.nPulseMode = 0;
    auto s = std::make_unique<structPOSStepData>();
    *s = {1, 1, 0, 100, 1000, 0, 0, 0, -500, 300, 0, 0};
    config.mapSteps[1] = std::move(s);
    StartWizardProgram();
    Scan();
    ASSERT_EQ(Get("SM82"), 1) << "the move runs";
    EXPECT_EQ(Get("Y1"), 1) << "X runs backwards";
    EXPECT_EQ(Get("Y3"), 0) << "Y runs forwards";
    g_fSetUILangID(1033);
    EXPECT_EQ("PLS+SIGN(forward OFF/reverse ON)", g_fPOSString(32));
    g_fSetUILangID(2052);
    EXPECT_EQ("PLS+SIGN(正向OFF/反向ON)", g_fPOSString(32));
    g_fSetUILangID(1033);
}
