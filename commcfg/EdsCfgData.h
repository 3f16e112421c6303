#pragma once
// An EDS file (CANopen electronic data sheet, INI layout) read into sections
// of key/value pairs. Section and key names are found whatever their case;
// a compact sub-object list (CompactSubObj) is expanded into the "%Xsub%X"
// sections it stands for. Numbers follow the data-sheet rules: "0x" hex, a
// leading 0 octal, otherwise decimal, and "$NODEID" may stand anywhere in a sum;
// a key that holds a number (PDOMapping=0x1) is read as that number wherever
// the configuration looks at it.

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

    // A file larger than this is refused.
    static constexpr size_t k_nMaxFileBytes = 16u << 20;

    // Replaces the content; false with a message naming the line on malformed
    // text (the line quoted as a short excerpt), a sub-index beyond FFh, or a
    // sub-object count beyond what an object holds.
    bool ParseText(const std::string& text, std::string& error);
    // A file's bytes as the folder scan and the import both take them: within
    // the size limit, text (no NUL byte), then parsed. `fileName` names the
    // product when the file names none.
    bool LoadBytes(const std::string& bytes, const std::string& fileName, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);

    // [DeviceInfo] ProductName, or, when the file gives none, its file name
    // without the extension (NamedFromFile() then says so).
    std::string ProductName() const;
    bool NamedFromFile() const;
    const std::string& FileName() const { return m_strFileName; }

    void SetSection(const std::string& name) { m_section = name; }
    const std::string& Section() const { return m_section; }
    bool HasSection(const std::string& name) const { return m_sections.count(name) != 0; }

    // Non-zero when the key exists in the current section.
    int GetStrData(const std::string& key, std::string& value) const;
    // Non-zero when the key exists and holds a number ($NODEID counts as 0).
    int GetLongData(const std::string& key, unsigned long& value) const;
    // The value the current object section gives: its "DefaultValue", or, where
    // a configuration file (DCF) writes only the configured value, its
    // "ParameterValue". Non-zero when there is one (as number: one that is a number).
    int GetValueText(std::string& value) const;
    int GetValue(unsigned long& value) const;

    const SectionMap& Sections() const { return m_sections; }

private:
    bool ExpandCompactSubObjects(std::string& error);

    SectionMap m_sections;
    std::string m_section;
    std::string m_strFileName;
};
