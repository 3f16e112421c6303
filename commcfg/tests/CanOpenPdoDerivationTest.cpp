// PDOs derived from EDS files: COB-IDs in every form, slot packing, default
// mappings and their limits, change masks, node moves and refresh.

#include "CanOpenFixture.h"
#include "platform/tests/ShownPrompts.h"

namespace {

using CanOpenPdoDerivation = CanOpenFixture;

TEST_F(CanOpenPdoDerivation, CobIdFollowsTheNodeInEveryForm)
{
    struct Case { unsigned mapIndex; const char* cob; unsigned node; bool ok; uint32_t expect; };
    const Case cases[] = {
        {0x1600, "$NODEID+0x200", 3, true, 0x203},
        {0x1600, "0x80000000", 3, true, 0x203},
        {0x1600, "0x0", 3, true, 0x203},
        {0x1600, "", 3, true, 0x203},
        {0x1601, "0", 3, true, 0x303},
        {0x1603, "0x80000000", 3, true, 0x503},
        {0x1600, "0x203", 3, false, 0},             // fixed COB-ID: PDO dropped
        {0x1A00, "$NODEID+0x80000180", 2, true, 0x182},
        {0x1A00, "$NODEID+384", 2, true, 0x182},     // decimal after $NODEID
        {0x1A01, "0x280+$NODEID", 4, true, 0x284},
        {0x1A02, "0x80000380+$NODEID", 4, true, 0x384},
        {0x1A03, "0x0", 1, true, 0x481},
        {0x1A00, "$NODEID+garbage", 2, false, 0},
        // Bits 31 (not valid) and 30 (no RTR) are flags, not part of the identifier.
        {0x1A00, "$NODEID+0x40000180", 1, true, 0x181},
        {0x1A00, "$NODEID+0xC0000180", 1, true, 0x181},
        {0x1A01, "0x40000000", 1, true, 0x281},     // no identifier: the predefined one
        // Bit 29 marks a 29-bit identifier, which is kept with it.
        {0x1A00, "$NODEID+0x20000180", 1, true, 0x20000181},
        {0x1A00, "$NODEID+0xA0010180", 1, true, 0x20010181},
    };
    for (const Case& c : cases) {
        CEdsCfgData& eds = AddEds("x.eds", PdoSections(c.mapIndex, c.cob, {}));
        structSLAVEINFO slave;
        slave.nodeId = static_cast<uint8_t>(c.node);
        uint32_t cob = 0;
        bool ok = sheet.ComputeCobId(slave, eds, c.mapIndex, cob);
        EXPECT_EQ(ok, c.ok) << c.cob;
        if (ok) {
            EXPECT_EQ(cob, c.expect) << c.cob;
        }
        // The communication index gives the same answer as the mapping index.
        uint32_t cob2 = 0;
        EXPECT_EQ(sheet.ComputeCobId(slave, eds, c.mapIndex & ~0x200u, cob2), c.ok);
    }
    CEdsCfgData& other = AddEds("y.eds", "[1200sub1]\nDefaultValue=0\n");
    structSLAVEINFO slave;
    slave.nodeId = 1;
    uint32_t cob = 0;
    EXPECT_FALSE(sheet.ComputeCobId(slave, other, 0x1200, cob));  // no PDO range
    EXPECT_FALSE(sheet.ComputeCobId(slave, other, 0x1404, cob));
}

TEST_F(CanOpenPdoDerivation, BuildPacksPdosIntoSlotsAndSkipsUnsupportedLengths)
{
    AddEds("a.eds", k_sIdentity + PdoSections(0x1600, "$NODEID+0x200", {"0x62000108"})
                        + PdoSections(0x1601, "$NODEID+0x300", {"0x62000232", "0x62000310"})
                        + PdoSections(0x1603, "$NODEID+0x500", {})
                        + PdoSections(0x1602 + 0, "0x402", {})  // fixed: dropped
                        + PdoSections(0x1A00, "384+$NODEID", {"0x60000110"}, 1));
    structSLAVEINFO& s = AddSlave("a.eds");
    EXPECT_EQ(s.nodeId, 1);
    EXPECT_EQ(s.VendorNumber, 0x1Au);
    EXPECT_EQ(s.ProductNumber, 77u);
    EXPECT_EQ(s.deviceType, 0x20191u);
    EXPECT_EQ(s.FileVersion, 1);
    EXPECT_EQ(s.FileRevision, 2);
    ASSERT_EQ(s.rxCount, 3);
    EXPECT_EQ(s.rxPdo[0].commIndex, 0x1400);
    EXPECT_EQ(s.rxPdo[1].commIndex, 0x1401);
    EXPECT_EQ(s.rxPdo[2].commIndex, 0x1403);
    EXPECT_EQ(s.rxPdo[2].cobId, 0x501u);
    EXPECT_EQ(s.rxCobId[2], 0x501u);
    EXPECT_EQ(s.rxPdo[0].direction, 1);
    EXPECT_EQ(s.rxPdo[0].transmissionType, 255);
    EXPECT_EQ(s.rxPdo[0].inhibitTime, 0);
    ASSERT_EQ(s.rxPdo[0].mappedCount, 1);
    EXPECT_EQ(s.rxPdo[0].entrySize[0], 1);
    // The 0x32-bit entry is skipped with a message; the 16-bit one follows.
    ASSERT_EQ(s.rxPdo[1].mappedCount, 1);
    EXPECT_EQ(s.rxPdo[1].mapping[0], 0x62000310u);
    ASSERT_EQ(prompter.MessageTexts().size(), 1u);
    EXPECT_EQ(g_fMessageAt(prompter, 0), "1601sub1不支持数据结构32");
    ASSERT_EQ(s.txCount, 1);
    EXPECT_EQ(s.txPdo[0].cobId, 0x181u);
    EXPECT_EQ(s.txPdo[0].direction, 0);
    EXPECT_EQ(s.txPdo[0].commIndex, 0x1800);
    EXPECT_EQ(s.txPdo[0].transmissionType, 1);
}

TEST_F(CanOpenPdoDerivation, TransmissionTypeInhibitTimeAndEventTimerComeFromSubObjectsTwoThreeAndFive)
{
    CEdsCfgData& eds = AddEds("t.eds", k_sIdentity
                                           + PdoSections(0x1600, "$NODEID+0x200", {"0x62000108"}, 254, 100, 500)
                                           + PdoSections(0x1A00, "$NODEID+0x180", {"0x60000108"}, 1, 30, 2000));
    structSLAVEINFO& s = AddSlave("t.eds");
    ASSERT_EQ(s.rxCount, 1);
    EXPECT_EQ(s.rxPdo[0].transmissionType, 254);
    EXPECT_EQ(s.rxPdo[0].inhibitTime, 100);
    EXPECT_EQ(s.rxPdo[0].eventTimer, 500);
    ASSERT_EQ(s.txCount, 1);
    EXPECT_EQ(s.txPdo[0].transmissionType, 1);
    EXPECT_EQ(s.txPdo[0].inhibitTime, 30);
    EXPECT_EQ(s.txPdo[0].eventTimer, 2000);
    EXPECT_EQ(sheet.ReadEdsEventTimer(eds, 0x1400), 500);
    EXPECT_EQ(sheet.ReadEdsEventTimer(eds, 0x1A00), 2000); // the mapping index names the same PDO
    EXPECT_EQ(sheet.ReadEdsInhibitTime(eds, 0x1800), 30);
    EXPECT_EQ(sheet.ReadEdsTransmissionType(eds, 0x1600), 254);

    // As derived, nothing differs from the file; a changed timer marks its PDO.
    sheet.UpdateChangeMasks(s, eds);
    EXPECT_EQ(s.rxChangeMask, 0u);
    EXPECT_EQ(s.txChangeMask, 0u);
    s.txPdo[0].eventTimer = 0x44; // what sub 4 holds: still a change
    sheet.UpdateChangeMasks(s, eds);
    EXPECT_EQ(s.txChangeMask, 1u << 16);
    s.txPdo[0].eventTimer = 2000;
    s.txPdo[0].inhibitTime = 0x44;
    sheet.UpdateChangeMasks(s, eds);
    EXPECT_EQ(s.txChangeMask, 1u << 12);
}

TEST_F(CanOpenPdoDerivation, DefaultMappingStopsAtEightObjectsAndSixtyFourBits)
{
    std::vector<std::string> nine(9, "0x20000108");
    std::vector<std::string> wide = {"0x20000120", "0x20000220", "0x20000308"};
    AddEds("big.eds", k_sIdentity + PdoSections(0x1A00, "$NODEID+0x180", nine)
                          + PdoSections(0x1A01, "$NODEID+0x280", wide));
    structSLAVEINFO& s = AddSlave("big.eds");
    EXPECT_EQ(s.txPdo[0].mappedCount, 8);
    EXPECT_EQ(s.txPdo[1].mappedCount, 2);  // 32 + 32 bits fill the PDO
    EXPECT_EQ(prompter.MessageTexts().size(), 2u);
}

TEST_F(CanOpenPdoDerivation, ASubIndexCountFromTheFileIsBounded)
{
    AddEds("n.eds", k_sIdentity + "[1A00]\n[1A00sub0]\nDefaultValue=0xFFFFFFFF\n[1800sub1]\nDefaultValue=0\n");
    structSLAVEINFO& s = AddSlave("n.eds");
    EXPECT_EQ(s.txCount, 1);
    EXPECT_EQ(s.txPdo[0].mappedCount, 0);
    EXPECT_EQ(prompter.MessageTexts(),
              (std::vector<std::string>{"1A00: 映射的对象数4294967295超出对象字典的上限254，该PDO没有默认映射的对象"}));
}

TEST_F(CanOpenPdoDerivation, AConfigurationFilesValuesAreTakenAndAnUnderivableMappingIsSaid)
{
    // A DCF-style mapping: counts and entries as ParameterValue only.
    std::string dcf = PdoSections(0x1A00, "$NODEID+0x180", {"0x60000108", "0x60010110"});
    for (size_t at; (at = dcf.find("DefaultValue")) != std::string::npos;) dcf.replace(at, 12, "ParameterValue");
    AddEds("d.eds", k_sIdentity + dcf);
    structSLAVEINFO& s = AddSlave("d.eds");
    ASSERT_EQ(s.txCount, 1);
    EXPECT_EQ(s.txPdo[0].cobId, 0x181u);
    EXPECT_EQ(s.txPdo[0].transmissionType, 255);
    ASSERT_EQ(s.txPdo[0].mappedCount, 2);
    EXPECT_EQ(s.txPdo[0].mapping[1], 0x60010110u);
    EXPECT_TRUE(prompter.MessageTexts().empty());
    EXPECT_TRUE(sheet.TxMappingMatchesEds(s, *catalogue.at("d.eds"), 0));

    // Without a count, or with an entry that gives nothing, the user learns why.
    std::string broken = PdoSections(0x1A00, "$NODEID+0x180", {"0x60000108"}) +
                         PdoSections(0x1A01, "$NODEID+0x280", {"0x60000108", "0x60000208"});
    broken.replace(broken.find("[1A00sub0]\nDefaultValue=1\n"), 26, "[1A00sub0]\n");
    broken.replace(broken.find("[1A01sub2]\nDefaultValue=0x60000208\n"), 35, "[1A01sub2]\nDefaultValue=high\n");
    AddEds("b.eds", k_sIdentity + broken);
    prompter.Clear();
    structSLAVEINFO& b = AddSlave("b.eds");
    ASSERT_EQ(b.txCount, 2);
    EXPECT_EQ(b.txPdo[0].mappedCount, 0);
    EXPECT_EQ(b.txPdo[1].mappedCount, 1);
    EXPECT_EQ(prompter.MessageTexts(),
              (std::vector<std::string>{
                  "1A00: 映射的对象数无法从EDS得出（1A00sub0没有可用的DefaultValue或ParameterValue），该PDO没有默认映射的对象",
                  "1A01sub2: 映射项无法从EDS得出（没有可用的DefaultValue或ParameterValue），已跳过"}));
}

TEST_F(CanOpenPdoDerivation, ChangeMasksAndPdosInUse)
{
    CEdsCfgData& eds = AddEds("m.eds", k_sIdentity + PdoSections(0x1600, "$NODEID+0x200", {"0x62000108", "0x62000210"})
                                           + PdoSections(0x1A00, "$NODEID+0x180", {}));
    structSLAVEINFO& s = AddSlave("m.eds");
    sheet.UpdateChangeMasks(s, eds);
    EXPECT_EQ(s.rxChangeMask, 0u);
    EXPECT_EQ(s.txChangeMask, 0u);
    EXPECT_EQ(s.rxInUse, 1);
    EXPECT_EQ(s.txInUse, 0);

    s.rxPdo[0].mappedCount = 0;  // mapping cleared while the default has entries
    sheet.UpdateChangeMasks(s, eds);
    EXPECT_EQ(s.rxChangeMask, 1u);
    EXPECT_EQ(s.rxInUse, 1);

    s.rxPdo[0].mappedCount = 2;
    s.rxPdo[0].transmissionType = 1;
    s.rxPdo[0].cobId = 0x333;
    s.rxPdo[0].inhibitTime = 9;
    s.rxPdo[0].eventTimer = 9;
    s.rxPdo[0].mapping[1] = 0x62000310;
    sheet.UpdateChangeMasks(s, eds);
    EXPECT_EQ(s.rxChangeMask, 0x11111u);

    s.txPdo[0].mapping[0] = 0x60000108;  // mapped on the transmit PDO the EDS leaves empty
    s.txPdo[0].mappedCount = 1;
    sheet.UpdateChangeMasks(s, eds);
    EXPECT_EQ(s.txChangeMask & 1u, 1u);
    EXPECT_EQ(s.txInUse, 1);
}

TEST_F(CanOpenPdoDerivation, MovingANodeMovesItsCobIdsAndRefreshReDerivesThem)
{
    AddEds("n.eds", k_sIdentity + PdoSections(0x1A00, "$NODEID+0x180", {"0x60000110"})
                        + PdoSections(0x1600, "0x200+$NODEID", {}));
    for (int i = 0; i < 4; ++i) AddSlave("n.eds");
    structSLAVEINFO* s = sheet.FindSlave(4);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->txPdo[0].cobId, 0x184u);
    CCanOpenSheet::SetSlaveNode(*s, 2);
    EXPECT_EQ(s->txPdo[0].cobId, 0x182u);
    EXPECT_EQ(s->txCobId[0], 0x182u);
    EXPECT_EQ(s->rxPdo[0].cobId, 0x202u);
    EXPECT_EQ(s->nodeId, 2);

    // Refresh re-reads a PDO whose COB-ID no longer follows the rule, keeping its mapping.
    structSLAVEINFO* s3 = sheet.FindSlave(3);
    s3->txPdo[0].cobId = 0x999;
    s3->txPdo[0].transmissionType = 7;
    sheet.RefreshSlavePdos();
    EXPECT_EQ(s3->txPdo[0].cobId, 0x183u);
    EXPECT_EQ(s3->txPdo[0].transmissionType, 255);
    EXPECT_EQ(s3->txPdo[0].mappedCount, 1);
}

TEST_F(CanOpenPdoDerivation, RefreshGoesOnPastASlaveWithoutEds)
{
    AddEds("n.eds", k_sIdentity + PdoSections(0x1A00, "$NODEID+0x180", {}));
    AddSlave("n.eds");
    structSLAVEINFO& lost = AddSlave("n.eds");
    structSLAVEINFO& last = AddSlave("n.eds");
    lost.VendorNumber = 999;
    lost.edsFileName = "gone.eds";
    last.txPdo[0].cobId = 0x999;
    sheet.RefreshSlavePdos();
    EXPECT_EQ(last.txPdo[0].cobId, 0x183u);
}

} // namespace

namespace {

// A data sheet whose first receive PDO names a COB-ID beyond 32 bits: that
// PDO is left out of the slave as a fixed COB-ID is, and the user is told
// which entry and why, as for the mapping's refusals; the others come in.
TEST_F(CanOpenPdoDerivation, ACobIdBeyond32BitsLeavesItsPdoOutAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(AddEdsFile("pdo-cobid-beyond-32-bits.eds", "pdo-cobid-beyond-32-bits.eds"));
    structSLAVEINFO& s = AddSlave("pdo-cobid-beyond-32-bits.eds");
    ASSERT_EQ(s.rxCount, 1);
    EXPECT_EQ(s.rxPdo[0].commIndex, 0x1401);
    EXPECT_EQ(s.rxPdo[0].cobId, 0x301u);
    ASSERT_EQ(s.txCount, 1);
    EXPECT_EQ(s.txPdo[0].cobId, 0x181u);
    ASSERT_EQ(prompter.MessageTexts().size(), 1u);
    EXPECT_EQ(g_fMessageAt(prompter, 0), "1400sub1: COB-ID“$NODEID+0x100000200”不是32位以内的数，该PDO未加入从站");
}

} // namespace
