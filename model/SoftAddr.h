#pragma once
// Element records and element maps exchanged between the editors, the
// online dialogs and the communication library.
//
// A map key is one character whose code is the record's data type (1 BOOL,
// 2 WORD, 4 INT, 8 DWORD, 16 DINT, 32 REAL) followed by the element name.
// BOOL values are the texts "ON" and "OFF"; the other values are decimal
// texts (REAL: the text of TransFloatToString). X and Y are numbered in
// octal in the editors and dialogs and in decimal inside the maps sent to
// the PLC.

#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace softaddr {
constexpr int kBool = 1;
constexpr int kWord = 2;
constexpr int kInt = 4;
constexpr int kDWord = 8;
constexpr int kDInt = 16;
constexpr int kReal = 32;
} // namespace softaddr

struct structSoftAddr {
    std::string strName;  // D100, K4X0, D10Z1
    std::string strValue; // "ON"/"OFF" or a number's text
    int nType = softaddr::kBool;
    int nParam1 = 0;      // kept for the editors; 0 in records the link creates
    int nParam2 = 0;
    int nValid = 0;       // 1 once a value came from the PLC
};

class CSoftAddrMap {
public:
    using Map = std::map<std::string, std::unique_ptr<structSoftAddr>>;

    CSoftAddrMap() = default;
    CSoftAddrMap(const CSoftAddrMap& other);
    CSoftAddrMap& operator=(const CSoftAddrMap& other);
    CSoftAddrMap(CSoftAddrMap&&) noexcept = default;
    CSoftAddrMap& operator=(CSoftAddrMap&&) noexcept = default;

    static std::string MakeKey(int type, const std::string& name);
    static std::string KeyOf(const structSoftAddr& record) { return MakeKey(record.nType, record.strName); }

    // Stores a copy under the record's key, replacing what was there; the stored record.
    structSoftAddr* AddElem(const structSoftAddr& record);
    // Stores the record under key (null is kept as an entry without record).
    void SetAt(const std::string& key, std::unique_ptr<structSoftAddr> record);
    // The record under key, or null (also for an entry without record).
    structSoftAddr* Lookup(const std::string& key) const;
    bool Contains(const std::string& key) const { return m_map.count(key) != 0; }
    bool RemoveKey(const std::string& key);
    void FreeAllElements() { m_map.clear(); }

    int GetCount() const { return static_cast<int>(m_map.size()); }
    bool IsEmpty() const { return m_map.empty(); }
    Map::const_iterator begin() const { return m_map.begin(); }
    Map::const_iterator end() const { return m_map.end(); }

    // A copy whose X and Y names are turned from their octal display into
    // decimal numbers. False (out untouched) when a name is no octal number.
    bool OctToDec(CSoftAddrMap& out) const;

private:
    Map m_map;
};

// Turns the X or Y element number inside an element name (X10, K4Y10,
// X10Z1) between its octal display and its decimal value. Other names come
// back unchanged. False when the number is not valid in the source base.
bool g_fChangeAddrBase(const std::string& name, bool toDecimal, std::string& out);

// The project's text of a 32-bit real: the shortest text that reads back to
// the same value ("1.5", "0.1", "-3e+38").
std::string TransFloatToString(float value);
