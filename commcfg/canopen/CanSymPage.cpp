#include "commcfg/canopen/CanSymPage.h"

#include "commcfg/canopen/CanOpenText.h"
#include "defs/HWLexer.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"

#include <cctype>
#include <cstdlib>

namespace {

constexpr size_t k_nMaxCommentBytes = 40;

} // namespace

bool CCanSymTable::IsCellEditable(int row, int col) { return row >= 1 && row < Grid().Rows() && col == 5; }

void CCanSymTable::OnAfterEdit(int row, int col, const std::string& text)
{
    if (!IsCellEditable(row, col)) return;
    std::string old = Grid().Text(row, col);
    m_page.OnAddressEdited(row, text, old);
}

CCanSymPage::CCanSymPage(CCanOpenSheet& sheet, IHWLexer* hwLexer)
    : m_sheet(sheet), m_pHWLexer(hwLexer), m_table(*this)
{
}

void CCanSymPage::CollectRows()
{
    m_rows.clear();
    for (bool transmit : {true, false}) {
        int e = 0;
        for (auto& s : m_sheet.WorkingCopy().slaves) {
            int count = transmit ? s.txCount : s.rxCount;
            structPdoParam_Cfg* pdos = transmit ? s.txPdo : s.rxPdo;
            for (int k = 0; k < count && k < k_nCanOpenPdosPerDirection; ++k)
                for (int i = 0; i < pdos[k].mappedCount && i < k_nCanOpenPdoEntries; ++i)
                    if (g_fCanOpenEntrySize(pdos[k].mapping[i])) m_rows.push_back({&s, transmit, k, i, e++});
        }
    }
}

void CCanSymPage::FillSymbolGrid()
{
    CGridModel& g = m_table.Grid();
    g_fSetupGrid(g, "站号|类型|从站名称|对象|大小|元件存取地址", {400, 900, 2000, 2000, 900, 900}, 1);
    // The transmit map's start is left as the assignment set it.
    m_strStart = std::to_string(m_sheet.WorkingCopy().rxMap.start);
    CollectRows();
    g.SetRows(static_cast<int>(m_rows.size()) + 1);
    int r = 1;
    for (const structRow& row : m_rows) {
        const structPdoParam_Cfg& p = (row.transmitPdo ? row.slave->txPdo : row.slave->rxPdo)[row.pdo];
        CEdsCfgData* eds = m_sheet.FindSlaveEds(*row.slave);
        uint32_t entry = p.mapping[row.slot];
        g.SetText(r, 0, std::to_string(row.slave->nodeId));
        g.SetText(r, 1, g_fLoadString(row.transmitPdo ? 63333 : 63334));
        g.SetText(r, 2, g_fEdsProductName(eds));
        g.SetText(r, 3, g_fEdsText(eds, g_fMappedSection(entry), "ParameterName"));
        g.SetText(r, 4, std::to_string(g_fCanOpenEntrySize(entry) * 8) + " ");
        uint16_t a = p.accessAddress[row.slot];
        g.SetText(r, 5, a == k_nNoAccessAddress ? "" : "D" + std::to_string(a));
        ++r;
    }
}

void CCanSymPage::OnStartChanged(const std::string& text)
{
    m_strStart = text;
    char* end = nullptr;
    unsigned long v = std::strtoul(text.c_str(), &end, 10);
    if (text.empty() || (end && *end)) return;
    m_sheet.WorkingCopy().SetRxVarMapStart(static_cast<uint16_t>(v));
    std::string keep = m_strStart;
    FillSymbolGrid();
    m_strStart = keep;
}

bool CCanSymPage::ResetAddresses()
{
    long start = 0;
    if (!g_fCanOpenReadRange(m_strStart, 0, 65535, start)) return false;
    auto answer = platform::g_fPrompter().Message(g_fLoadString(63346), platform::EnumPromptIcon::Question,
                                                  platform::EnumPromptButtons::OkCancel);
    if (answer != platform::EnumPromptAnswer::Ok) return false;
    CCommCanOpen& c = m_sheet.WorkingCopy();
    c.SetRxVarMapStart(static_cast<uint16_t>(start));
    c.SetTxVarMapStart(static_cast<uint16_t>(start));
    m_sheet.AssignAccessAddresses(0);
    FillSymbolGrid();
    return true;
}

bool CCanSymPage::ParseAccessAddress(const std::string& text, bool is32Bit, uint16_t& address) const
{
    if (text.size() < 2 || (text[0] != 'D' && text[0] != 'd')) return false;
    std::string rest = text.substr(1);
    for (char c : rest)
        if (c != '+' && c != '-' && !std::isdigit(static_cast<unsigned char>(c))) return false;
    if (rest.size() > 10) return false;
    char* end = nullptr;
    long v = std::strtol(rest.c_str(), &end, 10);
    if (end == rest.c_str()) return false;
    // The whole number must be a word number; it is not cut to 16 bits first.
    long word = v + (is32Bit ? 1 : 0);
    if (v < 0 || word > 0xFFFE) return false;
    if (m_pHWLexer) {
        if (!m_pHWLexer->IsElemAddrValid("D", static_cast<unsigned>(word))) return false;
    }
    address = static_cast<uint16_t>(v);
    return true;
}

void CCanSymPage::StoreAccessAddress(int row, uint16_t address)
{
    if (row < 1 || row > static_cast<int>(m_rows.size())) return;
    const structRow& r = m_rows[static_cast<size_t>(row - 1)];
    structPdoParam_Cfg& p = (r.transmitPdo ? r.slave->txPdo : r.slave->rxPdo)[r.pdo];
    p.accessAddress[r.slot] = address;
    structCanOpenVarMap& map = r.transmitPdo ? m_sheet.WorkingCopy().rxMap : m_sheet.WorkingCopy().txMap;
    if (r.mapEntry < k_nCanOpenMapEntries) map.address[r.mapEntry] = address;
}

bool CCanSymPage::OnAddressEdited(int row, const std::string& text, const std::string& oldText)
{
    if (row < 1 || row > static_cast<int>(m_rows.size())) return false;
    bool is32 = std::atoi(m_table.Grid().Text(row, 4).c_str()) >= 32;
    uint16_t address = 0;
    if (!ParseAccessAddress(text, is32, address)) {
        platform::g_fPrompter().Warn(g_fLoadFilledString(62703, {text}));
        m_table.Grid().SetText(row, 5, oldText);
        return false;
    }
    StoreAccessAddress(row, address);
    FillSymbolGrid();
    return true;
}

std::vector<CGVTItem> CCanSymPage::MakeGlobals() const
{
    std::vector<CGVTItem> items;
    const CGridModel& g = m_table.Grid();
    for (int r = 1; r < g.Rows(); ++r) {
        CGVTItem item;
        item.strAddress = g.Text(r, 5);
        item.strComment = g.Text(r, 0);
        for (int c = 1; c <= 4; ++c) item.strComment += "_" + g.Text(r, c);
        item.nTableID = 0;
        if (item.strComment.size() > k_nMaxCommentBytes) item.nCheckResult |= 0x40;
        items.push_back(item);
    }
    return items;
}
