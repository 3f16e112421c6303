/*
 * Keeps a working copy of the module map and a grid that mirrors it, one row per address. Load
 * copies the map and fills the grid; edits and deletions in the module column go through
 * ChooseModule, which changes the map and then has ShowRow rewrite the row from it. The map is
 * thus the authority, and a refused choice vanishes from the grid by itself. Row 0 holds the
 * titles, so row r stands for address r - 1 throughout.
 */
#include "sysblock/modules/TeshuMoKuaiPage.h"

#include "model/StringTable.h"
#include "platform/Prompter.h"


// A negative maximum becomes 0, which leaves a grid with its title row alone.
CTeshuMoKuaiPage::CTeshuMoKuaiPage(std::string libraryFile, int maxModules, IHWLexer* hardware,
                                   SpecReaderMaker makeReader)
    : m_strLibraryFile(std::move(libraryFile)), m_nMaxModules(maxModules < 0 ? 0 : maxModules),
      m_pHardware(hardware), m_makeReader(std::move(makeReader)), m_table(*this)
{
}

void CTeshuMoKuaiPage::Load(const structSysBlockInfo& info)
{
    m_map = info.SpecModals;
    m_strLoadNotice.clear();
    if (!info.ModuleModesClosed.empty()) {
        m_strLoadNotice = "此项目由较早的版本保存，下列通道所设的传感器类型现已不再提供，已关闭：";
        for (const std::string& line : info.ModuleModesClosed)
            m_strLoadNotice += "\n" + line;
        m_strLoadNotice += "\n请在模块设置中为这些通道重新选择类型。";
    }
    // The reader is made at the first Load and kept for later ones. Without a maker it stays null,
    // and ChooseModule then does nothing.
    if (!m_pReader && m_makeReader)
        m_pReader.reset(m_makeReader(m_strLibraryFile));
    CGridModel& grid = m_table.Grid();
    grid.SetTitles(g_fLoadString(63168));
    grid.SetRows(m_nMaxModules + 1);
    grid.SetColWidth(COL_ADDRESS, 1000);
    grid.SetColWidth(COL_TYPE, 2000);
    std::string names;
    if (m_pReader && m_pReader->GetExtModuleList(names))
        grid.SetComboList(COL_TYPE, names);
    // While this is false ChooseModule returns at once, so filling the grid can't change the map.
    m_bFill = false;
    for (int r = 1; r <= m_nMaxModules; ++r) {
        grid.SetText(r, COL_ADDRESS, std::to_string(r - 1));
        ShowRow(r);
    }
    m_bFill = true;
}

// A built-in module's row looks empty, just like a free address, although the map holds a record
// there.
void CTeshuMoKuaiPage::ShowRow(int row)
{
    CGridModel& grid = m_table.Grid();
    const SpecModal* record = m_map.Lookup(static_cast<uint16_t>(row - 1));
    const bool shown = record && record->ModuleType != k_nSpecBuiltIn;
    grid.SetText(row, COL_TYPE, shown ? record->Name : std::string());
    grid.SetText(row, COL_PROPERTY, shown ? g_fLoadString(63169) : std::string());
}

// The order of the checks matters. The built-in module is ruled out before the empty name, or
// clearing the row would remove it. The name comparison precedes the read, or choosing the same
// module again would replace its settings with fresh ones. Each way out past the first check calls
// ShowRow, because the cell may already show the new text.
void CTeshuMoKuaiPage::ChooseModule(int row, const std::string& name)
{
    if (row < 1 || row > m_nMaxModules || !m_pReader || !m_bFill)
        return;
    const uint16_t address = static_cast<uint16_t>(row - 1);
    const SpecModal* held = m_map.Lookup(address);
    // The built-in module is not this page's: its address keeps it.
    if (held && held->ModuleType == k_nSpecBuiltIn)
        return ShowRow(row);
    if (name.empty()) {
        m_map.RemoveKey(address);
        return ShowRow(row);
    }
    if (held && held->Name == name)
        return ShowRow(row);
    int type = 0, identifier = 0, channels = 0;
    auto record = std::make_unique<SpecModal>();
    // A negative channel count is refused here, since the conversion to size_t below would turn it
    // into a huge number.
    bool read = m_pReader->GetModuleIdent(name.c_str(), type, identifier, channels) && channels >= 0;
    if (read) {
        record = std::make_unique<SpecModal>(name, static_cast<size_t>(channels));
        read = m_pReader->GetModuleDefine(record.get()) != 0;
    }
    if (!read) {
        // The row goes back to what it held.
        ShowRow(row);
        std::string text = g_fLoadString(62844);
        if (const size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, name);
        m_table.Prompter().Message(text, platform::EnumPromptIcon::Warning);
        return;
    }
    // The new record enters the map only now, fully read, so a failed read leaves the old one in
    // place.
    m_map.SetAt(address, std::move(record));
    ShowRow(row);
}

void CTeshuMoKuaiPage::DeleteKey()
{
    const CGridModel& grid = m_table.Grid();
    if (grid.Col() == COL_TYPE && grid.Row() > 0)
        ChooseModule(grid.Row(), "");
}

// The result points into the page's map, so it must not be used after the row's module has been
// replaced or removed.
SpecModal* CTeshuMoKuaiPage::ModuleOfRow(int row) const
{
    if (row < 1 || row > m_nMaxModules || m_table.Grid().Text(row, COL_TYPE).empty())
        return nullptr;
    SpecModal* record = m_map.Lookup(static_cast<uint16_t>(row - 1));
    return record && record->ModuleType != k_nSpecBuiltIn ? record : nullptr;
}

void CTeshuMoKuaiPage::AssignModule(int row, const SpecModal& edited)
{
    // Copies into the existing record, so the map entry and pointers to it remain valid.
    if (SpecModal* record = ModuleOfRow(row))
        *record = edited;
}

void CTeshuMoKuaiPage::CModuleTable::OnAfterEdit(int row, int col, const std::string& text)
{
    if (!IsCellEditable(row, col))
        return;
    Grid().SetCurrent(row, col);
    Grid().SetText(row, col, text);
    m_page.ChooseModule(row, text);
}

bool CTeshuMoKuaiPage::CModuleTable::OnCommand(int id)
{
    // Clear removes the module, while copy and select all go to the base table. Undo, redo, cut
    // and paste are reported as handled without doing anything.
    switch (id) {
    case k_nCmdEditClear: m_page.DeleteKey(); return true;
    case k_nCmdEditCopy:
    case k_nCmdEditSelectAll: return CTableView::OnCommand(id);
    default: return id == k_nCmdEditUndo || id == k_nCmdEditRedo || id == k_nCmdEditCut || id == k_nCmdEditPaste;
    }
}
