// The rule and conflict tables themselves: every group of a conflict table
// names the input that its interrupt and SPD resources really use, and every
// message code the checks can report is in the message catalogue.

#include "compiler/InstructionRules.h"
#include "defs/ErrorTextSource.h"
#include "defs/LexerCreater.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The input of an interrupt event or SPD resource; -1 for a counter.
int OwnInput(uint16_t resource, bool qxnw)
{
    const unsigned number = resource & ~rules::k_nResourceKindMask;
    switch (resource & rules::k_nResourceKindMask) {
    case rules::RES_SPD:
        return static_cast<int>(number);
    case rules::RES_INTERRUPT:
        // Events 0..7 and 10..17 are the rising and falling edges of X0..X7;
        // on QXNW models 20..27 and 28..35 those of X8..X15.
        if (number <= 7)
            return static_cast<int>(number);
        if (10 <= number && number <= 17)
            return static_cast<int>(number - 10);
        if (qxnw && 20 <= number && number <= 27)
            return static_cast<int>(number - 12);
        if (qxnw && 28 <= number && number <= 35)
            return static_cast<int>(number - 20);
        return -2;
    default:
        return -1;
    }
}

TEST(ConflictTables, EveryGroupInputIsTheInputItsOwnResourcesUse)
{
    for (bool qxnw : {false, true}) {
        for (auto kind : {rules::RES_COUNTER, rules::RES_INTERRUPT, rules::RES_SPD}) {
            auto table = rules::g_fConflictTable(kind, qxnw);
            ASSERT_FALSE(table.empty());
            for (const rules::structConflictGroup& group : table) {
                const std::string where = "resource " + std::to_string(group.nChecked) + " X" +
                                          std::to_string(group.nInput) + (qxnw ? " QXNW" : "");
                int own = OwnInput(group.nChecked, qxnw);
                if (own != -1) {
                    EXPECT_EQ(own, group.nInput) << where;
                }
                bool anchored = own >= 0;
                for (uint16_t member : group.arrMembers) {
                    if (member == 0)
                        break;
                    EXPECT_NE(member, group.nChecked) << where;
                    int input = OwnInput(member, qxnw);
                    if (input != -1) {
                        EXPECT_EQ(input, group.nInput) << where << " member " << member;
                        anchored = true;
                    }
                }
                EXPECT_TRUE(anchored) << where;
                EXPECT_LT(group.nInput, rules::k_nFastInputCount) << where;
            }
        }
    }
}

TEST(ConflictTables, AResourceWithoutARowReportsNothing)
{
    auto all = [](uint16_t) { return true; };
    EXPECT_EQ(rules::g_fFindConflict(rules::C(256), false, all), -1);
    EXPECT_EQ(rules::g_fFindConflict(rules::S(6), false, all), -1);
    EXPECT_EQ(rules::g_fFindConflict(rules::C(269), true, all), -1);
    EXPECT_EQ(rules::g_fFindConflict(rules::C(256), true, all), 8);
}

TEST(RuleTables, EveryReportedCodeHasItsTextInTheCatalogue)
{
    ILexerCreater creater;
    CErrorTextSource catalogue(creater.CreateErrorLexer());
    std::vector<std::string> codes = {"E0072", "E0071", "E0091", "E1143", "E0087", "E1146", "E1138", "E0082",
                                      "E1123", "E0075", "E1130", "E0036", "E1133", "E1134", "E0077"};
    for (const rules::structOperandRule& rule : rules::k_arrOperandRules)
        if (!rule.strError.empty())
            codes.emplace_back(rule.strError);
    for (const std::string& code : codes) {
        std::string text;
        int kind = 0;
        EXPECT_TRUE(catalogue.FindErrorText(code, 0, text, kind)) << code;
        EXPECT_FALSE(text.empty()) << code;
    }
}

TEST(RuleTables, TheRowsOfOneInstructionStandTogether)
{
    for (size_t i = 0; i < std::size(rules::k_arrOperandRules); ++i) {
        const unsigned code = rules::k_arrOperandRules[i].nInstruction;
        auto rows = rules::g_fRulesOf(code);
        EXPECT_GE(&rules::k_arrOperandRules[i], rows.data()) << std::hex << code;
        EXPECT_LT(&rules::k_arrOperandRules[i], rows.data() + rows.size()) << std::hex << code;
    }
}

} // namespace
