// The configuration sheet, the key dialog and the screen properties as
// logic: the refusals with their messages and fields, what is stored and in
// which form, and that nothing reaches the record before both pages passed.
#include "editors/lcd/LCDConfigForms.h"
#include "editors/lcd/LCDFilePropDlg.h"
#include "editors/lcd/tests/LCDTestScreens.h"
#include "model/FileProp.h"
#include "platform/Prompter.h"

#include <gtest/gtest.h>

#include <list>

namespace {

struct CScriptedPrompterGuard {
    platform::CScriptedPrompter prompter;
    CScriptedPrompterGuard() { platform::g_fSetPrompter(&prompter); }
    ~CScriptedPrompterGuard() { platform::g_fSetPrompter(nullptr); }
};

const std::vector<structLCDScreenChoice> k_vecScreens{{"Main", 1}, {"Alarm", 3}, {"Setup", 7}};

struct structLampCase {
    int kind;
    const char* number;
    bool accepted;
    int stored;
    const char* message;
};

} // namespace

TEST(LCDInfoSetForm, LampsAreCheckedAgainstTheirKindAndStoredWithTheSMOffset)
{
    const structLampCase cases[] = {
        {1, "256", false, 0, "请输入一个0到255之间的整数"},
        {1, "255", true, 2655, ""},
        {1, "0", true, 2400, ""},
        {0, "2047", true, 2047, ""},
        {0, "2048", false, 0, "请输入一个0到2047之间的整数"},
    };
    for (const structLampCase& c : cases) {
        CLCDCfgData config;
        CLCDInfoSetForm form(config, k_vecScreens);
        form.m_nRunKind = c.kind;
        form.m_strRunLamp = c.number;
        structLCDRefusal refusal;
        ASSERT_EQ(form.Check(refusal), c.accepted) << c.number;
        if (!c.accepted) {
            EXPECT_EQ(refusal.strMessage, c.message);
            EXPECT_EQ(refusal.nField, CLCDInfoSetForm::FIELD_RUN_LAMP);
            continue;
        }
        form.Store(config);
        EXPECT_EQ(config.m_nRunLight, c.stored) << c.number;
        // Read back the page shows what was stored.
        CLCDInfoSetForm again(config, k_vecScreens);
        EXPECT_EQ(again.m_nRunKind, c.kind);
        EXPECT_EQ(again.m_strRunLamp, c.number);
    }
}

TEST(LCDInfoSetForm, ScreensTimesAndRegistersAreCheckedInOrder)
{
    CLCDCfgData config;
    config.m_byStartScreen = 3;
    config.m_byDefaultScreen = 9; // no such screen: nothing chosen
    CLCDInfoSetForm form(config, k_vecScreens);
    EXPECT_EQ(form.m_nStart, 1);
    EXPECT_EQ(form.m_nDefault, -1);
    structLCDRefusal refusal;
    ASSERT_FALSE(form.Check(refusal));
    EXPECT_EQ(refusal.strMessage, "请设置默认画面");
    form.m_nDefault = 2;
    form.m_strEditWait = "3";
    form.m_strReturn = "3";
    ASSERT_FALSE(form.Check(refusal));
    EXPECT_EQ(refusal.strMessage, "编辑等待时间要小于返回默认画面的时间");
    form.m_strEditWait = "4";
    ASSERT_FALSE(form.Check(refusal));
    EXPECT_EQ(refusal.strMessage, "请输入一个1到3之间的整数");
    EXPECT_EQ(refusal.nField, CLCDInfoSetForm::FIELD_EDIT_WAIT);
    form.m_strEditWait = "2";
    form.m_bRecord = true;
    form.m_strRecordD = "7999";
    ASSERT_TRUE(form.Check(refusal)) << refusal.strMessage;
    form.Store(config);
    EXPECT_EQ(config.m_byDefaultScreen, 7);
    EXPECT_EQ(config.m_byEditWaitTime, 2);
    EXPECT_EQ(config.m_wRecordD, 0x8000 | 7999);
    EXPECT_EQ(config.m_wControlD, 101);
    // The default button leaves the screens as chosen.
    form.m_strStay = "60";
    form.SetDefaults();
    EXPECT_EQ(form.m_strStay, "5");
    EXPECT_FALSE(form.m_bRecord);
    EXPECT_EQ(form.m_nDefault, 2);
}

TEST(LCDPwdSetForm, PasswordsAreDigitValuesAndReachTheRecordOnlyWithOK)
{
    CLCDCfgData config;
    CLCDPwdSetForm form(config);
    std::string message;
    EXPECT_FALSE(form.SetPassword(1, "123", "124", message));
    EXPECT_EQ(message, "两次密码输入不一致");
    EXPECT_FALSE(form.SetPassword(1, "", "", message)); // no silent all-zero password
    EXPECT_FALSE(form.HasPassword(2));
    ASSERT_TRUE(form.SetPassword(1, "907", "907", message));
    EXPECT_EQ(message, "2级密码已设置，下载后生效");
    EXPECT_TRUE(form.HasPassword(2));
    // Nothing is in the record yet: a Cancel keeps it as it was.
    EXPECT_FALSE(config.IsPasswordSet(2));
    CLCDInfoSetForm info(config, k_vecScreens);
    structLCDRefusal refusal;
    int page = -1;
    ASSERT_TRUE(g_fCommitLCDConfig(info, form, config, refusal, page)) << refusal.strMessage;
    EXPECT_EQ(config.m_byPwd[1], (CLCDCfgData::Password{0, 0, 0, 0, 0, 9, 0, 7}));
    form.ClearPassword(2);
    ASSERT_TRUE(g_fCommitLCDConfig(info, form, config, refusal, page));
    EXPECT_EQ(config.m_byPwd[1], (CLCDCfgData::Password{0xFF, 0, 0, 0, 0, 9, 0, 7}));
}

TEST(LCDPwdSetForm, AlarmRowsFollowStartAndCount)
{
    CLCDCfgData config;
    config.m_nAlarmStart = 10;
    config.m_arrAlarm = {"Hot", "Cold"};
    CLCDPwdSetForm form(config);
    ASSERT_EQ(form.Rows().size(), 2u);
    EXPECT_EQ(form.Rows()[1], (std::pair<std::string, std::string>{"M11=ON", "Cold"}));
    std::string message;
    // The last alarm bit is M2047: 49 alarms from M1999 fit, from M2000 not.
    form.m_strAlarmStart = "1999";
    form.m_strAlarmCount = "49";
    ASSERT_TRUE(form.UpdateAlarmRows(message)) << message;
    ASSERT_EQ(form.Rows().size(), 49u);
    // Rows that were there keep their labels; new ones count from the start.
    EXPECT_EQ(form.Rows()[0].first, "M10=ON");
    EXPECT_EQ(form.Rows()[2], (std::pair<std::string, std::string>{"M2001=ON", "未定义"}));
    form.m_strAlarmStart = "2000";
    EXPECT_FALSE(form.UpdateAlarmRows(message));
    EXPECT_EQ(message, "最大报警地址超出范围");
    structLCDRefusal refused;
    EXPECT_FALSE(form.Check(refused));
    EXPECT_EQ(refused.strMessage, "最大报警地址超出范围");
    form.m_strAlarmStart = "1999";
    form.SetAlarmText(0, "");
    form.SetAlarmText(1, "温度过高温度过高温度过高温度过高"); // 32 bytes: cut to 24
    EXPECT_EQ(form.Rows()[0].second, "未定义");
    EXPECT_EQ(form.Rows()[1].second, "温度过高温度过高温度过高");
    structLCDRefusal refusal;
    ASSERT_TRUE(form.Check(refusal));
    form.Store(config);
    EXPECT_EQ(config.m_nAlarmStart, 1999);
    EXPECT_EQ(config.m_arrAlarm.size(), 49u);
    // Equal count, other start: every row is relabelled.
    form.m_strAlarmStart = "100";
    ASSERT_TRUE(form.UpdateAlarmRows(message));
    EXPECT_EQ(form.Rows()[48].first, "M148=ON");
    form.m_strAlarmCount = "0";
    ASSERT_TRUE(form.UpdateAlarmRows(message));
    form.Store(config);
    EXPECT_TRUE(config.m_arrAlarm.empty());
}

TEST(LCDConfigSheet, ARefusalOnEitherPageStoresNothing)
{
    CLCDCfgData config;
    const std::string before = config.SaveToBytes();
    CLCDInfoSetForm info(config, k_vecScreens);
    info.m_strStay = "30";
    CLCDPwdSetForm passwords(config);
    std::string message;
    ASSERT_TRUE(passwords.SetPassword(0, "1", "1", message));
    passwords.m_strAlarmCount = "51";
    structLCDRefusal refusal;
    int page = -1;
    EXPECT_FALSE(g_fCommitLCDConfig(info, passwords, config, refusal, page));
    EXPECT_EQ(page, 1);
    EXPECT_EQ(refusal.nField, CLCDPwdSetForm::FIELD_ALARM_COUNT);
    EXPECT_TRUE(config.SaveToBytes() == before);
}

TEST(LCDKeyForm, KeyCodesOfEveryFunction)
{
    struct Case {
        const char* key;
        int function;
        int jump;
        int bit;
        const char* m;
        uint16_t code;
    } cases[] = {
        {"F2", CLCDKeyForm::FUNC_JUMP, 2, 0, "0", 0x1007},
        {"UP", CLCDKeyForm::FUNC_BIT, -1, 0, "12", 0x400C},
        {"UP", CLCDKeyForm::FUNC_BIT, -1, 1, "2047", 0x57FF},
        {"ENT", CLCDKeyForm::FUNC_BIT, -1, 2, "5", 0x6005},
        {"SET", CLCDKeyForm::FUNC_BIT, -1, 3, "5", 0x7005},
        {"ESC", CLCDKeyForm::FUNC_ALARM, -1, 0, "0", 0x8000},
        {"ESC", CLCDKeyForm::FUNC_LOCK, -1, 0, "0", 0x3000},
        {"SET", CLCDKeyForm::FUNC_EDIT, -1, 0, "0", 0x2000},
        {"DOWN", CLCDKeyForm::FUNC_NONE, -1, 0, "0", 0},
    };
    for (const Case& c : cases) {
        CLCDKeyForm form(c.key, k_vecScreens);
        form.Init();
        form.m_nFunction = c.function;
        form.m_nJump = c.jump;
        form.m_nBitOperation = c.bit;
        form.m_strM = c.m;
        structLCDRefusal refusal;
        ASSERT_TRUE(form.OnOK(refusal)) << c.key << " " << refusal.strMessage;
        EXPECT_EQ(form.m_wKeyCode, c.code) << c.key;
        // And it decodes back to the same choice.
        CLCDKeyForm back(c.key, k_vecScreens);
        back.m_wKeyCode = form.m_wKeyCode;
        back.Init();
        EXPECT_EQ(back.m_nFunction, c.function) << c.key;
        if (c.function == CLCDKeyForm::FUNC_JUMP) {
            EXPECT_EQ(back.m_nJump, c.jump);
        }
    }
}

TEST(LCDKeyForm, WhatEachKeyOffers)
{
    CLCDKeyForm f1("F1", k_vecScreens);
    EXPECT_TRUE(f1.ScopeEnabled());
    EXPECT_FALSE(f1.EditEnabled());
    EXPECT_EQ(f1.Heading(), "F1功能键设定");
    CLCDKeyForm set("SET", k_vecScreens);
    set.m_nFunction = CLCDKeyForm::FUNC_BIT;
    EXPECT_FALSE(set.MomentEnabled());
    EXPECT_FALSE(set.ScopeEnabled());
    EXPECT_EQ(CLCDKeyForm("ESC", {}).NoneText(), "返回默认画面");
    EXPECT_EQ(CLCDKeyForm("UP", {}).NoneText(), "跳转画面(ID减1)");
    EXPECT_EQ(CLCDKeyForm("DOWN", {}).NoneText(), "跳转画面(ID加1)");
    // A jump to a screen that is gone selects nothing, and OK asks for one.
    CLCDKeyForm gone("F3", k_vecScreens);
    gone.m_wKeyCode = 0x1005;
    gone.Init();
    EXPECT_EQ(gone.m_nFunction, CLCDKeyForm::FUNC_JUMP);
    EXPECT_EQ(gone.m_nJump, -1);
    structLCDRefusal refusal;
    EXPECT_FALSE(gone.OnOK(refusal));
    EXPECT_EQ(refusal.strMessage, "请选择要跳转的画面");
    // A bit operation's M number is checked.
    CLCDKeyForm bit("F1", k_vecScreens);
    bit.m_nFunction = CLCDKeyForm::FUNC_BIT;
    bit.m_strM = "2048";
    EXPECT_FALSE(bit.OnOK(refusal));
    EXPECT_EQ(refusal.nField, CLCDKeyForm::FIELD_M);
}

TEST(LCDFilePropDlg, ANameOrIDOfAnotherScreenIsRefusedAtTheFirstConflict)
{
    std::list<structFileProp> files = g_fTestScreenEntries(4);
    files.back().FileType = k_nFileIL; // a program's name is no conflict
    files.back().Caption = "Pump";
    CScriptedPrompterGuard guard;
    CLCDFilePropDlg dialog(*std::next(files.begin(), 2), &files);
    dialog.OnInitDialog();
    struct Case {
        std::string caption;
        int number;
        const char* message;
        CLCDFilePropDlg::EnumFocus focus;
    } cases[] = {
        {"s2", 9, "画面名称与其他画面重复", CLCDFilePropDlg::EnumFocus::Caption},
        // Screen 1 has the ID and comes before screen 2 with the name.
        {"S2", 1, "画面ID与其他画面重复", CLCDFilePropDlg::EnumFocus::Number},
        {"s3", 3, nullptr, CLCDFilePropDlg::EnumFocus::None}, // itself in other case
        {"pump", 4, nullptr, CLCDFilePropDlg::EnumFocus::None},
    };
    for (const Case& c : cases) {
        guard.prompter.Clear();
        dialog.m_strCaption = c.caption;
        dialog.m_nNumber = c.number;
        EXPECT_EQ(dialog.OnOK(), c.message == nullptr) << c.caption;
        EXPECT_EQ(guard.prompter.MessageTexts(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.caption;
        EXPECT_EQ(dialog.Focus(), c.focus) << c.caption;
    }
}
