#pragma once
// CVariableLookup: the name and address look-ups of a global variable list
// that stays as it is while they are asked (a compile job's own copy of the
// project's table), answered from hash tables made once instead of a walk
// over the list for every operand. The answers are the list's own: the first
// variable in list order whose name (or address) equals the text, case
// ignored as the list ignores it; entries with an empty name (address) are
// passed over.

#include <string>
#include <string_view>
#include <unordered_map>

class CGVTList;

class CVariableLookup {
public:
    // Indexes the list (null: none); a list changed afterwards must be indexed again.
    void Index(const CGVTList* list);
    void Clear();
    // The list the tables were made from, or null.
    const CGVTList* List() const { return m_pList; }

    // 1 and the address when a variable has this name, else 0 (as CGVTList::FindAddressByName).
    int FindAddressByName(const std::string& name, std::string& address) const;
    // 1 and the name when a variable has this address, else 0 (as CGVTList::FindNameByAddress).
    int FindNameByAddress(const std::string& address, std::string& name) const;

private:
    const CGVTList* m_pList = nullptr;
    // Upper-case key -> index of the first variable with it.
    std::unordered_map<std::string, size_t> m_mapByName;
    std::unordered_map<std::string, size_t> m_mapByAddress;
};
