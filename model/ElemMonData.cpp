#include "model/ElemMonData.h"

#include "model/VarTable.h"
#include "platform/ByteStream.h"

using platform::CByteReader;
using platform::CByteWriter;

namespace {

constexpr const char* k_aTypeWords[] = {"BOOL", "WORD", "INT", "DWORD", "DINT", "REAL"};

bool knownType(int code)
{
    return code == 1 || code == 2 || code == 4 || code == 8 || code == 16 || code == 32;
}

} // namespace

// ---- item

std::string CElemMonItem::TypeWord(int code)
{
    for (int i = 0; i < 6; ++i)
        if (code == 1 << i) return k_aTypeWords[i];
    return code == 0 ? "" : "BOOL";
}

int CElemMonItem::TypeCode(const std::string& word)
{
    for (int i = 0; i < 6; ++i)
        if (word == k_aTypeWords[i]) return 1 << i;
    return softaddr::kBool;
}

std::string CElemMonItem::GetAddress(const CGVTList* list) const
{
    std::string address;
    if (list && list->FindAddressByName(m_strElement, address)) return address;
    return m_strElement;
}

void CElemMonItem::SetElement(const std::string& address)
{
    m_strElement = address;
    m_strShown = address;
}

void CElemMonItem::SetAddressingWay(const CGVTList* list, bool showSymbol)
{
    m_bShowSymbol = showSymbol;
    m_strShown = m_strElement;
    std::string name;
    if (showSymbol && list && !m_strElement.empty() && list->FindNameByAddress(m_strElement, name)) m_strShown = name;
}

void CElemMonItem::ClearUp()
{
    const bool symbols = m_bShowSymbol;
    *this = CElemMonItem();
    m_bShowSymbol = symbols;
}

void CElemMonItem::PutIntoBuffer(CSoftAddrMap& map, const CGVTList* list, int param, int watch) const
{
    structSoftAddr record;
    record.strName = GetAddress(list);
    if (record.strName.empty()) return;
    record.nType = m_nDataType;
    record.nParam1 = param;
    if (!watch) record.strValue = m_strNewValue;
    map.AddElem(record);
}

// ---- list

CElemMonItem* CElemMonData::GetAt(int index)
{
    return index >= 0 && index < GetCount() ? &m_vecItems[static_cast<size_t>(index)] : nullptr;
}

void CElemMonData::AddElemAt(int index)
{
    if (index < 0 || index > GetCount()) return;
    m_vecItems.insert(m_vecItems.begin() + index, CElemMonItem());
}

void CElemMonData::AddElemtoEnd(int count)
{
    for (int i = 0; i < count; ++i) m_vecItems.emplace_back();
}

void CElemMonData::AddElem(const std::string& element, int dataType)
{
    CElemMonItem item;
    item.SetElement(element);
    item.m_nDataType = knownType(dataType) ? dataType : softaddr::kWord;
    if (item.m_nDataType == softaddr::kBool) item.m_nDisplayType = DISPLAY_BINARY;
    m_vecItems.push_back(item);
}

void CElemMonData::RemoveAt(int index)
{
    if (index >= 0 && index < GetCount()) m_vecItems.erase(m_vecItems.begin() + index);
}

void CElemMonData::SetAddressingWay(const CGVTList* list, bool showSymbol)
{
    for (CElemMonItem& item : m_vecItems) item.SetAddressingWay(list, showSymbol);
}

// ---- file

void CElemMonData::WriteBody(CByteWriter& w) const
{
    w.PutU32(static_cast<uint32_t>(m_vecItems.size()));
    for (const CElemMonItem& item : m_vecItems) {
        PutText(w, item.m_strElement);
        w.PutI32(item.m_nDataType);
        w.PutI32(item.m_nDisplayType);
        PutText(w, item.m_strCurValue);
        PutText(w, item.m_strNewValue);
        w.PutI32(item.m_nErrorFlags);
        w.PutU8(item.m_bShowSymbol ? 1 : 0);
    }
}

bool CElemMonData::ReadBody(CByteReader& r, uint16_t version, std::string& error)
{
    uint32_t count = 0;
    if (!GetItemCount(r, count, version == 1 ? 12 : 25) || count > k_nMaxItems) {
        error = "the monitor table's row count is damaged";
        return false;
    }
    std::vector<CElemMonItem> items(count);
    for (CElemMonItem& item : items) {
        std::string element;
        bool ok = ReadSizedText(r, element, 256);
        if (version == 1) {
            // address, value format (0 decimal, 1 hexadecimal, 2 binary, 3 real, 4 bit), comment
            const int format = r.GetI32();
            std::string comment;
            ok = ok && ReadSizedText(r, comment, 65536) && r.ok() && format >= 0 && format <= 4;
            item.m_nDataType = format == 3 ? softaddr::kReal : format == 4 ? softaddr::kBool : softaddr::kWord;
            item.m_nDisplayType = format == 1 ? DISPLAY_HEX : format == 2 || format == 4 ? DISPLAY_BINARY : DISPLAY_DECIMAL;
        } else {
            item.m_nDataType = r.GetI32();
            item.m_nDisplayType = r.GetI32();
            ok = ok && ReadSizedText(r, item.m_strCurValue, 256) && ReadSizedText(r, item.m_strNewValue, 256);
            item.m_nErrorFlags = r.GetI32();
            item.m_bShowSymbol = r.GetU8() != 0;
            ok = ok && r.ok() && (item.m_nDataType == 0 || knownType(item.m_nDataType)) && item.m_nDisplayType >= 0 && item.m_nDisplayType <= 2;
        }
        if (!ok) {
            error = "a monitor table row is damaged";
            return false;
        }
        item.SetElement(element);
    }
    m_vecItems = std::move(items);
    return true;
}
