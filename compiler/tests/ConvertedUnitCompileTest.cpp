// Ladder and SFC units of a project go the compile road: converted to IL,
// they give the image of the hand-written IL, and the image runs as drawn.

#include "JobTestBase.h"
#include "SimHarness.h"
#include "UnitsEnv.h"

#include "compiler/Compiler.h"
#include "model/ErrorCenter.h"
#include "model/LDData.h"
#include "model/LDGridNotation.h"
#include "model/PLCFile.h"
#include "model/SFCData.h"
#include "platform/PathUtil.h"
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

namespace {

// Compiles small projects through CCompiler twice, once from hand-written IL and once from a drawn
// ladder or chart, and compares the two plain program images as hex. The unit helpers write a file
// into the test's folder and return the property record the job takes; Image runs the job and
// reads the image back from ReleaseUncryption. Images go back as strings because the next build
// writes to the same path. One test also runs its image on the simulator, and two check the cell
// that a fault's message points to.
class ConvertedUnitCompileTest : public CJobTestBase {
protected:
    void SetUp() override
    {
        CJobTestBase::SetUp();
        // The project path decides where the build puts its output: with Demo.tvp in the test's
        // folder, Release and ReleaseUncryption appear beside it, where Image and the table reader
        // look.
        env.dc.SetProjectPath(dir.File("Demo.tvp"));
    }
    // The caption names the unit and its file, so two ladders with one caption would overwrite
    // each other. The unit is the main program, number 0.
    structFileProp LDFile(const std::string& grid, const std::string& caption = "MAIN")
    {
        CLDData ladder;
        std::string error;
        // EXPECT is used here and not ASSERT, because googletest's ASSERT macros return without a
        // value and so do not compile in a function that returns one.
        EXPECT_TRUE(g_fParseLDGrid(grid, ladder, &error)) << error;
        const std::string path = dir.File(caption + ".ld");
        EXPECT_TRUE(ladder.SaveFile(path));
        structFileProp file;
        file.FileType = k_nFileLD;
        file.ProgType = k_nProgMain;
        file.FileName = path;
        file.Caption = caption;
        file.POUID = 0;
        return file;
    }
    // The plain program image of the units; empty when the build failed.
    std::string Image(const FilePropList& files)
    {
        // Clearing first means that Messages, called after this, shows only what this build
        // reported.
        CErrorCenter::ClearAllMessage();
        CCompiler job(&files, 0, CMP_BUILD, &env.dc);
        // A failed build adds no test failure here, so the tests of faulty ladders can expect the
        // empty string. Tests with good input must assert that the result is not empty.
        if (!job.BuildDownloadImage())
            return {};
        std::string bytes;
        EXPECT_TRUE(platform::g_fReadWholeFile(dir.File("ReleaseUncryption/PLCAPP.UCD"), bytes));
        return bytes;
    }
    // A chart of the notation; inner ladders by cell ("row,col" → ladder notation).
    structFileProp SFCFile(const std::string& grid, const std::map<std::pair<int, int>, std::string>& inner,
                           int kind, int number, const std::string& caption)
    {
        CSFCData chart;
        std::string error;
        EXPECT_TRUE(g_fParseSFCGrid(grid, *chart.GetSFCMap(), &error)) << error;
        for (const auto& [cell, ladder] : inner) {
            // The key is row, then column. In the chart below the rows 0 to 3 of column 0 are
            // step, transition, step, transition, and each holds one inner ladder.
            SFCElemPtr e = chart.GetSFCMap()->Lookup(cell.first, cell.second);
            EXPECT_TRUE(e && e->HasInnerLAD()) << cell.first << "," << cell.second;
            // EXPECT only records the failure and goes on, so this guard keeps a missing element
            // from being dereferenced.
            if (!e || !e->HasInnerLAD()) continue;
            // The ladder of a parsed element is emptied first, so that the given notation is all
            // it holds.
            e->GetLDData()->Clear();
            EXPECT_TRUE(g_fParseLDGrid(ladder, *e->GetLDData(), &error)) << error;
        }
        const std::string path = dir.File(caption + ".sfc");
        EXPECT_TRUE(chart.SaveFile(path));
        return FileEntry(k_nFileSFC, kind, number, caption, path);
    }
    std::vector<structMessage> Messages() { return CompileMessages(); }
};

const char* const k_szLadder = "[X0] [/X1] (Y0)\n"
                               "[X2] {TON T0 5}\n"
                               "[T0] (Y1)\n"
                               "[X3] [^] {CTU C0 2}\n"
                               "[C0] (Y2)\n"
                               "[X4] {RST C0}\n";

TEST_F(ConvertedUnitCompileTest, ADrawnLadderGivesTheImageOfItsILAndRunsAsDrawn)
{
    const std::string fromIL = Image({ILFile("LD X0\nANI X1\nOUT Y0\nLD X2\nTON T0 5\nLD T0\nOUT Y1\n"
                                             "LD X3\nEU\nCTU C0 2\nLD C0\nOUT Y2\nLD X4\nRST C0")});
    // Without this check two failed builds would compare as equal empty strings.
    ASSERT_FALSE(fromIL.empty());
    const std::string fromLD = Image({LDFile(k_szLadder)});
    ASSERT_FALSE(fromLD.empty()) << (Messages().empty() ? "" : Messages().front().code);
    EXPECT_EQ(Hex(fromLD), Hex(fromIL));

    // The image holds the model's (little-endian) words; the engine reads them big-endian.
    std::string words = fromLD.substr(CPLCFile::k_nHeadSize,
                                      fromLD.size() - CPLCFile::k_nHeadSize - CPLCFile::k_nTailSize);
    // Swaps the two bytes of each word: 00 11 becomes 11 00. The bound i + 1 keeps the swap inside
    // the string even for an odd length.
    for (size_t i = 0; i + 1 < words.size(); i += 2)
        std::swap(words[i], words[i + 1]);
    simtest::CSimHarness plc;
    plc.BeginWithProgram(simtest::ProgramBlock(words));
    plc.Run();
    plc.Pass();
    ASSERT_EQ(plc.Elems().Get_SD(20), 0) << "the engine refused the program";
    plc.in.inputs[0] = 1;
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_Y(0), 1);
    plc.in.inputs[1] = 1;
    plc.Pass();
    EXPECT_EQ(plc.Elems().Get_Y(0), 0);

    // Two rising edges of X3 reach the preset; X4 resets the counter.
    for (int i = 0; i < 2; ++i) {
        // Y2 is checked with the count at 0 and then at 1, both below the preset of 2. The scan
        // with X3 off lets the next pass give a new rising edge.
        EXPECT_EQ(plc.Elems().Get_Y(2), 0);
        plc.in.inputs[3] = 1;
        plc.Pass();
        plc.in.inputs[3] = 0;
        plc.Pass();
    }
    EXPECT_EQ(plc.Elems().Get_Y(2), 1);
    plc.in.inputs[4] = 1;
    // Two scans are needed: RST C0 is the last network and stands after the one that drives Y2, so
    // the first scan still writes Y2 from the old C0.
    plc.Pass(2);
    EXPECT_EQ(plc.Elems().Get_Y(2), 0);
}

TEST_F(ConvertedUnitCompileTest, AFaultyLadderIsNotCompiledAndItsMessageStandsAtTheCell)
{
    // The second row's contact has no output.
    EXPECT_TRUE(Image({LDFile("[X0] (Y0)\n. [X1]\n")}).empty());
    const std::vector<structMessage> seen = Messages();
    ASSERT_FALSE(seen.empty());
    structErrorMessage m;
    bool found = false;
    // The page also takes lines without a code, such as the statistics, so the loop looks for the
    // first message that has one. Testing found before GetMessage keeps that message in m.
    for (int i = 0; !found && CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, m); ++i)
        found = !m.strCode.empty();
    ASSERT_TRUE(found);
    EXPECT_EQ(m.strFile, dir.File("MAIN.ld"));
    // Rows and columns count from 0. The dot fills column 0 of the second row, so [X1] stands at
    // row 1, column 1.
    EXPECT_EQ(m.nLDRow, 1);
    EXPECT_EQ(m.nLDCol, 1);
}

TEST_F(ConvertedUnitCompileTest, AnSFCMainProgramGivesTheImageOfItsIL)
{
    // Step sections belong to the main program (a subroutine refuses STL).
    const std::string fromIL =
        Image({ILFile("STL S0\nLD X2\nOUT Y0\nLD X3\nSET S20\nSTL S20\nLD X4\nOUT Y1\n"
                                    "LD X5\nOUT S0\nRET",
                                    k_nProgMain, 0, "MAIN")});
    ASSERT_FALSE(fromIL.empty()) << (Messages().empty() ? "" : Messages().front().code + " " + Messages().front().argument);
    // Each {TRANS} becomes the move to what follows it in the chart: SET S20 for the next step,
    // OUT S0 for the jump back.
    const std::string fromSFC =
        Image({SFCFile("=S0\nT\nS20\nT\n>S0\n",
                                     {{{0, 0}, "[X2] (Y0)"},
                                      {{1, 0}, "[X3] {TRANS}"},
                                      {{2, 0}, "[X4] (Y1)"},
                                      {{3, 0}, "[X5] {TRANS}"}},
                                     k_nProgMain, 0, "MAIN")});
    ASSERT_FALSE(fromSFC.empty()) << (Messages().empty() ? "" : Messages().front().code);
    EXPECT_EQ(Hex(fromSFC), Hex(fromIL));
}

TEST_F(ConvertedUnitCompileTest, AStepLadderGivesTheImageOfItsStepIL)
{
    const std::string fromIL = Image({ILFile("STL S0\nLD X2\nOUT Y0\nLD X3\nSET S20\nSTL S20\nLD X4\nOUT Y1\n"
                                             "LD X5\nOUT S0\nRET",
                                             k_nProgMain, 0, "MAIN")});
    ASSERT_FALSE(fromIL.empty());
    // Both branches of a step start with their own LD after STL, so the expected IL has no MPS or
    // MPP although the drawing branches.
    const std::string fromLD = Image({LDFile("<S0>|  [X2] (Y0)\n"
                                             ".     [X3] {SET S20}\n"
                                             "<S20>| [X4] (Y1)\n"
                                             ".     [X5] (S0)\n"
                                             "{RET}\n")});
    ASSERT_FALSE(fromLD.empty()) << (Messages().empty() ? "" : Messages().front().code);
    EXPECT_EQ(Hex(fromLD), Hex(fromIL));
}

TEST_F(ConvertedUnitCompileTest, AStepLadderFaultStandsOnTheCompilePageAtItsCell)
{
    // An ordinary network between the step and the RET.
    EXPECT_TRUE(Image({LDFile("<S0> [X0] {SET S20}\n[X5] (Y5)\n<S20> [X1] (S0)\n{RET}\n")}).empty());
    structErrorMessage m;
    bool found = false;
    for (int i = 0; !found && CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, m); ++i)
        found = m.strCode == "E1061";
    ASSERT_TRUE(found);
    EXPECT_EQ(m.strFile, dir.File("MAIN.ld"));
    // The message points to the contact X5, which opens the network in row 1, and not to the step
    // or the RET after it.
    EXPECT_EQ(m.nLDRow, 1);
    EXPECT_EQ(m.nLDCol, 0);
}

TEST_F(ConvertedUnitCompileTest, EmptyLadderUnitsGiveTheImageOfEmptyILUnits)
{
    // A new ladder project's subroutine and interrupt program (no interrupt
    // source chosen yet) are empty ladders.
    auto emptyLadder = [&](int kind, int number, const std::string& caption) {
        CLDData ladder;
        const std::string path = dir.File(caption + ".ld");
        EXPECT_TRUE(ladder.SaveFile(path));
        return FileEntry(k_nFileLD, kind, number, caption, path);
    };
    // Reads the unit table of the latest build. A later build writes the same file, so the table
    // of the IL build must be read before the ladders are built.
    auto table = [&] {
        std::string bytes;
        EXPECT_TRUE(platform::g_fReadWholeFile(dir.File("Release/PLCAPP.POU"), bytes));
        return bytes;
    };
    const std::string fromIL = Image({ILFile("LD X0\nOUT Y0"), ILFile("", k_nProgSubroutine, 1, "SUB"),
                                      ILFile("", k_nProgInterrupt, -1, "INT")});
    ASSERT_FALSE(fromIL.empty());
    const std::string tableIL = table();
    const std::string fromLD = Image({LDFile("[X0] (Y0)\n"), emptyLadder(k_nProgSubroutine, 1, "SUB"),
                                      emptyLadder(k_nProgInterrupt, -1, "INT")});
    ASSERT_FALSE(fromLD.empty()) << (Messages().empty() ? "" : Messages().front().code);
    EXPECT_EQ(Hex(fromLD), Hex(fromIL));
    EXPECT_EQ(Hex(table()), Hex(tableIL));
}

} // namespace
