#include "model/ExpansionModulesMap.h"

#include "platform/ByteStream.h"
#include "platform/TextCodec.h"

using platform::CByteReader;
using platform::CByteWriter;

namespace {

// The longest module name the form takes; definition names are short.
constexpr std::uint32_t k_nMaxName = 256;

void PutNode(CByteWriter& w, const BFMNode& node)
{
    w.PutU16(node.ID);
    w.PutI16(node.Value);
    w.PutU8(node.WRAttr);
    w.PutU8(node.Used);
}

void GetNode(CByteReader& r, BFMNode& node)
{
    node.ID = r.GetU16();
    node.Value = r.GetI16();
    node.WRAttr = r.GetU8();
    node.Used = r.GetU8();
}

} // namespace

CSpecModalsMap& CSpecModalsMap::operator=(const CSpecModalsMap& other)
{
    if (this == &other)
        return *this;
    Records copy;
    for (const auto& [address, record] : other.m_records)
        if (record)
            copy.emplace(address, std::make_unique<SpecModal>(*record));
    m_records = std::move(copy);
    return *this;
}

SpecModal* CSpecModalsMap::Lookup(std::uint16_t address) const
{
    auto it = m_records.find(address);
    return it == m_records.end() ? nullptr : it->second.get();
}

void CSpecModalsMap::SetAt(std::uint16_t address, std::unique_ptr<SpecModal> record)
{
    if (record)
        m_records[address] = std::move(record);
    else
        m_records.erase(address);
}

bool CSpecModalsMap::RemoveKey(std::uint16_t address) { return m_records.erase(address) != 0; }

bool CSpecModalsMap::operator==(const CSpecModalsMap& other) const
{
    if (m_records.size() != other.m_records.size())
        return false;
    for (const auto& [address, record] : m_records) {
        const SpecModal* theirs = other.Lookup(address);
        if (!theirs || !(*theirs == *record))
            return false;
    }
    return true;
}

std::string CSpecModalsMap::Serialise() const
{
    CByteWriter w;
    w.PutU16(static_cast<std::uint16_t>(m_records.size()));
    for (const auto& [address, record] : m_records) {
        w.PutU16(address);
        w.PutU16(record->Identifier);
        w.PutI32(record->ModuleType);
        w.PutU16(record->ErrorStateCount);
        w.PutSizedBytes(record->Name);
        for (BFMNode SpecModal::*node : k_specModalNodes)
            PutNode(w, (*record).*node);
        w.PutU16(static_cast<std::uint16_t>(record->Channels.size()));
        for (const SpecChannel& channel : record->Channels) {
            w.PutU8(channel.IsInCh);
            for (BFMNode SpecChannel::*node : k_specChannelNodes)
                PutNode(w, channel.*node);
            w.PutU16(channel.ContinuousCount);
        }
    }
    return w.Take();
}

bool CSpecModalsMap::Parse(std::string_view bytes, std::string* error)
{
    auto fail = [error](const std::string& why) {
        if (error)
            *error = "the special-module map is damaged: " + why;
        return false;
    };
    CByteReader r(bytes);
    const std::uint16_t count = r.GetU16();
    Records read;
    for (std::uint16_t i = 0; i < count && r.ok(); ++i) {
        const std::uint16_t address = r.GetU16();
        auto record = std::make_unique<SpecModal>();
        record->Identifier = r.GetU16();
        record->ModuleType = r.GetI32();
        record->ErrorStateCount = r.GetU16();
        const std::string_view name = r.GetSizedBytes(k_nMaxName);
        if (!r.ok() || !platform::g_fIsValidUtf8(name))
            return fail("module " + std::to_string(i) + " has no readable name");
        record->Name.assign(name);
        for (BFMNode SpecModal::*node : k_specModalNodes)
            GetNode(r, (*record).*node);
        const std::uint16_t channels = r.GetU16();
        // Every channel takes 1 + 37 × 6 + 2 bytes: a count the rest cannot hold is damage.
        if (!r.ok() || channels > r.Remaining() / 225)
            return fail("module " + std::to_string(i) + " is cut short");
        record->Channels.resize(channels);
        for (SpecChannel& channel : record->Channels) {
            channel.IsInCh = r.GetU8();
            for (BFMNode SpecChannel::*node : k_specChannelNodes)
                GetNode(r, channel.*node);
            channel.ContinuousCount = r.GetU16();
        }
        if (!r.ok())
            return fail("module " + std::to_string(i) + " is cut short");
        if (!read.emplace(address, std::move(record)).second)
            return fail("address " + std::to_string(address) + " is held twice");
    }
    if (!r.ok())
        return fail("it is cut short");
    if (!r.AtEnd())
        return fail(std::to_string(r.Remaining()) + " bytes follow the last module");
    m_records = std::move(read);
    return true;
}
