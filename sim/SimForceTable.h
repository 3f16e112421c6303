#pragma once
// The force table of the simulated PLC: forced bits and forced words or
// double words, written into element memory before and after every pass so
// that neither the inputs nor the program change them. Two fixed pools,
// nothing allocated after construction.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

class CPLCElems;
class CExecUCode;

class CSimForceTable {
public:
    static constexpr size_t k_nBitPool = 128;
    static constexpr size_t k_nWordPool = 16;

    virtual ~CSimForceTable() = default;

    void Attach(CExecUCode* engine);

    // Requests: count byte, then entries of a 4-byte head and its value.
    uint8_t Force(const uint8_t* request, size_t length);
    // Count byte, then 4-byte keys.
    uint8_t Unforce(const uint8_t* request, size_t length);
    uint8_t Clear();
    // Writes every forced value; 52 when an entry cannot be written (the
    // later ones wait for the next call).
    uint8_t Apply();
    // Count byte, then every bit entry (head, one value byte) and every
    // word entry (head, 2 or 4 value bytes), in list order.
    std::vector<uint8_t> ListForced() const;

    // 0 stored, 3 pool full.
    uint8_t AddBit(const uint8_t key[4], uint8_t value);
    uint8_t AddWord(const uint8_t key[4], const uint8_t* value, uint8_t width);
    // 0 removed, 2 not found.
    uint8_t RemoveBit(const uint8_t key[4]);
    uint8_t RemoveWord(const uint8_t key[4]);

    // Write lists (head and value per entry): 51 all written, 52 at the
    // first entry that fails (the earlier ones stay written).
    uint8_t WriteList(const uint8_t* request, size_t length);

    size_t BitCount() const { return Count(m_bitHead, m_bits); }
    size_t WordCount() const { return Count(m_wordHead, m_words); }

private:
    struct structEntry {
        uint8_t key[4] = {};
        uint8_t value[4] = {};
        uint8_t width = 0;
        uint8_t used = 0;
        int16_t next = -1;
    };
    template <size_t N>
    static size_t Count(int16_t head, const std::array<structEntry, N>& pool)
    {
        size_t n = 0;
        for (int16_t i = head; i >= 0 && n < N; i = pool[i].next)
            ++n;
        return n;
    }
    template <size_t N>
    static uint8_t Add(int16_t& head, std::array<structEntry, N>& pool, const uint8_t key[4], const uint8_t* value,
                       uint8_t width);
    template <size_t N>
    static uint8_t Remove(int16_t& head, std::array<structEntry, N>& pool, const uint8_t key[4]);
    uint8_t WriteEntry(const structEntry& entry);

    std::array<structEntry, k_nBitPool> m_bits{};
    std::array<structEntry, k_nWordPool> m_words{};
    int16_t m_bitHead = -1;
    int16_t m_wordHead = -1;
    CPLCElems* m_pElems = nullptr;
};

} // namespace sim
