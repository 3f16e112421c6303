// The terminal pages: the type word from the kind and the option bits, the
// typed field in every hexadecimal notation, the enabled controls by kind,
// captions in octal and choices kept while moving between terminals.

#include "sysblock/TerminalPage.h"

#include <gtest/gtest.h>

namespace {

int RadioOf(const CTerminalPage& page, uint16_t kind)
{
    for (size_t i = 0; i < page.Kinds().size(); ++i)
        if (page.Kinds()[i].wKind == kind)
            return static_cast<int>(i);
    return -1;
}

} // namespace

TEST(TerminalPage, KindAndOptionsMakeTheTypeWord)
{
    CTerminalPage in(true);
    in.LoadBlock(std::vector<uint16_t>(CTerminalPage::BlockWords(true), 0));
    in.SetOption(CTerminalPage::k_wDiagnosis, true);
    in.ChooseKind(RadioOf(in, 0x02));
    EXPECT_EQ(in.HexText(), "0x42");
    in.ChooseKind(RadioOf(in, 0x00));
    EXPECT_EQ(in.HexText(), "0x40"); // the box is disabled but keeps its bit
    EXPECT_FALSE(in.IsEnabled(CTerminalPage::CTRL_DIAGNOSIS));
    in.ChooseKind(RadioOf(in, 0x80));
    EXPECT_FALSE(in.IsEnabled(CTerminalPage::CTRL_FILTER));
    EXPECT_TRUE(in.IsEnabled(CTerminalPage::CTRL_SAMPLES));
    in.ChooseKind(RadioOf(in, 0x04));
    EXPECT_FALSE(in.IsEnabled(CTerminalPage::CTRL_FILTER));
    EXPECT_FALSE(in.IsEnabled(CTerminalPage::CTRL_SAMPLES));
    in.ChooseKind(RadioOf(in, 0x02));
    in.SetOption(CTerminalPage::k_wOverload, true); // not an input option
    std::vector<uint16_t> block;
    ASSERT_FALSE(in.StoreBlock(block));
    EXPECT_EQ(block[1], 0x42);

    CTerminalPage out(false);
    out.LoadBlock(std::vector<uint16_t>(CTerminalPage::BlockWords(false), 0));
    out.ChooseKind(RadioOf(out, 0x04));
    out.SetOption(CTerminalPage::k_wDiagnosis, true);
    out.SetOption(CTerminalPage::k_wOverload, true);
    EXPECT_EQ(out.HexText(), "0xc4");
}

TEST(TerminalPage, TypedFieldInEveryNotation)
{
    struct {
        const char* text;
        std::optional<uint16_t> value;
    } const cases[] = {{"0x1ff", 0x1FF}, {"0X42", 0x42}, {"42", 0x42}, {" 0x7 ", 7},
                       {"0x12345", 0x2345}, {"", std::nullopt}, {"0x", std::nullopt}, {"zz", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(g_fTerminalHex(c.text), c.value) << c.text;

    CTerminalPage out(false);
    std::vector<uint16_t> block(CTerminalPage::BlockWords(false), 0);
    block[1] = 0x02;
    block[2] = 0x01;
    out.LoadBlock(block);
    EXPECT_EQ(out.Radio(), RadioOf(out, 0x02));
    out.SetHexText("0x1ff");
    ASSERT_FALSE(out.Next());
    ASSERT_FALSE(out.Previous());
    EXPECT_TRUE(out.Option(CTerminalPage::k_wDiagnosis));
    EXPECT_TRUE(out.Option(CTerminalPage::k_wOverload));
    EXPECT_EQ(out.Radio(), RadioOf(out, 0x01)); // no radio matched: the last choice stays

    // An unreadable field refuses to move on or to store, and loses nothing.
    out.SetHexText("4g");
    ASSERT_TRUE(out.Next());
    EXPECT_EQ(out.Next()->nStringId, 62884u);
    EXPECT_EQ(out.Index(), 0);
    std::vector<uint16_t> stored = block;
    EXPECT_TRUE(out.StoreBlock(stored));
    EXPECT_EQ(stored, block);
    out.SetHexText("0x1ff");
    ASSERT_FALSE(out.StoreBlock(stored));
    EXPECT_EQ(stored[1], 0x1FF);
    EXPECT_EQ(stored[2], 0x01);
}

TEST(TerminalPage, CaptionsInOctalAndTheInputLists)
{
    CTerminalPage in(true);
    std::vector<uint16_t> block(CTerminalPage::BlockWords(true), 0);
    block[0] = 0x5A5A;
    in.LoadBlock(block);
    EXPECT_EQ(in.Caption(), "X0配置");
    EXPECT_FALSE(in.CanPrevious());
    for (int i = 0; i < 8; ++i)
        ASSERT_FALSE(in.Next());
    EXPECT_EQ(in.Caption(), "X10配置");
    in.SetFilterText("16ms");
    in.SetSamplesText("x");
    while (in.CanNext())
        ASSERT_FALSE(in.Next());
    EXPECT_EQ(in.Caption(), "X17配置");
    std::vector<uint16_t> stored;
    ASSERT_FALSE(in.StoreBlock(stored));
    EXPECT_EQ(stored[0], 0x5A5A);
    EXPECT_EQ(stored[1 + 16 + 8], 16);
    EXPECT_EQ(stored[1 + 32 + 8], 0);

    CTerminalPage out(false);
    out.LoadBlock(std::vector<uint16_t>(CTerminalPage::BlockWords(false), 0));
    while (out.CanNext())
        ASSERT_FALSE(out.Next());
    EXPECT_EQ(out.Caption(), "Y25配置");
    EXPECT_FALSE(out.LoadBlock(std::vector<uint16_t>(3, 1))); // a block of another length
    EXPECT_EQ(out.HexText(), "0x1");                           // shows a fresh project's block

    // The defaults go into the page's copy; the shown terminal stays.
    ASSERT_FALSE(in.Previous());
    in.SetHexText("0x100");
    in.Defaults();
    EXPECT_EQ(in.Caption(), "X16配置");
    EXPECT_EQ(in.HexText(), "0x1");
    ASSERT_FALSE(in.StoreBlock(stored));
    EXPECT_EQ(stored, g_fDefaultTerminalBlock(true));
}
