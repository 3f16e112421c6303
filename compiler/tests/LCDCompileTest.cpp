// The LCD compile: screens in ascending number, the checks between screens,
// keys and passwords, the characters of the display, the layout of the image
// with its offsets and sections, its size limit, and a picture library that
// stops at what the image's byte counts can hold.

#include "compiler/LCDCompile.h"
#include "model/ErrorCenter.h"
#include "model/FileHelpers.h"
#include "model/PLCFile.h"
#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"
#include "platform/TextCodec.h"

#include <gtest/gtest.h>
#include "platform/tests/LastOf.h"
#include "platform/tests/TestTempDir.h"

namespace {

class CListOnlyLCDCompile : public CLCDCompile {
public:
    int Compile(const std::string&, unsigned& size) override
    {
        size = 0;
        return 0;
    }
};

TEST(LCDCompileScreens, ScreensAreOrderedByNumberAndEqualNumbersKeepTheirOrder)
{
    CListOnlyLCDCompile compiler;
    // Number and a mark telling equal numbers apart.
    const std::vector<std::pair<int, int>> added{{3, 0}, {1, 1}, {3, 2}, {2, 3}, {1, 4}};
    for (const auto& [number, mark] : added) {
        auto screen = std::make_unique<CLCDGraphData>();
        screen->m_byScreenID = static_cast<uint8_t>(number);
        auto text = CCtrlBase::Create(LCD_CTRL_TEXT);
        text->m_rect.top = mark; // tells equal numbers apart
        screen->m_arrCtrl.push_back(std::move(text));
        compiler.AddScreen(std::move(screen));
    }
    compiler.AddScreen(nullptr);
    std::vector<std::pair<int, int>> order;
    for (const auto& screen : compiler.GetScreens())
        order.emplace_back(screen->m_byScreenID, screen->m_arrCtrl[0]->m_rect.top);
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{1, 1}, {1, 4}, {2, 3}, {3, 0}, {3, 2}}));
}

TEST(LCDPicLib, HoldsAtMost255PicturesNumberedByIndex)
{
    CLCDPicLib library;
    for (size_t i = 0; i < CLCDPicLib::k_nMaxPictures; ++i) {
        CLCDPicLib::Picture picture{};
        picture[0] = static_cast<uint8_t>(i);
        ASSERT_EQ(library.AddToPicLib(picture), static_cast<int>(i));
    }
    // A 256th picture would wrap the image's one-byte count; a picture
    // already in the library keeps its number.
    CLCDPicLib::Picture another{};
    another[1] = 1;
    EXPECT_EQ(library.AddToPicLib(another), -1);
    CLCDPicLib::Picture known{};
    known[0] = 7;
    EXPECT_EQ(library.AddToPicLib(known), 7);
    EXPECT_EQ(library.GetCount(), 255u);
    EXPECT_EQ(g_fLastOf(library.Pictures())[0], 254);
    library.RemoveAll();
    EXPECT_EQ(library.AddToPicLib(another), 0);
}

// ---- the compile

// GB2312 characters, one per index, as UTF-8.
std::string Hanzi(int index)
{
    const char bytes[2] = {static_cast<char>(0xB0 + index / 94), static_cast<char>(0xA1 + index % 94)};
    return *platform::g_fGbkToUtf8(std::string_view(bytes, 2));
}

uint16_t WordCode(const std::string& utf8)
{
    const std::string gbk = *platform::g_fUtf8ToGbk(utf8);
    return static_cast<uint16_t>(static_cast<uint8_t>(gbk[0]) | static_cast<uint8_t>(gbk[1]) << 8);
}

class LCDCompileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CErrorCenter::ClearAllMessage();
        // Libraries with every single-byte character and 2000 GB2312
        // characters; each lattice's first byte tells it apart.
        std::map<uint16_t, CLCDLatticeLib::Dots> chars, words;
        for (int code = 0; code <= 0x80; ++code)
            chars[static_cast<uint16_t>(code)] = CLCDLatticeLib::Dots(16, static_cast<uint8_t>(code));
        for (int i = 0; i < 2000; ++i)
            words[WordCode(Hanzi(i))] = CLCDLatticeLib::Dots(32, static_cast<uint8_t>(i));
        ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File(CLCDLatticeLib::k_szCharFile),
                                                 CLCDLatticeLib::MakeLibFile(8, chars)));
        ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File(CLCDLatticeLib::k_szWordFile),
                                                 CLCDLatticeLib::MakeLibFile(16, words)));
        compiler.SetLibraryFolder(dir.Path());
    }
    CLCDGraphData& Screen(int number)
    {
        auto screen = std::make_unique<CLCDGraphData>();
        screen->m_byScreenID = static_cast<uint8_t>(number);
        CLCDGraphData& added = *screen;
        compiler.AddScreen(std::move(screen));
        return added;
    }
    static CCtrlBase& Add(CLCDGraphData& screen, int kind, const std::string& text = {})
    {
        auto box = CCtrlBase::Create(kind);
        box->m_strText = text;
        screen.m_arrCtrl.push_back(std::move(box));
        return *screen.m_arrCtrl.back();
    }
    int Compile()
    {
        size = 0;
        return compiler.Compile(Output(), size);
    }
    std::string Output() const { return dir.File("PLCAPP.LCD"); }
    std::string Image() const
    {
        std::string bytes;
        platform::g_fReadWholeFile(Output(), bytes);
        return bytes;
    }
    static std::vector<std::string> Messages()
    {
        std::vector<std::string> lines;
        structErrorMessage m;
        for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, m); ++i)
            lines.push_back(m.strCode.empty() ? m.strMessage : m.strCode + " " + m.strArgument);
        return lines;
    }
    static unsigned Word(const std::string& image, size_t at)
    {
        return static_cast<uint8_t>(image[at]) << 8 | static_cast<uint8_t>(image[at + 1]);
    }

    CTestTempDir dir;
    CLCDCompile compiler;
    unsigned size = 0;
};

TEST_F(LCDCompileTest, NoScreensNamesBothMissingScreensAndWritesNoFile)
{
    EXPECT_EQ(Compile(), 2);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"E0123 1", "E0124 1"}));
    EXPECT_FALSE(g_fFileExists(Output()));
}

TEST_F(LCDCompileTest, EveryMissingJumpAndPasswordLevelIsReportedOnceBeforeAnythingIsWritten)
{
    compiler.GetConfig().m_byStartScreen = 3;
    compiler.GetConfig().m_byDefaultScreen = 3;
    CLCDGraphData& three = Screen(3);
    compiler.GetConfig().m_wFKey[3][0] = 0x1005; // F1 of screen 3 to the missing screen 5
    compiler.GetConfig().m_wFKey[4][0] = 0x1009; // screen 4 does not exist: not looked at
    three.m_wKey[3] = 0x1003;                    // ESC to itself: fine
    three.m_wKey[4] = 0x4005;                    // a bit operation on M5, not a jump
    for (int i = 0; i < 2; ++i)
        static_cast<CtrlData&>(Add(three, LCD_CTRL_DATA)).m_byFlags = 0x02 | 2 << 3; // password, level 2
    static_cast<CtrlInfo&>(Add(three, LCD_CTRL_INFO)).m_byFlags = 0x02 | 3 << 3;     // level 3
    static_cast<CtrlInfo&>(three.m_arrCtrl.back().operator*()).m_arrInfo = {"OFF", "ON"};
    static_cast<CtrlData&>(Add(three, LCD_CTRL_DATA)).m_byFlags = 0x01 | 1 << 3;     // editable, no password
    ASSERT_TRUE(compiler.GetConfig().SetPassword(3, "42"));
    EXPECT_EQ(Compile(), 2);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"E0125 3 F1", "E0121 2"}));
    EXPECT_FALSE(g_fFileExists(Output()));
}

TEST_F(LCDCompileTest, ACharacterTheDisplayCannotShowIsNamed)
{
    ASSERT_TRUE(compiler.OpenLibraries());
    compiler.AddLattices(std::string("AB\x81", 3));    // a lone lead byte at the end
    compiler.AddLattices(std::string("\xFF\x41Z", 3)); // 0xFF starts nothing; the walk goes on behind it
    EXPECT_EQ(compiler.ErrorCount(), 2);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"E0126 81", "E0126 FF 41"}));
    EXPECT_EQ(compiler.CharLib().GetCount(), 3u); // A, B, Z
    // A text the display's encoding cannot hold fails the compile.
    CErrorCenter::ClearAllMessage();
    Add(Screen(1), LCD_CTRL_TEXT, "\xF0\x9F\x98\x80");
    EXPECT_EQ(Compile(), 1);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"E0126 \xF0\x9F\x98\x80"}));
    EXPECT_FALSE(g_fFileExists(Output()));
}

TEST_F(LCDCompileTest, TheImageHoldsEveryPartAtItsOffset)
{
    CLCDCfgData& config = compiler.GetConfig();
    config.m_byStartScreen = 2;
    config.m_byDefaultScreen = 7;
    config.m_arrAlarm = {"A" + Hanzi(1)};
    config.m_wFKey[7][2] = 0x1002;
    CLCDGraphData& two = Screen(2);
    CLCDGraphData& seven = Screen(7);
    Screen(9);
    Add(two, LCD_CTRL_TEXT, Hanzi(0) + "AB" + Hanzi(1));
    Add(seven, LCD_CTRL_TEXT, "BA" + Hanzi(0));
    auto& info = static_cast<CtrlInfo&>(Add(seven, LCD_CTRL_INFO));
    info.m_arrInfo = {"C", Hanzi(2)};
    auto& picture = static_cast<CtrlPic&>(Add(seven, LCD_CTRL_PIC));
    picture.m_byBmp1.fill(0x5A);
    Add(seven, LCD_CTRL_PIC); // both pictures blank: shares the blank one
    ASSERT_EQ(Compile(), 0) << ::testing::PrintToString(Messages());
    const std::string image = Image();
    ASSERT_EQ(image.size(), size);
    CPLCFile file;
    ASSERT_TRUE(file.ReadVKRFileHead(image, PLCFILE_LCD, 2));
    EXPECT_EQ(file.m_wFormat, CPLCFile::k_wFormatSecond);

    // Shared characters have one lattice; the words come first.
    const size_t W = 3, C = 3; // 3 Chinese characters; A, B, C
    EXPECT_EQ(compiler.WordLib().GetCount(), W);
    EXPECT_EQ(compiler.CharLib().GetCount(), C);
    EXPECT_EQ(compiler.CharLib().NumberOf('A'), static_cast<int>(W));
    EXPECT_EQ(compiler.PicLib().GetCount(), 2u);

    EXPECT_EQ(static_cast<uint8_t>(image[24]), 3); // screen count
    EXPECT_EQ(static_cast<uint8_t>(image[25]), 7);
    EXPECT_EQ(static_cast<uint8_t>(image[26]), 2);
    const unsigned alarmAt = 24 + Word(image, 182), latticeAt = 24 + Word(image, 184),
                   pictureAt = 24 + Word(image, 186);
    EXPECT_EQ(image.substr(194, 3), std::string("\x02\x07\x09", 3));
    EXPECT_EQ(image[197], '\0'); // an odd count pads one byte
    EXPECT_EQ(latticeAt, 198u);
    EXPECT_EQ(image.substr(latticeAt, 32), std::string("\x00\x02\x00\x03\x03", 5) + std::string(27, '\0'));
    // The lattices in numbering order: words by code, then characters.
    for (size_t n = 0; n < W; ++n)
        EXPECT_EQ(static_cast<uint8_t>(image[latticeAt + 32 + 32 * n]), n) << n;
    EXPECT_EQ(image[latticeAt + 32 + 32 * W], 'A');
    EXPECT_EQ(image[latticeAt + 32 + 32 * W + 16 * 2], 'C');
    EXPECT_EQ(pictureAt, latticeAt + 32 + 32 * W + 16 * C);
    EXPECT_EQ(image.substr(pictureAt, 32), std::string("\x00\x03\x02", 3) + std::string(29, '\0'));
    EXPECT_EQ(static_cast<uint8_t>(image[pictureAt + 32]), 0x5A);
    EXPECT_EQ(static_cast<uint8_t>(image[pictureAt + 64]), 0xFF);
    // Screen blocks in list order, each with its keys; F3 of screen 7 from the configuration.
    const unsigned twoAt = 24 + Word(image, 188), sevenAt = 24 + Word(image, 190), nineAt = 24 + Word(image, 192);
    EXPECT_EQ(twoAt, pictureAt + 32 + 64);
    EXPECT_EQ(static_cast<uint8_t>(image[twoAt]), 2);
    EXPECT_EQ(static_cast<uint8_t>(image[sevenAt]), 7);
    EXPECT_EQ(static_cast<uint8_t>(image[nineAt]), 9);
    EXPECT_EQ(Word(image, sevenAt + 4 + 2 * 8), 0x1002u);
    // Screen 2's text: kind, rectangle, inverse, border, then the lattice numbers.
    EXPECT_EQ(image.substr(twoAt + 22, 8), std::string("\x04\x00\x00\x10\x10\x00\x00\x04", 8));
    EXPECT_EQ(Word(image, twoAt + 30), 0u);
    EXPECT_EQ(Word(image, twoAt + 32), W);
    EXPECT_EQ(Word(image, twoAt + 34), W + 1);
    EXPECT_EQ(Word(image, twoAt + 36), 1u);
    // The alarm section last: count, first bit, its text.
    EXPECT_EQ(alarmAt, image.size() - CPLCFile::k_nTailSize - 8);
    EXPECT_EQ(image.substr(alarmAt, 4), std::string("\x01\x00\x00\x02", 4));
}

TEST_F(LCDCompileTest, AnEvenScreenCountAddsNoPadByte)
{
    Screen(1);
    Screen(2);
    ASSERT_EQ(Compile(), 0);
    const std::string image = Image();
    EXPECT_EQ(24 + Word(image, 184), 188u + 2 * 2 + 2);
}

TEST_F(LCDCompileTest, AnImageOf38912BytesFitsAndOneByteMoreIsRefused)
{
    CLCDCfgData& config = compiler.GetConfig();
    config.m_arrAlarm = {"A"};
    // Screens of 32 text boxes, each of 12 different characters.
    int next = 0;
    for (int number = 1; number <= 3; ++number) {
        CLCDGraphData& screen = Screen(number);
        for (int box = 0; box < (number == 3 ? 28 : 32); ++box) {
            std::string text;
            for (int i = 0; i < 12; ++i)
                text += Hanzi(next++);
            Add(screen, LCD_CTRL_TEXT, text);
        }
    }
    ASSERT_EQ(Compile(), 0);
    ASSERT_LT(size, CLCDCompile::k_nMaxImageSize);
    // A repeated character adds two bytes, an alarm text one byte and its characters.
    while (size < CLCDCompile::k_nMaxImageSize) {
        const unsigned missing = CLCDCompile::k_nMaxImageSize - size;
        std::string& last = config.m_arrAlarm.back();
        if (missing >= 2 && last.size() < 24)
            last += "A";
        else if (missing >= 3)
            config.m_arrAlarm.push_back("A");
        else
            config.m_arrAlarm.push_back("");
        ASSERT_EQ(Compile(), 0) << ::testing::PrintToString(Messages());
    }
    EXPECT_EQ(size, CLCDCompile::k_nMaxImageSize);
    EXPECT_EQ(Image().size(), CLCDCompile::k_nMaxImageSize);
    config.m_arrAlarm.push_back("");
    CErrorCenter::ClearAllMessage();
    EXPECT_EQ(Compile(), 1);
    EXPECT_EQ(size, CLCDCompile::k_nMaxImageSize + 1);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"E0127 "}));
}

TEST_F(LCDCompileTest, MorePicturesThanTheImageCountsFailTheCompile)
{
    // 32 picture boxes a screen, two different pictures each: 256 pictures on four screens.
    int next = 0;
    for (int number = 1; number <= 4; ++number) {
        CLCDGraphData& screen = Screen(number);
        for (int box = 0; box < 32; ++box) {
            auto& picture = static_cast<CtrlPic&>(Add(screen, LCD_CTRL_PIC));
            for (CtrlPic::Bitmap* bitmap : {&picture.m_byBmp1, &picture.m_byBmp2}) {
                (*bitmap)[0] = static_cast<uint8_t>(next & 0xFF);
                (*bitmap)[1] = static_cast<uint8_t>(next >> 8);
                ++next;
            }
        }
    }
    EXPECT_EQ(Compile(), 1);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"E0122 4"}));
    EXPECT_FALSE(g_fFileExists(Output()));
}

TEST_F(LCDCompileTest, AMissingLatticeLibraryIsNamed)
{
    Screen(1);
    compiler.SetLibraryFolder(dir.File("nowhere"));
    EXPECT_EQ(Compile(), 1);
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(CLCDLatticeLib::k_szCharFile), std::string::npos);
    EXPECT_FALSE(g_fFileExists(Output()));
}

} // namespace
