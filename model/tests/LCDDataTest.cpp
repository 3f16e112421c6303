// LCD screen files: a control must lie on the 192 x 64 display, also when
// its numbers come from a damaged file and their sums would overflow.
#include "model/LCDData.h"

#include <gtest/gtest.h>

#include <climits>

TEST(LCDScreenFile, ControlsOffTheDisplayAreRefusedWhateverTheirNumbers)
{
    struct Case {
        int row, col, width, height;
        bool accepted;
    } cases[] = {
        {0, 0, 192, 64, true},
        {10, 100, 92, 54, true},
        {0, 1, 192, 8, false},
        {57, 0, 8, 8, false},
        {0, 100, INT_MAX - 50, 8, false}, // col + width wraps below 192 in 32 bits
        {10, 0, 8, INT_MAX - 5, false},
        {0, INT_MAX, INT_MAX, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col << " " << c.width << "x" << c.height);
        CLCDGraphData screen;
        screen.m_vecControls.push_back({0, c.row, c.col, c.width, c.height, "text"});
        const std::string bytes = screen.SaveToBytes();
        CLCDGraphData back;
        std::string error;
        EXPECT_EQ(back.LoadFromBytes(bytes, &error), c.accepted) << error;
        EXPECT_EQ(back.m_vecControls.size(), c.accepted ? 1u : 0u);
    }
}
