// The sheet's rules for deriving a slave's PDOs from its EDS, comparing them
// with the EDS defaults and moving COB-IDs with the node id.

#include "commcfg/CanOpenSheet.h"

#include "model/StringTable.h"
#include "platform/Prompter.h"

#include <cstdio>

namespace {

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

unsigned long ReadDefault(CEdsCfgData& eds, const std::string& section)
{
    unsigned long v = 0;
    eds.SetSection(section);
    if (!eds.GetLongData("DefaultValue", v)) v = 0;
    return v;
}

} // namespace

bool CCanOpenSheet::ComputeCobId(const structSLAVEINFO& slave, CEdsCfgData& eds, unsigned index,
                                 uint32_t& cobId) const
{
    unsigned base = index & ~0x200u;
    std::string text;
    eds.SetSection(SubSectionName(base, 1));
    if (!eds.GetStrData("DefaultValue", text)) text.clear();
    unsigned long value = 0;
    bool usesNode = false;
    bool parsed = g_fParseEdsNumber(text, slave.nodeId, value, &usesNode);
    if (text.empty() || (parsed && !usesNode && (value & 0x7FFFFFFFul) == 0)) {
        unsigned n = base & 0xFF;
        if (n > 3) return false;
        if ((base & 0xFF00) == 0x1400) cobId = 0x200 + 0x100 * n + slave.nodeId;
        else if ((base & 0xFF00) == 0x1800) cobId = 0x180 + 0x100 * n + slave.nodeId;
        else return false;
        return true;
    }
    if (!parsed || !usesNode) return false;  // a fixed COB-ID cannot follow the node id
    cobId = static_cast<uint32_t>(value & 0x7FFFFFFFul);
    return true;
}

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

bool CCanOpenSheet::MappingMatchesEds(const structPdoParam_Cfg& pdo, int count, int k, CEdsCfgData& eds) const
{
    if (k >= count) return true;
    unsigned mapIndex = pdo.MappingIndex();
    unsigned long n = ReadDefault(eds, SubSectionName(mapIndex, 0));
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

void CCanOpenSheet::UpdateChangeMasks(structSLAVEINFO& slave, CEdsCfgData& eds) const
{
    auto update = [&](uint32_t& mask, const structPdoParam_Cfg* pdos, int count, bool receive) {
        for (int i = 0; i < k_nCanOpenPdosPerDirection && i < count; ++i) {
            const structPdoParam_Cfg& p = pdos[i];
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

void CCanOpenSheet::ReadDefaultMapping(structPdoParam_Cfg& pdo, CEdsCfgData& eds) const
{
    unsigned mapIndex = pdo.MappingIndex();
    unsigned long n = ReadDefault(eds, SubSectionName(mapIndex, 0));
    if (n > 0xFE) n = 0xFE;
    int bits = 0;
    bool dropped = false;
    for (unsigned s = 1; s <= n; ++s) {
        std::string section = SubSectionName(mapIndex, s);
        uint32_t v = static_cast<uint32_t>(ReadDefault(eds, section));
        if (v == 0) continue;
        uint8_t size = g_fCanOpenEntrySize(v);
        if (!size) {
            char buf[128];
            std::snprintf(buf, sizeof buf, "%s%s%x", section.c_str(), g_fLoadString(63332).c_str(), v & 0xFF);
            platform::g_fPrompter().Warn(buf);
            continue;
        }
        if (pdo.mappedCount >= k_nCanOpenPdoEntries || bits + (v & 0xFF) > k_nCanOpenPdoBits) {
            dropped = true;
            continue;
        }
        pdo.mapping[pdo.mappedCount] = v;
        pdo.entrySize[pdo.mappedCount] = size;
        ++pdo.mappedCount;
        bits += static_cast<int>(v & 0xFF);
    }
    if (dropped)
        platform::g_fPrompter().Warn(SectionName(mapIndex) + ": 默认映射超过8个对象或64位，其余对象未加入");
}

bool CCanOpenSheet::BuildSlaveFromEds(structSLAVEINFO& slave, CEdsCfgData& eds, const std::string& edsFileName)
{
    structSLAVEINFO built = slave;
    unsigned long v = 0;
    eds.SetSection("DeviceInfo");
    if (eds.GetLongData("VendorNumber", v)) built.VendorNumber = static_cast<uint32_t>(v);
    if (eds.GetLongData("ProductNumber", v)) built.ProductNumber = static_cast<uint32_t>(v);
    eds.SetSection("1000");
    if (eds.GetLongData("DefaultValue", v)) built.deviceType = static_cast<uint32_t>(v);
    eds.SetSection("FileInfo");
    if (eds.GetLongData("FileVersion", v)) built.FileVersion = static_cast<uint8_t>(v);
    if (eds.GetLongData("FileRevision", v)) built.FileRevision = static_cast<uint8_t>(v);
    built.edsFileName = edsFileName;

    auto derive = [&](uint16_t firstMap, structPdoParam_Cfg* pdos, uint32_t* cobIds, uint8_t& count) {
        int k = 0;
        for (uint16_t idx = firstMap; idx < firstMap + 4; ++idx) {
            uint32_t cob = 0;
            if (!eds.HasSection(SectionName(idx)) || !ComputeCobId(built, eds, idx, cob)) continue;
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
