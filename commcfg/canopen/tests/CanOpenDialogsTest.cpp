// The PDO properties and error control dialogs' logic.

#include "commcfg/canopen/CanGuardSet.h"
#include "commcfg/canopen/CanPDOSet.h"
#include "platform/Prompter.h"
#include "platform/tests/ShownPrompts.h"

#include <gtest/gtest.h>

namespace {

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override { platform::g_fSetPrompter(&prompter); }
    void TearDown() override { platform::g_fSetPrompter(nullptr); }
    platform::CScriptedPrompter prompter;
};

TEST_F(Dialogs, AnAsynchronousPdoTurnedAcyclicReturnsZeroAndZero)
{
    CCanPDOSet set(255, 20, 500, 7);
    EXPECT_EQ(set.Radio(), CCanPDOSet::RADIO_ASYNC_PROFILE);
    EXPECT_TRUE(set.EventEnabled());
    EXPECT_FALSE(set.SyncCountEnabled());
    EXPECT_EQ(set.strEvent, "500");
    set.ChooseRadio(CCanPDOSet::RADIO_ACYCLIC);
    EXPECT_FALSE(set.EventEnabled());
    EXPECT_EQ(set.strEvent, "0");
    ASSERT_TRUE(set.Ok());
    EXPECT_EQ(set.Type(), 0);
    EXPECT_EQ(set.Event(), 0);
    EXPECT_EQ(set.Inhibit(), 20);
}

TEST_F(Dialogs, MaskZeroClosesEverythingAndKeepsTheValues)
{
    CCanPDOSet set(255, 20, 500, 0);
    EXPECT_FALSE(set.RadiosEnabled());
    EXPECT_FALSE(set.InhibitEnabled());
    EXPECT_FALSE(set.EventEnabled());
    set.ChooseRadio(CCanPDOSet::RADIO_CYCLIC);
    EXPECT_EQ(set.Radio(), CCanPDOSet::RADIO_ASYNC_PROFILE);
    ASSERT_TRUE(set.Ok());
    EXPECT_EQ(set.Type(), 255);
    EXPECT_EQ(set.Inhibit(), 20);
    EXPECT_EQ(set.Event(), 500);
}

TEST_F(Dialogs, TheSyncCountIsOneTo240AndTheTimesFitSixteenBits)
{
    CCanPDOSet set(10, 0, 0, 7);
    EXPECT_EQ(set.Radio(), CCanPDOSet::RADIO_CYCLIC);
    EXPECT_EQ(set.strSyncCount, "10");
    for (const char* bad : {"256", "0", "241", "x", ""}) {
        set.strSyncCount = bad;
        EXPECT_FALSE(set.Ok()) << bad;
    }
    EXPECT_EQ(set.Type(), 10);
    set.strSyncCount = "240";
    set.strInhibit = "65536";
    EXPECT_FALSE(set.Ok());
    set.strInhibit = "65535";
    ASSERT_TRUE(set.Ok());
    EXPECT_EQ(set.Type(), 240);
    EXPECT_EQ(set.Inhibit(), 65535);
    EXPECT_EQ(g_fMessageAt(prompter, 0), "请输入一个1~240之间的整数");
}

TEST_F(Dialogs, GuardingIsClosedWithoutItsObjectAndOnlyTheChosenGroupIsChecked)
{
    // Heartbeat only; the master's guard time is still 0.
    CCanGuardSet set(1, 200, 0, 0, 0);
    EXPECT_TRUE(set.RadioEnabled(0));
    EXPECT_TRUE(set.RadioEnabled(1));
    EXPECT_FALSE(set.RadioEnabled(2));
    EXPECT_FALSE(set.Choose(2));
    EXPECT_EQ(set.Choice(), 0);
    ASSERT_TRUE(set.Ok());
    EXPECT_EQ(set.ErrorControl(), 0);
    EXPECT_EQ(set.GuardTime(), 0);
    ASSERT_TRUE(set.Choose(1));
    EXPECT_TRUE(set.HeartbeatGroupEnabled());
    set.strHeartbeat = "99";
    EXPECT_FALSE(set.Ok());
    set.strHeartbeat = "1500";
    ASSERT_TRUE(set.Ok());
    EXPECT_EQ(set.ErrorControl(), 1);
    EXPECT_EQ(set.Heartbeat(), 1500);
}

TEST_F(Dialogs, NodeGuardingChecksGuardTimeAndLifeFactor)
{
    CCanGuardSet set(3, 200, 0, 0, 2);
    EXPECT_TRUE(set.GuardingGroupEnabled());
    EXPECT_FALSE(set.Ok());
    EXPECT_FALSE(set.Choose(0));   // the open group's fields are read first
    set.strGuardTime = "1000";
    set.strLifeFactor = "255";
    EXPECT_FALSE(set.Ok());
    set.strLifeFactor = "3";
    ASSERT_TRUE(set.Ok());
    EXPECT_EQ(set.ErrorControl(), 2);
    EXPECT_EQ(set.GuardTime(), 1000);
    EXPECT_EQ(set.LifeFactor(), 3);
}

} // namespace
