#pragma once
// An EDS file (CANopen electronic data sheet, INI layout) read into sections
// of key/value pairs. Section and key names are found whatever their case;
// a compact sub-object list (CompactSubObj) is expanded into the "%Xsub%X"
// sections it stands for. Numbers follow the data-sheet rules: "0x" hex, a
// leading 0 octal, otherwise decimal, and "$NODEID" may stand anywhere in a sum.

#include <map>
#include <string>

struct structCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

// Evaluates a number or a sum of numbers and "$NODEID" terms ("$NODEID+0x180",
// "384+$NODEID"). False on anything else or a value beyond 32 bits.
// usesNodeId (optional) tells whether a "$NODEID" term was present.
bool g_fParseEdsNumber(const std::string& text, unsigned nodeId, unsigned long& value,
                       bool* usesNodeId = nullptr);

class CEdsCfgData {
public:
    using KeyMap = std::map<std::string, std::string, structCaseLess>;
    using SectionMap = std::map<std::string, KeyMap, structCaseLess>;

    // Replaces the content; false with a message naming the line on malformed text.
    bool ParseText(const std::string& text, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);

    void SetSection(const std::string& name) { m_section = name; }
    const std::string& Section() const { return m_section; }
    bool HasSection(const std::string& name) const { return m_sections.count(name) != 0; }

    // Non-zero when the key exists in the current section.
    int GetStrData(const std::string& key, std::string& value) const;
    // Non-zero when the key exists and holds a number ($NODEID counts as 0).
    int GetLongData(const std::string& key, unsigned long& value) const;

    const SectionMap& Sections() const { return m_sections; }

private:
    bool ExpandCompactSubObjects(std::string& error);

    SectionMap m_sections;
    std::string m_section;
};
