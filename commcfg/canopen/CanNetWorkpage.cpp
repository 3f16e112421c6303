#include "commcfg/canopen/CanNetWorkpage.h"

#include "commcfg/EdsFolder.h"
#include "commcfg/canopen/CanOpenText.h"
#include "platform/AtomicFile.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

constexpr int k_nNetRows = k_nCanOpenMaxSlaves + 1;

} // namespace

CCanNetWorkpage::CCanNetWorkpage(CCanOpenSheet& sheet, structEdsFolders folders, FnAdoptEds adopt)
    : m_sheet(sheet), m_folders(std::move(folders)), m_fnAdopt(std::move(adopt))
{
    m_props.Grid().SetSelectionMode(GRID_SELECT_ROWS);
    m_net.Grid().SetSelectionMode(GRID_SELECT_ROWS);
}

const char* CCanNetWorkpage::ErrorControlText(int errorControl)
{
    switch (errorControl) {
    case 1: return "HEARTBEAT";
    case 2: return "GUARDTIME";
    default: return "NONE";
    }
}

void CCanNetWorkpage::OnInitDialog()
{
    m_tree.clear();
    for (auto& [name, eds] : m_sheet.Catalogue()) AddTreeItem(name, eds);
    g_fSetupGrid(m_props.Grid(), "属性|值", {800, 5000}, 5);
    m_sheet.RefreshSlavePdos();
    FillNetworkGrid();
    m_strSyncPeriod = std::to_string(m_sheet.WorkingCopy().syncPeriod);
}

void CCanNetWorkpage::AddTreeItem(const std::string& name, CEdsCfgData* eds)
{
    m_tree.push_back({name, g_fEdsProductName(eds), eds});
}

void CCanNetWorkpage::SelectTreeItem(int item, bool product)
{
    if (item < 0 || item >= static_cast<int>(m_tree.size())) return;
    if (!product) {
        std::vector<std::string> keep;
        for (int r = 1; r < m_props.Grid().Rows(); ++r) keep.push_back(m_props.Grid().Text(r, 1));
        g_fSetupGrid(m_props.Grid(), "属性|值", {800, 5000}, 5);
        for (size_t r = 0; r < keep.size() && r + 1 < 5; ++r) m_props.Grid().SetText(static_cast<int>(r) + 1, 1, keep[r]);
        return;
    }
    CEdsCfgData* eds = m_tree[static_cast<size_t>(item)].eds;
    if (!eds || m_tree[static_cast<size_t>(item)].productName.empty()) return;
    struct Row { unsigned label; const char* section; const char* key; };
    const Row rows[4] = {{63329, "DeviceInfo", "VendorName"}, {63330, "FileInfo", "Description"},
                         {63339, "FileInfo", "ModifiedBy"}, {63331, "FileInfo", "ModificationDate"}};
    for (int r = 0; r < 4; ++r) {
        std::string v;
        eds->SetSection(rows[r].section);
        if (!eds->GetStrData(rows[r].key, v)) continue;
        m_props.Grid().SetText(r + 1, 0, g_fLoadString(rows[r].label));
        m_props.Grid().SetText(r + 1, 1, v);
    }
}

void CCanNetWorkpage::FillNetworkGrid()
{
    int top = m_net.Grid().TopRow();
    g_fSetupGrid(m_net.Grid(), "站号|从站名称|监督", {400, 1000, 1000}, k_nNetRows);
    for (int n = 1; n < k_nNetRows; ++n) m_net.Grid().SetText(n, 0, std::to_string(n));
    // A slave whose EDS has left the catalogue is listed without a name, and
    // the slaves after it are listed too.
    for (const auto& s : m_sheet.WorkingCopy().slaves) {
        if (s.nodeId < 1 || s.nodeId >= k_nNetRows) continue;
        m_net.Grid().SetText(s.nodeId, 1, g_fEdsProductName(m_sheet.FindSlaveEds(s)));
        m_net.Grid().SetText(s.nodeId, 2, ErrorControlText(s.errorControl));
    }
    m_net.Grid().SetVisibleRows(top, m_net.Grid().BottomRow());
}

bool CCanNetWorkpage::AddSlave(int item)
{
    if (item < 0 || item >= static_cast<int>(m_tree.size())) return false;
    const structTreeItem& t = m_tree[static_cast<size_t>(item)];
    if (t.productName.empty() || !t.eds) return false;
    if (m_sheet.WorkingCopy().slaves.size() >= static_cast<size_t>(k_nCanOpenMaxSlaves)) return false;
    structSLAVEINFO* slave = m_sheet.InsertSlave(structSLAVEINFO{});
    if (!slave) return false;
    uint8_t node = slave->nodeId;
    if (!m_sheet.BuildSlaveFromEds(*slave, *t.eds, t.fileName)) {
        // Its default mappings do not fit the maps: the slave goes again.
        m_sheet.WorkingCopy().slaves.remove_if([node](const structSLAVEINFO& s) { return s.nodeId == node; });
        FillNetworkGrid();
        return false;
    }
    FillNetworkGrid();
    m_sheet.AssignAccessAddresses(1);
    m_sheet.NumberHeartbeatSlaves();
    if (structSLAVEINFO* s = m_sheet.FindSlave(node)) m_sheet.UpdateChangeMasks(*s, *t.eds);
    CGridModel& g = m_net.Grid();
    int top = g.TopRow();
    if (node > top + 15) top = node - 15;
    else if (node < top) top = node;
    g.SetVisibleRows(top, top + 15);
    g_fSelectGridRow(g, node);
    return true;
}

void CCanNetWorkpage::SelectRow(int row)
{
    g_fSelectGridRow(m_net.Grid(), row);
}

bool CCanNetWorkpage::DeleteSlave(int row)
{
    auto& list = m_sheet.WorkingCopy().slaves;
    auto it = std::find_if(list.begin(), list.end(), [row](const structSLAVEINFO& s) { return s.nodeId == row; });
    if (row < 1 || it == list.end()) return false;
    int before = it == list.begin() ? 1 : std::prev(it)->nodeId;
    list.erase(it);
    m_sheet.AssignAccessAddresses(1);
    m_sheet.NumberHeartbeatSlaves();
    FillNetworkGrid();
    SelectRow(before);
    return true;
}

bool CCanNetWorkpage::MoveTo(int row, int target)
{
    structSLAVEINFO* slave = row >= 1 ? m_sheet.FindSlave(static_cast<unsigned>(row)) : nullptr;
    if (!slave) return false;
    bool moved = target > 0;
    if (moved) {
        CCanOpenSheet::SetSlaveNode(*slave, static_cast<uint8_t>(target));
        // The list stays in ascending node order.
        m_sheet.WorkingCopy().slaves.sort(
            [](const structSLAVEINFO& a, const structSLAVEINFO& b) { return a.nodeId < b.nodeId; });
    }
    m_sheet.AssignAccessAddresses(1);
    m_sheet.NumberHeartbeatSlaves();
    FillNetworkGrid();
    SelectRow(moved ? target : 1);
    return moved;
}

bool CCanNetWorkpage::MoveUp(int row)
{
    if (row < 1 || !m_sheet.FindSlave(static_cast<unsigned>(row))) return false;
    int target = 0;
    for (int n = row - 1; n >= 1 && !target; --n)
        if (!m_sheet.FindSlave(static_cast<unsigned>(n))) target = n;
    return MoveTo(row, target);
}

bool CCanNetWorkpage::MoveDown(int row)
{
    if (row < 1 || !m_sheet.FindSlave(static_cast<unsigned>(row))) return false;
    int target = 0;
    for (int n = row + 1; n <= k_nCanOpenMaxSlaves && !target; ++n)
        if (!m_sheet.FindSlave(static_cast<unsigned>(n))) target = n;
    return MoveTo(row, target);
}

int CCanNetWorkpage::BaudIndexOfCode(int code) { return code >= 1 && code <= 8 ? 8 - code : -1; }
int CCanNetWorkpage::BaudCodeOfIndex(int index) { return index >= 0 && index <= 7 ? 8 - index : 0; }
int CCanNetWorkpage::BaudIndex() const { return BaudIndexOfCode(m_sheet.WorkingCopy().baudRate); }

void CCanNetWorkpage::OnBaudChanged(int index)
{
    if (int code = BaudCodeOfIndex(index)) m_sheet.WorkingCopy().baudRate = code;
}

std::string CCanNetWorkpage::SyncCobIdText() const
{
    return "0x" + g_fHex(m_sheet.WorkingCopy().syncCobId);
}

structSLAVEINFO* CCanNetWorkpage::ErrorControlTarget(int row, int col, int& capability)
{
    if (row < 1 || row >= m_net.Grid().Rows()) return nullptr;
    if (col != 2 && m_net.Grid().Text(row, 1).empty()) return nullptr;
    structSLAVEINFO* slave = m_sheet.FindSlave(static_cast<unsigned>(row));
    CEdsCfgData* eds = slave ? m_sheet.FindSlaveEds(*slave) : nullptr;
    if (!eds) return nullptr;
    unsigned long v = 0;
    capability = 0;
    eds->SetSection("1017");
    if (eds->GetValue(v)) capability |= 1;
    eds->SetSection("100C");
    if (eds->GetValue(v)) capability |= 2;
    return slave;
}

void CCanNetWorkpage::ApplyErrorControl(structSLAVEINFO& slave, uint8_t errorControl, uint16_t heartbeat,
                                        uint16_t guardTime, uint8_t lifeFactor)
{
    slave.errorControl = errorControl;
    slave.heartbeatTime = heartbeat;
    m_sheet.WorkingCopy().guardTime = guardTime;
    m_sheet.WorkingCopy().lifeTimeFactor = lifeFactor;
    if (slave.nodeId >= 1 && slave.nodeId < m_net.Grid().Rows())
        m_net.Grid().SetText(slave.nodeId, 2, ErrorControlText(slave.errorControl));
    m_sheet.NumberHeartbeatSlaves();
}

bool CCanNetWorkpage::Import(const std::string& path)
{
    auto fail = [](const std::string& why) {
        std::string text = g_fLoadString(63347);
        if (!why.empty()) text += "\n" + why;
        platform::g_fPrompter().Warn(text);
        return false;
    };
    std::string name = fs::path(path).filename().string();
    // The user's folder takes the file; the shipped one is never written.
    fs::path target = fs::path(m_folders.strUser) / name;
    std::error_code ec;
    // A file of the EDS folders themselves, however the path reaches it.
    for (const std::string& folder : {m_folders.strUser, m_folders.strShipped}) {
        const fs::path own = fs::path(folder) / name;
        if (!folder.empty() && fs::exists(own, ec) && fs::equivalent(path, own, ec)) return fail("");
    }
    if (m_folders.strUser.empty()) return fail("");
    // The file is taken by the rules the folder scan applies at the next start,
    // so a device imported now is still there then.
    std::error_code sizeError;
    if (fs::file_size(path, sizeError) > CEdsCfgData::k_nMaxFileBytes && !sizeError)
        return fail("\"" + name + "\" is larger than " + std::to_string(CEdsCfgData::k_nMaxFileBytes >> 20) + " MiB");
    std::string bytes, error;
    if (!platform::g_fReadWholeFile(path, bytes, &error)) return fail(error);
    auto loaded = std::make_unique<CEdsCfgData>();
    if (!loaded->LoadBytes(bytes, name, error)) return fail(error);
    fs::create_directories(m_folders.strUser, ec);
    if (!platform::g_fWriteFileAtomic(target.string(), bytes, &error)) return fail(error);
    if (const std::string notice = g_fEdsUnnamedNotice(*loaded); !notice.empty())
        platform::g_fPrompter().Message(notice, platform::EnumPromptIcon::Information);

    auto& catalogue = m_sheet.Catalogue();
    auto it = catalogue.find(name);
    if (it != catalogue.end() && it->second) {
        // Same name: the entry takes the new content, the tree stays.
        it->second->LoadBytes(bytes, name, error);
        for (auto& t : m_tree)
            if (t.fileName == name) t.productName = g_fEdsProductName(it->second);
        return true;
    }
    CEdsCfgData* entry = nullptr;
    if (m_fnAdopt) {
        entry = m_fnAdopt(name, std::move(loaded));
    } else {
        m_kept.push_back(std::move(loaded));
        entry = m_kept.back().get();
    }
    if (!entry) return fail("");
    catalogue[name] = entry;
    AddTreeItem(name, entry);
    return true;
}

bool CCanNetWorkpage::OnOK()
{
    long period = 0;
    if (!g_fCanOpenReadRange(m_strSyncPeriod, 0, 65535, period)) return false;
    CCommCanOpen& c = m_sheet.WorkingCopy();
    c.syncPeriod = static_cast<uint16_t>(period);
    for (auto& s : c.slaves) {
        if (s.nodeId < 1 || s.nodeId >= m_net.Grid().Rows()) continue;
        const std::string& t = m_net.Grid().Text(s.nodeId, 2);
        if (t == "NONE") s.errorControl = 0;
        else if (t == "HEARTBEAT") s.errorControl = 1;
        else if (t == "GUARDTIME") s.errorControl = 2;
    }
    return true;
}
