#pragma once
// The elements the PLC holds forced, as the main frame knows them while
// monitoring: decimal-numbered names (as on the wire) with their forced
// values. The PLC forces at most 128 bit elements (BOOL) and 16 word
// elements (every other type). Used on the UI thread only.

#include <string>

#include "SoftAddr.h"

class CForceTable {
public:
    static constexpr int kMaxBits = 128;
    static constexpr int kMaxWords = 16;

    // Replaces the table by the map's records.
    void InitForceTable(const CSoftAddrMap& map);
    // Enters the records (a forced element forced again takes the new value).
    void AddForceAddr(const CSoftAddrMap& map);
    // Removes the elements of the map's records (by name, whatever the type).
    void RemoveForceAddr(const CSoftAddrMap& map);
    void ClearAll() { m_map.FreeAllElements(); }

    // True when the element is forced; value receives its forced value.
    bool GetForcedResult(const structSoftAddr& record, std::string* value = nullptr) const;
    // True when the element may be forced: it is forced already, or the
    // limit of its kind leaves room for one more.
    bool CanForce(const structSoftAddr& record) const;
    bool CanUnforce(const structSoftAddr& record) const { return GetForcedResult(record); }
    // How the element is forced: 0 not at all; 1 forced itself; a bit group
    // ("K4X0") that is not forced itself by its bits: 4 every bit forced, 2
    // some bits including the first, 3 some but not the first. value gets
    // the forced value (for 4 the group's value made of its bits).
    int GetForcedKind(const structSoftAddr& record, std::string* value = nullptr) const;

    int GetForcedBitCount() const;
    int GetForcedDataCount() const;
    // How many bit and word elements of the map are not forced yet.
    void GetIncreaseCount(const CSoftAddrMap& map, int& bits, int& words) const;

    const CSoftAddrMap& GetMap() const { return m_map; }

private:
    const structSoftAddr* findByName(const std::string& name) const;
    CSoftAddrMap m_map;
};
