// The logic of the CAN dialogs: what they show of the blocks, what OK
// refuses and what it writes.

#include "commcfg/can/CanFreeSet.h"
#include "commcfg/can/CanJ1939Set.h"
#include "commcfg/can/CanSlaveSet.h"

#include <gtest/gtest.h>

// --- CAN free port

TEST(CanFreeSet, ACustomTimingShowsItsFieldsAndRate)
{
    structCanPortSetting setting;
    setting.Ports[1].FreePort = {7, 0x30, 0x1023, 150};
    for (bool qxnw : {false, true}) {
        CCanFreeSet dialog(setting, 1, qxnw);
        EXPECT_TRUE(dialog.CustomEnabled());
        EXPECT_EQ(dialog.strBRP, "16");
        EXPECT_EQ(dialog.strSEG1, "4");
        EXPECT_EQ(dialog.strSEG2, "3");
        EXPECT_EQ(dialog.nFormat, 1);
        EXPECT_EQ(dialog.strTimeout, "150");
        EXPECT_EQ(dialog.RateText(), qxnw ? "470.588" : "70.588");
        dialog.strSEG2 = ""; // an empty edit counts as 0
        EXPECT_EQ(dialog.RateText(), qxnw ? "672.269" : "100.840");
    }
    // A fixed rate shows the preset timing and no rate.
    setting.Ports[0].FreePort.byLine = 5;
    CCanFreeSet fixed(setting, 0, false);
    EXPECT_FALSE(fixed.CustomEnabled());
    EXPECT_EQ(fixed.strBRP, "16");
    EXPECT_EQ(fixed.strSEG1, "7");
    EXPECT_EQ(fixed.RateText(), "");
}

TEST(CanFreeSet, OkRefusesWhatTheBlockCannotHoldAndWritesOnlyItsPort)
{
    struct Case { const char *brp, *seg1, *seg2, *timeout; std::optional<structPageError> refusal; };
    auto range = [](int low, int high, int field) { return structPageError{62884, {low, high}, field}; };
    structPageError seg{0, {}, CCanFreeSet::FIELD_SEG2};
    seg.strText = "SEG2必须小于SEG1";
    const Case cases[] = {
        {"16", "4", "4", "0", seg},
        {"16", "4", "3", "32768", range(0, 32767, CCanFreeSet::FIELD_TIMEOUT)},
        {"1024", "4", "3", "0", range(0, 1023, CCanFreeSet::FIELD_BRP)},
        {"16", "16", "3", "0", range(0, 15, CCanFreeSet::FIELD_SEG1)},
        {"16", "15", "8", "0", range(0, 7, CCanFreeSet::FIELD_SEG2)},
        {"1023", "15", "7", "32767", std::nullopt},
    };
    for (const Case& c : cases) {
        structCanPortSetting setting;
        setting.Ports[3].FreePort = {7, 0xC0, 0x1023, 0};
        const structCanPortSetting before = setting;
        CCanFreeSet dialog(setting, 3, false);
        dialog.strBRP = c.brp;
        dialog.strSEG1 = c.seg1;
        dialog.strSEG2 = c.seg2;
        dialog.strTimeout = c.timeout;
        dialog.nFormat = 1;
        EXPECT_EQ(dialog.OnOK(), c.refusal) << c.brp << " " << c.seg1 << " " << c.seg2 << " " << c.timeout;
        if (c.refusal) {
            EXPECT_EQ(setting, before);
            continue;
        }
        EXPECT_EQ(setting.Ports[3].FreePort.dwBitTiming, 7u + 8u * 15u + 256u * 1023u);
        EXPECT_EQ(setting.Ports[3].FreePort.byFlags, 0xC0 | 0x10); // the page's code kept
        EXPECT_EQ(setting.Ports[3].FreePort.wFrameTimeout, 32767);
        for (int port = 0; port < 3; ++port)
            EXPECT_EQ(setting.Ports[port], before.Ports[port]);
    }
    // "100K" after a custom rate: code 5, no timing word.
    structCanPortSetting setting;
    setting.Ports[0].FreePort = {7, 0, 0x1023, 0};
    CCanFreeSet dialog(setting, 0, false);
    dialog.nBaud = 5;
    dialog.strSEG2 = "9"; // not looked at for a fixed rate
    ASSERT_FALSE(dialog.OnOK());
    EXPECT_EQ(setting.Ports[0].FreePort.byLine, 5);
    EXPECT_EQ(setting.Ports[0].FreePort.dwBitTiming, 0u);
    dialog.Defaults();
    EXPECT_EQ(dialog.nBaud, 2);
    EXPECT_EQ(dialog.strTimeout, "200");
}

// --- J1939

TEST(CanJ1939Set, TheNameFollowsEveryFieldAndOkCopiesIt)
{
    CCommJ1939 target;
    target.m_byNodeID = 3;
    CCanJ1939Set dialog(target);
    dialog.Defaults();
    EXPECT_EQ(dialog.NameText(), "00 00 00 00 00 00 00 00");
    EXPECT_EQ(dialog.strStore, "4000");
    EXPECT_EQ(dialog.strNode, "0");
    const long values[CCanJ1939Set::k_nNameFields] = {1, 2047, 1, 2, 3, 4, 5};
    for (int field = 0; field < CCanJ1939Set::k_nNameFields; ++field)
        dialog.OnNameText(field, std::to_string(values[field]));
    dialog.SetIndustryGroup(6);
    dialog.SetArbitraryAddress(true);
    dialog.SetReserved(false);
    EXPECT_EQ(dialog.NameText(), "e5 08 03 11 ff e0 00 01");
    // A field's entry changes only its own bits.
    dialog.OnNameText(CCanJ1939Set::NAME_ECUINSTANCE, "8");
    EXPECT_EQ(dialog.NameField(CCanJ1939Set::NAME_FUNCTIONINSTANCE), 2);
    EXPECT_EQ(target.m_byNodeID, 3); // nothing before OK
    EXPECT_EQ(dialog.OnOK(), (structPageError{62884, {0, 7}, CCanJ1939Set::NAME_ECUINSTANCE}));
    dialog.OnNameText(CCanJ1939Set::NAME_ECUINSTANCE, "7");
    dialog.strStore = "4100";
    ASSERT_FALSE(dialog.OnOK());
    EXPECT_EQ(target.m_dwNameHigh, 0xE5080317u);
    EXPECT_EQ(target.m_dwNameLow, 0xFFE00001u);
    EXPECT_EQ(target.m_wAddressStore, 4100);
    EXPECT_EQ(target.m_byNodeID, 0);
}

TEST(CanJ1939Set, EveryFieldIsHeldToItsWidth)
{
    struct Case { int field; const char* text; std::optional<structPageError> refusal; };
    const Case cases[] = {
        {CCanJ1939Set::NAME_FUNCTION, "255", structPageError{62884, {0, 254}, CCanJ1939Set::NAME_FUNCTION}},
        {CCanJ1939Set::NAME_FUNCTION, "254", std::nullopt},
        {CCanJ1939Set::NAME_IDENTITY, "2097152", structPageError{62884, {0, 2097151}, CCanJ1939Set::NAME_IDENTITY}},
        {CCanJ1939Set::NAME_MANUFACTURER, "2048", structPageError{62884, {0, 2047}, CCanJ1939Set::NAME_MANUFACTURER}},
        {CCanJ1939Set::NAME_VEHICLESYSTEM, "128", structPageError{62884, {0, 127}, CCanJ1939Set::NAME_VEHICLESYSTEM}},
        {CCanJ1939Set::NAME_VEHICLEINSTANCE, "-1", structPageError{62884, {0, 15}, CCanJ1939Set::NAME_VEHICLEINSTANCE}},
        {CCanJ1939Set::FIELD_NODE, "256", structPageError{62884, {0, 255}, CCanJ1939Set::FIELD_NODE}},
        {CCanJ1939Set::FIELD_ADDRESS, "256", structPageError{62884, {0, 255}, CCanJ1939Set::FIELD_ADDRESS}},
        {CCanJ1939Set::FIELD_STORE, "65536", structPageError{62884, {0, 65535}, CCanJ1939Set::FIELD_STORE}},
    };
    for (const Case& c : cases) {
        CCommJ1939 target;
        CCanJ1939Set dialog(target);
        if (c.field < CCanJ1939Set::k_nNameFields)
            dialog.OnNameText(c.field, c.text);
        else
            (c.field == CCanJ1939Set::FIELD_NODE ? dialog.strNode
             : c.field == CCanJ1939Set::FIELD_ADDRESS ? dialog.strAddress
                                                      : dialog.strStore) = c.text;
        EXPECT_EQ(dialog.OnOK(), c.refusal) << c.field << " " << c.text;
        if (c.refusal) {
            EXPECT_EQ(target, CCommJ1939{});
        }
    }
}

// --- CANopen slave

TEST(CanSlaveSet, NodeAndBaudMakeTheFirstWord)
{
    const uint16_t words[3] = {0x0A04, 0x80, 100};
    CCanSlaveSet dialog(words);
    EXPECT_EQ(dialog.strNode, "10");
    EXPECT_EQ(dialog.nBaud, 4); // "125k"
    EXPECT_EQ(dialog.strCobId, "0x80");
    EXPECT_EQ(dialog.strPeriod, "100");
    dialog.nBaud = 7; // "10k"
    dialog.strNode = "5";
    ASSERT_FALSE(dialog.OnOK());
    EXPECT_EQ(dialog.Words()[0], 0x0501);
    EXPECT_EQ(dialog.Words()[1], 0x80);
    EXPECT_EQ(dialog.Words()[2], 100);

    for (const char* node : {"0", "128", "129"}) {
        CCanSlaveSet bad(words);
        bad.strNode = node;
        EXPECT_EQ(bad.OnOK(), (structPageError{62884, {1, 127}, CCanSlaveSet::FIELD_NODE})) << node;
        EXPECT_EQ(bad.Words()[0], 0x0A04);
    }
    const uint16_t unknownBaud[3] = {0x0509, 0, 0};
    CCanSlaveSet none(unknownBaud);
    EXPECT_EQ(none.nBaud, -1);
    const std::optional<structPageError> refusal = none.OnOK();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->Text(), "请选择传送速度");
}
