// LCD screen files: every field of every kind of box read back, boxes that
// lie off the 192 x 64 display or exceed 32 of a kind refused, the first
// file form still read, and 16 x 16 one-bit pictures taken from BMP files.
#include "model/LCDData.h"
#include "platform/ByteStream.h"
#include "tests/support/TestBitmap.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Sets the edges without checking them, so that tests can also build boxes that the loader has to
// refuse.
std::unique_ptr<CCtrlBase> Text(int left, int top, int right, int bottom)
{
    auto text = CCtrlBase::Create(LCD_CTRL_TEXT);
    text->m_rect = {left, top, right, bottom};
    text->m_strText = "Speed";
    return text;
}

// A picture whose top row is all set and the others clear.
std::string Bmp(int width, int height, int bits)
{
    // The callback gives the byte value for a row, and row 0 is the top one; a reader that turned
    // the picture upside down would therefore be noticed.
    return g_fTestBmp(width, height, bits, [](int row) { return row == 0 ? 0xFF : 0x00; });
}

} // namespace

TEST(LCDScreenFile, EveryFieldOfEveryKindReadsBack)
{
    CLCDGraphData screen;
    screen.m_byScreenID = 7;
    screen.m_wKey = {1, 2, 3, 4, 5, 0x8123};
    // The boxes go in as data, info, picture and text. The checks after loading rely on this
    // order.
    auto data = std::make_unique<CtrlData>();
    data->m_rect = {16, 8, 72, 24};
    data->m_strText = "+5678.90";
    data->m_byFlags = 0x96;
    data->m_wAddr = 7900;
    data->m_byFormat = 0x62;
    data->m_nMin = -100;
    data->m_nMax = 100;
    auto info = std::make_unique<CtrlInfo>();
    info->m_arrInfo = {"关", "开"};
    info->m_strText = "关";
    auto pic = std::make_unique<CtrlPic>();
    pic->m_bPic1 = 1;
    pic->m_byBmp1[3] = 0x0F;
    pic->m_wShowCtrl = 0x1000 | 1999;
    screen.m_arrCtrl.push_back(std::move(data));
    screen.m_arrCtrl.push_back(std::move(info));
    screen.m_arrCtrl.push_back(std::move(pic));
    screen.m_arrCtrl.push_back(Text(0, 48, 40, 64));
    // The cast is valid because the box just added was created as LCD_CTRL_TEXT.
    static_cast<CtrlTxt&>(*screen.m_arrCtrl.back()).m_bBorder = 1;
    screen.CalCtrlNum();

    const std::string bytes = screen.SaveToBytes();
    CLCDGraphData back;
    std::string error;
    ASSERT_TRUE(back.LoadFromBytes(bytes, &error)) << error;
    // Comparing the bytes also covers fields that are not looked at one by one below.
    EXPECT_EQ(back.SaveToBytes(), bytes);
    EXPECT_EQ(back.m_byScreenID, 7);
    EXPECT_EQ(back.m_wKey[5], 0x8123);
    ASSERT_EQ(back.m_arrCtrl.size(), 4u);
    // The static casts do not check the type, so they hold only if loading keeps the boxes in the
    // order in which they were saved.
    const auto& d = static_cast<const CtrlData&>(*back.m_arrCtrl[0]);
    EXPECT_EQ(d.m_rect, (structLCDRect{16, 8, 72, 24}));
    EXPECT_EQ(d.m_byFlags, 0x96);
    EXPECT_EQ(d.m_wAddr, 7900);
    EXPECT_EQ(d.m_nMin, -100);
    EXPECT_EQ(static_cast<const CtrlInfo&>(*back.m_arrCtrl[1]).m_arrInfo, (std::vector<std::string>{"关", "开"}));
    const auto& p = static_cast<const CtrlPic&>(*back.m_arrCtrl[2]);
    EXPECT_EQ(p.m_byBmp1[3], 0x0F);
    // The second picture was never set and must come back as the blank one.
    EXPECT_EQ(p.m_byBmp2, CtrlPic::BlankBitmap());
    EXPECT_EQ(p.m_wShowCtrl, 0x1000 | 1999);
    EXPECT_EQ(static_cast<const CtrlTxt&>(*back.m_arrCtrl[3]).m_bBorder, 1);
    EXPECT_EQ(back.CountOf(LCD_CTRL_PIC), 1);
}

TEST(LCDScreenFile, BoxesOffTheDisplayOrBeyondThirtyTwoOfAKindAreRefused)
{
    // Right and bottom are exclusive: 192 and 64 still fit, 193 and 65 do not. A box whose right
    // edge lies before its left one is refused too. With INT_MIN as the left edge, right minus
    // left would overflow, so the edges have to be checked before a width is calculated from them.
    struct Case {
        int left, top, right, bottom;
        bool accepted;
    } cases[] = {
        {0, 0, 192, 64, true},     {100, 10, 192, 64, true}, {1, 0, 193, 8, false},
        {0, 57, 8, 65, false},      {100, 0, INT_MAX, 8, false}, {10, 0, 5, 8, false},
        {INT_MIN, 0, 8, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top << " " << c.right << "," << c.bottom);
        CLCDGraphData screen;
        screen.m_arrCtrl.push_back(Text(c.left, c.top, c.right, c.bottom));
        CLCDGraphData back;
        std::string error;
        EXPECT_EQ(back.LoadFromBytes(screen.SaveToBytes(), &error), c.accepted) << error;
        // A refused file must leave the new screen without boxes, not with a partly loaded list.
        EXPECT_EQ(back.m_arrCtrl.size(), c.accepted ? 1u : 0u);
    }
    // Every box lies on the display, so the number of text boxes is what is wrong, and the error
    // has to name the limit of 32.
    CLCDGraphData full;
    for (int i = 0; i < 33; ++i)
        full.m_arrCtrl.push_back(Text(0, 0, 8, 16));
    CLCDGraphData back;
    std::string error;
    EXPECT_FALSE(back.LoadFromBytes(full.SaveToBytes(), &error));
    EXPECT_NE(error.find("32"), std::string::npos) << error;
}

// The first form: screen number, then boxes of kind 0..3 with row, column,
// width, height and text; a wrapping extent is refused.
TEST(LCDScreenFile, TheFirstFileFormIsStillRead)
{
    // Builds the old file by hand: a header with the length, the body, then a checksum. The body
    // holds screen number 3 and a single box of kind 0 with its text.
    auto firstForm = [](int row, int col, int width, int height) {
        platform::CByteWriter body;
        body.PutI32(3);
        body.PutU32(1);
        for (int v : {0, row, col, width, height})
            body.PutI32(v);
        body.PutSizedBytes("Hi");
        platform::CByteWriter file;
        file.PutBytes("TVKD");
        file.PutBytes("LCDG");
        file.PutU16(1);
        file.PutU16(0);
        file.PutU32(static_cast<uint32_t>(body.Bytes().size()));
        file.PutBytes(body.Bytes());
        uint32_t sum = 0;
        // The checksum adds the body's bytes as unsigned values. With plain char, bytes from 0x80
        // up could count as negative and give another sum.
        for (unsigned char c : body.Bytes())
            sum += c;
        file.PutU32(sum);
        return file.Take();
    };
    CLCDGraphData screen;
    std::string error;
    ASSERT_TRUE(screen.LoadFromBytes(firstForm(8, 16, 16, 16), &error)) << error;
    EXPECT_EQ(screen.m_byScreenID, 3);
    ASSERT_EQ(screen.m_arrCtrl.size(), 1u);
    EXPECT_EQ(screen.m_arrCtrl[0]->m_nType, LCD_CTRL_TEXT);
    // The old form stores row before column and a size instead of edges: row 8, column 16, size 16
    // x 16 becomes left 16, top 8, right 32, bottom 24.
    EXPECT_EQ(screen.m_arrCtrl[0]->m_rect, (structLCDRect{16, 8, 32, 24}));
    // Column 100 plus width INT_MAX - 50 is 50 more than an int can hold. Added as int, it could
    // turn into a negative right edge and slip past a simple comparison with 192.
    EXPECT_FALSE(screen.LoadFromBytes(firstForm(0, 100, INT_MAX - 50, 8), &error));
    EXPECT_EQ(screen.m_arrCtrl.size(), 1u); // kept what it held
}

TEST(LCDPicture, OnlySixteenBySixteenOneBitBitmapsAreTaken)
{
    CtrlPic pic;
    // Four bits per pixel, a width of 32, plain text and a short file are refused in turn. Sixteen
    // rows padded to 4 bytes take 64 bytes, which do not fit into 80 together with the headers.
    EXPECT_FALSE(pic.SetBmp(1, Bmp(16, 16, 4)));
    EXPECT_FALSE(pic.SetBmp(1, Bmp(32, 16, 1)));
    EXPECT_FALSE(pic.SetBmp(1, "not a bitmap"));
    EXPECT_FALSE(pic.SetBmp(1, Bmp(16, 16, 1).substr(0, 80))); // cut short
    // None of the refused pictures may have switched picture 1 on.
    EXPECT_EQ(pic.m_bPic1, 0);
    ASSERT_TRUE(pic.SetBmp(2, Bmp(16, 16, 1)));
    EXPECT_EQ(pic.m_bPic2, 1);
    // A row takes two bytes, so bytes 0 and 1 are the top row and byte 2 begins the next one. BMP
    // files normally store the bottom row first, which makes the order worth checking.
    EXPECT_EQ(pic.m_byBmp2[0], 0xFF); // the top row first
    EXPECT_EQ(pic.m_byBmp2[1], 0xFF);
    EXPECT_EQ(pic.m_byBmp2[2], 0x00);
    EXPECT_EQ(pic.m_byBmp1, CtrlPic::BlankBitmap());
}
