// The text checks of SFC elements, as the SFC editor and the chart checks call them.

#include "ModelEnv.h"

#include "compiler/StringChecker.h"
#include "model/SFCElem.h"
#include "model/VarTable.h"

#include <gtest/gtest.h>

namespace {

// Text is rebuilt token by token: runs of blanks shrink to one and leading or trailing blanks go,
// even when nothing matches. An empty find or replacement text skips all of that and returns the
// input unchanged. Inserted text is not searched again, so replacing X0 by X0X0 in "X0X0" gives
// four X0 and ends there.
TEST(StringChecker, ReplaceTokenByToken)
{
    struct Case {
        const char* name;
        const char* text;
        const char* find;
        const char* replace;
        // With wholeWord set a token must equal the find text, so "x0x0" stays; without it each
        // hit inside a token counts, and "AX0X0B" becomes "AMMB".
        int matchCase, wholeWord;
        std::string expected;
    } cases[] = {
        {"whole word, case ignored, blanks collapse", "  x0   Ab  x0x0 X0 ", "x0", "Y1", 0, 1, "Y1 Ab x0x0 Y1"},
        {"whole word, case matched", "X0 x0", "x0", "Y1", 1, 1, "X0 Y1"},
        {"inside tokens, every hit", "AX0X0B X0", "x0", "M", 0, 0, "AMMB M"},
        {"the replacement holds the find text", "X0 X0X0", "X0", "X0X0", 1, 0, "X0X0 X0X0X0X0"},
        {"case ignored keeps the other letters", "abXY", "xy", "Q", 0, 0, "abQ"},
        {"nothing matches, blanks still collapse", "A  B", "C", "D", 0, 0, "A B"},
        {"empty replacement: text exactly as it was", "  A  B ", "A", "", 0, 0, "  A  B "},
        {"empty find: text exactly as it was", " A  B", "", "X", 0, 0, " A  B"},
        {"only blanks", "    ", "A", "B", 0, 0, ""},
        {"multi-byte text untouched", "启动 X0", "x0", "Y0", 0, 1, "启动 Y0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CStringChecker::GetReplaceString(c.text, c.find, c.replace, c.matchCase, c.wholeWord), c.expected);
    }
    // A null text is accepted and gives an empty string.
    EXPECT_EQ(CStringChecker::GetReplaceString(nullptr, "A", "B", 0, 0), "");
}

TEST(StringChecker, StepNumbersAndTypes)
{
    // Every leading capital S is dropped before the number is read, not just the first.
    EXPECT_EQ(CStringChecker::GetSFCStepNumber("SS12"), 12);
    // No digits gives 0, the same result as for "S0", so the number alone cannot tell a missing
    // number from step 0.
    EXPECT_EQ(CStringChecker::GetSFCStepNumber("S"), 0);
    EXPECT_EQ(CStringChecker::GetSFCStepNumber("S20X"), 20);
    // A blank and a sign before the digits are read as part of the number, so the result can be
    // negative and needs a range check.
    EXPECT_EQ(CStringChecker::GetSFCStepNumber("S -5"), -5);
    EXPECT_EQ(CStringChecker::GetSFCStepNumber("s20"), 0); // only capital S are dropped
    // Too many digits must still give a positive number; the exact value is left open here.
    EXPECT_GT(CStringChecker::GetSFCStepNumber("S99999999999999999999999"), 0);

    // The loop runs past both ends of the types with an address, so values such as -1 and 8 must
    // be refused too.
    for (int type = -1; type <= 8; ++type) {
        SCOPED_TRACE(type);
        const bool addressed = type == 0 || type == 1 || type == 4 || type == 5;
        EXPECT_EQ(CStringChecker::IsLimitType(type), addressed);
        // Set anew on each pass, so that a refused type is seen to leave the caller's string
        // alone.
        std::string out = "untouched";
        EXPECT_EQ(CStringChecker::GetILStringByType(out, "S20", type), addressed);
        if (!addressed) {
            EXPECT_EQ(out, "untouched");
        }
    }
    std::string out;
    ASSERT_TRUE(CStringChecker::GetILStringByType(out, "S20", SFC_STEP));
    EXPECT_EQ(out, "STL S20");
    ASSERT_TRUE(CStringChecker::GetILStringByType(out, "S0", SFC_JUMP));
    EXPECT_EQ(out, "SET S0");
    ASSERT_TRUE(CStringChecker::GetILStringByType(out, "S21", SFC_RESET));
    EXPECT_EQ(out, "RST S21");
}

// Gives the tests a loaded PLC model and four global symbols: two at usable step numbers, one at
// an M address and one at a step number above the model's range.
class StringCheckerModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_env.Load(ShippedModel()));
        m_env.dc.GetGVTList()->Add({"Fill", "S25", "", 1});
        m_env.dc.GetGVTList()->Add({"Home", "S3", "", 1});
        m_env.dc.GetGVTList()->Add({"Start", "M0", "", 1});
        m_env.dc.GetGVTList()->Add({"Far", "S5000", "", 1});
        m_savedMaxInit = SFC_VAR::lMaxInitStep;
    }
    // The limit is a static shared by the whole test program, so a value set by one test would
    // otherwise change the ranges seen by the next.
    void TearDown() override { SFC_VAR::lMaxInitStep = m_savedMaxInit; }

    CModelEnv m_env;
    long m_savedMaxInit = 0;
};

TEST_F(StringCheckerModel, RangesByElementType)
{
    // The start value 7 differs from both expected limits, which shows that the call writes both.
    unsigned low = 7, high = 7;
    CStringChecker::GetSFCRange(low, high, m_env.hw);
    EXPECT_EQ(low, 0u);
    EXPECT_EQ(high, 1023u);
    // Without a model the call leaves its arguments as they were, so the caller's start values
    // become the limits.
    unsigned untouchedLow = 65535, untouchedHigh = 65535;
    CStringChecker::GetSFCRange(untouchedLow, untouchedHigh, nullptr);
    EXPECT_EQ(untouchedLow, 65535u);

    // Splits the model's 0 to 1023 in two: 0 to 19 for initial steps, 20 to 1023 for ordinary
    // ones. Jumps and resets may name a step of either part, and the remaining types here accept
    // no number.
    SFC_VAR::lMaxInitStep = 19;
    struct Case {
        long number;
        int type;
        bool fits;
    } cases[] = {
        {0, SFC_INIT_STEP, true},   {19, SFC_INIT_STEP, true}, {20, SFC_INIT_STEP, false},
        {-1, SFC_INIT_STEP, false}, {19, SFC_STEP, false},     {20, SFC_STEP, true},
        {1023, SFC_STEP, true},     {1024, SFC_STEP, false},   {0, SFC_JUMP, true},
        {1023, SFC_RESET, true},    {1024, SFC_JUMP, false},   {5, SFC_TRANS, false},
        {5, SFC_LAD_BLOCK, false},  {5, SFC_LINE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " type " + std::to_string(c.type));
        EXPECT_EQ(CStringChecker::CheckIDInRange(c.number, c.type, m_env.hw), c.fits);
    }
    // Without a model both limits stay 65535.
    EXPECT_FALSE(CStringChecker::CheckIDInRange(0, SFC_INIT_STEP, nullptr));
    // With both limits equal the range holds a single number: 65535 fits and 65534 is already too
    // low.
    EXPECT_TRUE(CStringChecker::CheckIDInRange(65535, SFC_JUMP, nullptr));
    EXPECT_FALSE(CStringChecker::CheckIDInRange(65534, SFC_JUMP, nullptr));
}

// The result is a string, either "true" or an error code. E1109 means the text led to an address
// that does not suit the element type, E0015 that it is neither a step address nor a known symbol,
// and E1108 that a transition or ladder block was given a step address.
TEST_F(StringCheckerModel, ElementTexts)
{
    const CGVTList* globals = m_env.dc.GetGVTList();
    struct Case {
        const char* text;
        int type;
        std::string expected;
    } cases[] = {
        {"S0", SFC_INIT_STEP, "true"},
        {"s20", SFC_STEP, "true"},
        {"S5", SFC_STEP, "E1109"},
        {"S20", SFC_INIT_STEP, "E1109"},
        {"S2000", SFC_JUMP, "E1109"},
        {"Fill", SFC_STEP, "true"},      // judged by its address S25
        {"Fill", SFC_INIT_STEP, "E1109"},
        {"Home", SFC_INIT_STEP, "true"}, // S3
        {"Far", SFC_RESET, "E1109"},
        {"Start", SFC_STEP, "E1109"},    // a symbol of M0 is no step
        {"Nobody", SFC_STEP, "E0015"},
        {"M0", SFC_JUMP, "E0015"},
        {"S20", SFC_TRANS, "E1108"},
        {"S20", SFC_LAD_BLOCK, "E1108"},
        {"Pump", SFC_LAD_BLOCK, "true"},
        {"", SFC_TRANS, "true"},
    };
    // With 9 as the last initial step, S5 is refused for an ordinary step, while Home (S3) suits
    // an initial step and Fill (S25) does not.
    SFC_VAR::lMaxInitStep = 9;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " type " + std::to_string(c.type));
        EXPECT_EQ(CStringChecker::CheckSFCString(c.text, c.type, m_env.hw, globals), c.expected);
    }
    // The last number of an initial step is one for an initial step only.
    const std::string last = "S" + std::to_string(SFC_VAR::lMaxInitStep);
    EXPECT_EQ(CStringChecker::CheckSFCString(last, SFC_INIT_STEP, m_env.hw, globals), "true");
    EXPECT_EQ(CStringChecker::CheckSFCString(last, SFC_STEP, m_env.hw, globals), "E1109");
    // The check by number must draw the line at the same place as the check by text above.
    EXPECT_TRUE(CStringChecker::CheckIDInRange(SFC_VAR::lMaxInitStep, SFC_INIT_STEP, m_env.hw));
    EXPECT_FALSE(CStringChecker::CheckIDInRange(SFC_VAR::lMaxInitStep, SFC_STEP, m_env.hw));

    std::string address = "untouched";
    EXPECT_TRUE(CStringChecker::Get_S_String(address, "s7", globals));
    EXPECT_EQ(address, "S7");
    // Symbols are found whatever their case, and the result is the address, not the name.
    EXPECT_TRUE(CStringChecker::Get_S_String(address, "fill", globals));
    EXPECT_EQ(address, "S25");
    EXPECT_FALSE(CStringChecker::Get_S_String(address, "Start", globals));
    // The name that has just resolved to S25 is refused once there is no table to look it up in.
    EXPECT_FALSE(CStringChecker::Get_S_String(address, "Fill", nullptr));
}

TEST_F(StringCheckerModel, LadderBlockNames)
{
    const CGVTList* globals = m_env.dc.GetGVTList();
    struct Case {
        // A std::string rather than a char pointer, because one name holds a zero byte; a pointer
        // would end it at "A", hiding the character under test.
        std::string name;
        long expected;
    } cases[] = {
        {"Pump-1", 0},
        {"Pump_1", 0},
        {"Pump.1", 0},
        {"泵站", 0},
        {"LAD3", 0},
        {"Pump#1", CStringChecker::k_nInvalidCharacter},
        {"A B/C", CStringChecker::k_nInvalidCharacter},
        {std::string("A\0B", 3), CStringChecker::k_nInvalidCharacter},
        {"Fill", CStringChecker::k_nAddressInLadder},
        {"start", CStringChecker::k_nAddressInLadder},
        {"M10", CStringChecker::k_nAddressInLadder},
        {" D100 ", CStringChecker::k_nAddressInLadder},
        {"S20", CStringChecker::k_nAddressInLadder},
    };
    // A name must not be mistaken for an operand: symbols in any case and addresses, even with
    // blanks around them, are refused, while LAD3 passes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CStringChecker::IsLADString(c.name, globals), c.expected);
    }
    for (unsigned code : {126u, 96u, 33u, 64u, 35u, 36u, 37u, 94u, 38u, 42u, 40u, 41u, 43u, 61u, 123u, 125u, 91u,
                          93u, 124u, 92u, 58u, 59u, 34u, 39u, 60u, 62u, 44u, 63u, 47u, 0u})
        EXPECT_FALSE(CStringChecker::IsValidKey(code)) << code;
    // The last code is the byte 0xB0 widened from a signed char, the form bytes of multi-byte text
    // can take; such codes must pass for names like the Chinese one above.
    for (unsigned code : {45u, 95u, 46u, 32u, 65u, 0xFFFFFFB0u}) EXPECT_TRUE(CStringChecker::IsValidKey(code)) << code;

    // Blanks around an address are ignored, but a constant such as K10 or blanks alone are no
    // address.
    EXPECT_TRUE(CStringChecker::IsAddress("  X0 "));
    EXPECT_FALSE(CStringChecker::IsAddress("K10"));
    EXPECT_FALSE(CStringChecker::IsAddress("   "));
}

} // namespace
