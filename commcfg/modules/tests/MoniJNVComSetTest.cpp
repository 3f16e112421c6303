// The GPRS module dialog's logic: registers within the D area, the
// continuous block within the buffer, and what OK marks used.

#include "commcfg/modules/MoniJNVComSet.h"
#include "tables/grid/tests/RangeHWLexer.h"

#include <gtest/gtest.h>

namespace {

structPageError Range(int low, int high, int field)
{
    return structPageError{62884, {low, high}, field};
}

} // namespace

TEST(MoniJNVComSet, TheBlockMustFitTheDAreaAndTheBuffer)
{
    CRangeHWLexer hardware;
    hardware.limits["D"] = {0, 7999};
    struct Case { const char *first, *count; std::optional<structPageError> refusal; };
    const Case cases[] = {
        {"7810", "190", std::nullopt},
        // D7810-D7999 holds the longest block; the message names the first register that fits it.
        {"7811", "5", Range(0, 7810, CMoniJNVComSet::FIELD_BLOCKFIRST)},
        {"100", "0", Range(1, 190, CMoniJNVComSet::FIELD_BLOCKCOUNT)},
        {"100", "191", Range(1, 190, CMoniJNVComSet::FIELD_BLOCKCOUNT)},
        {"", "20", std::nullopt}, // a count alone starts at register 0
    };
    for (const Case& c : cases) {
        CCommJNV module;
        CMoniJNVComSet dialog(module, &hardware);
        dialog.strBlockFirst = c.first;
        dialog.strBlockCount = c.count;
        EXPECT_EQ(dialog.OnOK(), c.refusal) << c.first << " " << c.count;
        if (c.refusal) {
            EXPECT_EQ(module.m_Serial, structSerialBFMNode{});
        } else {
            EXPECT_EQ(module.m_Serial.bySecond, 1);
            EXPECT_EQ(module.m_Serial.wFirst, std::string(c.first).empty() ? 0 : std::stoi(c.first));
            EXPECT_EQ(module.m_Serial.ID, 6010);
        }
    }
    CCommJNV module;
    CMoniJNVComSet dialog(module, &hardware);
    EXPECT_EQ(dialog.BlockEndLabel(), "#1199");
    dialog.strBlockFirst = "100";
    dialog.strBlockCount = "20";
    EXPECT_EQ(dialog.BlockLastText(), "119");
    EXPECT_EQ(dialog.BlockEndLabel(), "#1029");
}

TEST(MoniJNVComSet, EntriesAreCheckedInOrderAndEmptiedOnesLeaveUse)
{
    CRangeHWLexer hardware;
    hardware.limits["D"] = {0, 7999};
    CCommJNV module;
    module.m_Items[4].Used = 1;
    module.m_Items[4].Value = 300;
    module.m_Items[9].Used = 1;
    module.m_Items[9].Value = 7999;
    CMoniJNVComSet dialog(module, &hardware);
    EXPECT_EQ(dialog.strEntry[4], "300");
    EXPECT_EQ(dialog.strEntry[0], "");
    dialog.strEntry[3] = "8000";  // checked after entry 7
    dialog.strEntry[7] = "-1";
    EXPECT_EQ(dialog.OnOK(), Range(0, 7999, 7));
    dialog.strEntry[7] = " 12 ";
    EXPECT_EQ(dialog.OnOK(), Range(0, 7999, 3));
    EXPECT_EQ(module.m_Items[7].Used, 0); // nothing before every check passed
    dialog.strEntry[3] = "";
    dialog.strEntry[4] = "";
    dialog.nLoopback = 1;
    ASSERT_FALSE(dialog.OnOK());
    EXPECT_EQ(module.m_Items[7].Used, 1);
    EXPECT_EQ(module.m_Items[7].Value, 12);
    EXPECT_EQ(module.m_Items[4].Used, 0);
    EXPECT_EQ(module.m_Items[4].Value, 300); // keeps its old register
    EXPECT_EQ(module.m_Items[2].Value, 1);
    EXPECT_EQ(module.m_Items[2].Used, 1);
    EXPECT_EQ(module.m_Items[9].Value, 7999);

    // Without a reader the stored registers still show and keep their use.
    CMoniJNVComSet unknown(module, nullptr);
    EXPECT_EQ(unknown.strEntry[9], "7999");
    unknown.strEntry[9] = "65536";
    EXPECT_EQ(unknown.OnOK(), Range(0, 65535, 9));
}
