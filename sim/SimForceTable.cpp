/*
 * Keeps forced values in two fixed pools, one for bits and one for words, each threaded into a
 * list by slot indexes with -1 as the end. Force and Unforce decode a request and change the lists
 * through Add and Remove; Apply later walks both lists and writes the values into element memory,
 * which needs an earlier Attach. Request handlers answer 51 for success and 52 for failure, while
 * the list helpers use codes of their own.
 */
#include "sim/SimForceTable.h"

#include "sim/ElemAccess.h"
#include "sim/ExecUCode.h"

#include <cstring>

namespace sim {

void CSimForceTable::Attach(CExecUCode* engine)
{
    // With a null engine the entries stay in the table, but writing one yields 52.
    m_pElems = engine ? &engine->Elems() : nullptr;
}

template <size_t N>
uint8_t CSimForceTable::Add(int16_t& head, std::array<structEntry, N>& pool, const uint8_t key[4],
                            const uint8_t* value, uint8_t width)
{
    int16_t last = -1;
    size_t steps = 0;
    // Looks for the key first, so forcing an element twice updates its entry and takes no second
    // slot. The step limit ends the walk even if the links formed a loop.
    for (int16_t i = head; i >= 0 && steps < N; i = pool[i].next, ++steps) {
        if (std::memcmp(pool[i].key, key, 4) == 0) {
            std::memcpy(pool[i].value, value, width);
            pool[i].width = width;
            return 0;
        }
        last = i;
    }
    for (size_t i = 0; i < N; ++i) {
        if (pool[i].used)
            continue;
        structEntry& entry = pool[i];
        entry = structEntry{};
        std::memcpy(entry.key, key, 4);
        std::memcpy(entry.value, value, width);
        entry.width = width;
        entry.used = 1;
        entry.next = -1;
        // A new entry goes to the tail whichever slot it got. With slots 0, 1 and 2 in use,
        // removing 1 and adding another key reuses slot 1, and the list runs 0, 2, 1.
        if (last < 0)
            head = static_cast<int16_t>(i);
        else
            pool[last].next = static_cast<int16_t>(i);
        return 0;
    }
    return 3;
}

template <size_t N>
uint8_t CSimForceTable::Remove(int16_t& head, std::array<structEntry, N>& pool, const uint8_t key[4])
{
    int16_t previous = -1;
    size_t steps = 0;
    for (int16_t i = head; i >= 0 && steps < N; i = pool[i].next, ++steps) {
        if (std::memcmp(pool[i].key, key, 4) != 0) {
            previous = i;
            continue;
        }
        if (previous < 0)
            head = pool[i].next;
        else
            pool[previous].next = pool[i].next;
        // Clearing the slot also resets its link and its used flag, so it must come after the
        // entry is unlinked.
        pool[i] = structEntry{};
        return 0;
    }
    return 2;
}

uint8_t CSimForceTable::AddBit(const uint8_t key[4], uint8_t value) { return Add(m_bitHead, m_bits, key, &value, 1); }

uint8_t CSimForceTable::AddWord(const uint8_t key[4], const uint8_t* value, uint8_t width)
{
    // Any width other than 2 counts as 4, so the caller must then supply four readable bytes.
    return Add(m_wordHead, m_words, key, value, width == 2 ? 2 : 4);
}

uint8_t CSimForceTable::RemoveBit(const uint8_t key[4]) { return Remove(m_bitHead, m_bits, key); }
uint8_t CSimForceTable::RemoveWord(const uint8_t key[4]) { return Remove(m_wordHead, m_words, key); }

uint8_t CSimForceTable::Force(const uint8_t* request, size_t length)
{
    if (!request || length < 1 || request[0] == 0)
        return 52;
    const unsigned count = request[0];
    size_t at = 1;
    uint8_t last = 0;
    for (unsigned n = 0; n < count; ++n) {
        if (at + 4 > length)
            return 52;
        const uint8_t* key = request + at;
        const uint8_t width = g_fValueWidth(key[0]);
        // The value size follows from the kind byte of the key. A malformed entry ends the request
        // here, and the entries before it stay in the table.
        if (width == 0 || at + 4 + width > length)
            return 52;
        const uint8_t* value = key + 4;
        if (key[0] == 1) {
            last = AddBit(key, value[0]);
        } else {
            // Words keep 2 value bytes for the word kinds, 4 for the others.
            uint8_t stored[4] = {0, 0, 0, 0};
            // Values are aligned to the right: a 4-byte 00 00 12 34 kept in 2 bytes becomes 12 34,
            // and a 2-byte 12 34 kept in 4 becomes 00 00 12 34.
            const uint8_t keep = (key[0] == 2 || key[0] == 3) ? 2 : 4;
            if (width >= keep)
                std::memcpy(stored, value + (width - keep), keep);
            else
                std::memcpy(stored + (keep - width), value, width);
            last = AddWord(key, stored, keep);
        }
        at += 4 + width;
    }
    return last == 0 ? 51 : 52;
}

uint8_t CSimForceTable::Unforce(const uint8_t* request, size_t length)
{
    if (!request || length < 1)
        return 52;
    const unsigned count = request[0];
    for (unsigned n = 0; n < count; ++n) {
        // Keys sit 4 bytes apart after the count, so the third begins at offset 9. A key that is
        // not in the table is passed over and does not change the answer.
        const size_t at = 1 + 4u * n;
        if (at + 4 > length)
            return 52;
        if (request[at] == 1)
            RemoveBit(request + at);
        else
            RemoveWord(request + at);
    }
    return 51;
}

uint8_t CSimForceTable::Clear()
{
    m_bits.fill(structEntry{});
    m_words.fill(structEntry{});
    // The heads must be reset along with the pools, or the lists would still start at an emptied
    // slot. Element memory is not touched.
    m_bitHead = m_wordHead = -1;
    return 51;
}

uint8_t CSimForceTable::WriteEntry(const structEntry& entry)
{
    structElemHead head;
    // A stored key has exactly 4 bytes, so only heads that parse within them and have form 0 can
    // be written.
    if (!m_pElems || !g_fParseElemHead(entry.key, 4, head) || head.form != 0)
        return 52;
    // The stored value is taken with the width of the entry's own kind.
    uint32_t value = g_fReadValue(entry.value, entry.width);
    if (head.width == 1)
        value = entry.value[0];
    else if (head.width == 2)
        value &= 0xFFFF;
    return g_fWriteElem(*m_pElems, head, value);
}

uint8_t CSimForceTable::Apply()
{
    size_t steps = 0;
    // Bits are written before words. Only a 52 stops the walk, and the values already written stay
    // in element memory.
    for (int16_t i = m_bitHead; i >= 0 && steps < k_nBitPool; i = m_bits[i].next, ++steps)
        if (WriteEntry(m_bits[i]) == 52)
            return 52;
    steps = 0;
    for (int16_t i = m_wordHead; i >= 0 && steps < k_nWordPool; i = m_words[i].next, ++steps)
        if (WriteEntry(m_words[i]) == 52)
            return 52;
    return 51;
}

std::vector<uint8_t> CSimForceTable::ListForced() const
{
    std::vector<uint8_t> out;
    // Both pools full give 128 + 16 = 144 entries, which still fits the count byte.
    out.push_back(static_cast<uint8_t>(BitCount() + WordCount()));
    size_t steps = 0;
    for (int16_t i = m_bitHead; i >= 0 && steps < k_nBitPool; i = m_bits[i].next, ++steps) {
        out.insert(out.end(), m_bits[i].key, m_bits[i].key + 4);
        out.push_back(m_bits[i].value[0]);
    }
    steps = 0;
    for (int16_t i = m_wordHead; i >= 0 && steps < k_nWordPool; i = m_words[i].next, ++steps) {
        out.insert(out.end(), m_words[i].key, m_words[i].key + 4);
        // No width is sent, so the reader has to tell 2 from 4 value bytes by the kind in the
        // head.
        out.insert(out.end(), m_words[i].value, m_words[i].value + m_words[i].width);
    }
    return out;
}

uint8_t CSimForceTable::WriteList(const uint8_t* request, size_t length)
{
    if (!request || length < 1 || !m_pElems)
        return 52;
    const unsigned count = request[0];
    size_t at = 1;
    for (unsigned n = 0; n < count; ++n) {
        structElemHead head;
        // Heads may differ in length here, so the position advances by the parsed length. The
        // check below keeps it within the request, so the remaining length passed here cannot wrap
        // around.
        if (!g_fParseElemHead(request + at, length - at, head) || head.width == 0)
            return 52;
        if (at + head.headLength + head.width > length)
            return 52;
        const uint32_t value = g_fReadValue(request + at + head.headLength, head.width);
        if (g_fWriteElem(*m_pElems, head, value) != 0)
            return 52;
        at += head.headLength + head.width;
    }
    return 51;
}

} // namespace sim
