// The handler lists of the instruction families against the instruction
// lengths: every code with a handler is one the program check accepts, and
// no code has two handlers.

#include "sim/ExecUCode.h"
#include "sim/InstructionLengths.h"

#include "defs/InstructionTable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using sim::CExecUCode;

TEST(DispatchTableTest, EveryFamilyCodeHasALengthAndOneHandler)
{
    size_t count = 0;
    const sim::structInstructionLength* lengths = sim::g_fInstructionLengths(count);
    std::map<uint16_t, const sim::structInstructionLength*> byCode;
    for (size_t i = 0; i < count; ++i)
        byCode[lengths[i].code] = &lengths[i];

    std::set<uint16_t> bound;
    size_t total = 0;
    for (auto family : {CExecUCode::CompareBindings(), CExecUCode::MoveBindings(), CExecUCode::ArithmeticBindings(),
                        CExecUCode::ShiftBindings(), CExecUCode::ConvertBindings(), CExecUCode::TableBindings()}) {
        for (const CExecUCode::structBinding& b : family) {
            ++total;
            EXPECT_TRUE(bound.insert(b.code).second) << std::hex << b.code << " has two handlers";
            auto it = byCode.find(b.code);
            ASSERT_NE(it, byCode.end()) << std::hex << b.code << " has no length";
            EXPECT_FALSE(it->second->noEffect) << std::hex << b.code;
            EXPECT_NE(b.handler, nullptr);
        }
    }
    EXPECT_EQ(bound.size(), total);
}

TEST(DispatchTableTest, RelationGroupsFollowTheDefinition)
{
    // Each comparison contact reads its relation from the code's place in
    // its group of six: =, >, <, <>, <=, >=.
    const char* suffixes[] = {"0", "2", "1", "12", "10", "20"};
    for (const char* group : {"LD", "AND", "OR", "LDD", "ANDD", "ORD", "LDR", "ANDR", "ORR", "DCMP", "TCMP"}) {
        const inst::structInstructionEntry* first = inst::g_fFindInstruction(std::string(group) + "0");
        ASSERT_NE(first, nullptr) << group;
        for (unsigned r = 0; r < 6; ++r) {
            const inst::structInstructionEntry* entry = inst::g_fFindInstruction(std::string(group) + suffixes[r]);
            ASSERT_NE(entry, nullptr) << group << suffixes[r];
            EXPECT_EQ(entry->nCode, first->nCode + r) << entry->strName;
        }
    }
}

} // namespace
