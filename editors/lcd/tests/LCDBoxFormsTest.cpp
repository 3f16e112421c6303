// The box dialogs' logic: decoding a box into fields, the checks of OK and
// the box encoded back.
#include "editors/lcd/LCDBoxForms.h"

#include <gtest/gtest.h>

// The limit counts GBK bytes, two for a Chinese character, not the three that each takes in the
// UTF-8 strings here.
TEST(LCDTextForm, TextsAreCutAtTwentyFourBytesWithoutSplittingACharacter)
{
    EXPECT_EQ(g_fCutLCDText(std::string(25, 'a')), std::string(24, 'a'));
    // 23 ASCII bytes and then a double-byte character would end at byte 25.
    EXPECT_EQ(g_fCutLCDText(std::string(23, 'a') + "中"), std::string(23, 'a'));
    // Thirteen characters would be 26 bytes, so the last one goes and twelve remain.
    EXPECT_EQ(g_fCutLCDText("一二三四五六七八九十一二三"), "一二三四五六七八九十一二");

    CLCDTextForm form;
    // A fresh text box has no text, so the first OK must be refused.
    form.SetCtrl(CtrlTxt());
    structLCDRefusal refusal;
    EXPECT_FALSE(form.OnOK(refusal));
    EXPECT_EQ(refusal.strMessage, "请输入文本内容");
    form.m_strText = "一二三四五六七八九十一二";
    form.m_bBorder = true;
    ASSERT_TRUE(form.OnOK(refusal));
    EXPECT_EQ(form.GetCtrl().m_rect.right - form.GetCtrl().m_rect.left, 192); // 12 characters of 16 pixels
    EXPECT_EQ(form.GetCtrl().m_bBorder, 1);
}

TEST(LCDDataForm, TheExampleShowsTheDigitsAndDecimalsChosen)
{
    CLCDDataForm form;
    form.SetCtrl(CtrlData());
    EXPECT_EQ(form.m_strExample, "2345"); // the last four of 12345
    EXPECT_EQ(form.m_strAddress, "7800");
    // The two setters also renew the value range, which the next checks rely on.
    form.SetDoubleWord(true);
    form.SetSigned(true);
    EXPECT_EQ(form.m_strMin, "-2147483648");
    EXPECT_EQ(form.m_strMax, "2147483647");
    form.m_nDigits = 6;
    form.m_nDecimals = 2;
    structLCDRefusal refusal;
    // Digits and decimals are set as plain fields, so the example changes only with this call. Six
    // digits of 1234567890 are 567890; two decimals and the sign make +5678.90.
    ASSERT_TRUE(form.UpdateExample(refusal));
    EXPECT_EQ(form.m_strActual, "1234567890");
    EXPECT_EQ(form.m_strExample, "+5678.90");
    form.m_nDigits = 10;
    form.m_nDecimals = 0;
    ASSERT_TRUE(form.UpdateExample(refusal));
    EXPECT_EQ(form.m_strExample, "+1234567890");
    ASSERT_TRUE(form.OnOK(refusal));
    const CtrlData& box = form.GetCtrl();
    EXPECT_EQ(box.m_byFlags, 0x04 | 0x08 | 0x80); // double word, level 1, signed
    EXPECT_EQ(box.m_byFormat, 0xA0);
    // Ten digits and the sign take eleven cells of 8 pixels.
    EXPECT_EQ(box.m_rect.right - box.m_rect.left, 8 * 11);

    // The box decodes back into the same fields.
    CLCDDataForm again;
    // Decoding the encoded box in a second form shows that the fields survive the round trip.
    again.SetCtrl(box);
    EXPECT_TRUE(again.m_bDoubleWord);
    EXPECT_TRUE(again.m_bSigned);
    EXPECT_EQ(again.m_nDigits, 10);
    EXPECT_EQ(again.m_strMin, "-2147483648");
}

TEST(LCDDataForm, RefusedEntriesNameTheirField)
{
    // Each row gives a full set of entries with the message and the field the refusal must report.
    // A double word takes two registers, so its last address is 7998 and 7999 is refused.
    struct Case {
        const char* what;
        bool doubleWord;
        int digits, decimals;
        const char* address;
        const char* min;
        const char* max;
        const char* message;
        int field;
    } cases[] = {
        {"decimals past a word", false, 4, 6, "0", "0", "10", "请输入一个0到5之间的整数", CLCDDataForm::FIELD_DECIMALS},
        {"no digits", false, 0, 0, "0", "0", "10", "请输入一个1到5之间的整数", CLCDDataForm::FIELD_DIGITS},
        {"last D of a double word", true, 4, 0, "7999", "0", "10", "请输入一个0到7998之间的整数",
         CLCDDataForm::FIELD_ADDRESS},
        {"reversed range", false, 4, 0, "0", "100", "50", "值域设置不合理，请重新设置", CLCDDataForm::FIELD_MIN},
        {"fraction", false, 4, 0, "0", "1.5", "50", "请输入一个整数", CLCDDataForm::FIELD_MIN},
        {"unsigned below 0", false, 4, 0, "0", "-1", "50", "值域最小值越界，请重新设置", CLCDDataForm::FIELD_MIN},
        {"past a word", false, 4, 0, "0", "0", "65536", "值域最大值越界，请重新设置", CLCDDataForm::FIELD_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLCDDataForm form;
        form.SetCtrl(CtrlData());
        // Set directly and not through SetDoubleWord, which would be free to renew the range that
        // the row supplies.
        form.m_bDoubleWord = c.doubleWord;
        form.m_nDigits = c.digits;
        form.m_nDecimals = c.decimals;
        form.m_strAddress = c.address;
        form.m_strMin = c.min;
        form.m_strMax = c.max;
        structLCDRefusal refusal;
        EXPECT_FALSE(form.OnOK(refusal));
        EXPECT_EQ(refusal.strMessage, c.message);
        EXPECT_EQ(refusal.nField, c.field);
        // The default address is still there after the refusal, so a failed OK leaves the box as
        // it was.
        EXPECT_EQ(form.GetCtrl().m_wAddr, 7800); // nothing encoded
    }
}

TEST(LCDInfoForm, MBitsHaveTwoMessagesAndDRegistersAChosenCount)
{
    CLCDInfoForm form;
    form.SetCtrl(CtrlInfo());
    EXPECT_EQ(form.m_vecMessages.size(), 2u);
    EXPECT_FALSE(form.CountEditable());
    // Switching the kind replaces the number and the messages: two fixed messages become five
    // undefined ones, and the count can then be chosen.
    form.SetKind(1);
    EXPECT_EQ(form.m_strNumber, "7800");
    EXPECT_EQ(form.m_vecMessages, std::vector<std::string>(5, "未定义"));
    structLCDRefusal refusal;
    // One past the upper limit of 40.
    EXPECT_FALSE(form.SetCount(41, refusal));
    EXPECT_EQ(refusal.strMessage, "请输入一个2到40之间的整数");
    ASSERT_TRUE(form.SetCount(3, refusal));
    form.SetMessage(0, "停止");
    // An empty message is stored as the undefined text, not as an empty string.
    form.SetMessage(1, "");
    // Thirteen characters make 26 bytes, so the last one is dropped.
    form.SetMessage(2, "运行中的电动机一号机组高速"); // cut to 24 bytes
    ASSERT_TRUE(form.OnOK(refusal));
    const CtrlInfo& box = form.GetCtrl();
    EXPECT_EQ(box.m_arrInfo, (std::vector<std::string>{"停止", "未定义", "运行中的电动机一号机组高"}));
    EXPECT_EQ(box.m_strText, "停止");
    EXPECT_EQ(box.m_byFlags, 0x04 | 0x08);
    // The longest message sets the width: 24 bytes at 8 pixels each are 192. The box's own text is
    // the first message.
    EXPECT_EQ(box.m_rect.right - box.m_rect.left, 8 * 24);
    // The form stays usable after an accepted OK, and the next one checks the number anew.
    form.m_strNumber = "8000";
    EXPECT_FALSE(form.OnOK(refusal));
    EXPECT_EQ(refusal.strMessage, "请输入一个0到7999之间的整数");
}

// The form made with true is for a new picture box and refuses OK until a picture is chosen; the
// one made with false starts from an existing box.
TEST(LCDPicForm, APictureIsRequiredAndTheControlWordFollowsTheChoice)
{
    CLCDPicForm form(true);
    form.SetCtrl(CtrlPic());
    structLCDRefusal refusal;
    EXPECT_FALSE(form.OnOK(refusal));
    EXPECT_EQ(refusal.strMessage, "请选择图片");
    std::string message;
    // Starting with BM is not enough: contents that are no 16 x 16 monochrome bitmap are refused
    // with a message.
    EXPECT_FALSE(form.Browse(1, "BM not a picture", message));
    EXPECT_EQ(message, "只支持16*16的单色图片");

    CtrlPic chosen;
    chosen.m_bPic1 = 1;
    chosen.m_bPic2 = 1;
    // A clear bit is a dot, so this gives picture 2 eight dots and the later comparison with a
    // blank one means something.
    chosen.m_byBmp2[0] = 0;
    // The form must find the number 100 in this word and show the box as controlled.
    chosen.m_wShowCtrl = 0x1000 | 100;
    CLCDPicForm edit(false);
    edit.SetCtrl(chosen);
    EXPECT_TRUE(edit.m_bControlled);
    EXPECT_EQ(edit.m_strNumber, "100");
    edit.m_bControlled = false; // picture 2 goes when nothing switches to it
    ASSERT_TRUE(edit.OnOK(refusal));
    EXPECT_EQ(edit.GetCtrl().m_wShowCtrl, 0);
    EXPECT_EQ(edit.GetCtrl().m_byBmp2, CtrlPic::BlankBitmap());
    // Once the control is off, the number shows its default again and no longer the 100 read from
    // the box.
    EXPECT_EQ(edit.m_strNumber, "1952");
}
