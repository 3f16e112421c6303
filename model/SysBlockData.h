#pragma once
// The system block of a project (FileType 5): the PLC's settings by page,
// each a named record of bytes that its property page writes and reads.
//
// A record holds one record of the PLC's system block exactly as the PLC
// reads it: a 16-bit type word, then its words, most significant byte first
// (so its length is even and at least 2). The names stay in the project
// file; the image form carries only what the PLC reads.
//
// Beside the records the block keeps project records: settings the project
// holds for its pages that have no PLC record (the special-module map). They
// are saved in the project file (format version 2) and never in the image.

#include "model/BaseData.h"

#include <map>
#include <string>
#include <string_view>

class CSysBlockData : public CBaseData {
public:
    int GetFileType() const override { return 5; }
    void Clear() override
    {
        m_mapRecords.clear();
        m_mapProjectRecords.clear();
    }
    void SetRecord(const std::string& name, const std::string& bytes) { m_mapRecords[name] = bytes; }
    bool GetRecord(const std::string& name, std::string& bytes) const;
    const std::map<std::string, std::string>& Records() const { return m_mapRecords; }
    void SetProjectRecord(const std::string& name, const std::string& bytes) { m_mapProjectRecords[name] = bytes; }
    bool GetProjectRecord(const std::string& name, std::string& bytes) const;
    const std::map<std::string, std::string>& ProjectRecords() const { return m_mapProjectRecords; }

    // Image form "PLCAPP.SSC": the compiled-file head and tail (CPLCFile)
    // around the records in name order; kind 1, head byte 2, format word
    // 0x100. An empty block is head and tail alone.
    // False (with a reason) for a record that cannot be a PLC record (empty
    // or of odd length) or a block too long for the head's length field.
    bool BuildVKRFile(std::string& out, std::string* error = nullptr) const;
    // Writes the image to path; true when written.
    bool SaveVKRFile(const std::string& path, std::string* error = nullptr) const;
    // Reads an image (an uploaded "PLCAPP.SSC"). The image carries neither
    // the record names nor their bounds, so the whole block becomes the one
    // record k_strImageRecord, which builds the same image again (the
    // project records are emptied: the image carries none). False
    // (the block unchanged) for a damaged or foreign file.
    static constexpr const char* k_strImageRecord = "PLCAPP.SSC";
    bool LoadVKRBytes(std::string_view bytes, std::string* error = nullptr);
    int LoadVKRFile(const std::string& path, std::string* error = nullptr);

protected:
    const char* FormatTag() const override { return "SYSB"; }
    uint16_t FormatVersion() const override { return 2; }
    void WriteBody(platform::CByteWriter& w) const override;
    bool ReadBody(platform::CByteReader& r, uint16_t version, std::string& error) override;

private:
    std::map<std::string, std::string> m_mapRecords;
    std::map<std::string, std::string> m_mapProjectRecords;
};
