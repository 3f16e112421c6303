#include "tables/grid/ElementAddress.h"
#include "tables/grid/tests/RangeHWLexer.h"

#include <gtest/gtest.h>

namespace {

struct structNormalizeCase {
    const char* text;
    bool accepted;
    const char* result;  // the text afterwards
};

class NormalizeAddressTest : public ::testing::Test {
protected:
    CRangeHWLexer model;
    void SetUp() override
    {
        model.ranges = {{"X", {0, 15}}, {"Y", {0, 15}}, {"D", {0, 7999}}, {"M", {0, 2047}}, {"Z", {0, 15}}};
    }
};

TEST_F(NormalizeAddressTest, CanonicalFormOrTextAsTyped)
{
    const structNormalizeCase cases[] = {
        {"x017", true, "X17"},        // octal 17 = 15, the last X of the model
        {"X020", false, "X020"},      // octal 20 = 16, beyond the X range
        {"X018", false, "X018"},      // 8 is no octal digit
        {"D0100", true, "D100"},
        {"d7999", true, "D7999"},
        {"D8000", false, "D8000"},
        {"K9D0", false, "K9D0"},      // K beyond 8
        {"K0D0", false, "K0D0"},
        {"K2M0", true, "K2M0"},
        {"k4m2040", false, "k4m2040"}, // its last bit 2055 lies beyond M2047
        {"D0Z01", true, "D0Z1"},
        {"D0Z16", false, "D0Z16"},    // no such index register
        {"K2M10Z3", true, "K2M10Z3"},
        {"K2M10Z99", false, "K2M10Z99"},
        {"Q100", false, "Q100"},
        {"Pump", false, "Pump"},
        {"K100", false, "K100"},      // a constant
        {"", false, ""},
        {"D99999999999999", false, "D99999999999999"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(CElementAddress::NormalizeAddress(text, &model), c.accepted) << c.text;
        EXPECT_EQ(text, c.result) << c.text;
    }
}

TEST_F(NormalizeAddressTest, BitGroupOfXNeedsItsLastBitInTheModel)
{
    std::string text = "K2X0";  // X0 to X7
    model.ranges["X"] = {0, 6};
    EXPECT_FALSE(CElementAddress::NormalizeAddress(text, &model));
    model.ranges["X"] = {0, 7};
    EXPECT_TRUE(CElementAddress::NormalizeAddress(text, &model));
    EXPECT_EQ(text, "K2X0");
}

TEST_F(NormalizeAddressTest, NothingWithoutAModel)
{
    std::string text = "d5";
    EXPECT_FALSE(CElementAddress::NormalizeAddress(text, nullptr));
    EXPECT_EQ(text, "d5");
}

TEST(ElementAddress, SortKeysPadNumbersAndKeepOtherTexts)
{
    const std::pair<const char*, const char*> cases[] = {
        {"D5", "D0005"},         {"K2X10", "K0002X0010"}, {"M100Z3", "M0100Z0003"}, {"d5", "D0005"},
        {"K2X10Z1", "K0002X0010Z0001"}, {"D12345", "D12345"}, {"X0017", "X0017"},
        {"Pump", "Pump"},        {"启动按钮", "启动按钮"}, {"", ""}, {"K100", "K100"},
    };
    for (const auto& [text, key] : cases) EXPECT_EQ(CElementAddress::MakeSortKey(text), key) << text;
    EXPECT_LT(CElementAddress::CompareSortKeys("D9", "D10"), 0);
    EXPECT_GT(CElementAddress::CompareSortKeys("M10", "D100"), 0);
    EXPECT_EQ(CElementAddress::CompareSortKeys("D010", "D10"), 0);
}

TEST(ElementAddress, FormsAndLocalRegisters)
{
    EXPECT_EQ(CElementAddress::ParseIndex("x", "17"), 15);
    EXPECT_EQ(CElementAddress::ParseIndex("Y", "8"), -1);
    EXPECT_EQ(CElementAddress::ParseIndex("D", "0100"), 100);
    EXPECT_EQ(CElementAddress::ParseIndex("D", ""), -1);
    EXPECT_TRUE(CElementAddress::IsElementAddress("K4M0Z1"));
    EXPECT_FALSE(CElementAddress::IsElementAddress("K10"));
    EXPECT_TRUE(CElementAddress::IsLocalRegister("lm3"));
    EXPECT_TRUE(CElementAddress::IsLocalRegister("V10"));
    EXPECT_FALSE(CElementAddress::IsLocalRegister("M3"));
}

} // namespace
