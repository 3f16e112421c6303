// Program control over the road below the IDE's windows: IL units built into
// the download image by the compile job, the image downloaded by the
// communication library over loopback TCP to the real simulator Sim, run,
// inputs forced through the link and the elements read back. The program
// calls a subroutine, runs a FOR loop, jumps over a rung while X1 is on and
// walks a three-step step ladder driven by X2, X3 and X4; beside them an
// on-delay timer on X0.

#include "SimRoadTest.h"

#include "platform/PathUtil.h"

#include <chrono>
#include <cstdlib>
#include <map>
#include <functional>
#include <thread>

namespace {

const char* const k_strMain =
    "LD SM1\nSET S0\n"                        // the ladder starts in S0
    "LD SM0\nCALL TALLY\n"                    // D10 + 1 per scan, in the subroutine
    "LD SM0\nFOR 4\nLD SM0\nINC D20\nNEXT\n"  // D20 + 4 per scan
    "LD X1\nCJ 1\nLD SM0\nINC D30\nLBL 1\n"   // D30 + 1 per scan while X1 is off
    "STL S0\nLD SM0\nOUT Y0\nLD X2\nSET S20\n"
    "STL S20\nLD SM0\nOUT Y1\nLD X3\nSET S21\n"
    "STL S21\nLD SM0\nOUT Y2\nMOV 99 D40\nLD X4\nSET S0\n"
    "RET\n"
    "LD X0\nTON T0 10\nLD T0\nOUT Y5\n";   // Y5 a second after X0
const char* const k_strTally = "LD SM0\nINC D10\n";

class ProgramControlE2E : public CSimRoadTest {
protected:
    void Force(const std::string& input, bool on)
    {
        auto forces = std::make_unique<CSoftAddrMap>();
        forces->AddElem(Elem(input, softaddr::kBool, on ? "ON" : "OFF"));
        ASSERT_EQ(CComm::Force(std::move(forces), window.Id(), nullptr, EXECUTE_WAIT, LEVEL_URGENT), 1);
    }
    // D10..D40 in one read, so that all come from the same moment between scans.
    std::vector<uint16_t> Registers()
    {
        std::vector<uint16_t> words(31);
        uint16_t count = 31;
        EXPECT_EQ(CComm::ReadSeriesWordElem("D10", count, &words, EXECUTE_WAIT, LEVEL_URGENT), 1);
        return words;
    }
    static uint16_t D(const std::vector<uint16_t>& words, unsigned n) { return words.at(n - 10); }
    // The ladder's steps and outputs, "S0 Y0 S20 Y1 S21 Y2" as 0/1 digits.
    std::string Ladder()
    {
        std::vector<structSoftAddr> list;
        for (const char* name : {"S0", "Y0", "S20", "Y1", "S21", "Y2"})
            list.push_back(Elem(name, softaddr::kBool));
        const auto values = Watch(list);
        std::string out;
        for (const char* name : {"S0", "Y0", "S20", "Y1", "S21", "Y2"}) {
            const auto it = values.find(name);
            out += it == values.end() ? "?" : it->second == "ON" ? "1" : "0";
        }
        return out;
    }
    // Waits (reading again) until the ladder shows `expected`.
    bool LadderBecomes(const std::string& expected)
    {
        for (int i = 0; i < 300; ++i) {
            if (Ladder() == expected)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};

TEST_F(ProgramControlE2E, CallLoopJumpAndStepLadderRunAsWrittenInTheSimulator)
{
    const FilePropList files{ILFile(k_strMain, k_nProgMain, 0, "MAIN"),
                             ILFile(k_strTally, k_nProgSubroutine, 1, "TALLY")};
    const std::string image = BuildProgramImage(files);
    ASSERT_FALSE(image.empty()) << ::testing::PrintToString(CompileCodes());

    ASSERT_NO_FATAL_FAILURE(RunInSimulator(image));

    // Scans go by: the call counts them, the loop adds four each, the rung
    // the jump guards runs in every one of them, no run error.
    std::vector<uint16_t> r = Registers();
    for (int i = 0; i < 300 && D(r, 10) < 5; ++i)
        r = Registers();
    ASSERT_GE(D(r, 10), 5);
    EXPECT_EQ(D(r, 20), 4 * D(r, 10));
    EXPECT_EQ(D(r, 30), D(r, 10));
    EXPECT_EQ(Watch({Elem("SD20", softaddr::kWord)})["SD20"], "0");

    // X1 on: the jump skips the rung; the call and the loop go on.
    ASSERT_NO_FATAL_FAILURE(Force("X1", true));
    const uint16_t skipped = D(Registers(), 30);
    r = Registers();
    for (int i = 0; i < 300 && D(r, 10) < D(r, 30) + 5; ++i)
        r = Registers();
    EXPECT_EQ(D(r, 30), skipped);
    EXPECT_GE(D(r, 10), D(r, 30) + 5);
    EXPECT_EQ(D(r, 20), 4 * D(r, 10));

    // The timer runs while the ladder is walked.
    ASSERT_NO_FATAL_FAILURE(Force("X0", true));
    const auto timerStart = std::chrono::steady_clock::now();

    // The step ladder: S0 -X2-> S20 -X3-> S21 -X4-> S0, each step's coil on
    // only while the step is.
    EXPECT_TRUE(LadderBecomes("110000")) << Ladder();
    ASSERT_NO_FATAL_FAILURE(Force("X2", true));
    EXPECT_TRUE(LadderBecomes("001100")) << Ladder();
    ASSERT_NO_FATAL_FAILURE(Force("X2", false));
    EXPECT_EQ(D(Registers(), 40), 0);
    ASSERT_NO_FATAL_FAILURE(Force("X3", true));
    EXPECT_TRUE(LadderBecomes("000011")) << Ladder();
    ASSERT_NO_FATAL_FAILURE(Force("X3", false));
    EXPECT_EQ(D(Registers(), 40), 99);
    ASSERT_NO_FATAL_FAILURE(Force("X4", true));
    EXPECT_TRUE(LadderBecomes("110000")) << Ladder();

    // Y5 comes on once T0 has counted its ten 100 ms steps, and the watch
    // reads the timer's value and contact.
    std::map<std::string, std::string> timer;
    for (int i = 0; i < 600; ++i) {
        timer = Watch({Elem("Y5", softaddr::kBool), Elem("T0", softaddr::kWord)});
        if (timer["Y5"] == "ON")
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(timer["Y5"], "ON");
    EXPECT_GE(std::atoi(timer["T0"].c_str()), 10) << timer["T0"];
    EXPECT_GE(std::chrono::steady_clock::now() - timerStart, std::chrono::milliseconds(900));
    EXPECT_EQ(Watch({Elem("T0", softaddr::kBool)})["T0"], "ON");

    CComm::Destroy();
    EXPECT_TRUE(sim->End());
}

} // namespace
