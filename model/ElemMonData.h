#pragma once
// A monitor table (FileType 6): the elements a user watches, with their display format.

#include "model/BaseData.h"

#include <string>
#include <vector>

struct structMonitorRow {
    std::string strAddress;
    int nFormat = 0; // 0 decimal, 1 hexadecimal, 2 binary, 3 real, 4 bit
    std::string strComment;
};

class CElemMonData : public CBaseData {
public:
    int GetFileType() const override { return 6; }
    void Clear() override { m_vecRows.clear(); }
    std::vector<structMonitorRow>& Rows() { return m_vecRows; }

protected:
    const char* FormatTag() const override { return "MONT"; }
    void WriteBody(platform::CByteWriter& w) const override;
    bool ReadBody(platform::CByteReader& r, uint16_t version, std::string& error) override;

private:
    std::vector<structMonitorRow> m_vecRows;
};
