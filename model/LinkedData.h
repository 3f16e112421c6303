/*
 * Defines a plain list of device records as a CBaseData file type, supplying the type number, the
 * tag and the overrides that read and write the body.
 */
#pragma once
// The inverter subprogram library table (FileType 8): the inverters a
// project drives over its communication links.

#include "model/BaseData.h"

#include <string>
#include <vector>

struct structLinkedDevice {
    std::string strName;
    std::string strModel;
    int nPort = 0;
    int nStation = 1;
};

class CLinkedData : public CBaseData {
public:
    int GetFileType() const override { return 8; }
    void Clear() override { m_vecDevices.clear(); }
    // Gives the live list, not a copy; adding or removing records can invalidate references to
    // them held elsewhere.
    std::vector<structLinkedDevice>& Devices() { return m_vecDevices; }
    const std::vector<structLinkedDevice>& Devices() const { return m_vecDevices; }

protected:
    const char* FormatTag() const override { return "LINK"; }
    void WriteBody(platform::CByteWriter& w) const override;
    bool ReadBody(platform::CByteReader& r, uint16_t version, std::string& error) override;

private:
    std::vector<structLinkedDevice> m_vecDevices;
};
