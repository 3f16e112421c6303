#pragma once
// A monitor table (FileType 6): the elements a user watches, writes and
// forces, one CElemMonItem per row, with each element's data type, the
// format its values are shown in and the value to write or force.
//
// Format version 2 stores per item: the element (its address in canonical
// form), data type code, display type, current value, new value, error
// flags and addressing way. Version 1 files (address, a value format 0
// decimal / 1 hexadecimal / 2 binary / 3 real / 4 bit, comment) are read
// into version 2 items; their comment has no place there and is dropped.

#include "model/BaseData.h"
#include "model/SoftAddr.h"

#include <string>
#include <vector>

class CGVTList;

// How a value is shown (the display-format column).
enum EnumDisplayType { DISPLAY_BINARY = 0, DISPLAY_DECIMAL = 1, DISPLAY_HEX = 2 };

class CElemMonItem {
public:
    static constexpr int k_nErrElement = 1;   // the element is invalid
    static constexpr int k_nErrNewValue = 2;  // the new value is invalid

    // The element as shown: the global variable's name while the item is
    // addressed by symbols and a variable has its address, else the address.
    const std::string& GetElemName() const { return m_strShown; }
    // The element's address: the stored element, or the address of the
    // global variable of that name when the element is still a symbol.
    std::string GetAddress(const CGVTList* list) const;
    const std::string& GetElement() const { return m_strElement; }
    void SetElement(const std::string& address);
    // The element is shown as the symbol of its address (list and flag set) or as the address.
    void SetAddressingWay(const CGVTList* list, bool showSymbol);

    int GetDataType() const { return m_nDataType; }
    void SetDataType(int code) { m_nDataType = code; }
    // "BOOL", "WORD", "INT", "DWORD", "DINT", "REAL" ("" for an item not typed yet);
    // an unknown word counts as BOOL.
    std::string GetDataTypeStr() const { return TypeWord(m_nDataType); }
    void SetDataTypeStr(const std::string& word) { m_nDataType = TypeCode(word); }
    static std::string TypeWord(int code);
    static int TypeCode(const std::string& word);

    int GetDisplayType() const { return m_nDisplayType; }
    void SetDisplayType(int type) { m_nDisplayType = type >= 0 && type <= 2 ? type : DISPLAY_BINARY; }

    const std::string& GetCurValue() const { return m_strCurValue; }
    void SetCurValue(const std::string& value) { m_strCurValue = value; }
    const std::string& GetNewValue() const { return m_strNewValue; }
    void SetNewValue(const std::string& value) { m_strNewValue = value; }
    // The error flags; a stored value outside 1 to 3 counts as 0.
    int GetErrorFlags() const { return m_nErrorFlags >= 1 && m_nErrorFlags <= 3 ? m_nErrorFlags : 0; }
    void SetErrorFlags(int flags) { m_nErrorFlags = flags; }
    bool IsSymbolAddressing() const { return m_bShowSymbol; }

    // Empties the item (element, type, values, flags; shown in decimal).
    void ClearUp();
    // Puts the element into the map under its address and data type: for a
    // watch list (watch != 0) without a value, for a write or force with
    // the new value. Nothing for an item without an address.
    void PutIntoBuffer(CSoftAddrMap& map, const CGVTList* list, int param, int watch) const;

    bool operator==(const CElemMonItem&) const = default;

private:
    friend class CElemMonData;
    std::string m_strElement;
    std::string m_strShown;
    int m_nDataType = 0;  // not typed yet: the element check gives the first type it allows
    int m_nDisplayType = DISPLAY_DECIMAL;
    std::string m_strCurValue;
    std::string m_strNewValue;
    int m_nErrorFlags = 0;
    bool m_bShowSymbol = false;
};

class CElemMonData : public CBaseData {
public:
    static constexpr uint32_t k_nMaxItems = 65535;

    int GetFileType() const override { return 6; }
    void Clear() override { m_vecItems.clear(); }

    std::vector<CElemMonItem>& GetElemMonArray() { return m_vecItems; }
    const std::vector<CElemMonItem>& GetElemMonArray() const { return m_vecItems; }
    int GetCount() const { return static_cast<int>(m_vecItems.size()); }
    // Null outside the list.
    CElemMonItem* GetAt(int index);
    // An empty item before index (0 <= index <= count).
    void AddElemAt(int index);
    // count empty items at the end.
    void AddElemtoEnd(int count);
    // An item of the element (an address) and data type at the end.
    void AddElem(const std::string& element, int dataType);
    void RemoveAt(int index);
    void ReleaseAll() { m_vecItems.clear(); }
    // Every item shown by symbol or by address.
    void SetAddressingWay(const CGVTList* list, bool showSymbol);

protected:
    const char* FormatTag() const override { return "MONT"; }
    uint16_t FormatVersion() const override { return 2; }
    void WriteBody(platform::CByteWriter& w) const override;
    bool ReadBody(platform::CByteReader& r, uint16_t version, std::string& error) override;

private:
    std::vector<CElemMonItem> m_vecItems;
};
