#pragma once
// The system block of a project (FileType 5): the PLC's settings by page,
// each a named record of bytes that its property page writes and reads.

#include "model/BaseData.h"

#include <map>
#include <string>

class CSysBlockData : public CBaseData {
public:
    int GetFileType() const override { return 5; }
    void Clear() override { m_mapRecords.clear(); }
    void SetRecord(const std::string& name, const std::string& bytes) { m_mapRecords[name] = bytes; }
    bool GetRecord(const std::string& name, std::string& bytes) const;
    const std::map<std::string, std::string>& Records() const { return m_mapRecords; }

protected:
    const char* FormatTag() const override { return "SYSB"; }
    void WriteBody(platform::CByteWriter& w) const override;
    bool ReadBody(platform::CByteReader& r, uint16_t version, std::string& error) override;

private:
    std::map<std::string, std::string> m_mapRecords;
};
