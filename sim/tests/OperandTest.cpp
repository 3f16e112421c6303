// Operand access: accepted kinds, bit groups, ranges, 32-bit order, indexing.

#include "SimHarness.h"

#include "defs/InstructionTable.h"

#include <gtest/gtest.h>

using namespace simtest;
namespace K = inst::CastCode;

namespace {

// Packs an operand into six bytes, each 16-bit field with its high byte first: kind, sub, number,
// low. D7998 becomes number bytes 0x1F 0x3E. Only 32-bit constants here need low; for them number
// carries the upper half and low the lower half.
std::string Op(unsigned kind, unsigned sub, unsigned number, unsigned low = 0)
{
    std::string op;
    op.push_back(static_cast<char>(kind));
    op.push_back(static_cast<char>(sub));
    op.push_back(static_cast<char>(number >> 8));
    op.push_back(static_cast<char>(number));
    op.push_back(static_cast<char>(low >> 8));
    op.push_back(static_cast<char>(low));
    return op;
}

// The pointer refers into the string's own buffer, so it is valid only while that string lives. A
// temporary from Op() passed straight into an engine call lasts until the full expression ends,
// which is long enough.
const uint8_t* P(const std::string& op) { return reinterpret_cast<const uint8_t*>(op.data()); }

// The order must match structKindCase::expected, because the enumerator value is used as the index
// into that array.
enum EnumFunction { GetChar, SaveChar, GetWord, SaveWord, GetDword, SaveDword, GetFloat, SaveFloat };

// Calls one access function for a single element at index 0 and returns only its status. The value
// read is dropped, and the save functions write zero.
uint8_t Access(sim::CExecUCode& e, EnumFunction f, const std::string& op)
{
    uint8_t c = 0;
    uint16_t w = 0;
    uint32_t d = 0;
    float r = 0;
    switch (f) {
    case GetChar: return e.get_char(P(op), &c, 0, 1);
    case SaveChar: return e.save_char(P(op), &c, 0, 1);
    case GetWord: return e.get_word(P(op), &w, 0, 1);
    case SaveWord: return e.save_word(P(op), &w, 0, 1);
    case GetDword: return e.get_dword(P(op), &d, 0, 1);
    case SaveDword: return e.save_dword(P(op), &d, 0, 1);
    case GetFloat: return e.get_float(P(op), &r, 0, 1);
    case SaveFloat: return e.save_float(P(op), &r, 0, 1);
    }
    // Reached only for a value outside the enum; no row of the table expects 0xFF, so such a call
    // would fail its comparison.
    return 0xFF;
}

struct structKindCase {
    // Becomes the suffix of the generated test name, so GoogleTest needs it to be unique and free
    // of spaces and punctuation.
    const char* name;
    unsigned kind;
    unsigned sub;
    unsigned number;
    // Expected status of get_char, save_char, get_word, save_word, get_dword,
    // save_dword, get_float, save_float.
    std::array<uint8_t, 8> expected;
};

} // namespace

class OperandKinds : public ::testing::TestWithParam<structKindCase> {};

TEST_P(OperandKinds, AcceptedOrAnswered63)
{
    const structKindCase& c = GetParam();
    CSimHarness plc;
    plc.Begin();
    // No row passes low, so it stays 0: KReal is 0x3F800000, the float 1.0.
    const std::string op = Op(c.kind, c.sub, c.number);
    for (int f = GetChar; f <= SaveFloat; ++f)
        EXPECT_EQ(Access(*plc.engine, static_cast<EnumFunction>(f), op), c.expected[f]) << "function " << f;
}

// Status for a kind the function does not take at all. The table keeps it apart from 64, a digit
// count that does not suit the width (K8X as a word, K4X as a double word, 0 or 9 digits for
// either), and from 65, a number outside the range for that width (CV0 as a double word, CV200 as
// a word).
constexpr uint8_t k = 63;
INSTANTIATE_TEST_SUITE_P(
    Table, OperandKinds,
    ::testing::Values(
        structKindCase{"X", K::X, 0, 0, {0, k, k, k, k, k, k, k}},
        structKindCase{"Y", K::Y, 0, 0, {0, 0, k, k, k, k, k, k}},
        structKindCase{"M", K::M, 0, 0, {0, 0, k, k, k, k, k, k}},
        structKindCase{"LM", K::LM, 0, 0, {0, 0, k, k, k, k, k, k}},
        structKindCase{"XZ", K::XZ, 0, 0, {0, k, k, k, k, k, k, k}},
        structKindCase{"K16", K::K, 0, 5, {k, k, 0, k, k, k, k, k}},
        structKindCase{"K32", K::K, 2, 5, {k, k, k, k, 0, k, k, k}},
        structKindCase{"KReal", K::K, 4, 0x3F80, {k, k, k, k, k, k, 0, k}},
        structKindCase{"D", K::D, 0, 0, {k, k, 0, 0, 0, 0, 0, 0}},
        structKindCase{"Z", K::Z, 0, 0, {k, k, 0, 0, k, k, k, k}},
        structKindCase{"SD", K::SD, 0, 0, {k, k, 0, 0, 0, 0, k, k}},
        structKindCase{"TV", K::TV, 0, 0, {k, k, 0, 0, k, k, k, k}},
        structKindCase{"CV16", K::CV, 0, 0, {k, k, 0, 0, 65, 65, k, k}},
        structKindCase{"CV32", K::CV, 0, 200, {k, k, 65, 65, 0, 0, k, k}},
        structKindCase{"V", K::V, 0, 0, {k, k, 0, 0, 0, 0, 0, 0}},
        structKindCase{"K4X", K::KNX, 4, 0, {k, k, 0, k, 64, k, k, k}},
        structKindCase{"K8X", K::KNX, 8, 0, {k, k, 64, k, 0, k, k, k}},
        structKindCase{"K4Y", K::KNY, 4, 0, {k, k, 0, 0, 64, 64, k, k}},
        structKindCase{"K0Y", K::KNY, 0, 0, {k, k, 64, 64, 64, 64, k, k}},
        structKindCase{"K9Y", K::KNY, 9, 0, {k, k, 64, 64, 64, 64, k, k}},
        structKindCase{"K2SM", K::KNSM, 2, 0, {k, k, 0, k, 64, k, k, k}},
        structKindCase{"DZ", K::DZ, 1, 0, {k, k, 0, 0, 0, 0, 0, 0}},
        structKindCase{"Pointer", K::P, 0, 0, {k, k, k, k, k, k, k, k}},
        structKindCase{"Unknown", 200, 0, 0, {k, k, k, k, k, k, k, k}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OperandAccess, BitGroupBuildsFromItsFirstElement)
{
    CSimHarness plc;
    plc.Begin();
    plc.Elems().Set_M(8, 1);
    plc.Elems().Set_M(11, 1);
    plc.Elems().Set_M(16, 1); // outside K2
    uint16_t w = 0;
    EXPECT_EQ(plc.engine->get_word(P(Op(K::KNM, 2, 8)), &w, 0, 1), 0);
    // K2M8 covers M8..M15 with M8 as bit 0, so M8 gives 1 and M11 gives 8, together 9.
    EXPECT_EQ(w, 0x09);
    // Binary 1010 0101: bits 0, 2, 5 and 7 are set, so Y0 and Y7 turn on while Y1 stays off.
    const uint16_t value = 0xA5;
    EXPECT_EQ(plc.engine->save_word(P(Op(K::KNY, 2, 0)), &value, 0, 1), 0);
    EXPECT_EQ(plc.Elems().Get_Y(0), 1);
    EXPECT_EQ(plc.Elems().Get_Y(1), 0);
    EXPECT_EQ(plc.Elems().Get_Y(7), 1);
    // The index counts whole groups: index 1 of K2Y0 is Y8..Y15.
    EXPECT_EQ(plc.engine->save_word(P(Op(K::KNY, 2, 0)), &value, 1, 1), 0);
    EXPECT_EQ(plc.Elems().Get_Y(8), 1);
    EXPECT_EQ(plc.Elems().Get_Y(15), 1);
}

TEST(OperandAccess, BlockWritePastTheAreaKeepsWhatFit)
{
    CSimHarness plc;
    plc.Begin();
    const uint16_t values[4] = {1, 2, 3, 4};
    // D7999 is the last register. The first two values land in D7998 and D7999, and the call still
    // reports the address error for the other two.
    EXPECT_EQ(plc.engine->save_word(P(Op(K::D, 0, 7998)), values, 0, 4), sim::RUNERR_ADDRESS);
    EXPECT_EQ(plc.Elems().Get_D(7998), 1);
    EXPECT_EQ(plc.Elems().Get_D(7999), 2);
    uint16_t read[2] = {0, 0};
    EXPECT_EQ(plc.engine->get_word(P(Op(K::D, 0, 7999)), read, 0, 2), sim::RUNERR_ADDRESS);
    // A read behaves the same way: the element inside the area is delivered although the status is
    // an error.
    EXPECT_EQ(read[0], 2);
    EXPECT_EQ(plc.engine->get_word(P(Op(K::D, 0, 0)), read, 0, 0), 0); // count 0 moves nothing
}

TEST(OperandAccess, OutOfRangeNumbers)
{
    CSimHarness plc;
    plc.Begin();
    uint8_t c = 0;
    uint16_t w = 0;
    EXPECT_EQ(plc.engine->get_char(P(Op(K::X, 0, 256)), &c, 0, 1), 65);
    EXPECT_EQ(plc.engine->get_char(P(Op(K::LM, 0, 64)), &c, 0, 1), 65);
    EXPECT_EQ(plc.engine->get_word(P(Op(K::TV, 0, 256)), &w, 0, 1), 65);
    EXPECT_EQ(plc.engine->get_word(P(Op(K::V, 0, 64)), &w, 0, 1), 65);
    EXPECT_EQ(plc.engine->get_word(P(Op(K::KNM, 4, 2040)), &w, 0, 1), 65); // group runs past M2047
    EXPECT_EQ(plc.engine->get_word(P(Op(K::DZ, 16, 0)), &w, 0, 1), 65);    // no Z16
    // V0 is accepted in the kinds table, so this refusal comes from the level and not from the
    // number.
    plc.Env().intr_level = 8;
    EXPECT_EQ(plc.engine->get_word(P(Op(K::V, 0, 0)), &w, 0, 1), 65);
}

TEST(OperandAccess, ThirtyTwoBitValuesHaveTheHighHalfFirst)
{
    CSimHarness plc;
    plc.Begin();
    plc.Elems().Set_D(100, 1);
    plc.Elems().Set_D(101, 0);
    uint32_t d = 0;
    EXPECT_EQ(plc.engine->get_dword(P(Op(K::D, 0, 100)), &d, 0, 1), 0);
    // D100 is the upper half: 1 * 65536 + 0.
    EXPECT_EQ(d, 65536u);
    const uint32_t value = 0x12345678;
    // The index counts double words, so each step moves two registers: 10 + 1 * 2 = 12.
    EXPECT_EQ(plc.engine->save_dword(P(Op(K::D, 0, 10)), &value, 1, 1), 0); // index 1 = D12
    EXPECT_EQ(plc.Elems().Get_D(12), 0x1234);
    EXPECT_EQ(plc.Elems().Get_D(13), 0x5678);
    EXPECT_EQ(plc.engine->get_dword(P(Op(K::K, 2, 0x0001, 0x86A0)), &d, 0, 1), 0);
    // 0x0001 and 0x86A0 join to 0x000186A0, which is 100000.
    EXPECT_EQ(d, 100000u);
    EXPECT_EQ(plc.engine->save_dword(P(Op(K::CV, 0, 236)), &value, 0, 1), 0);
    // CV236 is entry 0 of the storage that Get_C_HCD32 reads, so its index is the counter number
    // less 236.
    EXPECT_EQ(plc.Elems().Get_C_HCD32(0), value);
    float r = 0;
    // 0x3FC00000 is 1.5 in IEEE 754 single precision. The value read into r is then saved to D20
    // and D21, upper half first.
    EXPECT_EQ(plc.engine->get_float(P(Op(K::K, 4, 0x3FC0, 0)), &r, 0, 1), 0);
    EXPECT_FLOAT_EQ(r, 1.5f);
    EXPECT_EQ(plc.engine->save_float(P(Op(K::D, 0, 20)), &r, 0, 1), 0);
    EXPECT_EQ(plc.Elems().Get_D(20), 0x3FC0);
    EXPECT_EQ(plc.Elems().Get_D(21), 0);
}

TEST(OperandAccess, IndexRegistersOffsetTheNumber)
{
    CSimHarness plc;
    plc.Begin();
    plc.Elems().Set_Z(1, 5);
    // Stored as 0xFFFD; the D7 result below holds only if the register is taken as signed, 10 - 3
    // = 7.
    plc.Elems().Set_Z(2, static_cast<uint16_t>(-3));
    plc.Elems().Set_D(15, 77);
    plc.Elems().Set_D(7, 33);
    plc.Elems().Set_M(13, 1);
    uint16_t w = 0;
    // For an indexed operand, sub names the Z register: D10 with Z1 = 5 reads D15.
    EXPECT_EQ(plc.engine->get_word(P(Op(K::DZ, 1, 10)), &w, 0, 1), 0);
    EXPECT_EQ(w, 77);
    EXPECT_EQ(plc.engine->get_word(P(Op(K::DZ, 2, 10)), &w, 0, 1), 0);
    EXPECT_EQ(w, 33);
    // 1 - 3 is below zero and is refused with 65; it does not wrap round to a high register
    // number.
    EXPECT_EQ(plc.engine->get_word(P(Op(K::DZ, 2, 1)), &w, 0, 1), 65); // D-2
    uint8_t c = 0;
    EXPECT_EQ(plc.engine->get_char(P(Op(K::MZ, 1, 8)), &c, 0, 1), 0);
    EXPECT_EQ(c, 1);
    // K1M8Z1: digits in the high nibble, the register in the low one.
    EXPECT_EQ(plc.engine->get_word(P(Op(K::KNMZ, 0x11, 8)), &w, 0, 1), 0);
    EXPECT_EQ(w, 0x1); // the group is M13..M16, M13 its bit 0
}
