// The name check of the variable tables, character by character at the ends
// of every range a name may not hold, and the other two bits beside it.

#include "tables/vartables/VarNameCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool BadChar(const std::string& name) { return (g_fCheckVarName(name, 0, {}) & k_nVarBadChar) != 0; }

TEST(VarNameCheck, EveryEndOfTheForbiddenRangesIsForbiddenAndItsNeighbourAllowed)
{
    struct Case {
        const char* name;
        bool bad;
    } cases[] = {
        // Codes 0 to 47: the control characters, the space, punctuation up to "/".
        {"a\x01", true}, {"a b", true}, {"a!", true}, {"a.b", true}, {"a/b", true}, {"/", true},
        // Digits pass, only not first.
        {"a0", false}, {"a9", false}, {"0a", true}, {"9a", true},
        // Codes 58 to 64: ":" to "@".
        {"a:", true}, {"a;", true}, {"a?", true}, {"a@", true},
        // Letters A to Z.
        {"A", false}, {"Z", false},
        // Codes 91 to 94: "[" to "^"; the underscore (95) passes, "`" (96) does not.
        {"a[", true}, {"a\\", true}, {"a]", true}, {"a^", true}, {"_", false}, {"a_b", false}, {"a`", true},
        // Letters a to z.
        {"a", false}, {"z", false},
        // Codes 123 to 255: "{" to the last Latin-1 character.
        {"a{", true}, {"a~", true}, {"a\x7F", true}, {"a\u00B7", true}, {"a\u00E9", true}, {"a\u00FF", true},
        // Beyond 255: Chinese characters and the like pass, also first.
        {"a\u0100", false}, {"泵", false}, {"泵1", false}, {"阀门_2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BadChar(c.name), c.bad);
    }
}

TEST(VarNameCheck, TheNameBitsAreSetAndClearedAndTheOthersKept)
{
    constexpr int k_nOther = 0x10;
    // An empty name clears the three bits and keeps the rest.
    EXPECT_EQ(g_fCheckVarName("", k_nOther | k_nVarBadChar | k_nVarReserved | k_nVarNameTooLong, {}), k_nOther);
    // Sixteen bytes pass, seventeen do not; a Chinese character is two bytes.
    EXPECT_EQ(g_fCheckVarName(std::string(16, 'a'), 0, {}), 0);
    EXPECT_EQ(g_fCheckVarName(std::string(17, 'a'), 0, {}), k_nVarNameTooLong);
    EXPECT_EQ(g_fCheckVarName("泵泵泵泵泵泵泵泵", 0, {}), 0);
    EXPECT_EQ(g_fCheckVarName("泵泵泵泵泵泵泵泵a", 0, {}), k_nVarNameTooLong);
    // Keywords and element addresses are reserved.
    const auto keyword = [](const std::string& word) { return word == "MOV"; };
    EXPECT_EQ(g_fCheckVarName("MOV", 0, keyword), k_nVarReserved);
    EXPECT_EQ(g_fCheckVarName("MOVE", 0, keyword), 0);
    EXPECT_EQ(g_fCheckVarName("D100", 0, {}), k_nVarReserved);
    // A bad name that a good one replaces loses its bits.
    EXPECT_EQ(g_fCheckVarName("Pump", k_nVarBadChar | k_nVarReserved, keyword), 0);
}

} // namespace
