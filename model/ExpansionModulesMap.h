#pragma once
// CSpecModalsMap: the system block's special modules by module address
// (0-based; the built-in analog module of some models sits at 16). The map
// owns its records; copying it copies every record.
//
// Byte form (little-endian): u16 count, then per module its u16 address,
// u16 Identifier, i32 ModuleType, u16 ErrorStateCount, sized UTF-8 Name
// (u32 length), the 12 module nodes, u16 channel count and per channel u8
// IsInCh, the 37 channel nodes and u16 ContinuousCount. A node is u16 ID,
// i16 Value, u8 WRAttr, u8 Used; nodes follow the record's order
// (k_specModalNodes, k_specChannelNodes).

#include "model/ExpansionModuleDef.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class CSpecModalsMap {
public:
    using Records = std::map<std::uint16_t, std::unique_ptr<SpecModal>>;

    CSpecModalsMap() = default;
    CSpecModalsMap(const CSpecModalsMap& other) { *this = other; }
    CSpecModalsMap& operator=(const CSpecModalsMap& other);
    CSpecModalsMap(CSpecModalsMap&&) noexcept = default;
    CSpecModalsMap& operator=(CSpecModalsMap&&) noexcept = default;

    // The record at an address, or null.
    SpecModal* Lookup(std::uint16_t address) const;
    // Puts a record at an address; an earlier one there is deleted.
    void SetAt(std::uint16_t address, std::unique_ptr<SpecModal> record);
    // Deletes the record at an address; false when there is none.
    bool RemoveKey(std::uint16_t address);
    const Records& Items() const { return m_records; }
    bool IsEmpty() const { return m_records.empty(); }

    bool operator==(const CSpecModalsMap& other) const;

    std::string Serialise() const;
    // False, with a reason and the map unchanged, for bytes that are not a
    // whole map (cut short, too long, a repeated address, a name that is
    // not UTF-8).
    bool Parse(std::string_view bytes, std::string* error = nullptr);

private:
    Records m_records;
};
