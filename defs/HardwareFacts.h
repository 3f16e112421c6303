#pragma once
// CHardwareFacts: the facts of a hardware definition the compiler asks for
// every operand (the element areas with their limits and number systems,
// the read-only registers), read from the document once into plain tables.
// A limit the definition leaves out is kept as absent, so a query still
// fails where the document fails it.

#include "DefNodes.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace defs {

// One element area of the SoftElement section.
struct structAreaFacts {
    structDefNumber start;        // StartAddr
    structDefNumber end;          // EndAddr
    structDefNumber numberSystem; // NumberSystem (8 or 10)
};

class CHardwareFacts {
public:
    // Reads the first SoftElement and ReadOnlyElement sections of the document.
    explicit CHardwareFacts(CXmlDocument& document);
    CHardwareFacts(const CHardwareFacts&) = delete;
    CHardwareFacts& operator=(const CHardwareFacts&) = delete;

    // The first area of that exact name ("M", "SD"), or null.
    const structAreaFacts* FindArea(std::string_view name) const;
    // True when the read-only list names the register exactly ("SM0").
    bool IsReadOnly(std::string_view name) const;
    // False when no register of the read-only list starts with these letters
    // (upper case) followed by a digit or a sign: no number makes one of them.
    bool MayBeReadOnly(std::string_view letters) const;

private:
    std::unordered_map<std::string, structAreaFacts, structNameHash, std::equal_to<>> m_mapAreas;
    std::unordered_set<std::string, structNameHash, std::equal_to<>> m_setReadOnly;
    std::unordered_set<std::string, structNameHash, std::equal_to<>> m_setReadOnlyLetters;
};

} // namespace defs
