#pragma once
// Global and local variable tables: names for element addresses.

#include "model/BaseData.h"

#include <string>
#include <vector>

struct CGVTItem {
    std::string strName;
    std::string strAddress;
    std::string strComment;
    int nCheckResult = 0; // 0 not checked, 1 valid, 2 invalid
};

class CGVTList {
public:
    std::vector<CGVTItem>& Items() { return m_vecItems; }
    const std::vector<CGVTItem>& Items() const { return m_vecItems; }
    int GetCount() const { return static_cast<int>(m_vecItems.size()); }
    void Add(const CGVTItem& item) { m_vecItems.push_back(item); }
    void RemoveAll() { m_vecItems.clear(); }
    // 1 and the address when a variable has this name (case ignored), else 0.
    int FindAddressByName(const std::string& name, std::string& address) const;
    // 1 and the name when a variable has this address (case ignored), else 0.
    int FindNameByAddress(const std::string& address, std::string& name) const;

    void Write(platform::CByteWriter& w) const;
    bool Read(platform::CByteReader& r);

private:
    std::vector<CGVTItem> m_vecItems;
};

// I/O kinds of a local variable.
enum EnumLVTIOType { LVT_TEMP = 0, LVT_IN = 1, LVT_OUT = 2, LVT_INOUT = 3 };

struct CLVTItem {
    std::string strName;
    std::string strAddress;
    std::string strComment;
    int nIOType = LVT_TEMP;
    int nDataType = 0;
    int nCheckResult = 0;
};

class CLVTList {
public:
    std::vector<CLVTItem>& Items() { return m_vecItems; }
    const std::vector<CLVTItem>& Items() const { return m_vecItems; }
    int GetCount() const { return static_cast<int>(m_vecItems.size()); }
    void Add(const CLVTItem& item) { m_vecItems.push_back(item); }
    void RemoveAll() { m_vecItems.clear(); }
    int FindAddressByName(const std::string& name, std::string& address) const;
    int FindNameByAddress(const std::string& address, std::string& name) const;
    // Every variable becomes TEMP (programs without parameters).
    void ReSetIOTypeToTEMP();
    // One printable line per variable: "name<TAB>address<TAB>comment".
    std::vector<std::string> GetPrintStrArray() const;

    void Write(platform::CByteWriter& w) const;
    bool Read(platform::CByteReader& r);

private:
    std::vector<CLVTItem> m_vecItems;
};

// The project's global variable table file (FileType 3).
class CGVTTable : public CBaseData {
public:
    int GetFileType() const override { return 3; }
    void Clear() override { m_list.RemoveAll(); }
    CGVTList& GetList() { return m_list; }
    const CGVTList& GetList() const { return m_list; }

protected:
    const char* FormatTag() const override { return "GVTB"; }
    void WriteBody(platform::CByteWriter& w) const override { m_list.Write(w); }
    bool ReadBody(platform::CByteReader& r, uint16_t, std::string&) override { return m_list.Read(r); }

private:
    CGVTList m_list;
};
