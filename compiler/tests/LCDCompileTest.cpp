// What the image build hands the LCD compiler: screens in ascending number,
// and a picture library that stops at what the image's byte counts can hold.

#include "compiler/LCDCompile.h"

#include <gtest/gtest.h>
#include "platform/tests/LastOf.h"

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
    // A 256th picture would wrap the image's one-byte count.
    EXPECT_EQ(library.AddToPicLib(CLCDPicLib::Picture{}), -1);
    EXPECT_EQ(library.GetCount(), 255u);
    EXPECT_EQ(g_fLastOf(library.Pictures())[0], 254);
    library.RemoveAll();
    EXPECT_EQ(library.AddToPicLib(CLCDPicLib::Picture{}), 0);
}

} // namespace
