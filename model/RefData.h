#pragma once
// The project's cross-reference table: for every element address a program
// uses, where and how it is used.

#include "model/BaseData.h"

#include <memory>
#include <string>
#include <vector>

struct CRefInfo {
    std::string strElement; // the referenced address
    std::string strFile;    // the program's file name
    int nRow = -1;          // LD row or IL line (0-based); -1 for SFC-level records
    int nCol = -1;          // LD column or position in the IL line
    int nSFCRow = -1;       // the owning SFC element's cell, -1 without one
    int nSFCCol = -1;
    std::string strOwner;   // address of the SFC element whose inner ladder holds it
    std::string strContext; // contact or coil symbol, or the instruction mnemonic
};

class CRefData : public CBaseData {
public:
    int GetFileType() const override { return 7; }
    void Clear() override { m_vecRecords.clear(); }

    // Takes the record over.
    void Add(CRefInfo* info);
    // Removes every record of the file (name compared without regard to case).
    void DelFromCrossRefTbl(const std::string& fileName);
    // Moves every record of a file (case ignored) to its new file name.
    void ChangeFileName(const std::string& oldName, const std::string& newName);
    // Marks the records of a file (case ignored) as those of an encrypted
    // program, whose places are not shown nor opened, or plain again. A
    // marked coordinate is k_nHiddenPlace + 1 + its value, so -1 stays apart.
    void CryptChange(const std::string& fileName, bool crypted);
    static constexpr int k_nHiddenPlace = 0xF000000;
    static bool IsHiddenPlace(const CRefInfo& info);
    int GetCount() const { return static_cast<int>(m_vecRecords.size()); }
    const CRefInfo* GetAt(int index) const;
    // The records of one file or one element, in table order.
    std::vector<const CRefInfo*> GetRecordsOfFile(const std::string& fileName) const;
    std::vector<const CRefInfo*> GetRecordsOfElement(const std::string& element) const;

protected:
    const char* FormatTag() const override { return "XREF"; }
    void WriteBody(platform::CByteWriter& w) const override;
    bool ReadBody(platform::CByteReader& r, uint16_t version, std::string& error) override;

private:
    std::vector<std::unique_ptr<CRefInfo>> m_vecRecords;
};
