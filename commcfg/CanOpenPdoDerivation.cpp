// The sheet's rules for deriving a slave's PDOs from its EDS, comparing them
// with the EDS defaults and moving COB-IDs with the node id.

#include "commcfg/CanOpenSheet.h"

#include "model/StringTable.h"
#include "platform/Prompter.h"

#include <cstdio>

namespace {

// Upper-case hex without a prefix, the form in which EDS files name object sections: 0x1A00
// becomes "1A00".
std::string SectionName(unsigned index)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", index);
    return buf;
}

std::string SubSectionName(unsigned index, unsigned sub)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%Xsub%X", index, sub);
    return buf;
}

// The value an object's section gives (DefaultValue, or a configuration
// file's ParameterValue); 0 when it gives none.
unsigned long ReadDefault(CEdsCfgData& eds, const std::string& section)
{
    unsigned long v = 0;
    eds.SetSection(section);
    if (!eds.GetValue(v)) v = 0;
    return v;
}

// The identifier of a COB-ID entry: 11 bits, or 29 bits with bit 29 (the
// extended frame) kept; bits 31 (PDO not valid) and 30 (no RTR) are flags.
uint32_t CobIdentifier(unsigned long value)
{
    constexpr unsigned long k_nExtended = 1ul << 29;
    // For example 0x80000185 has bit 29 clear and yields 0x185, while 0xA0012345 yields
    // 0x20012345.
    return static_cast<uint32_t>(value & k_nExtended ? value & (k_nExtended | 0x1FFFFFFFul) : value & 0x7FFul);
}

// The refusal of a PDO whose COB-ID entry holds no number within 32 bits,
// named as the mapping's refusals are; "" for any other entry.
std::string UnreadableCobId(CEdsCfgData& eds, unsigned index, unsigned nodeId)
{
    // Clearing 0x200 turns a mapping index into its communication index (0x1600 to 0x1400, 0x1A00
    // to 0x1800) and leaves a communication index as it is.
    const std::string section = SubSectionName(index & ~0x200u, 1);
    std::string text;
    eds.SetSection(section);
    unsigned long value = 0;
    if (!eds.GetValueText(text) || text.empty() || g_fParseEdsNumber(text, nodeId, value)) return {};
    const std::string shown = text.size() <= 32 ? "“" + text + "”" : std::string();
    return section + ": COB-ID" + shown + "不是32位以内的数，该PDO未加入从站";
}

} // namespace

// Derives the COB-ID for the slave's current node id, accepting either a mapping or a
// communication index. On false cobId is left unwritten, so callers must skip the PDO or supply
// their own value.
bool CCanOpenSheet::ComputeCobId(const structSLAVEINFO& slave, CEdsCfgData& eds, unsigned index,
                                 uint32_t& cobId) const
{
    unsigned base = index & ~0x200u;
    std::string text;
    eds.SetSection(SubSectionName(base, 1));
    if (!eds.GetValueText(text)) text.clear();
    unsigned long value = 0;
    bool usesNode = false;
    bool parsed = g_fParseEdsNumber(text, slave.nodeId, value, &usesNode);
    // No entry, or a node-independent one with identifier 0 such as 0x80000000, counts as no
    // COB-ID given, and the CANopen default for the node is used.
    if (text.empty() || (parsed && !usesNode && CobIdentifier(value) == 0)) {
        unsigned n = base & 0xFF;
        // Defaults exist only for the first four PDOs of a direction. For node 5, 0x1601 gives
        // 0x200 + 0x100 + 5 = 0x305 and 0x1A00 gives 0x185.
        if (n > 3) return false;
        if ((base & 0xFF00) == 0x1400) cobId = 0x200 + 0x100 * n + slave.nodeId;
        else if ((base & 0xFF00) == 0x1800) cobId = 0x180 + 0x100 * n + slave.nodeId;
        else return false;
        return true;
    }
    if (!parsed || !usesNode) return false;  // a fixed COB-ID cannot follow the node id
    cobId = CobIdentifier(value);
    return true;
}

// This and the two readers below take a mapping or a communication index alike. An absent entry
// reads as 0, not as the struct's initial value, and larger values are cut to 16 bits.
uint16_t CCanOpenSheet::ReadEdsTransmissionType(CEdsCfgData& eds, unsigned index) const
{
    return static_cast<uint16_t>(ReadDefault(eds, SubSectionName(index & ~0x200u, 2)));
}

uint16_t CCanOpenSheet::ReadEdsInhibitTime(CEdsCfgData& eds, unsigned index) const
{
    return static_cast<uint16_t>(ReadDefault(eds, SubSectionName(index & ~0x200u, 3)));
}

uint16_t CCanOpenSheet::ReadEdsEventTimer(CEdsCfgData& eds, unsigned index) const
{
    return static_cast<uint16_t>(ReadDefault(eds, SubSectionName(index & ~0x200u, 5)));
}

// Compares with the raw EDS list, not with what ReadEdsMapping accepts. If the EDS counts 3
// entries and one has an unsupported length, a PDO built from it holds 2 and does not match. A
// slot at or past count has nothing to compare and matches.
bool CCanOpenSheet::MappingMatchesEds(const structPdoParam_Cfg& pdo, int count, int k, CEdsCfgData& eds) const
{
    if (k >= count) return true;
    unsigned mapIndex = pdo.MappingIndex();
    unsigned long n = ReadDefault(eds, SubSectionName(mapIndex, 0));
    // Must come before the loop: equal counts keep s - 1 within the entries the PDO holds.
    if (pdo.mappedCount != n) return false;
    if (n == 0) return true;
    for (unsigned s = 1; s <= n; ++s)
        if (pdo.mapping[s - 1] != ReadDefault(eds, SubSectionName(mapIndex, s))) return false;
    return true;
}

bool CCanOpenSheet::RxMappingMatchesEds(const structSLAVEINFO& slave, CEdsCfgData& eds, int pdo) const
{
    if (pdo < 0 || pdo >= k_nCanOpenPdosPerDirection) return true;
    return MappingMatchesEds(slave.rxPdo[pdo], slave.rxCount, pdo, eds);
}

bool CCanOpenSheet::TxMappingMatchesEds(const structSLAVEINFO& slave, CEdsCfgData& eds, int pdo) const
{
    if (pdo < 0 || pdo >= k_nCanOpenPdosPerDirection) return true;
    return MappingMatchesEds(slave.txPdo[pdo], slave.txCount, pdo, eds);
}

// Each mask has four bits per property, one per PDO slot: 0 to 3 mapping, 4 to 7 transmission
// type, 8 to 11 COB-ID, 12 to 15 inhibit time, 16 to 19 event timer. A changed COB-ID in slot 1
// sets bit 9. Bits of slots at or past count keep their old state.
void CCanOpenSheet::UpdateChangeMasks(structSLAVEINFO& slave, CEdsCfgData& eds) const
{
    auto update = [&](uint32_t& mask, const structPdoParam_Cfg* pdos, int count, bool receive) {
        for (int i = 0; i < k_nCanOpenPdosPerDirection && i < count; ++i) {
            const structPdoParam_Cfg& p = pdos[i];
            // An empty PDO clears its parameter bits; only its mapping bit can still be set, when
            // the EDS maps objects there.
            bool mapped = p.mappedCount > 0;
            uint32_t cob = 0;
            if (!ComputeCobId(slave, eds, p.commIndex, cob)) cob = 0;
            auto set = [&](int bit, bool on) {
                if (on) mask |= 1u << bit;
                else mask &= ~(1u << bit);
            };
            set(4 + i, mapped && p.transmissionType != ReadEdsTransmissionType(eds, p.commIndex));
            set(8 + i, mapped && p.cobId != cob);
            set(12 + i, mapped && p.inhibitTime != ReadEdsInhibitTime(eds, p.commIndex));
            set(16 + i, mapped && p.eventTimer != ReadEdsEventTimer(eds, p.commIndex));
            set(i, !(receive ? RxMappingMatchesEds(slave, eds, i) : TxMappingMatchesEds(slave, eds, i)));
        }
    };
    update(slave.rxChangeMask, slave.rxPdo, slave.rxCount, true);
    update(slave.txChangeMask, slave.txPdo, slave.txCount, false);
    CountPdosInUse(slave);
}

// The low four mask bits are the mapping bits, so a PDO emptied against its EDS default still
// counts as used. The masks must be current first, hence the call at the end of UpdateChangeMasks.
void CCanOpenSheet::CountPdosInUse(structSLAVEINFO& slave)
{
    auto count = [](uint32_t mask, const structPdoParam_Cfg* pdos, int n) {
        uint8_t used = 0;
        for (int i = 0; i < k_nCanOpenPdosPerDirection && i < n; ++i)
            if ((mask >> i & 1) || pdos[i].mappedCount > 0) ++used;
        return used;
    };
    slave.rxInUse = count(slave.rxChangeMask, slave.rxPdo, slave.rxCount);
    slave.txInUse = count(slave.txChangeMask, slave.txPdo, slave.txCount);
}

// Sets the communication parameters only; mapping, entry sizes and access addresses stay, which
// RefreshSlavePdos relies on. It has to run before ReadDefaultMapping, which finds its section
// through commIndex: 0x1601 is stored as 0x1401, and MappingIndex adds the 0x200 back.
void CCanOpenSheet::ReadPdoParams(structPdoParam_Cfg& pdo, CEdsCfgData& eds, uint16_t mapIndex,
                                  uint32_t cobId) const
{
    pdo.marker = 127;
    pdo.direction = (mapIndex & 0xFF00) == 0x1600 ? 1 : 0;
    pdo.commIndex = static_cast<uint16_t>(mapIndex & ~0x200u);
    pdo.transmissionType = static_cast<uint8_t>(ReadEdsTransmissionType(eds, mapIndex));
    pdo.inhibitTime = ReadEdsInhibitTime(eds, mapIndex);
    pdo.eventTimer = ReadEdsEventTimer(eds, mapIndex);
    pdo.cobId = cobId;
}

// Shows no message itself but collects the problems, leaving the caller to present them. An
// unusable count ends the reading with no entries, while a single bad entry is skipped and the
// rest are still read.
structEdsMapping CCanOpenSheet::ReadEdsMapping(CEdsCfgData& eds, unsigned mapIndex)
{
    structEdsMapping mapping;
    auto problem = [&mapping](std::string text, bool underivable = true) {
        mapping.problems.push_back({std::move(text), underivable});
    };
    const std::string countSection = SubSectionName(mapIndex, 0);
    unsigned long n = 0;
    eds.SetSection(countSection);
    if (!eds.GetValue(n)) {
        problem(SectionName(mapIndex) + ": 映射的对象数无法从EDS得出（" + countSection +
                "没有可用的DefaultValue或ParameterValue），该PDO没有默认映射的对象");
        return mapping;
    }
    if (n > 0xFE) {
        problem(SectionName(mapIndex) + ": 映射的对象数" + std::to_string(n) +
                "超出对象字典的上限254，该PDO没有默认映射的对象");
        return mapping;
    }
    int bits = 0;
    bool dropped = false;
    for (unsigned s = 1; s <= n; ++s) {
        std::string section = SubSectionName(mapIndex, s);
        unsigned long value = 0;
        eds.SetSection(section);
        if (!eds.GetValue(value)) {
            problem(section + ": 映射项无法从EDS得出（没有可用的DefaultValue或ParameterValue），已跳过");
            continue;
        }
        uint32_t v = static_cast<uint32_t>(value);
        if (v == 0) continue;
        if (!g_fCanOpenEntrySize(v)) {
            char buf[128];
            std::snprintf(buf, sizeof buf, "%s%s%x", section.c_str(), g_fLoadString(63332).c_str(), v & 0xFF);
            problem(buf, false);
            continue;
        }
        // Continuing rather than stopping lets a later, smaller object fill the room: after 32 and
        // 16 bits another 32 would make 80 and is dropped, but a following 16 brings the total to
        // exactly 64.
        if (mapping.entries.size() >= static_cast<size_t>(k_nCanOpenPdoEntries) ||
            bits + static_cast<int>(v & 0xFF) > k_nCanOpenPdoBits) {
            dropped = true;
            continue;
        }
        mapping.entries.push_back(v);
        bits += static_cast<int>(v & 0xFF);
    }
    if (dropped) problem(SectionName(mapIndex) + ": 默认映射超过8个对象或64位，其余对象未加入");
    return mapping;
}

// Appends behind the entries already present, so the PDO should arrive with mappedCount 0;
// otherwise the defaults are added to the old objects until the eight places are full.
void CCanOpenSheet::ReadDefaultMapping(structPdoParam_Cfg& pdo, CEdsCfgData& eds) const
{
    const structEdsMapping mapping = ReadEdsMapping(eds, pdo.MappingIndex());
    for (const auto& p : mapping.problems) platform::g_fPrompter().Warn(p.text);
    for (uint32_t v : mapping.entries) {
        if (pdo.mappedCount >= k_nCanOpenPdoEntries) break;
        pdo.mapping[pdo.mappedCount] = v;
        pdo.entrySize[pdo.mappedCount] = g_fCanOpenEntrySize(v);
        ++pdo.mappedCount;
    }
}

bool CCanOpenSheet::BuildSlaveFromEds(structSLAVEINFO& slave, CEdsCfgData& eds, const std::string& edsFileName)
{
    // All work goes into a copy, so a refusal leaves the caller's slave as it was. The node id
    // must already be set, since the COB-IDs are derived from it.
    structSLAVEINFO built = slave;
    unsigned long v = 0;
    eds.SetSection("DeviceInfo");
    if (eds.GetLongData("VendorNumber", v)) built.VendorNumber = static_cast<uint32_t>(v);
    if (eds.GetLongData("ProductNumber", v)) built.ProductNumber = static_cast<uint32_t>(v);
    eds.SetSection("1000");
    if (eds.GetValue(v)) built.deviceType = static_cast<uint32_t>(v);
    eds.SetSection("FileInfo");
    if (eds.GetLongData("FileVersion", v)) built.FileVersion = static_cast<uint8_t>(v);
    if (eds.GetLongData("FileRevision", v)) built.FileRevision = static_cast<uint8_t>(v);
    built.edsFileName = edsFileName;

    // Accepted PDOs are packed into slots without gaps: if 0x1601 is absent, 0x1602 takes slot 1,
    // and its commIndex tells which object it is.
    auto derive = [&](uint16_t firstMap, structPdoParam_Cfg* pdos, uint32_t* cobIds, uint8_t& count) {
        int k = 0;
        for (uint16_t idx = firstMap; idx < firstMap + 4; ++idx) {
            uint32_t cob = 0;
            if (!eds.HasSection(SectionName(idx))) continue;
            if (!ComputeCobId(built, eds, idx, cob)) {
                // A fixed COB-ID is skipped silently; just an unreadable one gets a message.
                if (const std::string why = UnreadableCobId(eds, idx, built.nodeId); !why.empty())
                    platform::g_fPrompter().Warn(why);
                continue;
            }
            ReadPdoParams(pdos[k], eds, idx, cob);
            cobIds[k] = cob;
            count = static_cast<uint8_t>(++k);
        }
    };
    derive(0x1600, built.rxPdo, built.rxCobId, built.rxCount);
    derive(0x1A00, built.txPdo, built.txCobId, built.txCount);
    built.errorControl = 0;
    for (int i = 0; i < built.rxCount; ++i) ReadDefaultMapping(built.rxPdo[i], eds);
    for (int i = 0; i < built.txCount; ++i) ReadDefaultMapping(built.txPdo[i], eds);

    // The slave's default mappings must fit the maps beside the other slaves'.
    int rx = 0, tx = 0;
    for (int i = 0; i < built.txCount; ++i) rx += built.txPdo[i].mappedCount;
    for (int i = 0; i < built.rxCount; ++i) tx += built.rxPdo[i].mappedCount;
    int otherRx = CountMapEntries(true), otherTx = CountMapEntries(false);
    // When the slave is itself an element of the list, its old entries are taken off again, found
    // by address rather than by node id. With 250 objects from the others, 8 new ones make 258 and
    // are refused.
    for (const auto& s : m_copy.slaves)
        if (&s == &slave) {
            for (int i = 0; i < s.txCount; ++i) otherRx -= s.txPdo[i].mappedCount;
            for (int i = 0; i < s.rxCount; ++i) otherTx -= s.rxPdo[i].mappedCount;
        }
    if (otherRx + rx > k_nCanOpenMapEntries || otherTx + tx > k_nCanOpenMapEntries) {
        platform::g_fPrompter().Warn("映射的对象超过256个，无法加入该从站");
        return false;
    }
    slave = built;
    return true;
}

void CCanOpenSheet::RefreshSlavePdos()
{
    for (auto& slave : m_copy.slaves) {
        CEdsCfgData* eds = FindSlaveEds(slave);
        if (!eds) continue;  // a slave without EDS keeps its PDOs; later slaves are still refreshed
        auto refresh = [&](uint16_t firstMap, structPdoParam_Cfg* pdos, uint32_t* cobIds, uint8_t& count) {
            int k = 0;
            for (uint16_t idx = firstMap; idx < firstMap + 4; ++idx) {
                uint32_t cob = 0;
                if (!eds->HasSection(SectionName(idx)) || !ComputeCobId(slave, *eds, idx, cob)) continue;
                cobIds[k] = cob;
                // An unchanged identifier keeps an edited transmission type and timers; a
                // different one reloads them all from the EDS. The mapped objects stay in both
                // cases.
                if (cob != pdos[k].cobId) ReadPdoParams(pdos[k], *eds, idx, cob);
                count = static_cast<uint8_t>(++k);
            }
        };
        refresh(0x1600, slave.rxPdo, slave.rxCobId, slave.rxCount);
        refresh(0x1A00, slave.txPdo, slave.txCobId, slave.txCount);
    }
}

void CCanOpenSheet::SetSlaveNode(structSLAVEINFO& slave, uint8_t newNode)
{
    // Taken before nodeId is overwritten. Moving from node 5 to 7 shifts 0x185 to 0x187; the sums
    // are done in signed 64 bits so that a negative delta subtracts correctly.
    int delta = static_cast<int>(newNode) - static_cast<int>(slave.nodeId);
    for (int k = 0; k < slave.txCount && k < k_nCanOpenPdosPerDirection; ++k) {
        slave.txCobId[k] = static_cast<uint32_t>(static_cast<int64_t>(slave.txCobId[k]) + delta);
        slave.txPdo[k].cobId = slave.txCobId[k];
    }
    for (int k = 0; k < slave.rxCount && k < k_nCanOpenPdosPerDirection; ++k) {
        slave.rxCobId[k] = static_cast<uint32_t>(static_cast<int64_t>(slave.rxCobId[k]) + delta);
        slave.rxPdo[k].cobId = slave.rxCobId[k];
    }
    slave.nodeId = newNode;
    slave.nodeCopy = newNode;
}
