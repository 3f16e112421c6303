#include "tables/grid/GridClipCodec.h"

#include <gtest/gtest.h>

namespace {

std::string bytesOf(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

TEST(GridClipCodec, OneCellIsByteExact)
{
    std::string bytes;
    ASSERT_TRUE(CGridClipCodec::Encode({{2, 1, "D0", ""}}, bytes));
    EXPECT_EQ(bytes, bytesOf({0x01, 0x00, 0x01, 0, 0, 0, 0x02, 0, 0, 0, 0x00, 0x02, 0x44, 0x30}));
    CGridCellList cells;
    ASSERT_TRUE(CGridClipCodec::Decode(bytes, cells));
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0], (structGridCell{2, 1, "D0", ""}));
}

TEST(GridClipCodec, LongCountsAndTextsTakeTheirEscapes)
{
    // 0xFFFF cells: FF FF and a 32-bit count.
    CGridCellList many(0xFFFF, structGridCell{1, 1, "", ""});
    std::string bytes;
    ASSERT_TRUE(CGridClipCodec::Encode(many, bytes));
    EXPECT_EQ(bytes.substr(0, 6), bytesOf({0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
    CGridCellList back;
    ASSERT_TRUE(CGridClipCodec::Decode(bytes, back));
    EXPECT_EQ(back.size(), many.size());

    // 254 characters take one length byte, 255 take FF and a 16-bit length.
    for (size_t length : {254u, 255u, 70000u}) {
        std::string text(length, 'A');
        ASSERT_TRUE(CGridClipCodec::Encode({{1, 1, text, ""}}, bytes));
        size_t at = 2 + 8 + 1;  // count, row, column, empty old text
        if (length < 255)
            EXPECT_EQ(static_cast<unsigned char>(bytes[at]), length);
        else if (length < 0xFFFE)
            EXPECT_EQ(bytes.substr(at, 3), bytesOf({0xFF, 0xFF & static_cast<int>(length), static_cast<int>(length >> 8)}));
        else
            EXPECT_EQ(bytes.substr(at, 3), bytesOf({0xFF, 0xFF, 0xFF}));
        back.clear();
        ASSERT_TRUE(CGridClipCodec::Decode(bytes, back)) << length;
        EXPECT_EQ(back.at(0).strText, text);
    }
}

TEST(GridClipCodec, ChineseTextTravelsAsGbk)
{
    std::string bytes;
    ASSERT_TRUE(CGridClipCodec::Encode({{3, 2, "启动", "旧"}}, bytes));
    // Old text: 2 GBK bytes, text: 4 GBK bytes.
    EXPECT_EQ(bytes.size(), 2u + 8 + 1 + 2 + 1 + 4);
    CGridCellList back;
    ASSERT_TRUE(CGridClipCodec::Decode(bytes, back));
    EXPECT_EQ(back.at(0), (structGridCell{3, 2, "启动", "旧"}));
}

TEST(GridClipCodec, TextOutsideGbkFailsTheWrite)
{
    std::string bytes, error;
    EXPECT_FALSE(CGridClipCodec::Encode({{1, 1, "\xF0\x9F\x98\x80", ""}}, bytes, &error));
    EXPECT_FALSE(error.empty());
}

TEST(GridClipCodec, EveryCutOfAStreamKeepsTheCellsBeforeIt)
{
    std::string bytes;
    ASSERT_TRUE(CGridClipCodec::Encode({{1, 1, "D0", ""}, {2, 1, "启动", ""}, {1, 2, "D1", ""}}, bytes));
    size_t firstEnd = 2 + 8 + 1 + 3, secondEnd = firstEnd + 8 + 1 + 5;
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CGridCellList cells;
        std::string error;
        EXPECT_FALSE(CGridClipCodec::Decode(std::string_view(bytes).substr(0, cut), cells, &error)) << cut;
        EXPECT_FALSE(error.empty());
        size_t expected = cut >= secondEnd ? 2 : cut >= firstEnd ? 1 : 0;
        EXPECT_EQ(cells.size(), expected) << cut;
    }
}

TEST(GridClipCodec, AHugeCountInAShortStreamEndsCleanly)
{
    std::string bytes = bytesOf({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    CGridCellList cells;
    EXPECT_FALSE(CGridClipCodec::Decode(bytes, cells));
    EXPECT_TRUE(cells.empty());
    // A wide-character marker is refused, not read as a length.
    bytes = bytesOf({1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFE, 0xFF});
    EXPECT_FALSE(CGridClipCodec::Decode(bytes, cells));
}

} // namespace
