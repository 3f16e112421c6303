/*
 * Edits a J1939 configuration on a private copy whose 64-bit NAME is kept as two 32-bit halves.
 * Setters read the whole NAME, replace the bits of one field and split it again, so the other
 * fields stay as they are. Show turns the copy into edit texts; OnOK checks those texts, puts them
 * into the copy and only then copies it over the target.
 */
#include "commcfg/can/CanJ1939Set.h"

#include "commcfg/ports/RangeCheck.h"

#include <cstdio>

const char* const CCanJ1939Set::k_industryGroups[8] = {
    "0:Global, applies to all",
    "1:On-Highway Equipment",
    "2:Agricultural and Forestry Equipment",
    "3:Construction Equipment",
    "4:Marine",
    "5:Industrial-Process Control-Station(Gen-Sets)",
    "6:Reserved for future assignment",
    "7:Not available",
};

namespace {

// First bits and widths are indexed by EnumNameField. Together with the reserved bit 48, the
// industry group in bits 60 to 62 and bit 63, the fields fill the 64 bits without gap or overlap:
// 21 + 11 ends at 32, where the ECU instance starts.
constexpr int k_firstBits[CCanJ1939Set::k_nNameFields] = {0, 21, 32, 35, 40, 49, 56};
constexpr int k_widths[CCanJ1939Set::k_nNameFields] = {21, 11, 3, 5, 8, 7, 4};
constexpr int k_nReservedBit = 48, k_nIndustryBit = 60, k_nArbitraryBit = 63;

uint64_t Mask(int width)
{
    // The width must stay below 64, since a shift by the full width is undefined. Width 3 gives 7.
    return (uint64_t{1} << width) - 1;
}

} // namespace

CCanJ1939Set::CCanJ1939Set(CCommJ1939& target) : m_target(target), m_copy(target)
{
    Show();
}

int CCanJ1939Set::FirstBit(int field)
{
    return k_firstBits[field];
}

int CCanJ1939Set::Width(int field)
{
    return k_widths[field];
}

long CCanJ1939Set::Largest(int field)
{
    return field == NAME_FUNCTION ? 254 : static_cast<long>(Mask(k_widths[field]));
}

uint64_t CCanJ1939Set::Name() const
{
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined.
    return (uint64_t{m_copy.m_dwNameHigh} << 32) | m_copy.m_dwNameLow;
}

void CCanJ1939Set::SetName(uint64_t name)
{
    m_copy.m_dwNameHigh = static_cast<uint32_t>(name >> 32);
    m_copy.m_dwNameLow = static_cast<uint32_t>(name);
}

long CCanJ1939Set::NameField(int field) const
{
    // For the NAME e5 08 03 11 ff e0 00 01 the low word gives identity 1 and manufacturer 2047,
    // and the byte 11 gives ECU instance 1 and function instance 2.
    return static_cast<long>((Name() >> k_firstBits[field]) & Mask(k_widths[field]));
}

void CCanJ1939Set::OnNameText(int field, const std::string& text)
{
    strName[field] = text;
    const std::optional<long> value = g_fPageNumber(text);
    // A text that gives no number counts as 0, and a value too wide is cut to the field: 9 in the
    // three-bit ECU instance becomes 1, and -1 becomes 7. The text itself is kept as typed, so
    // OnOK can still refuse it.
    const uint64_t bits = static_cast<uint64_t>(value.value_or(0)) & Mask(k_widths[field]);
    const uint64_t mask = Mask(k_widths[field]) << k_firstBits[field];
    SetName((Name() & ~mask) | (bits << k_firstBits[field]));
}

void CCanJ1939Set::SetReserved(bool on)
{
    const uint64_t bit = uint64_t{1} << k_nReservedBit;
    SetName(on ? Name() | bit : Name() & ~bit);
}

void CCanJ1939Set::SetArbitraryAddress(bool on)
{
    const uint64_t bit = uint64_t{1} << k_nArbitraryBit;
    SetName(on ? Name() | bit : Name() & ~bit);
}

void CCanJ1939Set::SetIndustryGroup(int group)
{
    const uint64_t mask = uint64_t{7} << k_nIndustryBit;
    // The & 7 keeps a group outside 0 to 7 from reaching bit 63; -1 is stored as 7.
    SetName((Name() & ~mask) | ((static_cast<uint64_t>(group) & 7) << k_nIndustryBit));
}

bool CCanJ1939Set::Reserved() const
{
    return (Name() >> k_nReservedBit) & 1;
}

bool CCanJ1939Set::ArbitraryAddress() const
{
    return (Name() >> k_nArbitraryBit) & 1;
}

int CCanJ1939Set::IndustryGroup() const
{
    return static_cast<int>((Name() >> k_nIndustryBit) & 7);
}

std::string CCanJ1939Set::NameText() const
{
    const uint64_t name = Name();
    std::string text;
    for (int i = 7; i >= 0; --i) {
        char byte[4];
        // The precision pads to two digits, so 8 prints as "08"; with the terminator that fits the
        // four-byte buffer.
        std::snprintf(byte, sizeof byte, "%.2x", static_cast<unsigned>((name >> (8 * i)) & 0xFF));
        if (!text.empty())
            text += ' ';
        text += byte;
    }
    return text;
}

void CCanJ1939Set::Show()
{
    strNode = std::to_string(m_copy.m_byNodeID);
    strAddress = std::to_string(m_copy.m_byPreferredAddress);
    strStore = std::to_string(m_copy.m_wAddressStore);
    for (int field = 0; field < k_nNameFields; ++field)
        strName[field] = std::to_string(NameField(field));
}

void CCanJ1939Set::Defaults()
{
    m_copy = CCommJ1939{};
    m_copy.m_wAddressStore = 4000;
    Show();
}

// Checks the NAME fields in enum order, then node, address and store, and returns the first
// refusal. Until all have passed, neither the copy nor the target changes.
std::optional<structPageError> CCanJ1939Set::OnOK()
{
    long values[k_nNameFields] = {};
    for (int field = 0; field < k_nNameFields; ++field)
        if (auto refused = g_fCheckRange(strName[field], 0, Largest(field), field, values[field], 62884))
            return refused;
    long node = 0, address = 0, store = 0;
    if (auto refused = g_fCheckRange(strNode, 0, 255, FIELD_NODE, node, 62884))
        return refused;
    if (auto refused = g_fCheckRange(strAddress, 0, 255, FIELD_ADDRESS, address, 62884))
        return refused;
    if (auto refused = g_fCheckRange(strStore, 0, 65535, FIELD_STORE, store, 62884))
        return refused;
    // The texts may have been set without OnNameText, as the dialog's Push does, so the checked
    // numbers are put into the NAME here. The reserved bit, industry group and bit 63 keep their
    // state.
    for (int field = 0; field < k_nNameFields; ++field)
        OnNameText(field, std::to_string(values[field]));
    m_copy.m_byNodeID = static_cast<uint8_t>(node);
    m_copy.m_byPreferredAddress = static_cast<uint8_t>(address);
    m_copy.m_wAddressStore = static_cast<uint16_t>(store);
    m_target.Copy(m_copy);
    return std::nullopt;
}
