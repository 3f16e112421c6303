// Word tables used as a stack or queue (PUSH, FIFO, LIFO), sums of a run
// of values and the checksums of a run of bytes (one byte, the low one, per
// source word).
//
// A table is word 0 = the number of entries c, words 1..n the entries.

#include "sim/ExecData.h"

#include "sim/FlashBlock.h"

#include "defs/InstructionTable.h"

#include <array>
#include <cmath>
#include <type_traits>
#include <vector>

namespace sim {

using namespace data;
namespace O = inst::Opcode;

namespace {

// The table of the reflected polynomial 0xA001 (the CRC of Modbus RTU).
constexpr std::array<uint16_t, 256> ReflectedTable()
{
    std::array<uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t crc = static_cast<uint16_t>(i);
        for (int b = 0; b < 8; ++b)
            crc = static_cast<uint16_t>(crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1);
        t[i] = crc;
    }
    return t;
}

constexpr std::array<uint16_t, 256> k_arrCrc16 = ReflectedTable();

// Table size n (> 0) and entry count c (0..n) of FIFO and LIFO.
uint8_t TableHead(CExecUCode& x, const uint8_t* table, const uint8_t* sizeOp, int& n, int& c, bool& empty)
{
    uint16_t size = 0;
    if (uint8_t status = x.get_word(sizeOp, &size, 0, 1))
        return status;
    n = S16(size);
    if (n <= 0)
        return RUNERR_TABLE;
    Flag(x.Elems(), k_nSMZero, false);
    uint16_t count = 0;
    if (uint8_t status = x.get_word(table, &count, 0, 1))
        return status;
    c = S16(count);
    empty = c == 0;
    if (empty) {
        Flag(x.Elems(), k_nSMZero, true);
        return 0;
    }
    return c < 0 || c > n ? uint8_t{RUNERR_TABLE} : uint8_t{0};
}

// Takes entry `index` into the target and counts one entry less.
uint8_t TakeEntry(CExecUCode& x, const uint8_t* table, const uint8_t* target, int c, int index)
{
    uint16_t v = 0;
    if (uint8_t status = x.get_word(table, &v, static_cast<uint16_t>(index), 1))
        return status;
    if (uint8_t status = x.save_word(target, &v, 0, 1))
        return status;
    const uint16_t left = static_cast<uint16_t>(c - 1);
    if (uint8_t status = x.save_word(table, &left, 0, 1))
        return status;
    if (left == 0)
        Flag(x.Elems(), k_nSMZero, true);
    return 0;
}

// The byte count of a checksum (negative counts are refused) and the bytes.
uint8_t ChecksumBytes(CExecUCode& x, EXC_ENV* e, std::vector<uint16_t>& bytes)
{
    const uint8_t* source = e->ip + k_nFirst;
    uint16_t count = 0;
    if (uint8_t status = x.get_word(source + k_nWord, &count, 0, 1))
        return status;
    if (S16(count) < 0)
        return RUNERR_OPERAND_VALUE;
    bytes.resize(count);
    return x.get_word(source, bytes.data(), 0, count);
}

template <class F> uint8_t Checksum(CExecUCode& x, EXC_ENV* e, F step)
{
    if (!On(e))
        return STATUS_OK;
    std::vector<uint16_t> bytes;
    if (uint8_t status = ChecksumBytes(x, e, bytes))
        return status;
    if (bytes.empty())
        return STATUS_OK;
    const uint8_t* result = e->ip + k_nFirst + 2 * k_nWord;
    uint16_t crc = 0;
    if (uint8_t status = x.get_word(result, &crc, 0, 1))
        return status;
    for (uint16_t b : bytes)
        crc = step(crc, static_cast<uint8_t>(b));
    return x.save_word(result, &crc, 0, 1);
}

// The sum count of SUM, DSUM and RSUM: 0..255.
uint8_t SumCount(CExecUCode& x, const uint8_t* op, uint16_t& count)
{
    if (uint8_t status = x.get_word(op, &count, 0, 1))
        return status;
    return count > 255 ? uint8_t{RUNERR_OPERAND_VALUE} : uint8_t{0};
}

} // namespace

uint8_t CExecUCode::f_CI_PUSH(EXC_ENV* e)
{
    if (!On(e))
        return STATUS_OK;
    const uint8_t* value = e->ip + k_nFirst;
    const uint8_t* table = value + k_nWord;
    uint16_t size = 0;
    if (uint8_t status = get_word(table + k_nWord, &size, 0, 1))
        return status;
    const int n = S16(size);
    if (n <= 0)
        return RUNERR_TABLE;
    uint16_t count = 0;
    if (uint8_t status = get_word(table, &count, 0, 1))
        return status;
    int c = S16(count);
    if (c < 0)
        return RUNERR_TABLE;
    if (c > n) {
        Flag(elems, k_nSMCarry, true);
        return RUNERR_TABLE;
    }
    Flag(elems, k_nSMCarry, c == n);
    if (c == n)
        return STATUS_OK;
    ++c;
    if (c >= n)
        Flag(elems, k_nSMCarry, true);
    uint16_t v = 0;
    if (uint8_t status = get_word(value, &v, 0, 1))
        return status;
    if (uint8_t status = save_word(table, &v, static_cast<uint16_t>(c), 1))
        return status;
    const uint16_t entries = static_cast<uint16_t>(c);
    return save_word(table, &entries, 0, 1);
}

// FIFO takes the oldest entry and moves the queue up; LIFO takes the newest
// and leaves it in place.
static uint8_t TakeFromTable(CExecUCode& x, EXC_ENV* e, bool oldest)
{
    if (!On(e))
        return STATUS_OK;
    const uint8_t* table = e->ip + k_nFirst;
    const uint8_t* target = table + k_nWord;
    int n = 0;
    int c = 0;
    bool empty = false;
    if (uint8_t status = TableHead(x, table, target + k_nWord, n, c, empty))
        return status;
    if (empty)
        return STATUS_OK;
    if (uint8_t status = TakeEntry(x, table, target, c, oldest ? 1 : c))
        return status;
    if (!oldest)
        return STATUS_OK;
    uint16_t v = 0;
    for (int i = 2; i <= n; ++i) {
        if (uint8_t status = x.get_word(table, &v, static_cast<uint16_t>(i), 1))
            return status;
        if (uint8_t status = x.save_word(table, &v, static_cast<uint16_t>(i - 1), 1))
            return status;
    }
    v = 0;
    return x.save_word(table, &v, static_cast<uint16_t>(n), 1);
}

uint8_t CExecUCode::f_CI_FIFO(EXC_ENV* e) { return TakeFromTable(*this, e, true); }
uint8_t CExecUCode::f_CI_LIFO(EXC_ENV* e) { return TakeFromTable(*this, e, false); }

// SUM and DSUM: a 32-bit sum that wraps; SM181 when an addition takes it
// from positive to negative with a positive addend, SM182 when it takes it
// from not positive to positive with a negative addend (a sum of at most
// 255 words never does either).
template <class T> static uint8_t IntegerSum(CExecUCode& x, EXC_ENV* e)
{
    if (!On(e))
        return STATUS_OK;
    const uint8_t* start = e->ip + k_nFirst;
    const uint8_t* countOp = start + Access<T>::k_nBytes;
    uint16_t count = 0;
    if (uint8_t status = SumCount(x, countOp, count))
        return status;
    CPLCElems& elems = x.Elems();
    Flags(elems, false, false, false);
    uint32_t sum = 0;
    for (uint16_t i = 0; i < count; ++i) {
        T v;
        if (uint8_t status = Access<T>::Get(x, start, v, i))
            return status;
        const int32_t addend = static_cast<std::make_signed_t<T>>(v);
        const int32_t before = S32(sum);
        sum += static_cast<uint32_t>(addend);
        const int32_t after = S32(sum);
        if (before > 0 && addend > 0 && after < 0)
            Flag(elems, k_nSMCarry, true);
        if (before <= 0 && addend < 0 && after > 0)
            Flag(elems, k_nSMBorrow, true);
    }
    Flag(elems, k_nSMZero, sum == 0);
    return Access<uint32_t>::Save(x, countOp + k_nWord, sum);
}

uint8_t CExecUCode::f_CI_SUM(EXC_ENV* e) { return IntegerSum<uint16_t>(*this, e); }
uint8_t CExecUCode::f_CI_DSUM(EXC_ENV* e) { return IntegerSum<uint32_t>(*this, e); }

uint8_t CExecUCode::f_CI_RSUM(EXC_ENV* e)
{
    if (!On(e))
        return STATUS_OK;
    const uint8_t* start = e->ip + k_nFirst;
    uint16_t count = 0;
    if (uint8_t status = SumCount(*this, start + k_nWide, count))
        return status;
    Flag(elems, k_nSMZero, false);
    Flag(elems, k_nSMCarry, false);
    std::array<float, 255> values{};
    if (uint8_t status = get_float(start, values.data(), 0, count))
        return status;
    float sum = 0.0f;
    for (unsigned i = 0; i < count; ++i) {
        sum += values[i];
        if (std::isnan(sum))
            return RUNERR_OPERAND_VALUE;
        if (std::isinf(sum)) {
            Flag(elems, k_nSMCarry, true);
            return STATUS_OK;
        }
    }
    Flag(elems, k_nSMZero, sum == 0.0f);
    return save_float(start + k_nWide + k_nWord, &sum, 0, 1);
}

// CCITT: the polynomial 0x1021, most significant bit first (the CRC of the
// flash blocks, from the result word's value).
uint8_t CExecUCode::f_CI_CCITT(EXC_ENV* e)
{
    return Checksum(*this, e, [](uint16_t crc, uint8_t b) { return g_fCrc16Xmodem(&b, 1, crc); });
}

uint8_t CExecUCode::f_CI_CRC16(EXC_ENV* e)
{
    return Checksum(*this, e, [](uint16_t crc, uint8_t b) {
        return static_cast<uint16_t>((crc >> 8) ^ k_arrCrc16[(crc ^ b) & 0xFF]);
    });
}

// LRC: the two's complement of the byte sum, from the low byte of the result word.
uint8_t CExecUCode::f_CI_LRC(EXC_ENV* e)
{
    if (!On(e))
        return STATUS_OK;
    std::vector<uint16_t> bytes;
    if (uint8_t status = ChecksumBytes(*this, e, bytes))
        return status;
    if (bytes.empty())
        return STATUS_OK;
    const uint8_t* result = e->ip + k_nFirst + 2 * k_nWord;
    uint16_t start = 0;
    if (uint8_t status = get_word(result, &start, 0, 1))
        return status;
    uint8_t sum = static_cast<uint8_t>(start);
    for (uint16_t b : bytes)
        sum = static_cast<uint8_t>(sum + b);
    const uint16_t lrc = static_cast<uint8_t>(-sum);
    return save_word(result, &lrc, 0, 1);
}

std::span<const CExecUCode::structBinding> CExecUCode::TableBindings()
{
    static const structBinding k_bindings[] = {
        {O::PUSH, &CExecUCode::f_CI_PUSH, false},   {O::FIFO, &CExecUCode::f_CI_FIFO, false},
        {O::LIFO, &CExecUCode::f_CI_LIFO, false},   {O::SUM, &CExecUCode::f_CI_SUM, false},
        {O::DSUM, &CExecUCode::f_CI_DSUM, false},   {O::RSUM, &CExecUCode::f_CI_RSUM, false},
        {O::CCITT, &CExecUCode::f_CI_CCITT, false}, {O::CRC16, &CExecUCode::f_CI_CRC16, false},
        {O::LRC, &CExecUCode::f_CI_LRC, false},
    };
    return k_bindings;
}

} // namespace sim
