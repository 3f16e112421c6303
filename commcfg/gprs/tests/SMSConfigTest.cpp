// The SMS alarm dialog's checks: texts of five code units, duplicates across
// groups with the focus on the later field, the password rule, the ranges,
// and the groups' enable flags written only by a successful OK.
#include "commcfg/gprs/GPRSConfigData.h"
#include "commcfg/gprs/GPRSSettings.h"
#include "commcfg/gprs/SMSConfig.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"
#include "platform/tests/ShownPrompts.h"

#include <gtest/gtest.h>

namespace {

// Edits the SMS dialog's fields, presses OK and compares the record behind it. The record changes
// only when OnOK accepts everything; expectRefused checks the message, the focus and the unchanged
// record together. Fields keep their values between calls of OnOK, so a test has to repair one
// fault before it provokes the next.
class SMSConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::g_fSetPrompter(&prompter);
        dialog.Init();
    }
    void TearDown() override { platform::g_fSetPrompter(nullptr); }

    // OK is refused with this message and focus; the working copy is untouched.
    void expectRefused(const std::string& message, int field)
    {
        // Has to be a copy: sms is a reference to the record the dialog writes, and another
        // reference would always compare equal.
        const structSMSConfig before = sms;
        EXPECT_FALSE(dialog.OnOK());
        // A fatal failure leaves only this helper; the calling test goes on.
        ASSERT_FALSE(prompter.MessageTexts().empty());
        EXPECT_EQ(g_fLastMessage(prompter), message);
        EXPECT_EQ(dialog.FocusField(), field);
        EXPECT_EQ(sms, before);
    }

    CGPRSConfigData data{"90817263"};
    structSMSConfig& sms = data.m_SMS;
    CSMSConfig dialog{&sms, "90817263"};
    platform::CScriptedPrompter prompter;
};

TEST_F(SMSConfigTest, FiveChineseCharactersPassSixAreRefused)
{
    dialog.m_Groups[2].strName = "一二三四五";
    EXPECT_TRUE(dialog.OnOK());
    EXPECT_EQ(sms.groups[2].name.strText, "一二三四五");
    // Five of these characters are 15 bytes in UTF-8 but five UTF-16 code units, so the limit
    // cannot be a byte count. The sixth character breaks it.
    dialog.m_Groups[2].strName = "一二三四五六";
    expectRefused("字符输入不合法，请重新输入!", CSMSConfig::NameId(2));
}

TEST_F(SMSConfigTest, ATextRepeatedAcrossGroupsIsRefusedAtTheLaterField)
{
    // Group 1's name comes before group 4's fifth row text, so the focus belongs on the row text.
    dialog.m_Groups[0].strName = "温度";
    dialog.m_Groups[3].rowTexts[4] = "温度";
    dialog.m_Groups[1].rowTexts[0] = "";
    dialog.m_Groups[1].rowTexts[1] = ""; // empty texts never repeat
    expectRefused("字符输入重复，请重新输入!", CSMSConfig::RowTextId(3, 4));
    // Group 1's rows are examined from row 6 back to row 1: row 1 is the later one.
    dialog.m_Groups[3].rowTexts[4] = "";
    dialog.m_Groups[0].strName = "";
    dialog.m_Groups[0].rowTexts[5] = "高";
    dialog.m_Groups[0].rowTexts[0] = "高";
    expectRefused("字符输入重复，请重新输入!", CSMSConfig::RowTextId(0, 0));
}

TEST_F(SMSConfigTest, PasswordAndRanges)
{
    struct Case { std::string password; bool ok; };
    // Seven and nine digits fail on length. The other bad values have eight characters, and the
    // exponent, blank and plus sign are forms a number conversion would accept.
    for (const Case& c : {Case{"12345678", true}, Case{"1234567", false}, Case{"1234567a", false},
                          Case{"1e5.0000", false}, Case{" 1234567", false}, Case{"+1234567", false},
                          Case{"123456789", false}}) {
        dialog.m_strPassword = c.password;
        if (c.ok) {
            EXPECT_TRUE(dialog.OnOK()) << c.password;
        } else {
            expectRefused(g_fLoadString(62842), CSMSConfig::k_nPasswordId);
        }
    }
    // The loop ended with a bad password; a good one leaves the range as the only fault.
    dialog.m_strPassword = "12345678";
    // 999 and 1100 lie just outside the two ends; an empty text and a non-number get the same
    // message.
    for (const char* trigger : {"999", "1100", "", "10x0"}) {
        dialog.m_strTriggerElement = trigger;
        expectRefused("请输入一个取值范围在【1000～1099】之间的数", CSMSConfig::k_nTriggerElementId);
    }
    dialog.m_strTriggerElement = "1099";
    dialog.m_Groups[4].strSendCount = "4";
    expectRefused("请输入一个取值范围在【0～3】之间的数", CSMSConfig::SendCountId(4));
    // 3 is the upper limit itself and repairs the field, so the row number is the next fault
    // found.
    dialog.m_Groups[4].strSendCount = "3";
    // One above the largest value of a 16-bit register.
    dialog.m_Groups[5].rowNumbers[5] = "65536";
    expectRefused("请输入一个取值范围在【0～65535】之间的数", CSMSConfig::RowNumberId(5, 5));
    dialog.m_Groups[5].rowNumbers[5] = "65535";
    EXPECT_TRUE(dialog.OnOK());
    EXPECT_EQ(sms.triggerElement.nValue, 1099);
    EXPECT_EQ(sms.groups[5].rowNumbers[5].nValue, 65535);
}

TEST_F(SMSConfigTest, EnableFlagsCountTheDefaultSendCountAsContent)
{
    ASSERT_TRUE(dialog.OnOK());
    for (const structSMSGroup& g : sms.groups) EXPECT_EQ(g.enable.nValue, 1); // send count 2
    // Takes away the default count of 2, which alone would enable every group.
    for (auto& g : dialog.m_Groups) g.strSendCount = "0";
    dialog.m_Groups[1].strSendCount = "1";
    dialog.m_Groups[2].rowNumbers[3] = "7";
    dialog.m_Groups[3].rowTexts[0] = "x";
    ASSERT_TRUE(dialog.OnOK());
    // Group 1 is enabled by its send count, group 2 by a row number and group 3 by a row text; the
    // others have no content.
    const int expected[] = {0, 1, 1, 1, 0, 0};
    for (int g = 0; g < kSMSGroupCount; ++g) EXPECT_EQ(sms.groups[g].enable.nValue, expected[g]) << g;
}

TEST_F(SMSConfigTest, TheHintNamesTheConfiguredDefault)
{
    CSMSConfig other(&sms, "55554444");
    EXPECT_EQ(other.PasswordHint(), "提示：8个数字，默认为“55554444”");
    // All zeros is valid because the password is judged as text, not by its value.
    EXPECT_TRUE(g_fIsGPRSPassword("00000000"));
    EXPECT_FALSE(g_fIsGPRSPassword("0000000-"));
}

} // namespace
