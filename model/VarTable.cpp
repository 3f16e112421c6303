#include "model/VarTable.h"

#include "platform/ByteStream.h"
#include "platform/TextCodec.h"

namespace {

template <class Item> int FindBy(const std::vector<Item>& items, const std::string& key, std::string& out,
                                 bool byName)
{
    for (const auto& item : items) {
        const std::string& k = byName ? item.strName : item.strAddress;
        if (!k.empty() && platform::g_fEqualsNoCase(k, key)) {
            out = byName ? item.strAddress : item.strName;
            return 1;
        }
    }
    return 0;
}

} // namespace

int CGVTList::FindAddressByName(const std::string& name, std::string& address) const
{
    return FindBy(m_vecItems, name, address, true);
}

int CGVTList::FindNameByAddress(const std::string& address, std::string& name) const
{
    return FindBy(m_vecItems, address, name, false);
}

void CGVTList::Write(platform::CByteWriter& w) const
{
    w.PutU32(static_cast<uint32_t>(m_vecItems.size()));
    for (const auto& item : m_vecItems) {
        CBaseData::PutText(w, item.strName);
        CBaseData::PutText(w, item.strAddress);
        CBaseData::PutText(w, item.strComment);
        w.PutI32(item.nCheckResult);
    }
}

bool CGVTList::Read(platform::CByteReader& r)
{
    uint32_t count = 0;
    if (!CBaseData::GetItemCount(r, count, 16)) return false;
    std::vector<CGVTItem> items(count);
    for (auto& item : items) {
        if (!CBaseData::ReadSizedText(r, item.strName, 4096) || !CBaseData::ReadSizedText(r, item.strAddress, 4096) ||
            !CBaseData::ReadSizedText(r, item.strComment, 65536))
            return false;
        item.nCheckResult = r.GetI32();
    }
    if (!r.ok()) return false;
    m_vecItems = std::move(items);
    return true;
}

int CLVTList::FindAddressByName(const std::string& name, std::string& address) const
{
    return FindBy(m_vecItems, name, address, true);
}

int CLVTList::FindNameByAddress(const std::string& address, std::string& name) const
{
    return FindBy(m_vecItems, address, name, false);
}

void CLVTList::ReSetIOTypeToTEMP()
{
    for (auto& item : m_vecItems) item.nIOType = LVT_TEMP;
}

std::vector<std::string> CLVTList::GetPrintStrArray() const
{
    std::vector<std::string> lines;
    for (const auto& item : m_vecItems) lines.push_back(item.strName + "\t" + item.strAddress + "\t" + item.strComment);
    return lines;
}

void CLVTList::Write(platform::CByteWriter& w) const
{
    w.PutU32(static_cast<uint32_t>(m_vecItems.size()));
    for (const auto& item : m_vecItems) {
        CBaseData::PutText(w, item.strName);
        CBaseData::PutText(w, item.strAddress);
        CBaseData::PutText(w, item.strComment);
        w.PutI32(item.nIOType);
        w.PutI32(item.nDataType);
        w.PutI32(item.nCheckResult);
    }
}

bool CLVTList::Read(platform::CByteReader& r)
{
    uint32_t count = 0;
    if (!CBaseData::GetItemCount(r, count, 24)) return false;
    std::vector<CLVTItem> items(count);
    for (auto& item : items) {
        if (!CBaseData::ReadSizedText(r, item.strName, 4096) || !CBaseData::ReadSizedText(r, item.strAddress, 4096) ||
            !CBaseData::ReadSizedText(r, item.strComment, 65536))
            return false;
        item.nIOType = r.GetI32();
        item.nDataType = r.GetI32();
        item.nCheckResult = r.GetI32();
        if (item.nIOType < LVT_TEMP || item.nIOType > LVT_INOUT) {
            r.Fail();
            return false;
        }
    }
    if (!r.ok()) return false;
    m_vecItems = std::move(items);
    return true;
}
