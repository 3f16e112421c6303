#include "model/RefData.h"

#include "model/VarTable.h"
#include "platform/ByteStream.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <unordered_map>

void CRefData::Add(CRefInfo* info)
{
    if (info) m_vecRecords.emplace_back(info);
}

void CRefData::DelFromCrossRefTbl(const std::string& fileName)
{
    std::erase_if(m_vecRecords, [&](const auto& r) { return platform::g_fEqualsNoCase(r->strFile, fileName); });
}

void CRefData::ChangeFileName(const std::string& oldName, const std::string& newName)
{
    for (auto& record : m_vecRecords)
        if (platform::g_fEqualsNoCase(record->strFile, oldName)) record->strFile = newName;
}

void CRefData::CryptChange(const std::string& fileName, bool crypted)
{
    for (auto& record : m_vecRecords) {
        if (!platform::g_fEqualsNoCase(record->strFile, fileName) || IsHiddenPlace(*record) == crypted) continue;
        for (int* place : {&record->nRow, &record->nCol, &record->nSFCRow, &record->nSFCCol})
            *place = crypted ? k_nHiddenPlace + 1 + *place : *place - k_nHiddenPlace - 1;
    }
}

bool CRefData::IsHiddenPlace(const CRefInfo& info)
{
    return info.nRow >= k_nHiddenPlace || info.nCol >= k_nHiddenPlace || info.nSFCRow >= k_nHiddenPlace ||
           info.nSFCCol >= k_nHiddenPlace;
}

const CRefInfo* CRefData::GetAt(int index) const
{
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_vecRecords[static_cast<size_t>(index)].get();
}

std::vector<const CRefInfo*> CRefData::GetRecordsOfFile(const std::string& fileName) const
{
    std::vector<const CRefInfo*> out;
    for (const auto& r : m_vecRecords)
        if (platform::g_fEqualsNoCase(r->strFile, fileName)) out.push_back(r.get());
    return out;
}

std::vector<const CRefInfo*> CRefData::GetRecordsOfElement(const std::string& element) const
{
    std::vector<const CRefInfo*> out;
    for (const auto& r : m_vecRecords)
        if (platform::g_fEqualsNoCase(r->strElement, element)) out.push_back(r.get());
    return out;
}

void CRefData::SetAddressingWay(const CGVTList* globals, int flag)
{
    for (auto& record : m_vecRecords) {
        std::string name;
        record->strShown = flag != 0 && globals && globals->FindNameByAddress(record->strElement, name) && !name.empty()
                               ? name
                               : std::string();
    }
}

void CRefData::ArrangeRecords(const std::vector<const CRefInfo*>& order)
{
    std::unordered_map<const CRefInfo*, size_t> place;
    for (size_t i = 0; i < m_vecRecords.size(); ++i) place.emplace(m_vecRecords[i].get(), i);
    std::vector<std::unique_ptr<CRefInfo>> arranged;
    arranged.reserve(m_vecRecords.size());
    for (const CRefInfo* wanted : order) {
        auto found = place.find(wanted);
        if (found == place.end() || !m_vecRecords[found->second]) continue;
        arranged.push_back(std::move(m_vecRecords[found->second]));
    }
    for (auto& record : m_vecRecords)
        if (record) arranged.push_back(std::move(record));
    m_vecRecords = std::move(arranged);
}

void CRefData::WriteBody(platform::CByteWriter& w) const
{
    w.PutU32(static_cast<uint32_t>(m_vecRecords.size()));
    for (const auto& r : m_vecRecords) {
        PutText(w, r->strElement);
        PutText(w, r->strFile);
        w.PutI32(r->nRow);
        w.PutI32(r->nCol);
        w.PutI32(r->nSFCRow);
        w.PutI32(r->nSFCCol);
        PutText(w, r->strOwner);
        PutText(w, r->strContext);
    }
}

bool CRefData::ReadBody(platform::CByteReader& r, uint16_t, std::string& error)
{
    uint32_t count = 0;
    if (!GetItemCount(r, count, 32)) {
        error = "the cross-reference table's record count is damaged";
        return false;
    }
    std::vector<std::unique_ptr<CRefInfo>> records;
    for (uint32_t i = 0; i < count; ++i) {
        auto info = std::make_unique<CRefInfo>();
        bool texts = ReadSizedText(r, info->strElement, 4096) && ReadSizedText(r, info->strFile, 4096);
        info->nRow = r.GetI32();
        info->nCol = r.GetI32();
        info->nSFCRow = r.GetI32();
        info->nSFCCol = r.GetI32();
        texts = texts && ReadSizedText(r, info->strOwner, 4096) && ReadSizedText(r, info->strContext, 4096);
        if (!texts || !r.ok() || info->nRow < -1 || info->nCol < -1 || info->nSFCRow < -1 || info->nSFCCol < -1) {
            error = "cross-reference record " + std::to_string(i) + " is damaged";
            return false;
        }
        records.push_back(std::move(info));
    }
    m_vecRecords = std::move(records);
    return true;
}
