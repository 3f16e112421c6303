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

int CGVTList::isExistGVTFileID(int id) const
{
    for (const auto& table : m_vecTables)
        if (table.nID == id) return 1;
    return 0;
}

int CGVTList::GetEmptyTableNum() const
{
    int number = 1;
    while (isExistGVTFileID(number)) ++number;
    return number;
}

int CGVTList::AddTable(const std::string& name)
{
    const int id = GetEmptyTableNum();
    m_vecTables.push_back({id, name});
    return id;
}

int CGVTList::TableNameIsSame(const std::string& name) const
{
    for (const auto& table : m_vecTables)
        if (!table.strName.empty() && platform::g_fEqualsNoCase(table.strName, name)) return 1;
    return 0;
}

bool CGVTList::ChangeTableName(int id, const std::string& name)
{
    for (auto& table : m_vecTables)
        if (table.nID == id) {
            table.strName = name;
            return true;
        }
    return false;
}

bool CGVTList::DeleteTableAndList(int id)
{
    if (id == 0 || !isExistGVTFileID(id)) return false;
    std::erase_if(m_vecTables, [id](const structGVTTableInfo& t) { return t.nID == id; });
    std::erase_if(m_vecItems, [id](const CGVTItem& item) { return item.nTableID == id; });
    return true;
}

void CGVTList::WriteTables(platform::CByteWriter& w) const
{
    w.PutU32(static_cast<uint32_t>(m_vecTables.size()));
    for (const auto& table : m_vecTables) {
        w.PutI32(table.nID);
        CBaseData::PutText(w, table.strName);
    }
    w.PutU32(static_cast<uint32_t>(m_vecItems.size()));
    for (const auto& item : m_vecItems) w.PutI32(item.nTableID);
}

bool CGVTList::ReadTables(platform::CByteReader& r)
{
    uint32_t count = 0;
    if (!CBaseData::GetItemCount(r, count, 8) || count == 0) return false;
    std::vector<structGVTTableInfo> tables(count);
    for (auto& table : tables) {
        table.nID = r.GetI32();
        if (!CBaseData::ReadSizedText(r, table.strName, 4096)) return false;
    }
    // The default table comes first and ids are unique and not negative.
    if (!r.ok() || tables.front().nID != 0) return false;
    for (size_t i = 0; i < tables.size(); ++i)
        for (size_t j = i + 1; j < tables.size(); ++j)
            if (tables[i].nID == tables[j].nID || tables[j].nID < 0) return false;
    uint32_t items = r.GetU32();
    if (!r.ok() || items != m_vecItems.size()) return false;
    std::vector<int> ids(items);
    for (int& id : ids) id = r.GetI32();
    if (!r.ok()) return false;
    for (size_t i = 0; i < ids.size(); ++i) {
        bool known = false;
        for (const auto& table : tables) known = known || table.nID == ids[i];
        if (!known) return false;
        m_vecItems[i].nTableID = ids[i];
    }
    m_vecTables = std::move(tables);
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
