/*
 * Keeps a map of instructions and a text grid in step, with grid row r standing for map key r - 1.
 * Load fills the map from the project record and draws every row. A completed edit then goes
 * through OnCellChanged into the map, and ShowRow draws the row back from it. The project's record
 * stays as it was until Store turns the whole map into bytes.
 */
#include "commcfg/modbuslink/MODMOVLinkPage.h"

#include "model/StringTable.h"
#include "model/SysBlockData.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"

CMODMOVLinkPage::CMODMOVLinkPage(CSysBlockData* block, IHWLexer* hardware)
    : m_pBlock(block), m_pHardware(hardware), m_D(g_fAreaRange(hardware, "D"))
{
    g_fSetUpLinkGrid(Grid(), "序号 | 名称 |  属性 | 起始地址(D)  | 设置", {400, 1200, 1200});
    // MVLINK is not in the list: that kind appears in rows whose stored item already has it.
    Grid().SetComboList(COL_KIND, "MODLINK");
    m_table.fnEditable = [](int, int col) { return col != COL_SETTINGS; };
    m_table.fnChanged = [this](int row, int col) { OnCellChanged(row, col); };
    m_table.fnCommand = [this](int id) {
        if (id != k_nCmdEditClear)
            return false;
        DeleteRow(Grid().Row());
        return true;
    };
}

std::string CMODMOVLinkPage::KindText(uint8_t kind)
{
    return kind == CMODBUSInstItem::k_nMODLINK ? "MODLINK" : kind == CMODBUSInstItem::k_nMVLINK ? "MVLINK" : "";
}

void CMODMOVLinkPage::Load(const structSysBlockInfo&)
{
    std::string bytes;
    // Emptied first because g_fReadModbusInst leaves the map alone when it fails: a missing or
    // damaged record then gives blank rows, not those of an earlier Load.
    m_map.clear();
    if (m_pBlock && m_pBlock->GetRecord(k_strModbusInstRecord, bytes))
        g_fReadModbusInst(bytes, m_map);
    FillGrid();
}

void CMODMOVLinkPage::ShowRow(int row)
{
    const auto it = m_map.find(static_cast<uint16_t>(row - 1));
    if (it == m_map.end()) {
        for (int col = COL_NAME; col <= COL_SETTINGS; ++col)
            Grid().SetText(row, col, "");
        return;
    }
    const CMODBUSInstItem& item = it->second;
    Grid().SetText(row, COL_NAME, item.strName);
    Grid().SetText(row, COL_KIND, KindText(item.byKind));
    Grid().SetText(row, COL_START, "D" + std::to_string(item.wStart));
    Grid().SetText(row, COL_SETTINGS, g_fLoadString(63169));
}

void CMODMOVLinkPage::FillGrid()
{
    for (int row = 1; row <= k_nModbusInstRows; ++row)
        ShowRow(row);
}

void CMODMOVLinkPage::Refuse(const structPageError& refusal, int row, int col)
{
    m_table.Prompter().Message(refusal.Text(), platform::EnumPromptIcon::Warning);
    Grid().SetCurrent(row, col);
}

void CMODMOVLinkPage::OnCellChanged(int row, int col)
{
    if (row < 1 || row > k_nModbusInstRows || col < COL_NAME || col > COL_START)
        return;
    // Any completed edit of a row makes its instruction.
    CMODBUSInstItem& item = m_map[static_cast<uint16_t>(row - 1)];
    item.byIndex = static_cast<uint8_t>(row - 1);
    const std::string text = Grid().Text(row, col);
    std::optional<structPageError> refusal;
    switch (col) {
    case COL_NAME: {
        const std::string name = g_fTrimmedCell(text);
        // The limit counts GBK bytes, not characters: "读写AB12" is 2 * 2 + 4 = 8 and passes, one
        // more digit makes 9. A name that GBK cannot hold is refused with the same message.
        const std::optional<std::string> gbk = platform::g_fUtf8ToGbk(name);
        if (gbk && gbk->size() <= k_nMaxNameBytes) {
            item.strName = name;
        } else {
            refusal = structPageError{};
            refusal->strText = "指令名称非法，最长不能超过8个字符！";
        }
        break;
    }
    case COL_KIND:
        // Another text changes nothing and raises no message; ShowRow below puts the stored kind
        // back.
        if (text == "MODLINK")
            item.byKind = CMODBUSInstItem::k_nMODLINK;
        break;
    case COL_START: {
        long value = 0;
        refusal = g_fParseElementCell(text, 'D', m_D, value);
        if (!refusal)
            item.wStart = static_cast<uint16_t>(value);
        break;
    }
    }
    // The row shows what is stored, a refused entry included.
    ShowRow(row);
    if (refusal)
        Refuse(*refusal, row, col);
}

CMODBUSInstItem* CMODMOVLinkPage::SettingsItem(int row)
{
    if (row < 1 || row > k_nModbusInstRows || g_fTrimmedCell(Grid().Text(row, COL_KIND)).empty())
        return nullptr;
    // The caller gets a pointer into the map. Other rows may come and go, but erasing this row or
    // loading again ends its life.
    CMODBUSInstItem& item = m_map[static_cast<uint16_t>(row - 1)];
    item.byIndex = static_cast<uint8_t>(row - 1);
    item.byKind = Grid().Text(row, COL_KIND) == "MVLINK" ? CMODBUSInstItem::k_nMVLINK : CMODBUSInstItem::k_nMODLINK;
    ShowRow(row);
    return &item;
}

void CMODMOVLinkPage::DeleteRow(int row)
{
    if (row < 1 || row > k_nModbusInstRows)
        return;
    m_map.erase(static_cast<uint16_t>(row - 1));
    ShowRow(row);
}

void CMODMOVLinkPage::Store(structSysBlockInfo&) const
{
    if (m_pBlock)
        m_pBlock->SetRecord(k_strModbusInstRecord, g_fModbusInstBytes(m_map));
}
