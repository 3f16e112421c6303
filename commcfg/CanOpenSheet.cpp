/*
 * Runs an edit session on a private copy of a CANopen master configuration and keeps its slave
 * list in node order. Changes gather in m_copy; Ok writes them to m_config once the address check
 * has passed, and Cancel reloads the copy from m_config. Slaves are linked to loaded EDS files by
 * comparing identity values, a lookup the PDO derivation builds on.
 */
#include "commcfg/CanOpenSheet.h"

#include "model/StringTable.h"
#include "platform/Prompter.h"

namespace {

bool ReadNumber(CEdsCfgData& eds, const std::string& section, const std::string& key, unsigned long& v)
{
    eds.SetSection(section);
    return eds.GetLongData(key, v) != 0;
}

// The identity an EDS gives a slave; an absent key reads as 0, as a slave
// built from that EDS holds it.
bool IdentityMatches(CEdsCfgData& eds, const structSLAVEINFO& s)
{
    unsigned long vendor = 0, product = 0, type = 0, version = 0, revision = 0;
    ReadNumber(eds, "DeviceInfo", "VendorNumber", vendor);
    ReadNumber(eds, "DeviceInfo", "ProductNumber", product);
    eds.SetSection("1000");
    eds.GetValue(type);
    ReadNumber(eds, "FileInfo", "FileVersion", version);
    ReadNumber(eds, "FileInfo", "FileRevision", revision);
    return vendor == s.VendorNumber && product == s.ProductNumber && type == s.deviceType
        && (version & 0xFF) == s.FileVersion && (revision & 0xFF) == s.FileRevision;
}

} // namespace

CCanOpenSheet::CCanOpenSheet(CCommCanOpen* config, EdsCatalogue& catalogue, IHWLexer* hwLexer)
    : m_config(config), m_copy(*config), m_catalogue(catalogue), m_hwLexer(hwLexer)
{
}

bool CCanOpenSheet::Ok(int& row)
{
    if (!CheckAccessAddresses(row)) {
        platform::g_fPrompter().Warn(g_fLoadString(63345));
        return false;
    }
    m_config->Copy(m_copy);
    return true;
}

void CCanOpenSheet::Cancel()
{
    m_copy = *m_config;
}

// The stored file name only gets the first try and still has to match in identity; otherwise the
// first catalogue file with the same identity is used.
CEdsCfgData* CCanOpenSheet::FindSlaveEds(const structSLAVEINFO& slave) const
{
    if (!slave.edsFileName.empty()) {
        auto it = m_catalogue.find(slave.edsFileName);
        if (it != m_catalogue.end() && it->second && IdentityMatches(*it->second, slave)) return it->second;
    }
    for (auto& [name, eds] : m_catalogue)
        if (eds && IdentityMatches(*eds, slave)) return eds;
    return nullptr;
}

structSLAVEINFO* CCanOpenSheet::FindSlave(unsigned nodeId)
{
    for (auto& s : m_copy.slaves)
        if (s.nodeId == (nodeId & 0xFF)) return &s;
    return nullptr;
}

structSLAVEINFO* CCanOpenSheet::InsertSlave(const structSLAVEINFO& record)
{
    auto& list = m_copy.slaves;
    if (list.size() >= static_cast<size_t>(k_nCanOpenMaxSlaves)) return nullptr;
    // Finds the lowest free node id, which relies on ascending order: with nodes 1, 2 and 4 the
    // new slave goes before 4 as node 3, whatever id the record carried.
    unsigned counter = 1;
    auto it = list.begin();
    for (; it != list.end(); ++it, ++counter)
        if (it->nodeId != counter) break;
    auto pos = list.insert(it, record);
    pos->nodeId = static_cast<uint8_t>(counter);
    pos->nodeCopy = pos->nodeId;
    return &*pos;
}

void CCanOpenSheet::NumberHeartbeatSlaves()
{
    uint8_t n = 0;
    for (auto& s : m_copy.slaves) {
        s.nodeCopy = s.nodeId;
        // Numbers run from 1 in list order; slaves without heartbeat keep whatever number they
        // had.
        if (s.errorControl == 1) s.heartbeatNumber = ++n;
    }
}
