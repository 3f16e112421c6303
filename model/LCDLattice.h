#pragma once
// The dot patterns (lattices) the display shows for characters: a library of
// the single-byte characters (8 dots wide, 16 high, 16 bytes) and one of the
// double-byte characters (16 by 16, 32 bytes). Dots run row by row from the
// top, each row in whole bytes, the leftmost dot in the high bit.
//
// A library file: "TVLT", width and height in dots (one byte each), the
// number of lattices (32-bit, least significant byte first), then for each
// lattice its 16-bit code (least significant byte first) and its dots, in
// ascending code order. A double-byte character's code is its two GBK bytes
// with the lead byte low.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CLCDLatticeLib {
public:
    using Dots = std::vector<uint8_t>;
    static constexpr const char* k_szCharFile = "LcdChar.lat";
    static constexpr const char* k_szWordFile = "LcdWord.lat";

    // width by 16 dots: 8 for characters, 16 for words.
    explicit CLCDLatticeLib(int width) : m_nWidth(width) {}
    int Width() const { return m_nWidth; }
    size_t DotBytes() const { return static_cast<size_t>(m_nWidth / 8 * 16); }

    // Reads the library file; false (with a reason) when it cannot be read,
    // is damaged or holds lattices of another size.
    bool OpenLibFile(const std::string& path, std::string* error = nullptr);
    void CloseLibFile() { m_mapSource.clear(); }
    bool IsOpen() const { return !m_mapSource.empty(); }
    // The dots of a code in the open file; null when the file has none.
    const Dots* Find(uint16_t code) const;

    // Collecting: a code used by a text; false when the open file has no
    // lattice for it. Each code is kept once.
    bool AddLattice(uint16_t code);
    // Numbers the collected lattices from `first` on in ascending code
    // order; the next free number.
    int Number(int first);
    // The number of a collected code; -1 when it was not collected.
    int NumberOf(uint16_t code) const;
    size_t GetCount() const { return m_mapUsed.size(); }
    // Collected lattices in numbering order.
    const std::map<uint16_t, std::pair<int, Dots>>& Used() const { return m_mapUsed; }
    void RemoveAll() { m_mapUsed.clear(); }

    // The file form of a set of lattices (what OpenLibFile reads).
    static std::string MakeLibFile(int width, const std::map<uint16_t, Dots>& lattices);

private:
    int m_nWidth;
    std::map<uint16_t, Dots> m_mapSource;
    std::map<uint16_t, std::pair<int, Dots>> m_mapUsed;
};
