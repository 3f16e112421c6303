// Laying mapped objects into D words and the check before OK.

#include "CanOpenFixture.h"

#include "tables/grid/tests/RangeHWLexer.h"
#include "platform/tests/ShownPrompts.h"

namespace {

class CanOpenAccessAddresses : public CanOpenFixture {
protected:
    void SetUp() override
    {
        CanOpenFixture::SetUp();
        AddEds("t.eds", k_sIdentity + PdoSections(0x1A00, "$NODEID+0x180", {"0x60000110", "0x60000220", "0x60000308"}));
        AddEds("r.eds", k_sIdentity + PdoSections(0x1600, "$NODEID+0x200", {"0x62000110"}));
    }
};

TEST_F(CanOpenAccessAddresses, ObjectsRunWithoutGapsReceiveMapFirst)
{
    sheet.WorkingCopy().SetRxVarMapStart(100);
    structSLAVEINFO& a = AddSlave("t.eds");
    structSLAVEINFO& b = AddSlave("r.eds");
    ASSERT_TRUE(sheet.AssignAccessAddresses(0));
    const CCommCanOpen& c = sheet.WorkingCopy();
    EXPECT_EQ(c.rxMap.count, 3);
    EXPECT_EQ(c.rxMap.address[0], 100);
    EXPECT_EQ(c.rxMap.address[1], 101);
    EXPECT_EQ(c.rxMap.address[2], 103);
    EXPECT_EQ(c.rxMap.size[1], 4);
    EXPECT_EQ(a.txPdo[0].accessAddress[2], 103);
    EXPECT_EQ(c.txMap.start, 104);
    EXPECT_EQ(c.txMap.count, 1);
    EXPECT_EQ(c.txMap.address[0], 104);
    EXPECT_EQ(b.rxPdo[0].accessAddress[0], 104);
    int row = 0;
    EXPECT_TRUE(sheet.CheckAccessAddresses(row));

    // keep = 1: a newly mapped object stays without address and OK names its row.
    a.txPdo[0].mapping[3] = 0x60000410;
    a.txPdo[0].accessAddress[3] = k_nNoAccessAddress;
    a.txPdo[0].mappedCount = 4;
    ASSERT_TRUE(sheet.AssignAccessAddresses(1));
    EXPECT_EQ(a.txPdo[0].accessAddress[0], 100);
    EXPECT_FALSE(sheet.CheckAccessAddresses(row));
    EXPECT_EQ(row, 4);
}

TEST_F(CanOpenAccessAddresses, CheckNamesTheLaterOfTwoClashingObjects)
{
    structSLAVEINFO& a = AddSlave("t.eds");
    structSLAVEINFO& b = AddSlave("r.eds");
    sheet.WorkingCopy().SetRxVarMapStart(10);
    ASSERT_TRUE(sheet.AssignAccessAddresses(0));
    struct Case { uint16_t first, second, third, fourth; int row; };
    // Entries: 16-bit, 32-bit, 8-bit (receive map), then 16-bit (transmit map).
    const Case cases[] = {
        {10, 11, 13, 14, 0},
        {10, 10, 13, 14, 2},   // same word twice
        {10, 12, 13, 14, 3},   // 32-bit at D12 takes D13 too
        {12, 10, 13, 11, 4},   // 32-bit at D10 and 16-bit at D11: the later row
        {10, 11, 13, 12, 4},
        {10, 11, 13, k_nNoAccessAddress, 4},
        {k_nNoAccessAddress, 11, 13, 14, 1},
    };
    for (const Case& c : cases) {
        a.txPdo[0].accessAddress[0] = c.first;
        a.txPdo[0].accessAddress[1] = c.second;
        a.txPdo[0].accessAddress[2] = c.third;
        b.rxPdo[0].accessAddress[0] = c.fourth;
        ASSERT_TRUE(sheet.AssignAccessAddresses(1));
        int row = 0;
        EXPECT_EQ(sheet.CheckAccessAddresses(row), c.row == 0) << c.row;
        if (c.row) {
            EXPECT_EQ(row, c.row);
        }
    }
}

TEST_F(CanOpenAccessAddresses, TheDAreaEndIsCheckedOnBothWordsOfA32BitObject)
{
    CRangeHWLexer lexer;
    lexer.ranges["D"] = {0, 7999};
    CCanOpenSheet limited(&config, catalogue, &lexer);
    structSLAVEINFO* s = limited.InsertSlave(structSLAVEINFO());
    ASSERT_TRUE(limited.BuildSlaveFromEds(*s, *catalogue.at("t.eds"), "t.eds"));
    limited.WorkingCopy().SetRxVarMapStart(7998);  // 16-bit at D7998, 32-bit would take D7999 and D8000
    EXPECT_FALSE(limited.AssignAccessAddresses(0));
    EXPECT_EQ(s->txPdo[0].accessAddress[0], 7998);
    EXPECT_EQ(s->txPdo[0].accessAddress[1], k_nNoAccessAddress);
    EXPECT_EQ(s->txPdo[0].accessAddress[2], k_nNoAccessAddress);
    EXPECT_EQ(g_fLastMessage(prompter), "BFM区对应的D元件超出范围,请重新设置起始地址!");
    int row = 0;
    EXPECT_FALSE(limited.CheckAccessAddresses(row));
    EXPECT_EQ(row, 2);
    limited.WorkingCopy().SetRxVarMapStart(7995);
    EXPECT_TRUE(limited.AssignAccessAddresses(0));
    EXPECT_TRUE(limited.CheckAccessAddresses(row));
}

TEST_F(CanOpenAccessAddresses, MapsNeverExceedTheirEntries)
{
    std::vector<std::string> eight(8, "0x20000108");
    std::string full = k_sIdentity;
    for (unsigned i = 0; i < 4; ++i) full += PdoSections(0x1A00 + i, "$NODEID+0x180", eight);
    AddEds("full.eds", full);
    // 32 objects per slave: eight slaves fill the receive map, a ninth is refused.
    for (int i = 0; i < 8; ++i) AddSlave("full.eds");
    EXPECT_EQ(sheet.CountMapEntries(true), 256);
    structSLAVEINFO* ninth = sheet.InsertSlave(structSLAVEINFO());
    ASSERT_NE(ninth, nullptr);
    EXPECT_FALSE(sheet.BuildSlaveFromEds(*ninth, *catalogue.at("full.eds"), "full.eds"));
    EXPECT_EQ(ninth->txCount, 0);
    EXPECT_EQ(g_fLastMessage(prompter), "映射的对象超过256个，无法加入该从站");
    EXPECT_TRUE(sheet.AssignAccessAddresses(0));

    // A mapping grown by hand past the map: no address, and OK refuses the row after the map.
    ninth->txCount = 1;
    ninth->txPdo[0].commIndex = 0x1800;
    ninth->txPdo[0].mappedCount = 1;
    ninth->txPdo[0].mapping[0] = 0x20000108;
    EXPECT_FALSE(sheet.AssignAccessAddresses(0));
    EXPECT_EQ(sheet.WorkingCopy().rxMap.count, 256);
    EXPECT_EQ(ninth->txPdo[0].accessAddress[0], k_nNoAccessAddress);
    int row = 0;
    EXPECT_FALSE(sheet.CheckAccessAddresses(row));
    EXPECT_EQ(row, 257);
}

} // namespace
