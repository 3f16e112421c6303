// Data contacts and compares: comparison contacts, contacts and coils on a
// bit of a word, the three-way compares, date and time compares, and the
// zone compares ABSD and DABSD.

#include "sim/ExecData.h"

#include "sim/FlashBlock.h"
#include "sim/InstructionLengths.h"

#include "defs/InstructionTable.h"

#include <array>
#include <type_traits>
#include <vector>

namespace sim {

using namespace data;
namespace K = inst::CastCode;
namespace O = inst::Opcode;

namespace {

// The six relations of a group, in code order: =, >, <, <>, <=, >=.
static_assert(O::LD2 == O::LD0 + 1 && O::LD1 == O::LD0 + 2 && O::LD12 == O::LD0 + 3 && O::LD10 == O::LD0 + 4 &&
              O::LD20 == O::LD0 + 5);
static_assert(O::AND0 == O::LD0 + 6 && O::OR0 == O::LD0 + 12 && O::LDD0 == O::LD0 + 18 && O::ANDD0 == O::LD0 + 24 &&
              O::ORD0 == O::LD0 + 30 && O::LDR0 == O::LD0 + 36 && O::ANDR0 == O::LD0 + 42 && O::ORR0 == O::LD0 + 48);
static_assert(O::DCMP20 == O::DCMP0 + 5 && O::TCMP0 == O::DCMP0 + 6 && O::TCMP20 == O::TCMP0 + 5);

// Relation number of the instruction at `ip` within the group that starts at `first`.
unsigned RelationOf(const uint8_t* ip, uint16_t first) { return (g_fReadBE16(ip) - first) % 6; }

// c < 0, c == 0, c > 0 against the relation (NaN-free values).
bool Holds(unsigned relation, int c)
{
    switch (relation) {
    case 0: return c == 0;
    case 1: return c > 0;
    case 2: return c < 0;
    case 3: return c != 0;
    case 4: return c <= 0;
    default: return c >= 0;
    }
}

template <class T> bool Holds(unsigned relation, T a, T b)
{
    switch (relation) {
    case 0: return a == b;
    case 1: return a > b;
    case 2: return a < b;
    case 3: return a < b || a > b; // never true for an unordered pair
    case 4: return a <= b;
    default: return a >= b;
    }
}

enum class EnumContact { Load, And, Or };

void ApplyContact(EXC_ENV* e, EnumContact form, bool holds)
{
    switch (form) {
    case EnumContact::Load: SetResult(e, holds); break;
    case EnumContact::And: if (!holds) SetResult(e, false); break;
    case EnumContact::Or: if (holds) SetResult(e, true); break;
    }
}

bool ValidDate(int year, int month, int day)
{
    if (year < 0 || month < 1 || month > 12 || day < 1)
        return false;
    static constexpr int k_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int last = month == 2 && leap ? 29 : k_days[month - 1];
    return day <= last;
}

bool ValidTime(int hour, int minute, int second)
{
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

int Order(const int16_t* a, const int16_t* b)
{
    for (int i = 0; i < 3; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

// Words of a three-word date or time record, signed.
uint8_t ReadRecord(CExecUCode& x, const uint8_t* op, int16_t* out)
{
    uint16_t words[3];
    if (uint8_t status = x.get_word(op, words, 0, 3))
        return status;
    for (int i = 0; i < 3; ++i)
        out[i] = S16(words[i]);
    return 0;
}

// The window test of a zone compare: on <= v <= off, or a wrapping window.
template <class T> uint8_t InZone(T on, T off, T v)
{
    return on <= off ? (on <= v && v <= off) : (v >= on || v <= off);
}

// Count and output checks of ABSD and DABSD; `n` answers the count.
uint8_t ZoneOutput(CExecUCode& x, const uint8_t* out, uint16_t count, bool zeroAllowed, unsigned& n)
{
    n = count & 0xFF;
    if ((count >> 8) != 0 || n > 64 || (!zeroAllowed && n == 0))
        return RUNERR_OPERAND_VALUE;
    const unsigned kind = out[0];
    if ((kind != K::Y && kind != K::M && kind != K::S) || out[1] != 0)
        return RUNERR_OPERAND_VALUE;
    const unsigned number = g_fReadBE16(out + 2);
    CPLCElems& elems = x.Elems();
    const size_t size = kind == K::Y ? elems.YArea().size() : kind == K::M ? elems.MArea().size() : elems.SArea().size();
    if ((kind == K::Y && (number >> 8) != 0) || number + n > size)
        return RUNERR_ADDRESS;
    return 0;
}

} // namespace

namespace {
inline int16_t Signed(uint16_t v) { return S16(v); }
inline int32_t Signed(uint32_t v) { return S32(v); }
inline float Signed(float v) { return v; }

// Comparison contacts. The load forms push first, so a failing operand
// leaves a false result on a new level.
template <class T> uint8_t CompareContact(CExecUCode& x, EXC_ENV* e, uint16_t first, EnumContact form)
{
    if (form == EnumContact::Load)
        PushResult(e, false);
    T a;
    T b;
    if (uint8_t status = GetPair(x, e->ip + k_nFirst, a, b))
        return status;
    ApplyContact(e, form, Holds(RelationOf(e->ip, first), Signed(a), Signed(b)));
    return STATUS_OK;
}
} // namespace

uint8_t CExecUCode::f_CI_LD_C(EXC_ENV* e) { return CompareContact<uint16_t>(*this, e, O::LD0, EnumContact::Load); }
uint8_t CExecUCode::f_CI_AND_C(EXC_ENV* e) { return CompareContact<uint16_t>(*this, e, O::AND0, EnumContact::And); }
uint8_t CExecUCode::f_CI_OR_C(EXC_ENV* e) { return CompareContact<uint16_t>(*this, e, O::OR0, EnumContact::Or); }
uint8_t CExecUCode::f_CI_LDD_C(EXC_ENV* e) { return CompareContact<uint32_t>(*this, e, O::LDD0, EnumContact::Load); }
uint8_t CExecUCode::f_CI_ANDD_C(EXC_ENV* e) { return CompareContact<uint32_t>(*this, e, O::ANDD0, EnumContact::And); }
uint8_t CExecUCode::f_CI_ORD_C(EXC_ENV* e) { return CompareContact<uint32_t>(*this, e, O::ORD0, EnumContact::Or); }
uint8_t CExecUCode::f_CI_LDR_C(EXC_ENV* e) { return CompareContact<float>(*this, e, O::LDR0, EnumContact::Load); }
uint8_t CExecUCode::f_CI_ANDR_C(EXC_ENV* e) { return CompareContact<float>(*this, e, O::ANDR0, EnumContact::And); }
uint8_t CExecUCode::f_CI_ORR_C(EXC_ENV* e) { return CompareContact<float>(*this, e, O::ORR0, EnumContact::Or); }

// Contacts and coils on a bit of a word: the word first, the bit number second.

namespace {

uint8_t WordBit(CExecUCode& x, const uint8_t* ip, uint16_t& word, unsigned& bit)
{
    uint16_t number = 0;
    if (uint8_t status = x.get_word(ip + k_nFirst, &word, 0, 1))
        return status;
    if (uint8_t status = x.get_word(ip + k_nFirst + k_nWord, &number, 0, 1))
        return status;
    if (number > 15)
        return RUNERR_OPERAND_VALUE;
    bit = number;
    return 0;
}

// The load forms push first, so a failing operand leaves a false result
// on a new level and the stack stays balanced.
uint8_t BitContact(CExecUCode& x, EXC_ENV* e, EnumContact form, bool inverted)
{
    if (form == EnumContact::Load)
        PushResult(e, false);
    uint16_t word = 0;
    unsigned bit = 0;
    if (uint8_t status = WordBit(x, e->ip, word, bit))
        return status;
    ApplyContact(e, form, (((word >> bit) & 1) != 0) != inverted);
    return STATUS_OK;
}

uint8_t BitCoil(CExecUCode& x, EXC_ENV* e, bool value)
{
    uint16_t word = 0;
    unsigned bit = 0;
    if (uint8_t status = WordBit(x, e->ip, word, bit))
        return status;
    word = value ? static_cast<uint16_t>(word | (1u << bit)) : static_cast<uint16_t>(word & ~(1u << bit));
    return x.save_word(e->ip + k_nFirst, &word, 0, 1);
}

} // namespace

uint8_t CExecUCode::f_CI_BLD(EXC_ENV* e) { return BitContact(*this, e, EnumContact::Load, false); }
uint8_t CExecUCode::f_CI_BLDI(EXC_ENV* e) { return BitContact(*this, e, EnumContact::Load, true); }
uint8_t CExecUCode::f_CI_BAND(EXC_ENV* e) { return BitContact(*this, e, EnumContact::And, false); }
uint8_t CExecUCode::f_CI_BANDI(EXC_ENV* e) { return BitContact(*this, e, EnumContact::And, true); }
uint8_t CExecUCode::f_CI_BOR(EXC_ENV* e) { return BitContact(*this, e, EnumContact::Or, false); }
uint8_t CExecUCode::f_CI_BORI(EXC_ENV* e) { return BitContact(*this, e, EnumContact::Or, true); }
uint8_t CExecUCode::f_CI_BSET(EXC_ENV* e) { return On(e) ? BitCoil(*this, e, true) : uint8_t{STATUS_OK}; }
uint8_t CExecUCode::f_CI_BRST(EXC_ENV* e) { return On(e) ? BitCoil(*this, e, false) : uint8_t{STATUS_OK}; }
// BOUT follows the logic result whatever it is.
uint8_t CExecUCode::f_CI_BOUT(EXC_ENV* e) { return BitCoil(*this, e, On(e)); }

// Three-way compares: (a < b, a = b, a > b) into three bits from the bit operand.

namespace {

template <class T> uint8_t ThreeWay(CExecUCode& x, EXC_ENV* e)
{
    if (!On(e))
        return STATUS_OK;
    constexpr unsigned width = Access<T>::k_nBytes;
    T a;
    T b;
    if (uint8_t status = GetPair(x, e->ip + k_nFirst, a, b))
        return status;
    const auto sa = Signed(a);
    const auto sb = Signed(b);
    const bool equal = sa == sb;
    const bool greater = sa > sb;
    // An unordered pair counts as a < b.
    const uint8_t bits[3] = {static_cast<uint8_t>(!equal && !greater), equal, greater};
    return x.save_char(e->ip + k_nFirst + 2 * width, bits, 0, 3);
}

} // namespace

uint8_t CExecUCode::f_CI_CMP(EXC_ENV* e) { return ThreeWay<uint16_t>(*this, e); }
uint8_t CExecUCode::f_CI_LCMP(EXC_ENV* e) { return ThreeWay<uint32_t>(*this, e); }
uint8_t CExecUCode::f_CI_RCMP(EXC_ENV* e) { return ThreeWay<float>(*this, e); }

// Date and time compares: two three-word records and an output bit.

namespace {

uint8_t RecordCompare(CExecUCode& x, EXC_ENV* e, uint16_t first, bool (*valid)(int, int, int))
{
    if (!On(e))
        return STATUS_OK;
    int16_t a[3];
    int16_t b[3];
    if (uint8_t status = ReadRecord(x, e->ip + k_nFirst, a))
        return status;
    if (uint8_t status = ReadRecord(x, e->ip + k_nFirst + k_nWord, b))
        return status;
    if (!valid(a[0], a[1], a[2]) || !valid(b[0], b[1], b[2]))
        return RUNERR_OPERAND_VALUE;
    const uint8_t bit = Holds(RelationOf(e->ip, first), Order(a, b)) ? 1 : 0;
    return x.save_char(e->ip + k_nFirst + 2 * k_nWord, &bit, 0, 1);
}

} // namespace

uint8_t CExecUCode::f_CI_DCMP(EXC_ENV* e) { return RecordCompare(*this, e, O::DCMP0, &ValidDate); }
uint8_t CExecUCode::f_CI_TCMP(EXC_ENV* e) { return RecordCompare(*this, e, O::TCMP0, &ValidTime); }

// Zone compares: one output bit per (on, off) pair of the table.

namespace {

// Table, value, output bit and count; the 32-bit form needs a count of 1..64.
template <class T> uint8_t ZoneCompare(CExecUCode& x, EXC_ENV* e)
{
    using S = std::make_signed_t<T>;
    if (!On(e))
        return STATUS_OK;
    constexpr unsigned w = Access<T>::k_nBytes;
    const uint8_t* table = e->ip + k_nFirst;
    const uint8_t* value = table + w;
    const uint8_t* out = value + w;
    uint16_t count = 0;
    if (uint8_t status = x.get_word(out + k_nWord, &count, 0, 1))
        return status;
    unsigned n = 0;
    if (uint8_t status = ZoneOutput(x, out, count, sizeof(T) == 2, n))
        return status;
    T v;
    if (uint8_t status = Access<T>::Get(x, value, v))
        return status;
    if (n == 0)
        return STATUS_OK;
    std::array<T, 128> pairs{};
    for (unsigned i = 0; i < 2 * n; ++i)
        if (uint8_t status = Access<T>::Get(x, table, pairs[i], static_cast<uint16_t>(i)))
            return status;
    std::array<uint8_t, 64> bits{};
    for (unsigned i = 0; i < n; ++i)
        bits[i] = InZone(static_cast<S>(pairs[2 * i]), static_cast<S>(pairs[2 * i + 1]), static_cast<S>(v));
    return x.save_char(out, bits.data(), 0, static_cast<uint16_t>(n));
}

} // namespace

uint8_t CExecUCode::f_CI_ABSD(EXC_ENV* e) { return ZoneCompare<uint16_t>(*this, e); }
uint8_t CExecUCode::f_CI_DABSD(EXC_ENV* e) { return ZoneCompare<uint32_t>(*this, e); }

std::span<const CExecUCode::structBinding> CExecUCode::CompareBindings()
{
    static const std::vector<structBinding> k_bindings = [] {
        std::vector<structBinding> list;
        // Every code of a relation group goes to the group's handler.
        auto group = [&list](uint16_t first, Handler handler) {
            for (uint16_t relation = 0; relation < 6; ++relation)
                list.push_back({static_cast<uint16_t>(first + relation), handler, false});
        };
        group(O::LD0, &CExecUCode::f_CI_LD_C);
        group(O::AND0, &CExecUCode::f_CI_AND_C);
        group(O::OR0, &CExecUCode::f_CI_OR_C);
        group(O::LDD0, &CExecUCode::f_CI_LDD_C);
        group(O::ANDD0, &CExecUCode::f_CI_ANDD_C);
        group(O::ORD0, &CExecUCode::f_CI_ORD_C);
        group(O::LDR0, &CExecUCode::f_CI_LDR_C);
        group(O::ANDR0, &CExecUCode::f_CI_ANDR_C);
        group(O::ORR0, &CExecUCode::f_CI_ORR_C);
        group(O::DCMP0, &CExecUCode::f_CI_DCMP);
        group(O::TCMP0, &CExecUCode::f_CI_TCMP);
        list.insert(list.end(), {
            {O::BLD, &CExecUCode::f_CI_BLD, false}, {O::BLDI, &CExecUCode::f_CI_BLDI, false},
            {O::BAND, &CExecUCode::f_CI_BAND, false}, {O::BANI, &CExecUCode::f_CI_BANDI, false},
            {O::BOR, &CExecUCode::f_CI_BOR, false}, {O::BORI, &CExecUCode::f_CI_BORI, false},
            {O::BSET, &CExecUCode::f_CI_BSET, false}, {O::BRST, &CExecUCode::f_CI_BRST, false},
            {O::BOUT, &CExecUCode::f_CI_BOUT, false},
            {inst::OtherCode::CMP, &CExecUCode::f_CI_CMP, false}, {inst::OtherCode::LCMP, &CExecUCode::f_CI_LCMP, false},
            {inst::OtherCode::RCMP, &CExecUCode::f_CI_RCMP, false},
            {inst::OtherCode::ABSD, &CExecUCode::f_CI_ABSD, false}, {inst::OtherCode::DABSD, &CExecUCode::f_CI_DABSD, false},
        });
        return list;
    }();
    return k_bindings;
}

} // namespace sim
