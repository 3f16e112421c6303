// The positioning wizard's subprogram on the whole road: generated for a
// path of a line and two arcs, called from a main program, built for the
// model that offers the wizard (QX310KC), downloaded to the real simulator
// of that model and run: the segment counter steps through the path while
// the X axis' busy relay shows each move, and the counter stands after the
// last segment once every move has taken its time. The subroutine keeps the
// wizard's number, as the IDE adds it, and runs beside an ordinary one.

#include "SimRoadTest.h"

#include "wizards/pos/POSGenerator.h"

#include <chrono>
#include <map>
#include <set>
#include <thread>

namespace {

std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// A path from the origin: 1000 pulses along X, a quarter circle clockwise
// about (1000, -1000) and back counter-clockwise about the same centre.
structPOSGuideData Path()
{
    structPOSGuideData config;
    config.nStartD = 2000;
    config.SubName = "POS_EXE";
    config.nActionMode = 0; // incremental
    config.nPulseMode = 0;
    config.nXPulsePort = 0;
    config.nXDirPort = 1;
    config.nYPulsePort = 2;
    config.nYDirPort = 3;
    auto step = [&](int key, int type, int endX, int endY, int centreX, int centreY) {
        auto s = std::make_unique<structPOSStepData>();
        s->nType = type;
        s->nStartSpeed = 1000;
        s->nMaxSpeed = 5000;
        s->nAccTime = 100;
        s->nEndX = endX;
        s->nEndY = endY;
        s->nCenterX = centreX;
        s->nCenterY = centreY;
        config.mapSteps[key] = std::move(s);
    };
    step(1, 1, 1000, 0, 0, 0);
    step(2, 2, 1000, -1000, 0, -1000);
    step(3, 3, -1000, 1000, -1000, 0);
    return config;
}

class PositioningWizardE2E : public CSimRoadTest {
protected:
    // The subroutine carries the number the wizard gives it in the project
    // (the first of the wizard range, whose low byte is 1), beside an ordinary
    // subroutine numbered 1.
    FilePropList Files(const structPOSGuideData& config)
    {
        return {ILFile("LD SM0\nCALL POS_EXE\nCALL MARK\n", k_nProgMain, 0, "MAIN"),
                ILFile(Join(pos::ProgramLines(config)), k_nProgSubroutine, k_nWizardPOUBase, "POS_EXE"),
                ILFile("LD SM0\nOUT M100\n", k_nProgSubroutine, 1, "MARK")};
    }
};

TEST_F(PositioningWizardE2E, TheGeneratedSubroutineNeedsAModelWithTheInterpolationInstructions)
{
    // QX310KA has no positioning wizard and no LIN, CW or CCW.
    EXPECT_TRUE(BuildProgramImage(Files(Path())).empty());
    bool unknown = false;
    for (const structMessage& m : CompileMessages()) unknown = unknown || m.code == "E0001";
    EXPECT_TRUE(unknown);
}

TEST_F(PositioningWizardE2E, TheSegmentsRunOneAfterAnotherInTheSimulator)
{
    ASSERT_NO_FATAL_FAILURE(UseModel("QX310KC"));
    const std::string image = BuildProgramImage(Files(Path()));
    for (const structMessage& m : CompileMessages()) ADD_FAILURE() << m.code << " " << m.argument << " line " << m.line;
    ASSERT_FALSE(image.empty());
    ASSERT_NO_FATAL_FAILURE(RunInSimulator(image));

    // The moves take 280 ms (the line), 395 ms and 395 ms (the arcs of
    // 1571 pulses) at 1000 to 5000 Hz with ramps of 100 ms.
    const auto started = std::chrono::steady_clock::now();
    std::map<std::string, std::string> seen;
    std::set<std::string> segments;
    bool busy = false, pulsing = false;
    for (int i = 0; i < 2000; ++i) {
        seen = Watch({Elem("D2000", softaddr::kWord), Elem("SM82", softaddr::kBool), Elem("Y0", softaddr::kBool),
                      Elem("SD20", softaddr::kWord)});
        if (seen["SM82"] == "ON") {
            busy = true;
            segments.insert(seen["D2000"]);
            pulsing = pulsing || seen["Y0"] == "ON";
        }
        if (seen["D2000"] == "3") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_TRUE(busy);
    EXPECT_TRUE(pulsing);
    EXPECT_EQ(seen["D2000"], "3") << "the path did not end";
    EXPECT_EQ(segments, (std::set<std::string>{"0", "1", "2"})) << "every segment was a move of its own";
    EXPECT_GE(took, std::chrono::milliseconds(900));
    EXPECT_EQ(seen["SD20"], "0");
    // The counter stays after the last segment: no move runs any more.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    seen = Watch({Elem("D2000", softaddr::kWord), Elem("SM82", softaddr::kBool), Elem("M100", softaddr::kBool)});
    EXPECT_EQ(seen["D2000"], "3");
    EXPECT_EQ(seen["SM82"], "OFF");
    EXPECT_EQ(seen["M100"], "ON") << "the ordinary subroutine ran beside the wizard's";
    CComm::Destroy();
    EXPECT_TRUE(sim->End());
}

} // namespace
