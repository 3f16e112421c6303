// What the positioning wizard makes of a drawing and of its table, compiled
// for the model that offers the wizard and run by the simulated PLC, scan by
// scan: the path runs to its end and the PLC stays in RUN. A path the
// interpolation instructions would refuse (a maximum speed of 0 from a
// drawing, 100001 Hz typed in) is refused by the wizard, naming the row,
// before any program is made.

#include "ControlRunFixture.h"

#include "model/FileProp.h"
#include "model/StringTable.h"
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

    // The wizard's subprogram called from a main program, compiled and started;
    // it keeps the number the IDE gives a wizard's subroutine.
    void StartWizardProgram()
    {
        Start(Compile({{k_nProgMain, 0, "MAIN", {"LD SM0", "CALL POS_EXE"}, {}},
                       {k_nProgSubroutine, k_nWizardPOUBase, "POS_EXE", pos::ProgramLines(config), {}}}));
    }
    // Scans until the segment counter stands at `segments` (at most `limit` scans).
    void RunPath(int segments, int limit = 60000)
    {
        for (int scans = 0; scans < limit && Get("D2000") < segments && RunError() == 0; ++scans) Scan();
    }

    structPOSGuideData config;
    std::vector<std::string> asked;
};

} // namespace

TEST_F(WizardOutputRun, ADrawingsPathRunsToItsEndAtTheSpeedsTheImportAskedFor)
{
    CDXFReader reader;
    std::unique_ptr<structPOSGuideData> drawing = reader.ReadFile(POS_TEST_DATA "/segments-meet-between-units.dxf");
    ASSERT_NE(nullptr, drawing) << reader.LastError();
    pos::CDXFImportLogic review(*drawing, config.nActionMode, reader.Geometry(), reader.Report().nZeroLength);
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
