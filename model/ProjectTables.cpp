// File formats of the project's smaller tables: system block, monitor
// tables, the inverter table, LCD screens and configuration, program units.
#include "model/ElemMonData.h"
#include "model/LCDData.h"
#include "model/LinkedData.h"
#include "model/POUTable.h"
#include "model/SysBlockData.h"

#include "platform/ByteStream.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <cstring>

using platform::CByteReader;
using platform::CByteWriter;

// --- system block
bool CSysBlockData::GetRecord(const std::string& name, std::string& bytes) const
{
    auto it = m_mapRecords.find(name);
    if (it == m_mapRecords.end()) return false;
    bytes = it->second;
    return true;
}

void CSysBlockData::WriteBody(CByteWriter& w) const
{
    w.PutU32(static_cast<uint32_t>(m_mapRecords.size()));
    for (const auto& [name, bytes] : m_mapRecords) {
        PutText(w, name);
        w.PutSizedBytes(bytes);
    }
}

bool CSysBlockData::ReadBody(CByteReader& r, uint16_t, std::string& error)
{
    uint32_t count = 0;
    if (!GetItemCount(r, count, 8)) return false;
    std::map<std::string, std::string> records;
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        if (!ReadSizedText(r, name, 256)) return false;
        std::string_view bytes = r.GetSizedBytes(1u << 20);
        if (!r.ok() || !records.emplace(name, std::string(bytes)).second) {
            error = "system block record " + std::to_string(i) + " is damaged or repeated";
            return false;
        }
    }
    m_mapRecords = std::move(records);
    return true;
}

// --- monitor table
void CElemMonData::WriteBody(CByteWriter& w) const
{
    w.PutU32(static_cast<uint32_t>(m_vecRows.size()));
    for (const auto& row : m_vecRows) {
        PutText(w, row.strAddress);
        w.PutI32(row.nFormat);
        PutText(w, row.strComment);
    }
}

bool CElemMonData::ReadBody(CByteReader& r, uint16_t, std::string& error)
{
    uint32_t count = 0;
    if (!GetItemCount(r, count, 12)) return false;
    std::vector<structMonitorRow> rows(count);
    for (auto& row : rows) {
        bool ok = ReadSizedText(r, row.strAddress, 256);
        row.nFormat = r.GetI32();
        ok = ok && ReadSizedText(r, row.strComment, 65536);
        if (!ok || !r.ok() || row.nFormat < 0 || row.nFormat > 4) {
            error = "a monitor table row is damaged";
            return false;
        }
    }
    m_vecRows = std::move(rows);
    return true;
}

// --- inverter table
void CLinkedData::WriteBody(CByteWriter& w) const
{
    w.PutU32(static_cast<uint32_t>(m_vecDevices.size()));
    for (const auto& d : m_vecDevices) {
        PutText(w, d.strName);
        PutText(w, d.strModel);
        w.PutI32(d.nPort);
        w.PutI32(d.nStation);
    }
}

bool CLinkedData::ReadBody(CByteReader& r, uint16_t, std::string& error)
{
    uint32_t count = 0;
    if (!GetItemCount(r, count, 16)) return false;
    std::vector<structLinkedDevice> devices(count);
    for (auto& d : devices) {
        bool ok = ReadSizedText(r, d.strName, 256) && ReadSizedText(r, d.strModel, 256);
        d.nPort = r.GetI32();
        d.nStation = r.GetI32();
        if (!ok || !r.ok() || d.nPort < 0 || d.nStation < 0 || d.nStation > 255) {
            error = "an inverter entry is damaged";
            return false;
        }
    }
    m_vecDevices = std::move(devices);
    return true;
}

// --- LCD screen
void CLCDGraphData::Clear()
{
    m_nScreenNo = 1;
    m_vecControls.clear();
}

void CLCDGraphData::WriteBody(CByteWriter& w) const
{
    w.PutI32(m_nScreenNo);
    w.PutU32(static_cast<uint32_t>(m_vecControls.size()));
    for (const auto& c : m_vecControls) {
        w.PutI32(c.nType);
        w.PutI32(c.nRow);
        w.PutI32(c.nCol);
        w.PutI32(c.nWidth);
        w.PutI32(c.nHeight);
        w.PutSizedBytes(c.strText);
    }
}

bool CLCDGraphData::ReadBody(CByteReader& r, uint16_t, std::string& error)
{
    int screen = r.GetI32();
    uint32_t count = 0;
    if (!r.ok() || screen < 1 || screen > 255 || !GetItemCount(r, count, 24)) {
        error = "the LCD screen's header is damaged";
        return false;
    }
    std::vector<structLCDControl> controls(count);
    for (auto& c : controls) {
        c.nType = r.GetI32();
        c.nRow = r.GetI32();
        c.nCol = r.GetI32();
        c.nWidth = r.GetI32();
        c.nHeight = r.GetI32();
        c.strText = std::string(r.GetSizedBytes(1u << 20));
        // The display is 192 x 64 dots.
        if (!r.ok() || c.nType < 0 || c.nType > 3 || c.nRow < 0 || c.nCol < 0 || c.nWidth < 0 || c.nHeight < 0 ||
            int64_t{c.nCol} + c.nWidth > 192 || int64_t{c.nRow} + c.nHeight > 64) {
            error = "an LCD control is damaged or lies off the display";
            return false;
        }
    }
    m_nScreenNo = screen;
    m_vecControls = std::move(controls);
    return true;
}

// --- LCD configuration
void CLCDCfgData::Clear()
{
    m_mapParams.clear();
    m_lock.reset();
}

void CLCDCfgData::SetLCDPassword(const std::string& password)
{
    if (password.empty()) m_lock.reset();
    else m_lock = CCrypter::MakeLock(password);
}

bool CLCDCfgData::CheckLCDPassword(const std::string& password) const
{
    return !m_lock || CCrypter::LockMatches(*m_lock, password);
}

void CLCDCfgData::WriteBody(CByteWriter& w) const
{
    w.PutU32(static_cast<uint32_t>(m_mapParams.size()));
    for (const auto& [key, value] : m_mapParams) {
        PutText(w, key);
        w.PutI32(value);
    }
    w.PutU8(m_lock ? 1 : 0);
    if (m_lock) {
        w.PutBytes(std::string_view(reinterpret_cast<const char*>(m_lock->salt.data()), m_lock->salt.size()));
        w.PutBytes(std::string_view(reinterpret_cast<const char*>(m_lock->verifier.data()), m_lock->verifier.size()));
    }
}

bool CLCDCfgData::ReadBody(CByteReader& r, uint16_t, std::string& error)
{
    uint32_t count = 0;
    if (!GetItemCount(r, count, 8)) return false;
    std::map<std::string, int> params;
    for (uint32_t i = 0; i < count; ++i) {
        std::string key;
        if (!ReadSizedText(r, key, 256)) return false;
        params[key] = r.GetI32();
    }
    int hasLock = r.GetU8();
    if (!r.ok() || hasLock > 1) {
        error = "the LCD configuration is damaged";
        return false;
    }
    std::optional<structProgramLock> lock;
    if (hasLock) {
        structProgramLock l;
        std::string_view salt = r.GetBytes(l.salt.size());
        std::string_view verifier = r.GetBytes(l.verifier.size());
        if (!r.ok()) return false;
        std::memcpy(l.salt.data(), salt.data(), salt.size());
        std::memcpy(l.verifier.data(), verifier.data(), verifier.size());
        lock = l;
    }
    m_mapParams = std::move(params);
    m_lock = lock;
    return true;
}

// --- program units
bool CPOUTable::Add(const structPOUItem& item)
{
    for (const auto& i : m_vecItems) {
        if (platform::g_fEqualsNoCase(i.strName, item.strName)) return false;
        if (item.nProgKind == 1 && i.nProgKind == 1 && i.nPOUID == item.nPOUID) return false;
    }
    m_vecItems.push_back(item);
    return true;
}

bool CPOUTable::Remove(const std::string& name)
{
    return std::erase_if(m_vecItems, [&](const auto& i) { return platform::g_fEqualsNoCase(i.strName, name); }) > 0;
}

const structPOUItem* CPOUTable::FindByName(const std::string& name) const
{
    for (const auto& i : m_vecItems)
        if (platform::g_fEqualsNoCase(i.strName, name)) return &i;
    return nullptr;
}

const structPOUItem* CPOUTable::FindByID(int pouID) const
{
    for (const auto& i : m_vecItems)
        if (i.nPOUID == pouID && i.nProgKind != 2) return &i;
    return nullptr;
}

const structPOUItem* CPOUTable::FindSubroutine(int number) const
{
    for (const auto& i : m_vecItems)
        if (i.nProgKind == 1 && i.nPOUID == number) return &i;
    return nullptr;
}

const structPOUItem* CPOUTable::FindInterrupt(int event) const
{
    for (const auto& i : m_vecItems)
        if (i.nProgKind == 2 && i.nEvent == event) return &i;
    return nullptr;
}

int CPOUTable::GetFreeSubroutineID() const
{
    for (int id = 0; id < 64; ++id) {
        bool used = std::any_of(m_vecItems.begin(), m_vecItems.end(),
                                [&](const auto& i) { return i.nProgKind == 1 && i.nPOUID == id; });
        if (!used) return id;
    }
    return -1;
}

void CPOUTable::WriteBody(CByteWriter& w) const
{
    w.PutU32(static_cast<uint32_t>(m_vecItems.size()));
    for (const auto& i : m_vecItems) {
        w.PutI32(i.nPOUID);
        PutText(w, i.strName);
        w.PutI32(i.nProgKind);
        w.PutI32(i.nEvent);
        PutText(w, i.strFile);
    }
}

bool CPOUTable::ReadBody(CByteReader& r, uint16_t, std::string& error)
{
    uint32_t count = 0;
    if (!GetItemCount(r, count, 20)) return false;
    std::vector<structPOUItem> items(count);
    for (auto& i : items) {
        i.nPOUID = r.GetI32();
        bool ok = ReadSizedText(r, i.strName, 256);
        i.nProgKind = r.GetI32();
        i.nEvent = r.GetI32();
        ok = ok && ReadSizedText(r, i.strFile, 4096);
        if (!ok || !r.ok() || i.nProgKind < 0 || i.nProgKind > 2 || i.nPOUID < -1 || i.nPOUID > 320) {
            error = "a program-unit entry is damaged";
            return false;
        }
    }
    m_vecItems = std::move(items);
    return true;
}
