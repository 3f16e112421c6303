#include "wizards/host/ReadIL.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

structPOSGuideData parse(const std::vector<std::string>& lines)
{
    CReadIL reader;
    reader.SetCaption("Axis");
    reader.ParseSteps(lines);
    return std::move(*reader.TakeGuideData());
}

TEST(CReadIL, TheFirstMovGivesTheStartRegisterWithOneBlankOrSeveral)
{
    for (const char* line : {"MOV 0 D102", "MOV   0    D102", "  MOV 0 D102 // start"}) {
        structPOSGuideData d = parse({line});
        EXPECT_EQ(d.nStartD, 100) << line;
        EXPECT_EQ(d.SubName, "Axis");
    }
}

TEST(CReadIL, PairsOfMovLinesGiveThirtyTwoBitValues)
{
    struct Case {
        const char* high;
        const char* low;
        int value;
    };
    for (const Case& c : {Case{"1", "500", 66036}, Case{"-1", "65535", -1}, Case{"0", "7", 7}}) {
        // Pair 0 is the configuration code, pair 1 the start speed of the step.
        structPOSGuideData d = parse({"LD M5", "MOV 1 D102", "MOV 21 D103", std::string("MOV ") + c.high + " D104",
                                      std::string("MOV ") + c.low + " D105", "LIN Y0 Y1 Y2 Y3"});
        ASSERT_EQ(d.mapSteps.size(), 1u);
        const structPOSStepData& s = *d.mapSteps.at(1);
        EXPECT_EQ(s.nStartSpeed, c.value) << c.high << "/" << c.low;
        EXPECT_EQ(s.nCenterMode, 1);
        EXPECT_EQ(s.nType, 1);
        EXPECT_EQ(d.nActionMode, 2);
        EXPECT_EQ(d.nPulseMode, 1);
        EXPECT_EQ(d.nMElement, 5);
    }
}

TEST(CReadIL, StepLinesGiveTheKindAndTheOutputs)
{
    structPOSGuideData d = parse({"MOV 0 D12", "MOV 1 D13", "CW Y4 Y5 Y6 Y7", "MOV 0 D40", "MOV 1 D41",
                                  "CCW Y0 Y1 Y2 Y3 // last", "LIN Y9 Y9 Y9 Y9"});
    ASSERT_EQ(d.mapSteps.size(), 2u); // the last step line has no open record
    EXPECT_EQ(d.mapSteps.at(1)->nType, 2);
    EXPECT_EQ(d.mapSteps.at(2)->nType, 3);
    EXPECT_EQ(d.nXPulsePort, 0);
    EXPECT_EQ(d.nXDirPort, 1);
    EXPECT_EQ(d.nYPulsePort, 2);
    EXPECT_EQ(d.nYDirPort, 3);

    structPOSGuideData plain;
    CReadIL::ParseOutputs("lin 5 6", plain);
    EXPECT_EQ(plain.nXPulsePort, 0); // the instruction name reads as 0
    EXPECT_EQ(plain.nXDirPort, 5);
    EXPECT_EQ(plain.nYPulsePort, 6);
}

TEST(CReadIL, NumbersOfEditedLinesAreHeldToTheRangeOfTheRecord)
{
    // A program edited by hand may carry any number of digits.
    struct Case {
        const char* line;
        int startD;
    };
    for (const Case& c : {Case{"MOV 0 D-99999999999999999999", INT32_MIN}, Case{"MOV 0 D99999999999999999999", 2147483645},
                          Case{"MOV 0 D-2147483648", INT32_MIN}, Case{"MOV 0 D2147483649", 2147483645}}) {
        structPOSGuideData d = parse({c.line});
        EXPECT_EQ(d.nStartD, c.startD) << c.line;
    }
    structPOSGuideData d = parse({"LD M99999999999", "MOV 99999999999 D2", "MOV 21 D3", "MOV 0 D4",
                                  "MOV 99999999999 D5", "LIN Y99999999999 Y-99999999999 Y2 Y3"});
    EXPECT_EQ(d.nMElement, INT32_MAX);
    ASSERT_EQ(d.mapSteps.size(), 1u);
    EXPECT_EQ(d.mapSteps.at(1)->nCenterMode, INT32_MAX);
    EXPECT_EQ(d.mapSteps.at(1)->nStartSpeed, 0xFFFF);  // the low word of the pair
    EXPECT_EQ(d.nXPulsePort, INT32_MAX);
    EXPECT_EQ(d.nXDirPort, INT32_MIN);
}

} // namespace
