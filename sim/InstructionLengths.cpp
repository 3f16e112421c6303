#include "sim/InstructionLengths.h"

#include "sim/FlashBlock.h"

#include "defs/InstructionTable.h"

#include <algorithm>
#include <iterator>

namespace sim {

namespace {

using namespace inst::Opcode;
namespace oc = inst::OtherCode;

// Instructions of the definition the engine refuses: MODLINK and the CAN
// links belong to module families the simulated PLC does not have, and the
// program check refuses a program that holds them.
constexpr uint16_t k_arrRefused[] = {MODLINK, CANXMT, CANRCV, CANMXMT};

// Links whose partners the simulated PLC does not have: stepped over.
constexpr uint16_t k_arrSteppedOver[] = {MODBUS, VQFWD, VQREV, VQDFWD, VQDREV, VQSTOP, VQFRQ, VQWRT, VQRDST, VQRD};

// The other models' codes, which no definition here describes: their
// lengths are kept by hand. Those without effect are stepped over.
constexpr structInstructionLength k_arrOtherModels[] = {
    {oc::F0B8, 10, false}, {oc::F2D5, 10, true},
    {oc::CMP, 14, false},
    {oc::LCNV, 18, false}, {oc::LCMP, 18, false}, {oc::RCMP, 18, false}, {oc::ABSD, 18, false},
    {oc::F0BB, 18, true}, {oc::F0BC, 18, true},
    {oc::F0E9, 20, true}, {oc::F0EA, 20, true},
    {oc::PR, 22, false}, {oc::DABSD, 22, false},
};

template <size_t N>
bool Holds(const uint16_t (&codes)[N], uint16_t code)
{
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

} // namespace

std::vector<structInstructionLength> g_fInstructionLengthsOf(std::span<const inst::structInstructionEntry> definition)
{
    std::vector<structInstructionLength> lengths;
    for (const inst::structInstructionEntry& entry : definition) {
        // The end mark closes the program and is never executed; CALL and
        // the instructions of no fixed length have none here.
        if (entry.nCode < 0xF000 || entry.nCode == END || entry.nLength == 0 || Holds(k_arrRefused, entry.nCode))
            continue;
        lengths.push_back({entry.nCode, entry.nLength, Holds(k_arrSteppedOver, entry.nCode)});
    }
    for (const structInstructionLength& other : k_arrOtherModels) {
        if (std::none_of(definition.begin(), definition.end(),
                         [&](const inst::structInstructionEntry& entry) { return entry.nCode == other.code; }))
            lengths.push_back(other);
    }
    return lengths;
}

const structInstructionLength* g_fInstructionLengths(size_t& count)
{
    static const std::vector<structInstructionLength> k_vecLengths = g_fInstructionLengthsOf(inst::k_arrInstructions);
    count = k_vecLengths.size();
    return k_vecLengths.data();
}

bool g_fEngineAcceptsCode(uint16_t code)
{
    if (code == CALL)
        return true;
    size_t count = 0;
    const structInstructionLength* lengths = g_fInstructionLengths(count);
    return std::any_of(lengths, lengths + count, [code](const structInstructionLength& entry) { return entry.code == code; });
}

size_t g_fCallParamLength(const uint8_t* param, size_t available)
{
    // {value-type word, kind word, operand}: a constant is 2 bytes, or 4
    // when its type is 32-bit; an element is its number word, a zero word
    // after it for 32-bit types, and a bit-number word for a register bit
    // (kind word 0x0900).
    if (available < 4)
        return 0;
    const uint16_t valueType = g_fReadBE16(param);
    const uint16_t kind = g_fReadBE16(param + 2);
    size_t length = 4;
    if ((kind >> 8) == inst::CastCode::K)
        length += (valueType & 0x07) ? 2 : 4;
    else
        length += 2 + ((valueType & 0x38) ? 2 : 0) + (kind == 0x0900 ? 2 : 0);
    return length <= available ? length : 0;
}

size_t g_fCallLength(const uint8_t* ip, size_t available)
{
    // CALL: code, subroutine number, the counts of input, output and in-out
    // parameters, then the parameters.
    if (available < k_nCallHead)
        return 0;
    const unsigned parameters = g_fReadBE16(ip + 4) + g_fReadBE16(ip + 6) + g_fReadBE16(ip + 8);
    size_t length = k_nCallHead;
    for (unsigned i = 0; i < parameters; ++i) {
        const size_t one = g_fCallParamLength(ip + length, available - length);
        if (one == 0)
            return 0;
        length += one;
    }
    return length;
}

} // namespace sim
