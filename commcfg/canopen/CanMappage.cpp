#include "commcfg/canopen/CanMappage.h"

#include "commcfg/canopen/CanOpenText.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int k_nSlaveRows = k_nCanOpenMaxSlaves + 1;

std::string Lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string TrimLeft(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}

const char* SizeText(uint32_t entry)
{
    switch (entry & 0xFF) {
    case 8: return "8";
    case 16: return "16";
    case 32: return "32";
    default: return "";
    }
}

} // namespace

CCanMappage::CCanMappage(CCanOpenSheet& sheet) : m_sheet(sheet)
{
    for (CTableView* t : {&m_slaves, &m_pdos, &m_mapped}) t->Grid().SetSelectionMode(GRID_SELECT_ROWS);
}

int CCanMappage::BitLengthOfDataType(unsigned long dataType)
{
    switch (dataType) {
    case 1: case 2: case 5: return 8;
    case 3: case 6: return 16;
    case 4: case 7: return 32;
    default: return 0;
    }
}

int CCanMappage::PdoEditMask(CEdsCfgData& eds, unsigned commIndex)
{
    std::string base = g_fHex(commIndex) + "sub";
    int w = 0;
    std::string access;
    if (eds.HasSection(base + "2")) {
        eds.SetSection(base + "2");
        if (eds.GetStrData("AccessType", access) && Lower(access).find('w') != std::string::npos) w = 1;
    }
    if (commIndex < 0x1800) return w + 2 + 4;
    return w + (eds.HasSection(base + "3") ? 2 : 0) + (eds.HasSection(base + "5") ? 4 : 0);
}

void CCanMappage::OnInitDialog()
{
    FillSlaveGrid();
    g_fSetupGrid(m_pdos.Grid(), g_fLoadString(63336), {300, 900, 600, 800, 800, 800, 800}, 5);
    g_fSetupGrid(m_mapped.Grid(), g_fLoadString(63337), {300, 2000, 800, 300}, 33);
    m_nDirection = 0;
}

void CCanMappage::FillSlaveGrid()
{
    g_fSetupGrid(m_slaves.Grid(), "站号| 从站名称", {400, 8000}, k_nSlaveRows);
    for (int n = 1; n < k_nSlaveRows; ++n) m_slaves.Grid().SetText(n, 0, std::to_string(n));
    // A slave without EDS is listed without its name; the later slaves still show.
    for (const auto& s : m_sheet.WorkingCopy().slaves)
        if (s.nodeId >= 1 && s.nodeId < k_nSlaveRows)
            m_slaves.Grid().SetText(s.nodeId, 1, g_fEdsProductName(m_sheet.FindSlaveEds(s)));
}

void CCanMappage::OnSetActive()
{
    FillSlaveGrid();
    m_nDirection = 1;
    g_fSelectGridRow(m_slaves.Grid(), 1);
    SelectSlave(1);
}

void CCanMappage::OnDirectionChanged(int direction)
{
    m_nDirection = direction ? 1 : 0;
    if (m_pSlave && m_pEds) {
        FillObjects();
        FillPdoGrid();
    }
}

void CCanMappage::SelectSlave(int row)
{
    m_pSlave = row >= 1 ? m_sheet.FindSlave(static_cast<unsigned>(row)) : nullptr;
    if (m_pSlave) {
        m_pEds = m_sheet.FindSlaveEds(*m_pSlave);
        if (m_pEds) {
            FillObjects();
            FillPdoGrid();
        }
        return;
    }
    m_pEds = nullptr;
    m_objects.clear();
    g_fSetupGrid(m_pdos.Grid(), g_fLoadString(63336), {300, 900, 600, 800, 800, 800, 800}, 5);
    g_fSetupGrid(m_mapped.Grid(), g_fLoadString(63337), {300, 2000, 800, 300}, 33);
}

void CCanMappage::FillObjects()
{
    m_objects.clear();
    if (!m_pEds) return;
    const char want = m_nDirection == 0 ? 'r' : 'w';
    for (const auto& [name, keys] : m_pEds->Sections()) {
        auto map = keys.find("PDOMapping");
        auto access = keys.find("AccessType");
        unsigned long mappable = 0;
        if (map == keys.end() || access == keys.end()) continue;
        if (!g_fParseEdsNumber(map->second, 0, mappable) || mappable != 1) continue;
        if (Lower(access->second).find(want) == std::string::npos) continue;
        std::string index = name.substr(0, 4);
        auto it = std::lower_bound(m_objects.begin(), m_objects.end(), index,
                                   [](const structObjectItem& o, const std::string& i) { return o.index < i; });
        if (it == m_objects.end() || it->index != index) it = m_objects.insert(it, structObjectItem{index, {}, false});
        if (name.size() <= 7) {
            it->mappable = true;
            continue;
        }
        std::string sub = name.size() > 7 ? name.substr(7) : "";
        auto pn = keys.find("ParameterName");
        std::string child = (sub.size() < 2 ? std::string(2 - sub.size(), ' ') : "") + sub + "-"
            + (pn != keys.end() ? pn->second : "");
        auto& c = it->children;
        c.insert(std::lower_bound(c.begin(), c.end(), child), child);
    }
}

int CCanMappage::PdoCount() const
{
    if (!m_pSlave) return 0;
    return std::min<int>(m_nDirection == 0 ? m_pSlave->txCount : m_pSlave->rxCount, k_nCanOpenPdosPerDirection);
}

structPdoParam_Cfg* CCanMappage::Pdos()
{
    if (!m_pSlave) return nullptr;
    return m_nDirection == 0 ? m_pSlave->txPdo : m_pSlave->rxPdo;
}

structPdoParam_Cfg* CCanMappage::ChosenPdo()
{
    int a = m_pdos.Grid().Row();
    if (a < 1 || a > PdoCount()) return nullptr;
    return &Pdos()[a - 1];
}

void CCanMappage::FillPdoGrid()
{
    g_fSetupGrid(m_pdos.Grid(), g_fLoadString(63336), {300, 900, 600, 800, 800, 800, 800}, 5);
    structPdoParam_Cfg* pdos = Pdos();
    for (int i = 0; i < PdoCount(); ++i) {
        const structPdoParam_Cfg& p = pdos[i];
        CGridModel& g = m_pdos.Grid();
        g.SetText(i + 1, 0, std::to_string(i + 1));
        g.SetText(i + 1, 1, g_fEdsText(m_pEds, g_fHex(p.MappingIndex()), "ParameterName"));
        g.SetText(i + 1, 2, g_fHex(p.MappingIndex()));
        g.SetText(i + 1, 3, g_fHex(p.cobId));
        g.SetText(i + 1, 4, std::to_string(p.transmissionType));
        g.SetText(i + 1, 5, std::to_string(p.inhibitTime));
        g.SetText(i + 1, 6, std::to_string(p.eventTimer));
    }
    FillMappedGrid();
}

void CCanMappage::SelectPdo(int row)
{
    if (row >= 1 && row < m_pdos.Grid().Rows()) g_fSelectGridRow(m_pdos.Grid(), row);
    FillMappedGrid();
}

void CCanMappage::FillMappedGrid()
{
    g_fSetupGrid(m_mapped.Grid(), g_fLoadString(63337), {300, 2000, 800, 300}, 33);
    if (m_pdos.Grid().Row() < 1) g_fSelectGridRow(m_pdos.Grid(), 1);
    structPdoParam_Cfg* p = ChosenPdo();
    if (!p) return;
    for (int i = 0; i < p->mappedCount && i < k_nCanOpenPdoEntries; ++i) {
        std::string section = g_fMappedSection(p->mapping[i]);
        CGridModel& g = m_mapped.Grid();
        g.SetText(i + 1, 0, std::to_string(i + 1));
        g.SetText(i + 1, 1, g_fEdsText(m_pEds, section, "ParameterName"));
        g.SetText(i + 1, 2, section);
        g.SetText(i + 1, 3, SizeText(p->mapping[i]));
    }
}

void CCanMappage::AfterMappingChanged()
{
    CCanOpenSheet::CountPdosInUse(*m_pSlave);
    m_sheet.AssignAccessAddresses(1);
    m_sheet.NumberHeartbeatSlaves();
    if (m_pEds) m_sheet.UpdateChangeMasks(*m_pSlave, *m_pEds);
}

bool CCanMappage::MapObject(int item, int child)
{
    if (item < 0 || item >= static_cast<int>(m_objects.size()) || !m_pEds || !m_pSlave) return false;
    const structObjectItem& o = m_objects[static_cast<size_t>(item)];
    std::string indexText = o.index, subText = "0", section = o.index;
    if (child >= 0) {
        if (child >= static_cast<int>(o.children.size())) return false;
        const std::string& text = o.children[static_cast<size_t>(child)];
        subText = TrimLeft(text.substr(0, text.find('-')));
        section = indexText + "sub" + subText;
    } else if (!o.children.empty() || !o.mappable) {
        return false;   // an item with children maps nothing itself
    }
    unsigned long index = 0, sub = 0, dataType = 0;
    try {
        index = std::stoul(indexText, nullptr, 16);
        sub = std::stoul(subText, nullptr, 16);
    } catch (...) {
        return false;
    }
    if (index > 0xFFFF || sub > 0xFF) return false;
    m_pEds->SetSection(section);
    const bool typed = m_pEds->GetLongData("DataType", dataType) != 0;
    structPdoParam_Cfg* p = ChosenPdo();
    if (!p) {
        platform::g_fPrompter().Warn(PdoCount() == 0 ? "该从站没有这个方向的PDO，对象" + section + "无处映射"
                                                     : "请先在PDO表中选中要映射到的PDO");
        return false;
    }
    int bits = BitLengthOfDataType(dataType);
    int used = 0;
    for (int i = 0; i < p->mappedCount && i < k_nCanOpenPdoEntries; ++i) {
        used += static_cast<int>(p->mapping[i] & 0xFF);
        m_mapped.Grid().SetText(i + 1, 3, SizeText(p->mapping[i]));
    }
    if (p->mappedCount >= k_nCanOpenPdoEntries || bits + used > k_nCanOpenPdoBits) {
        platform::g_fPrompter().Warn(g_fLoadString(63338));
        return false;
    }
    if (!bits) {
        // Say why: the master maps only whole objects of 8, 16 and 32 bits.
        std::string why = typed ? "（数据类型0x" + g_fHex(static_cast<unsigned>(dataType)) + "）" : "（没有DataType）";
        platform::g_fPrompter().Warn("对象" + section + why +
                                     "不能映射：PDO只能映射BOOLEAN、INTEGER8/16/32和UNSIGNED8/16/32类型的对象");
        return false;
    }
    uint32_t entry = static_cast<uint32_t>(index << 16 | sub << 8 | static_cast<unsigned>(bits));
    int slot = p->mappedCount;
    p->mapping[slot] = entry;
    p->entrySize[slot] = g_fCanOpenEntrySize(entry);
    p->accessAddress[slot] = k_nNoAccessAddress;
    ++p->mappedCount;
    AfterMappingChanged();
    FillMappedGrid();
    return true;
}

bool CCanMappage::RemoveMapped(int b)
{
    structPdoParam_Cfg* p = ChosenPdo();
    if (!p || b < 1 || b > p->mappedCount) return false;
    // The entries below move up one slot and take their addresses and sizes
    // with them, so the remaining objects keep their D words.
    for (int i = b - 1; i + 1 < p->mappedCount; ++i) {
        p->mapping[i] = p->mapping[i + 1];
        p->entrySize[i] = p->entrySize[i + 1];
        p->accessAddress[i] = p->accessAddress[i + 1];
    }
    int last = p->mappedCount - 1;
    p->mapping[last] = 0;
    p->entrySize[last] = 0;
    p->accessAddress[last] = k_nNoAccessAddress;
    --p->mappedCount;
    AfterMappingChanged();
    FillMappedGrid();
    return true;
}

bool CCanMappage::DefaultMapping()
{
    structPdoParam_Cfg* p = ChosenPdo();
    if (!p || !m_pSlave || !m_pEds) return false;
    for (int i = 0; i < k_nCanOpenPdoEntries; ++i) {
        p->mapping[i] = 0;
        p->entrySize[i] = 0;
        p->accessAddress[i] = k_nNoAccessAddress;
    }
    p->mappedCount = 0;
    // Entries of other lengths are left out without a word; what the file does
    // not let derive is said.
    const structEdsMapping mapping = CCanOpenSheet::ReadEdsMapping(*m_pEds, p->MappingIndex());
    std::string problems;
    for (const auto& problem : mapping.problems)
        if (problem.underivable) problems += (problems.empty() ? "" : "\n") + problem.text;
    if (!problems.empty()) platform::g_fPrompter().Warn(problems);
    for (uint32_t entry : mapping.entries) {
        if (p->mappedCount >= k_nCanOpenPdoEntries) break;
        p->mapping[p->mappedCount] = entry;
        p->entrySize[p->mappedCount] = g_fCanOpenEntrySize(entry);
        ++p->mappedCount;
    }
    AfterMappingChanged();
    FillMappedGrid();
    return true;
}

bool CCanMappage::PdoProperties(int row, uint8_t& type, uint16_t& inhibit, uint16_t& event, int& mask)
{
    if (row < 1 || row > k_nCanOpenPdosPerDirection || row > PdoCount() || !m_pEds) return false;
    const structPdoParam_Cfg& p = Pdos()[row - 1];
    type = p.transmissionType;
    inhibit = p.inhibitTime;
    event = p.eventTimer;
    mask = PdoEditMask(*m_pEds, p.commIndex);
    return true;
}

void CCanMappage::SetPdoProperties(int row, uint8_t type, uint16_t inhibit, uint16_t event)
{
    if (row < 1 || row > PdoCount()) return;
    structPdoParam_Cfg& p = Pdos()[row - 1];
    p.transmissionType = type;
    p.inhibitTime = inhibit;
    p.eventTimer = event;
    m_pdos.Grid().SetText(row, 4, std::to_string(type));
    m_pdos.Grid().SetText(row, 5, std::to_string(inhibit));
    m_pdos.Grid().SetText(row, 6, std::to_string(event));
    if (m_pEds) m_sheet.UpdateChangeMasks(*m_pSlave, *m_pEds);
}
