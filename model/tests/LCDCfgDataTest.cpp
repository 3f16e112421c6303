// The LCD configuration file: every setting reads back, password levels are
// stored as right-aligned digit values, a damaged file changes nothing, and
// the first file form still opens with the settings of a new project.
#include "model/LCDCfgData.h"
#include "platform/ByteStream.h"

#include <gtest/gtest.h>

namespace {

// Gives the settings distinct values, several at the edge of what the loader accepts: lamp 2655,
// M2047 and D7999. Password level 2 stays unset, so both states of a level go through the file.
CLCDCfgData Filled()
{
    CLCDCfgData cfg;
    cfg.m_byDefaultScreen = 4;
    cfg.m_byStartScreen = 9;
    cfg.m_byStayTime = 60;
    cfg.m_byReturnTime = 240;
    cfg.m_byPwdHoldTime = 120;
    cfg.m_byEditWaitTime = 3;
    cfg.m_byAlarmDelay = 30;
    EXPECT_TRUE(cfg.SetPassword(1, "12345678"));
    EXPECT_TRUE(cfg.SetPassword(3, "7"));
    cfg.m_nAlarmLight = 2400 + 255;
    cfg.m_nRunLight = 2047;
    // With two alarms the bits used are M1998 and M1999, inside the limit of M2047.
    cfg.m_nAlarmStart = 1998;
    cfg.m_arrAlarm = {"温度过高", "Door open"};
    cfg.m_wRecordD = 0x8000 | 7999;
    cfg.m_wControlD = 12;
    cfg.m_nFScope = {1, 0, 1};
    // Each key id is mixed into its own entry, so entries that were swapped or shifted by the file
    // code would show.
    for (int id = 0; id < 256; ++id)
        cfg.m_wFKey[static_cast<size_t>(id)] = {0x1000 | 3, static_cast<uint16_t>(0x4000 | id), 0x8000};
    return cfg;
}

} // namespace

TEST(LCDConfigFile, EverySettingReadsBack)
{
    const CLCDCfgData cfg = Filled();
    CLCDCfgData back;
    std::string error;
    ASSERT_TRUE(back.LoadFromBytes(cfg.SaveToBytes(), &error)) << error;
    EXPECT_EQ(static_cast<const structLCDSettings&>(back).m_byPwd, cfg.m_byPwd);
    EXPECT_EQ(back.m_byDefaultScreen, 4);
    EXPECT_EQ(back.m_byStartScreen, 9);
    EXPECT_EQ(back.m_byStayTime, 60);
    EXPECT_EQ(back.m_byReturnTime, 240);
    EXPECT_EQ(back.m_byPwdHoldTime, 120);
    EXPECT_EQ(back.m_byEditWaitTime, 3);
    EXPECT_EQ(back.m_byAlarmDelay, 30);
    EXPECT_EQ(back.m_nAlarmLight, 2655);
    EXPECT_EQ(back.m_nRunLight, 2047);
    EXPECT_EQ(back.m_nAlarmStart, 1998);
    EXPECT_EQ(back.m_arrAlarm, cfg.m_arrAlarm);
    EXPECT_EQ(back.m_wRecordD, 0x8000 | 7999);
    EXPECT_EQ(back.m_wControlD, 12);
    EXPECT_EQ(back.m_nFScope, cfg.m_nFScope);
    EXPECT_EQ(back.m_wFKey, cfg.m_wFKey);
    // Saving the loaded copy again also covers whatever is stored but not compared field by field
    // above.
    EXPECT_EQ(back.SaveToBytes(), cfg.SaveToBytes());
}

TEST(LCDConfigFile, PasswordLevelsHoldDigitValuesRightAligned)
{
    CLCDCfgData cfg;
    // A new configuration has no level set; levels are counted from 1, while the array behind them
    // starts at 0.
    for (int level = 1; level <= 3; ++level)
        EXPECT_FALSE(cfg.IsPasswordSet(level));
    ASSERT_TRUE(cfg.SetPassword(2, "907"));
    // "907" fills the last three of eight places with digit values, not characters, and zeros go
    // in front.
    EXPECT_EQ(cfg.m_byPwd[1], (CLCDCfgData::Password{0, 0, 0, 0, 0, 9, 0, 7}));
    EXPECT_TRUE(cfg.IsPasswordSet(2));
    cfg.ClearPassword(2);
    // Clearing overwrites just the first place with 0xFF and leaves the other digits. That mark
    // makes the level count as unset, so code reading the digits has to ask IsPasswordSet first.
    EXPECT_EQ(cfg.m_byPwd[1], (CLCDCfgData::Password{0xFF, 0, 0, 0, 0, 9, 0, 7}));
    EXPECT_FALSE(cfg.IsPasswordSet(2));
    // An all-zero password is a set level; an empty entry sets nothing.
    ASSERT_TRUE(cfg.SetPassword(1, "0"));
    EXPECT_TRUE(cfg.IsPasswordSet(1));
    // Refused are an empty entry, nine digits, a letter and a leading blank. Level 4 does not
    // exist, and level 3 must still be unset after all these attempts.
    for (const char* refused : {"", "123456789", "12a4", " 12"})
        EXPECT_FALSE(cfg.SetPassword(3, refused)) << refused;
    EXPECT_FALSE(cfg.SetPassword(4, "1"));
    EXPECT_FALSE(cfg.IsPasswordSet(3));
}

TEST(LCDConfigFile, DamagedFilesAreRefusedAndChangeNothing)
{
    const std::string good = Filled().SaveToBytes();
    // Each case spoils one setting of a new configuration and saves it. Saving does not reject the
    // value, so the bytes are well formed and the refusal has to come from the loader's range
    // checks.
    struct Case {
        const char* what;
        void (*damage)(CLCDCfgData&);
    } cases[] = {
        {"password digit 10", [](CLCDCfgData& c) { c.m_byPwd[0].fill(0), c.m_byPwd[0][3] = 10; }},
        {"lamp SM256", [](CLCDCfgData& c) { c.m_nAlarmLight = 2656; }},
        {"lamp M2048", [](CLCDCfgData& c) { c.m_nRunLight = 2048; }},
        {"alarm start -1", [](CLCDCfgData& c) { c.m_nAlarmStart = -1; }},
        {"51 alarms", [](CLCDCfgData& c) { c.m_arrAlarm.assign(51, "x"); }},
        {"alarm past M2047", [](CLCDCfgData& c) { c.m_nAlarmStart = 2000, c.m_arrAlarm.assign(49, "x"); }},
        {"scope 2", [](CLCDCfgData& c) { c.m_nFScope[1] = 2; }},
        {"record D8000", [](CLCDCfgData& c) { c.m_wRecordD = 0x8000 | 8000; }},
    };
    for (const Case& c : cases) {
        CLCDCfgData bad;
        c.damage(bad);
        // The target holds other settings than the bad file, so a loader that stored fields before
        // finishing its checks would fail the byte comparison.
        CLCDCfgData cfg = Filled();
        std::string error;
        EXPECT_FALSE(cfg.LoadFromBytes(bad.SaveToBytes(), &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(cfg.SaveToBytes() == good) << c.what;
    }
    // The last alarm bit itself is fine.
    CLCDCfgData edge;
    edge.m_nAlarmStart = 1999;
    edge.m_arrAlarm.assign(49, "x");
    CLCDCfgData back;
    EXPECT_TRUE(back.LoadFromBytes(edge.SaveToBytes()));
    // Tries an empty file, one cut in the middle and one that lacks just its last byte.
    for (size_t cut : {size_t{0}, good.size() / 2, good.size() - 1}) {
        CLCDCfgData cfg;
        EXPECT_FALSE(cfg.LoadFromBytes(good.substr(0, cut))) << cut;
    }
}

TEST(LCDConfigFile, TheFirstFormOpensWithTheSettingsOfANewProject)
{
    // Starts from filled settings so that any value the old form failed to reset would make the
    // bytes differ from those of a new configuration.
    CLCDCfgData cfg = Filled();
    ASSERT_TRUE(cfg.OpenFile(TARVIK_TEST_DATA_DIR "/lcd-config-first-form.bin")) << cfg.GetLastError();
    EXPECT_TRUE(cfg.IsVersion1Dot0());
    EXPECT_TRUE(cfg.SaveToBytes() == CLCDCfgData().SaveToBytes());
}
