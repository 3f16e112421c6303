// Leaving the simulation while online modify and monitoring are both on:
// online modify is left first, then monitoring is stopped, then the link closes.
#include "FakeOnlineFrame.h"
#include "RecordingLink.h"
#include "online/ToolCommands.h"

#include <gtest/gtest.h>

namespace {

// Both tests begin with an interface of 1 and with online modify and monitoring on, so OnSimulate
// takes the leaving path. The callbacks steer it by clearing their flags in the fake frame. With
// both flags cleared the link is closed and the saved protocol restored; with the first left up,
// neither the second callback nor the link is touched.
TEST(SimulateLeaveTest, OnlineModifyIsLeftThenMonitoringStoppedThenTheLinkCloses)
{
    CFakeOnlineFrame frame;
    CRecordingLink link;
    frame.linkState.m_nInterface = 1;
    frame.linkState.m_nSavedProtocal = 1;
    frame.bOnlineModify = true;
    frame.nMonitoring = 1;
    std::vector<std::string> order;
    CToolCommands commands(frame, link, [](const std::string&, const std::vector<std::string>&, int*) { return false; });
    commands.OnSimulate(
        [&] {
            order.push_back("modify");
            frame.bOnlineModify = false; // monitoring goes on
        },
        [&] {
            order.push_back("monitor");
            frame.nMonitoring = 0;
        });
    EXPECT_EQ(order, (std::vector<std::string>{"modify", "monitor"}));
    EXPECT_FALSE(commands.IsSimulating());
    EXPECT_EQ(frame.linkState.m_nProtocal, 1);
    // The connection is closed before the protocol and interface change; the 1 in SetProtocal is
    // the m_nSavedProtocal set above.
    EXPECT_EQ(link.calls, (std::vector<std::string>{"CloseCPP", "SimPort 0", "SetProtocal 1", "SetInterface 0"}));
    ASSERT_EQ(frame.reports.size(), 1u);
    EXPECT_EQ(frame.reports[0].nResult, 13); // left, as the user chose
}

TEST(SimulateLeaveTest, AKeptOnlineModifyStopsNothingElse)
{
    CFakeOnlineFrame frame;
    CRecordingLink link;
    frame.linkState.m_nInterface = 1;
    frame.bOnlineModify = true;
    frame.nMonitoring = 1;
    int monitorStops = 0;
    CToolCommands commands(frame, link, [](const std::string&, const std::vector<std::string>&, int*) { return false; });
    // The empty callback leaves bOnlineModify true, which is how the command learns that the user
    // kept it.
    commands.OnSimulate([] {}, [&] { ++monitorStops; });
    EXPECT_EQ(monitorStops, 0);
    EXPECT_TRUE(commands.IsSimulating());
    EXPECT_TRUE(link.calls.empty());
}

} // namespace
