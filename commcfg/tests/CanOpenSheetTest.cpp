// The sheet's shared operations: finding a slave's EDS, inserting slaves,
// numbering heartbeat slaves, and OK/Cancel over the working copy.

#include "CanOpenFixture.h"
#include "platform/tests/ShownPrompts.h"

namespace {

using CanOpenSheet = CanOpenFixture;

// Five inserts give nodes 1 to 5, and removing 3 and 4 opens a gap. The next inserts must
// therefore return 3, then 4, then 6, because 5 is still taken.
TEST_F(CanOpenSheet, InsertTakesTheLowestFreeNodeAndRefusesAThirtyThird)
{
    for (int i = 0; i < 5; ++i) sheet.InsertSlave(structSLAVEINFO());
    auto& list = sheet.WorkingCopy().slaves;
    list.remove_if([](const structSLAVEINFO& s) { return s.nodeId == 3 || s.nodeId == 4; });
    structSLAVEINFO* s = sheet.InsertSlave(structSLAVEINFO());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->nodeId, 3);
    EXPECT_EQ(s->nodeCopy, 3);
    // The new slave is placed by node number and not appended, so node 3 stands before 5 in the
    // list. With all 32 nodes filled, the last element is therefore node 32.
    std::vector<int> order;
    for (auto& x : list) order.push_back(x.nodeId);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(sheet.InsertSlave(structSLAVEINFO())->nodeId, 4);
    EXPECT_EQ(sheet.InsertSlave(structSLAVEINFO())->nodeId, 6);
    while (list.size() < 32) ASSERT_NE(sheet.InsertSlave(structSLAVEINFO()), nullptr);
    EXPECT_EQ(list.back().nodeId, 32);
    EXPECT_EQ(sheet.InsertSlave(structSLAVEINFO()), nullptr);
    EXPECT_EQ(list.size(), 32u);
    EXPECT_EQ(sheet.FindSlave(0x105)->nodeId, 5);  // only the low 8 bits count
    EXPECT_EQ(sheet.FindSlave(33), nullptr);
}

TEST_F(CanOpenSheet, FindsTheEdsOfEverySlaveBuiltFromOne)
{
    // The published example lacks [1000] DefaultValue; its slave must still find it.
    ASSERT_NO_FATAL_FAILURE(AddEdsFile("canopen-example.eds", "example.eds"));
    AddEds("other.eds", k_sIdentity);
    AddEds("bare.eds", "[DeviceInfo]\nVendorNumber=5\n");
    // The three references are used after later inserts, so inserting a slave must not move the
    // ones already in the list.
    structSLAVEINFO& a = AddSlave("example.eds");
    structSLAVEINFO& b = AddSlave("other.eds");
    structSLAVEINFO& c = AddSlave("bare.eds");
    EXPECT_EQ(sheet.FindSlaveEds(a), catalogue.at("example.eds"));
    EXPECT_EQ(sheet.FindSlaveEds(b), catalogue.at("other.eds"));
    EXPECT_EQ(sheet.FindSlaveEds(c), catalogue.at("bare.eds"));
    // A slave of an older configuration (no file name) is found by identity.
    structSLAVEINFO old = b;
    // Without a file name the match rests on the identity numbers copied from the EDS. Product 77
    // leads to other.eds, while 78 fits no entry and must give null, not the nearest one.
    old.edsFileName.clear();
    EXPECT_EQ(sheet.FindSlaveEds(old), catalogue.at("other.eds"));
    old.ProductNumber = 78;
    EXPECT_EQ(sheet.FindSlaveEds(old), nullptr);
    EXPECT_EQ(a.txCount + a.rxCount, 0);
}

// Slaves with errorControl 1 are counted from 1 in list order. The first and third get 1 and 2,
// and the second does not use up a number.
TEST_F(CanOpenSheet, HeartbeatSlavesAreNumberedInListOrder)
{
    for (int i = 0; i < 4; ++i) sheet.InsertSlave(structSLAVEINFO());
    auto& list = sheet.WorkingCopy().slaves;
    auto it = list.begin();
    it->errorControl = 1;
    (++it)->errorControl = 2;
    // A marker value: it must survive, showing that numbering leaves a slave with errorControl 2
    // untouched.
    it->heartbeatNumber = 9;
    (++it)->errorControl = 1;
    sheet.NumberHeartbeatSlaves();
    std::vector<int> numbers;
    for (auto& s : list) numbers.push_back(s.heartbeatNumber);
    EXPECT_EQ(numbers, (std::vector<int>{1, 9, 2, 0}));
}

TEST_F(CanOpenSheet, CancelLeavesTheCallerAsItWasAndOkCopiesBack)
{
    config.baudRate = 4;
    config.SetRxVarMapStart(100);
    CCommCanOpen before = config;
    AddEds("a.eds", k_sIdentity + PdoSections(0x1A00, "$NODEID+0x180", {"0x60000110"}));
    {
        CCanOpenSheet cancelled(&config, catalogue, nullptr);
        cancelled.InsertSlave(structSLAVEINFO());
        cancelled.WorkingCopy().baudRate = 8;
        cancelled.Cancel();
        EXPECT_EQ(config, before);
    }
    AddSlave("a.eds");
    int row = 0;
    // A refused OK reports the one-based row of the object and must not write anything to the
    // caller's configuration.
    EXPECT_FALSE(sheet.Ok(row));  // the mapped object has no address yet
    EXPECT_EQ(row, 1);
    EXPECT_EQ(config, before);
    EXPECT_EQ(g_fLastMessage(prompter), "元件存取地址配置错误，请重新配置!");
    sheet.WorkingCopy().SetRxVarMapStart(100);
    ASSERT_TRUE(sheet.AssignAccessAddresses(0));
    ASSERT_TRUE(sheet.Ok(row));
    EXPECT_EQ(config, sheet.WorkingCopy());
    ASSERT_EQ(config.slaves.size(), 1u);
    EXPECT_EQ(config.rxMap.address[0], 100);

    // With no slaves there is no mapped object to lack an address, so OK passes without any
    // assignment.
    CCommCanOpen empty;
    CCanOpenSheet none(&empty, catalogue, nullptr);
    EXPECT_TRUE(none.Ok(row));
}

} // namespace
