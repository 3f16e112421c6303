#pragma once
// The system block of a project (FileType 5): the PLC's settings by page,
// each a named record of bytes that its property page writes and reads.
//
// A record holds one record of the PLC's system block exactly as the PLC
// reads it: a 16-bit type word, then its words, most significant byte first
// (so its length is even and at least 2). The names stay in the project
// file; the image form carries only what the PLC reads. A record whose name
// begins with k_chProjectOnly is the editors' own (settings the PLC does not
// read, such as the records of port protocols not chosen): the project file
// keeps it, the image leaves it out, and its bytes may be of any form.

#include "model/BaseData.h"

#include <map>
#include <string>
#include <string_view>

class CSysBlockData : public CBaseData {
public:
    static constexpr char k_chProjectOnly = '~';
    static bool IsProjectOnly(const std::string& name) { return !name.empty() && name[0] == k_chProjectOnly; }

    int GetFileType() const override { return 5; }
    void Clear() override { m_mapRecords.clear(); }
    void SetRecord(const std::string& name, const std::string& bytes) { m_mapRecords[name] = bytes; }
    bool GetRecord(const std::string& name, std::string& bytes) const;
    const std::map<std::string, std::string>& Records() const { return m_mapRecords; }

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
    // record k_strImageRecord, which builds the same image again. False
    // (the block unchanged) for a damaged or foreign file.
    static constexpr const char* k_strImageRecord = "PLCAPP.SSC";
    bool LoadVKRBytes(std::string_view bytes, std::string* error = nullptr);
    int LoadVKRFile(const std::string& path, std::string* error = nullptr);

protected:
    const char* FormatTag() const override { return "SYSB"; }
    void WriteBody(platform::CByteWriter& w) const override;
    bool ReadBody(platform::CByteReader& r, uint16_t version, std::string& error) override;

private:
    std::map<std::string, std::string> m_mapRecords;
};
