#pragma once
// The project's cross-reference table: for every element address a program
// uses, where and how it is used.

#include "model/BaseData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGVTList;

struct CRefInfo {
    std::string strElement; // the referenced address
    std::string strFile;    // the program's file name
    int nRow = -1;          // LD row or IL line (0-based); -1 for SFC-level records
    int nCol = -1;          // LD column or position in the IL line
    int nSFCRow = -1;       // the owning SFC element's cell, -1 without one
    int nSFCCol = -1;
    std::string strOwner;   // address of the SFC element whose inner ladder holds it
    std::string strContext; // contact or coil symbol, or the instruction mnemonic
    // In memory only: the global variable's name shown in place of the
    // address ("" shows the address; see CRefData::SetAddressingWay).
    std::string strShown;

    // The element as the tables show it: the symbol or the address.
    const std::string& GetElemName() const { return strShown.empty() ? strElement : strShown; }
};

// One use of one element, as the element usage table groups them: the
// element's row is its class with the first number of its group of ten (of
// eight for X and Y, numbered in octal), its column the last written digit.
struct structUsageEntry {
    std::string strElement;   // "M125", "X17": the element as written, canonical
    std::string strRowKey;    // "M120", "X10"
    std::string strClass;     // "M", "X", "SM" ...
    uint32_t nNumber = 0;     // the element's value (X17 is 15)
    int nDigit = 0;           // last digit of the written number, 0 to 9
    const CRefInfo* pUse = nullptr;
};

class CRefData : public CBaseData {
public:
    int GetFileType() const override { return 7; }
    void Clear() override { m_vecRecords.clear(); }
    void FreeCrossRefInfo() { Clear(); }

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

    // Names every record's element by the global variable of its address
    // (flag non-zero and a variable has it) or by its address. The address
    // itself never changes, so the usage list and a later rebuild stay right.
    void SetAddressingWay(const CGVTList* globals, int flag);
    // Puts the records in the order given (records of this table; unknown or
    // repeated pointers are ignored); records the order leaves out follow in
    // their old order, so none is lost.
    void ArrangeRecords(const std::vector<const CRefInfo*>& order);

    // The uses of every element the records name, one entry per element and
    // record, grouped by row key: classes in the order X, Y, M, S, C, T, D, R,
    // SM, SD, Z, LM, V, then any other class by name; numbers ascending;
    // uses of one element in record order. A bit group uses each of its
    // bits, an indexed element also its index register. Records whose
    // element is not an address give no entry.
    std::vector<structUsageEntry> GetUsageList() const;

protected:
    const char* FormatTag() const override { return "XREF"; }
    void WriteBody(platform::CByteWriter& w) const override;
    bool ReadBody(platform::CByteReader& r, uint16_t version, std::string& error) override;

private:
    std::vector<std::unique_ptr<CRefInfo>> m_vecRecords;
};
