#pragma once
// CExecImageVersion: the version record of a library file, read from the
// file itself without loading it (the "tarvik_version" section of an ELF
// shared object, see wizards/guide/GuideVersion.h). Only the string table
// "040904B0" is consulted; a file without a readable record yields empty
// strings. Every length and offset of the file is checked before use.

#include <map>
#include <string>

class CExecImageVersion {
public:
    explicit CExecImageVersion(const std::string& path);

    std::string GetCompanyName() const { return Value("CompanyName"); }
    std::string GetComments() const { return Value("Comments"); }
    std::string GetInternalName() const { return Value("InternalName"); }
    // Any value of the table "040904B0"; "" when absent.
    std::string Value(const std::string& key) const;
    bool HasRecord() const { return m_bRead; }
    // Why no record was read ("" when one was).
    const std::string& GetLastError() const { return m_strError; }

    // The parse of a record block (public for the fuzz harness and tests).
    static bool ParseRecord(const std::string& block, std::map<std::string, std::string>& entries);
    // The contents of the named section of an ELF image in memory; false when
    // the image is not a well-formed 64-bit little-endian ELF file or lacks the section.
    static bool FindSection(const std::string& image, const std::string& name, std::string& contents,
                            std::string& error);

private:
    bool ReadVersionBlock(const std::string& path);

    std::map<std::string, std::string> m_entries;
    bool m_bRead = false;
    std::string m_strError;
};
