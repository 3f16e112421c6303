// The envelope wizard's programs on the whole road: the parameter-setting and
// execute subroutines as the wizard generates them, called from a main
// program, built into the download image by the compile job, downloaded to
// the real simulator Sim over loopback TCP and run; the parameter block is
// read back from the running PLC, and the pulse output runs the outline.

#include "SimRoadTest.h"

#include "wizards/pto/PTOGenerator.h"
#include "wizards/pto/tests/PTOExample.h"

#include <chrono>
#include <map>
#include <thread>

namespace {

std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

using EnvelopeWizardE2E = CSimRoadTest;

TEST_F(EnvelopeWizardE2E, TheGeneratedSubroutinesBuildIntoTheDownloadImage)
{
    const structPTOGuideData config = g_fExamplePTOConfig();
    const FilePropList files{ILFile("LD SM1\nCALL PLS_SET\nLD SM0\nCALL PLS_EXE\n", k_nProgMain, 0, "MAIN"),
                             ILFile(Join(pto::ParamProgramLines(config)), k_nProgSubroutine, 0, "PLS_SET"),
                             ILFile(Join(pto::ExecProgramLines(config)), k_nProgSubroutine, 1, "PLS_EXE")};
    EXPECT_FALSE(BuildProgramImage(files).empty());
    for (const structMessage& m : CompileMessages()) ADD_FAILURE() << m.code << " " << m.argument << " line " << m.line;
}

TEST_F(EnvelopeWizardE2E, TheParameterSubroutineFillsTheBlockInTheSimulator)
{
    const structPTOGuideData config = g_fExamplePTOConfig();
    const FilePropList files{ILFile("LD SM1\nCALL PLS_SET\n", k_nProgMain, 0, "MAIN"),
                             ILFile(Join(pto::ParamProgramLines(config)), k_nProgSubroutine, 0, "PLS_SET")};
    const std::string image = BuildProgramImage(files);
    for (const structMessage& m : CompileMessages()) ADD_FAILURE() << m.code << " " << m.argument << " line " << m.line;
    ASSERT_FALSE(image.empty());

    ASSERT_NO_FATAL_FAILURE(RunInSimulator(image));

    // The block: per step the 32-bit speed and pulses (this PLC keeps the high
    // word first, as PLS reads its table), then the highest speed (32-bit),
    // the lowest speed and the two ramp times.
    const std::vector<uint16_t> expected = {0, 10500, 0, 1000, 0, 20000, 0, 5000, 100000 >> 16, 100000 & 0xFFFF,
                                            500, 1000, 1000};
    std::vector<uint16_t> words(expected.size());
    for (int i = 0; i < 300; ++i) {
        uint16_t count = static_cast<uint16_t>(expected.size());
        ASSERT_EQ(CComm::ReadSeriesWordElem("D3000", count, &words, EXECUTE_WAIT, LEVEL_URGENT), 1);
        if (words == expected) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(words, expected);
    EXPECT_EQ(Watch({Elem("SD20", softaddr::kWord)})["SD20"], "0");

    CComm::Destroy();
    EXPECT_TRUE(sim->End());
}

TEST_F(EnvelopeWizardE2E, TheExecuteSubroutineDrivesThePulseOutputForTheOutline)
{
    const structPTOGuideData config = g_fExamplePTOConfig();
    const FilePropList files{ILFile("LD SM1\nCALL PLS_SET\nLD SM0\nCALL PLS_EXE\n", k_nProgMain, 0, "MAIN"),
                             ILFile(Join(pto::ParamProgramLines(config)), k_nProgSubroutine, 0, "PLS_SET"),
                             ILFile(Join(pto::ExecProgramLines(config)), k_nProgSubroutine, 1, "PLS_EXE")};
    const std::string image = BuildProgramImage(files);
    ASSERT_FALSE(image.empty());
    ASSERT_NO_FATAL_FAILURE(RunInSimulator(image));
    // The outline takes 1000 pulses at 10500 Hz and 5000 at 20000 Hz: about
    // 345 ms of pulses on Y0, while the output's busy relay SM82 is on.
    const auto started = std::chrono::steady_clock::now();
    std::map<std::string, std::string> seen;
    bool busy = false, pulsing = false;
    for (int i = 0; i < 1000; ++i) {
        seen = Watch({Elem("Y0", softaddr::kBool), Elem("SM82", softaddr::kBool), Elem("SD20", softaddr::kWord)});
        busy = busy || seen["SM82"] == "ON";
        pulsing = pulsing || (seen["SM82"] == "ON" && seen["Y0"] == "ON");
        if (busy && seen["SM82"] == "OFF") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_TRUE(busy);
    EXPECT_TRUE(pulsing);
    EXPECT_EQ(seen["SM82"], "OFF"); // the outline ran out
    EXPECT_EQ(seen["Y0"], "OFF");
    EXPECT_EQ(seen["SD20"], "0");   // no run error: every step's speed lies within the limits
    EXPECT_GE(took, std::chrono::milliseconds(300));
    CComm::Destroy();
    EXPECT_TRUE(sim->End());
}

} // namespace
