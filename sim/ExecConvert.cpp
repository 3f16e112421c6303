// Conversions between integer sizes, floating point, BCD, Gray code,
// seven-segment patterns and ASCII, and the linear scaling LCNV.

#include "sim/ExecData.h"

#include "sim/InstructionLengths.h"

#include "defs/InstructionTable.h"

#include <array>
#include <cmath>
#include <limits>

namespace sim {

using namespace data;
namespace K = inst::CastCode;
namespace O = inst::Opcode;

namespace {

// Source of type S, target of type T; `f` answers a status and the result.
template <class S, class T, class F> uint8_t Convert(CExecUCode& x, EXC_ENV* e, F f)
{
    // A false logic result neither reads the source nor touches the target.
    if (!On(e))
        return STATUS_OK;
    const uint8_t* first = e->ip + k_nFirst;
    S a;
    if (uint8_t status = Access<S>::Get(x, first, a))
        return status;
    T r{};
    // An error from `f` returns before the save, so the target keeps its old value.
    if (uint8_t status = f(a, r))
        return status;
    // The target follows the source, whose size depends on S: ITD has a 4-byte source at 2 and its
    // target at 6, DTI a 6-byte source and its target at 8.
    return Access<T>::Save(x, first + Access<S>::k_nBytes, r);
}

// INT and DINT: saturating at the ends of the range, truncating inside it.
template <class T> uint8_t RealToInt(CExecUCode& x, EXC_ENV* e)
{
    using S = std::make_signed_t<T>;
    CPLCElems& elems = x.Elems();
    return Convert<float, T>(x, e, [&](float a, T& r) -> uint8_t {
        // NaN fails both range comparisons below and would reach the integer cast, which has no
        // defined result for it. Returning here also leaves the flags as they were.
        if (std::isnan(a))
            return RUNERR_OPERAND_VALUE;
        Flags(elems, false, false, false);
        // The largest value as a float lies one above it for 32 bits.
        constexpr double top = static_cast<double>(std::numeric_limits<S>::max());
        constexpr double bottom = static_cast<double>(std::numeric_limits<S>::min());
        // A double holds each float and both 32-bit limits exactly, so 2147483648.0 is seen as
        // greater than 2147483647 and saturates.
        const double v = a;
        // Both ends raise the carry relay: for INT, 40000.0 gives 32767 and -40000.0 gives -32768.
        if (v > top) {
            r = static_cast<T>(std::numeric_limits<S>::max());
            Flag(elems, k_nSMCarry, true);
        } else if (v < bottom) {
            r = static_cast<T>(std::numeric_limits<S>::min());
            Flag(elems, k_nSMCarry, true);
        } else {
            // Truncation goes toward zero, so -1.5 gives -1 with borrow for the lost fraction, and
            // 0.5 gives 0 with both zero and borrow set.
            const double whole = std::trunc(v);
            r = static_cast<T>(static_cast<S>(whole));
            Flag(elems, k_nSMZero, r == 0);
            Flag(elems, k_nSMBorrow, whole != v);
        }
        return 0;
    });
}

// Accepts 0 to 9999 for a word and 0 to 99999999 for 32 bits. The value is compared unsigned, so a
// negative number looks too large and is refused.
template <class T> uint8_t ToBcd(CExecUCode& x, EXC_ENV* e)
{
    constexpr unsigned digits = sizeof(T) * 2;
    constexpr uint32_t limit = digits == 4 ? 9999u : 99999999u;
    return Convert<T, T>(x, e, [](T a, T& r) -> uint8_t {
        if (a > limit)
            return RUNERR_OPERAND_VALUE;
        // Digits are taken from the low end into rising nibbles: 1234 yields 4, 3, 2, 1 and
        // becomes 0x1234.
        uint32_t v = a;
        uint32_t out = 0;
        for (unsigned i = 0; i < digits; ++i, v /= 10)
            out |= (v % 10) << (4 * i);
        r = static_cast<T>(out);
        return 0;
    });
}

template <class T> uint8_t FromBcd(CExecUCode& x, EXC_ENV* e)
{
    constexpr unsigned digits = sizeof(T) * 2;
    return Convert<T, T>(x, e, [](T a, T& r) -> uint8_t {
        uint32_t out = 0;
        // Goes from the top nibble down, multiplying by ten: 0x1234 builds 1, 12, 123, 1234. The
        // index is signed because the loop ends below zero. A nibble above 9 refuses the whole
        // value.
        for (int i = digits - 1; i >= 0; --i) {
            const uint32_t nibble = (static_cast<uint32_t>(a) >> (4 * i)) & 0xF;
            if (nibble > 9)
                return RUNERR_OPERAND_VALUE;
            out = out * 10 + nibble;
        }
        r = static_cast<T>(out);
        return 0;
    });
}

template <class T> uint8_t ToGray(CExecUCode& x, EXC_ENV* e)
{
    return Convert<T, T>(x, e, [](T a, T& r) -> uint8_t {
        // Each bit is combined with its upper neighbour: 5 (101) becomes 7 (111).
        r = static_cast<T>(a ^ (a >> 1));
        return 0;
    });
}

template <class T> uint8_t FromGray(CExecUCode& x, EXC_ENV* e)
{
    return Convert<T, T>(x, e, [](T a, T& r) -> uint8_t {
        // Undoes ToGray by folding the higher bits down with doubling shifts, four rounds for 16
        // bits and five for 32. For 7 (111), shift 1 gives 100, shift 2 gives 101, and larger
        // shifts change nothing: 5.
        T v = a;
        for (unsigned shift = 1; shift < sizeof(T) * 8; shift *= 2)
            v = static_cast<T>(v ^ (v >> shift));
        r = v;
        return 0;
    });
}

constexpr uint8_t k_arrSegments[16] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x27,
                                       0x7F, 0x6F, 0x77, 0x7C, 0x69, 0x5E, 0x79, 0x71};

// Expects 0 to 15; f_CI_ITA masks its nibbles before calling.
char HexDigit(unsigned v) { return static_cast<char>(v < 10 ? '0' + v : 'A' + v - 10); }

// Accepts upper-case letters only; 'a' gives -1 just as 'G' does.
int HexValue(unsigned c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    return -1;
}

// The character count of ITA and ATI: 1..256.
uint8_t CharacterCount(CExecUCode& x, const uint8_t* op, unsigned& n)
{
    uint16_t count = 0;
    if (uint8_t status = x.get_word(op, &count, 0, 1))
        return status;
    // The upper bound matches the 256-entry buffers in f_CI_ITA and f_CI_ATI, which rely on this
    // check.
    if (S16(count) < 1 || count > 256)
        return RUNERR_OPERAND_VALUE;
    n = count;
    return 0;
}

} // namespace

uint8_t CExecUCode::f_CI_ITD(EXC_ENV* e)
{
    return Convert<uint16_t, uint32_t>(*this, e, [](uint16_t a, uint32_t& r) -> uint8_t {
        // Going through the signed view extends the sign: 0xFFFF is -1 and becomes 0xFFFFFFFF.
        r = static_cast<uint32_t>(int32_t{S16(a)});
        return 0;
    });
}

uint8_t CExecUCode::f_CI_DTI(EXC_ENV* e)
{
    return Convert<uint32_t, uint16_t>(*this, e, [](uint32_t a, uint16_t& r) -> uint8_t {
        const int32_t v = S32(a);
        // A value outside the word range is an error and is not saturated as in RealToInt.
        if (v < -32768 || v > 32767)
            return RUNERR_OPERAND_VALUE;
        r = static_cast<uint16_t>(v);
        return 0;
    });
}

uint8_t CExecUCode::f_CI_FLT(EXC_ENV* e)
{
    return Convert<uint16_t, float>(*this, e, [](uint16_t a, float& r) -> uint8_t {
        r = static_cast<float>(S16(a));
        return 0;
    });
}

uint8_t CExecUCode::f_CI_DFLT(EXC_ENV* e)
{
    return Convert<uint32_t, float>(*this, e, [](uint32_t a, float& r) -> uint8_t {
        // A float has 24 significant bits, so larger values may be rounded: 16777217 becomes
        // 16777216.
        r = static_cast<float>(S32(a));
        return 0;
    });
}

uint8_t CExecUCode::f_CI_INT(EXC_ENV* e) { return RealToInt<uint16_t>(*this, e); }
uint8_t CExecUCode::f_CI_DINT(EXC_ENV* e) { return RealToInt<uint32_t>(*this, e); }
uint8_t CExecUCode::f_CI_BCD(EXC_ENV* e) { return ToBcd<uint16_t>(*this, e); }
uint8_t CExecUCode::f_CI_DBCD(EXC_ENV* e) { return ToBcd<uint32_t>(*this, e); }
uint8_t CExecUCode::f_CI_BIN(EXC_ENV* e) { return FromBcd<uint16_t>(*this, e); }
uint8_t CExecUCode::f_CI_DBIN(EXC_ENV* e) { return FromBcd<uint32_t>(*this, e); }
uint8_t CExecUCode::f_CI_GRY(EXC_ENV* e) { return ToGray<uint16_t>(*this, e); }
uint8_t CExecUCode::f_CI_DGRY(EXC_ENV* e) { return ToGray<uint32_t>(*this, e); }
uint8_t CExecUCode::f_CI_GBIN(EXC_ENV* e) { return FromGray<uint16_t>(*this, e); }
uint8_t CExecUCode::f_CI_DGBIN(EXC_ENV* e) { return FromGray<uint32_t>(*this, e); }

uint8_t CExecUCode::f_CI_SEG(EXC_ENV* e)
{
    return Convert<uint16_t, uint16_t>(*this, e, [](uint16_t a, uint16_t& r) -> uint8_t {
        // The table has 16 entries, so this test also guards the index.
        if (a > 15)
            return RUNERR_OPERAND_VALUE;
        r = k_arrSegments[a];
        return 0;
    });
}

// ASC: the eight character constants of a text, one or two per target word.
uint8_t CExecUCode::f_CI_ASC(EXC_ENV* e)
{
    if (!On(e))
        return STATUS_OK;
    const uint8_t* first = e->ip + k_nFirst;
    uint16_t characters[8];
    for (unsigned i = 0; i < 8; ++i)
        if (uint8_t status = get_word(first + i * k_nWord, &characters[i], 0, 1))
            return status;
    const uint8_t* target = first + 8 * k_nWord;
    // In character mode the eight words go out as they were read; otherwise two are packed per
    // word and four are written.
    if (FlagOf(elems, k_nSMCharMode))
        return save_word(target, characters, 0, 8);
    uint16_t packed[4];
    // The first character of a pair takes the low byte: 'A', 'B' becomes 0x4241.
    for (unsigned i = 0; i < 4; ++i)
        packed[i] = static_cast<uint16_t>((characters[2 * i] & 0xFF) | ((characters[2 * i + 1] & 0xFF) << 8));
    return save_word(target, packed, 0, 4);
}

// ITA: the hexadecimal digits of the source words, most significant first.
uint8_t CExecUCode::f_CI_ITA(EXC_ENV* e)
{
    if (!On(e))
        return STATUS_OK;
    const uint8_t* source = e->ip + k_nFirst;
    const uint8_t* target = source + k_nWord;
    unsigned n = 0;
    if (uint8_t status = CharacterCount(*this, target + k_nWord, n))
        return status;
    // A constant source is a single word and has no more than four digits to give.
    if (source[0] == K::K && n > 4)
        n = 4;
    std::array<uint16_t, 64> words{};
    // Rounded up, so five digits need two source words.
    const unsigned sourceWords = (n + 3) / 4;
    if (uint8_t status = get_word(source, words.data(), 0, static_cast<uint16_t>(sourceWords)))
        return status;
    std::array<uint16_t, 256> out{};
    const bool single = FlagOf(elems, k_nSMCharMode);
    for (unsigned i = 0; i < n; ++i) {
        // The top nibble comes first: 0x12AB with n = 4 gives '1', '2', 'A', 'B', packed as 0x3231
        // and 0x4241.
        const unsigned nibble = (words[i / 4] >> (12 - 4 * (i % 4))) & 0xF;
        const uint16_t c = static_cast<uint8_t>(HexDigit(nibble));
        if (single)
            out[i] = c;
        else
            out[i / 2] |= static_cast<uint16_t>(i % 2 ? c << 8 : c);
    }
    // An odd count leaves the high byte of the last packed word at zero.
    return save_word(target, out.data(), 0, static_cast<uint16_t>(single ? n : (n + 1) / 2));
}

// ATI: hexadecimal characters to words, four characters a word, the first
// in the top nibble.
uint8_t CExecUCode::f_CI_ATI(EXC_ENV* e)
{
    if (!On(e))
        return STATUS_OK;
    const uint8_t* source = e->ip + k_nFirst;
    const uint8_t* target = source + k_nWord;
    unsigned n = 0;
    if (uint8_t status = CharacterCount(*this, target + k_nWord, n))
        return status;
    const bool single = FlagOf(elems, k_nSMCharMode);
    // A constant holds one word: one character in character mode, two when packed.
    if (source[0] == K::K)
        n = std::min(n, single ? 1u : 2u);
    std::array<uint16_t, 256> words{};
    const unsigned sourceWords = single ? n : (n + 1) / 2;
    if (uint8_t status = get_word(source, words.data(), 0, static_cast<uint16_t>(sourceWords)))
        return status;
    uint16_t word = 0;
    for (unsigned i = 0; i < n; ++i) {
        // Packed characters are read low byte first, the order in which f_CI_ITA writes them.
        const unsigned c = single ? (words[i] & 0xFF) : (words[i / 2] >> (i % 2 ? 8 : 0)) & 0xFF;
        const int digit = HexValue(c);
        if (digit < 0)
            return RUNERR_OPERAND_VALUE;
        // Unfilled nibbles stay zero at the low end: '1', '2', 'A' gives 0x12A0.
        word = static_cast<uint16_t>(word | (digit << (12 - 4 * (i % 4))));
        // A word is stored once it has four characters or the input ends. Words stored before a
        // bad character is met stay written.
        if (i % 4 == 3 || i + 1 == n) {
            if (uint8_t status = save_word(target, &word, static_cast<uint16_t>(i / 4), 1))
                return status;
            word = 0;
        }
    }
    return STATUS_OK;
}

// LCNV: n source words scaled along the line through (x1, y1) and (x2, y2).
uint8_t CExecUCode::f_CI_LCNV(EXC_ENV* e)
{
    if (!On(e))
        return STATUS_OK;
    const uint8_t* source = e->ip + k_nFirst;
    const uint8_t* scale = source + k_nWord;
    const uint8_t* target = scale + k_nWord;
    uint16_t count = 0;
    if (uint8_t status = get_word(target + k_nWord, &count, 0, 1))
        return status;
    const int n = S16(count);
    // The upper bound is the size of the values buffer below.
    if (n < 1 || n > 64)
        return RUNERR_OPERAND_VALUE;
    uint16_t block[4];
    if (uint8_t status = get_word(scale, block, 0, 4))
        return status;
    // The scale block holds both x values first and then both y values, not two points in turn.
    const int x1 = S16(block[0]);
    const int x2 = S16(block[1]);
    const int y1 = S16(block[2]);
    const int y2 = S16(block[3]);
    // Demands a rising line; x1 < x2 also keeps the division below from having a zero divisor.
    if (x1 >= x2 || y1 >= y2)
        return RUNERR_OPERAND_VALUE;
    // For x 0 to 100 and y 0 to 1000, g is -10000000 / -100 = 100000 and s is 10, so a source
    // value of 25 becomes 250. The integer product fits: at most 65535 * 10000.
    const double g = static_cast<double>((y1 - y2) * 10000) / static_cast<double>(x1 - x2);
    const double s = g * 0.0001;
    std::array<uint16_t, 64> values{};
    if (uint8_t status = get_word(source, values.data(), 0, static_cast<uint16_t>(n)))
        return status;
    for (int i = 0; i < n; ++i) {
        const double y = S16(values[i]) * s + (y1 - x1 * s);
        // One result out of range refuses the whole block, and nothing has been written yet
        // because the save comes after the loop.
        if (y > 32767.0 || y < -32768.0)
            return RUNERR_OPERAND_VALUE;
        values[i] = static_cast<uint16_t>(static_cast<int16_t>(std::trunc(y)));
    }
    return save_word(target, values.data(), 0, static_cast<uint16_t>(n));
}

std::span<const CExecUCode::structBinding> CExecUCode::ConvertBindings()
{
    // None of these handlers moves e->ip, so all are bound with false.
    static const structBinding k_bindings[] = {
        {O::ITD, &CExecUCode::f_CI_ITD, false},     {O::DTI, &CExecUCode::f_CI_DTI, false},
        {O::FLT, &CExecUCode::f_CI_FLT, false},     {O::DFLT, &CExecUCode::f_CI_DFLT, false},
        {O::INT, &CExecUCode::f_CI_INT, false},     {O::DINT, &CExecUCode::f_CI_DINT, false},
        {O::BCD, &CExecUCode::f_CI_BCD, false},     {O::DBCD, &CExecUCode::f_CI_DBCD, false},
        {O::BIN, &CExecUCode::f_CI_BIN, false},     {O::DBIN, &CExecUCode::f_CI_DBIN, false},
        {O::GRY, &CExecUCode::f_CI_GRY, false},     {O::DGRY, &CExecUCode::f_CI_DGRY, false},
        {O::GBIN, &CExecUCode::f_CI_GBIN, false},   {O::DGBIN, &CExecUCode::f_CI_DGBIN, false},
        {O::SEG, &CExecUCode::f_CI_SEG, false},     {O::ASC, &CExecUCode::f_CI_ASC, false},
        {O::ITA, &CExecUCode::f_CI_ITA, false},     {O::ATI, &CExecUCode::f_CI_ATI, false},
        {inst::OtherCode::LCNV, &CExecUCode::f_CI_LCNV, false},
    };
    return k_bindings;
}

} // namespace sim
