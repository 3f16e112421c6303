// File formats of the project's smaller tables: system block, the inverter table,
// LCD screens and configuration, program units.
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
    // Written only when the record exists; after a false return the caller's string still holds
    // what it had.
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
    // Records collect in a local map that replaces the member only after the last one is accepted,
    // so a refused body leaves the table as it was.
    std::map<std::string, std::string> records;
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        if (!ReadSizedText(r, name, 256)) return false;
        std::string_view bytes = r.GetSizedBytes(1u << 20);
        // emplace reports false for a name already read, which makes a repeated record an error
        // instead of silently keeping the first.
        if (!r.ok() || !records.emplace(name, std::string(bytes)).second) {
            error = "system block record " + std::to_string(i) + " is damaged or repeated";
            return false;
        }
    }
    m_mapRecords = std::move(records);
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
        // If the name fails, the model is not read at all; the numbers read next are then
        // meaningless, which is why ok is tested along with them before the entry is accepted.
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
    // A cleared screen gets number 1, the lowest that ReadBody and ReadFirstForm accept.
    m_byScreenID = 1;
    m_arrCtrl.clear();
    m_wKey = {};
    m_byCtrlNum = {};
}

void CLCDGraphData::CalCtrlNum()
{
    m_byCtrlNum = {};
    for (const auto& control : m_arrCtrl)
        if (control && control->m_nType >= 1 && control->m_nType <= 4)
            ++m_byCtrlNum[static_cast<size_t>(control->m_nType)];
}

// Writes the current form: screen number in one byte, six 16-bit keys, the box count, then each
// box in its own format. ReadBody takes them in exactly this order, so both must change together.
void CLCDGraphData::WriteBody(CByteWriter& w) const
{
    w.PutU8(m_byScreenID);
    for (uint16_t key : m_wKey)
        w.PutU16(key);
    w.PutU32(static_cast<uint32_t>(m_arrCtrl.size()));
    for (const auto& control : m_arrCtrl)
        control->Write(w);
}

bool CLCDGraphData::ReadBody(CByteReader& r, uint16_t version, std::string& error)
{
    // Version 1 has another header, with a 32-bit screen number and no keys, so it must branch off
    // before the first byte is read.
    if (version == 1)
        return ReadFirstForm(r, error);
    const uint8_t screen = r.GetU8();
    std::array<uint16_t, 6> keys{};
    for (uint16_t& key : keys)
        key = r.GetU16();
    uint32_t count = 0;
    if (!r.ok() || screen < 1 || !GetItemCount(r, count, 25) || count > 4u * k_nLCDMaxPerKind) {
        error = "the LCD screen's header is damaged";
        return false;
    }
    std::vector<std::unique_ptr<CCtrlBase>> controls;
    std::array<uint8_t, 5> counts{};
    for (uint32_t i = 0; i < count; ++i) {
        auto control = CCtrlBase::Read(r, error);
        if (!control)
            return false;
        // The count is raised before the comparison, so the box that goes over the limit is itself
        // refused and the counter cannot run on past it.
        if (++counts[static_cast<size_t>(control->m_nType)] > k_nLCDMaxPerKind) {
            error = "the LCD screen holds more than 32 boxes of one kind";
            return false;
        }
        controls.push_back(std::move(control));
    }
    // Nothing in the object changes until every box has been read; the counts gathered on the way
    // make a call to CalCtrlNum unnecessary.
    m_byScreenID = screen;
    m_wKey = keys;
    m_arrCtrl = std::move(controls);
    m_byCtrlNum = counts;
    return true;
}

// The first form of a screen file: the screen number and plain boxes
// (0 text, 1 data, 2 information, 3 picture) with row, column, width,
// height and text.
bool CLCDGraphData::ReadFirstForm(CByteReader& r, std::string& error)
{
    const int screen = r.GetI32();
    uint32_t count = 0;
    // The screen number is read as 32 bits but kept in one byte, hence the upper bound of 255.
    if (!r.ok() || screen < 1 || screen > 255 || !GetItemCount(r, count, 24) || count > 4u * k_nLCDMaxPerKind) {
        error = "the LCD screen's header is damaged";
        return false;
    }
    std::vector<std::unique_ptr<CCtrlBase>> controls;
    for (uint32_t i = 0; i < count; ++i) {
        const int type = r.GetI32();
        const int row = r.GetI32();
        const int col = r.GetI32();
        const int width = r.GetI32();
        const int height = r.GetI32();
        const std::string text(r.GetSizedBytes(1u << 20));
        // Only the old text type 0 needs translating; 1 to 3 are used unchanged. A type above 3 is
        // refused below even if Create returns a box for it.
        auto control = CCtrlBase::Create(type == 0 ? LCD_CTRL_TEXT : type);
        // The display is 192 x 64 dots; the extent is compared without sums that could overflow.
        if (!r.ok() || !control || type > 3 || row < 0 || col < 0 || width <= 0 || height <= 0 ||
            width > k_nLCDWidth - col || height > k_nLCDHeight - row) {
            error = "an LCD control is damaged or lies off the display";
            return false;
        }
        // The far edges are position plus width or height. A box at column 180 may be 12 wide, as
        // 192 - 180 = 12, and ends at 192; a width of 13 has been refused above.
        control->m_rect = {col, row, col + width, row + height};
        control->m_strText = text;
        controls.push_back(std::move(control));
    }
    // Clear comes first because this form carries no keys: those of a screen loaded earlier would
    // otherwise remain.
    Clear();
    m_byScreenID = static_cast<uint8_t>(screen);
    m_arrCtrl = std::move(controls);
    CalCtrlNum();
    return true;
}

// --- program units
bool CPOUTable::Add(const structPOUItem& item)
{
    for (const auto& i : m_vecItems) {
        if (platform::g_fEqualsNoCase(i.strName, item.strName)) return false;
        // Numbers clash only between two subroutines, so the main program and a subroutine may
        // both have number 0. Names must differ across all kinds.
        if (item.nProgKind == 1 && i.nProgKind == 1 && i.nPOUID == item.nPOUID) return false;
    }
    m_vecItems.push_back(item);
    return true;
}

bool CPOUTable::Remove(const std::string& name)
{
    // Removing shifts the items behind it, so pointers obtained from the Find methods must not be
    // used afterwards; Add can move the items as well.
    return std::erase_if(m_vecItems, [&](const auto& i) { return platform::g_fEqualsNoCase(i.strName, name); }) > 0;
}

const structPOUItem* CPOUTable::FindByName(const std::string& name) const
{
    for (const auto& i : m_vecItems)
        if (platform::g_fEqualsNoCase(i.strName, name)) return &i;
    return nullptr;
}

// Interrupt programs are skipped because they share the number -1. Where the main program and a
// subroutine both have 0, the first in table order is returned; FindSubroutine picks out the
// subroutine.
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

// Tries the numbers upward and returns the first gap: with 0, 1 and 3 in use the result is 2.
int CPOUTable::GetFreeSubroutineID() const
{
    for (int id = 0; id < 64; ++id) {
        bool used = std::any_of(m_vecItems.begin(), m_vecItems.end(),
                                [&](const auto& i) { return i.nProgKind == 1 && i.nPOUID == id; });
        if (!used) return id;
    }
    return -1;
}

void CPOUTable::RenewLVTFormPOU(const structPOUItem& unit, CLVTList& list)
{
    list.RemoveAll();
    for (const structPOUParamItem& param : unit.vecParams) {
        CLVTItem item;
        item.strName = param.strName;
        // A kind other than 1 or 2 becomes an IN variable.
        item.nIOType = param.nKind == 1 ? LVT_OUT : param.nKind == 2 ? LVT_INOUT : LVT_IN;
        item.nDataType = static_cast<int>(param.nDataType);
        list.Add(item);
    }
    // Addresses are given out once the list is complete, since the items were added without one.
    list.ReAssignAddress();
}

// Parameters and lock are left out here, so a table read back by ReadBody has units with no
// parameters and no lock.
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
        // Accepts numbers from -1, the interrupt programs' value, up to 320, which is wider than
        // the 0..63 that GetFreeSubroutineID hands out.
        if (!ok || !r.ok() || i.nProgKind < 0 || i.nProgKind > 2 || i.nPOUID < -1 || i.nPOUID > 320) {
            error = "a program-unit entry is damaged";
            return false;
        }
    }
    m_vecItems = std::move(items);
    return true;
}
