#pragma once
// CTeshuMoKuaiPage: the special modules page "特殊模块配置". One grid row per
// module address the model allows (address, module, "设置—>" when placed);
// the module column chooses from the model's modules. The page works on its
// own copy of the system block's special-module map, which the sheet takes
// back on OK. The built-in analog module (type 9) lives in the same map but
// is never shown here; records at addresses beyond the grid stay as they are.
//
// Choosing a module looks it up in the model's definitions first: only a
// module that could be read replaces what the row held. Choosing the module
// a row already holds keeps its settings. Emptying the row removes it.

#include "model/ExpansionModulesMap.h"
#include "model/StringIds.h"
#include "sysblock/SysBlockPage.h"
#include "sysblock/modules/ModuleDefinitionReader.h"
#include "tables/grid/TableView.h"

#include <string>

class IHWLexer;

class CTeshuMoKuaiPage : public CSysBlockPage {
public:
    enum EnumColumn { COL_ADDRESS = 0, COL_TYPE = 1, COL_PROPERTY = 2 };

    // The model library (for the reader), the model's maximum number of
    // modules, and its hardware reader (the dialogs' D range).
    CTeshuMoKuaiPage(std::string libraryFile, int maxModules, IHWLexer* hardware,
                     SpecReaderMaker makeReader = g_fCreateSpecModalReader);

    unsigned CaptionId() const override { return k_nIdsPageSpecModules; }
    std::set<EnumSysBlockPart> Parts() const override { return {SBPART_SPECMODULES}; }
    void Load(const structSysBlockInfo& info) override;
    void Store(structSysBlockInfo& info) const override { info.SpecModals = m_map; }
    void Defaults() override {}

    // The user's choice in a row's module cell (name, or "" to remove).
    void ChooseModule(int row, const std::string& name);
    // The Delete key on the current cell: only the module column reacts.
    void DeleteKey();
    // The record a row's dialog edits (null: no module there).
    SpecModal* ModuleOfRow(int row) const;
    // The dialog's edited copy back into the row's record.
    void AssignModule(int row, const SpecModal& edited);

    ISpecModalLexer* Reader() const { return m_pReader.get(); }
    IHWLexer* Hardware() const { return m_pHardware; }
    const CSpecModalsMap& Map() const { return m_map; }
    int MaxModules() const { return m_nMaxModules; }
    // What the page must tell about the map it was loaded with (channels an
    // earlier project had set to a sensor no longer offered); "" for nothing.
    const std::string& LoadNotice() const { return m_strLoadNotice; }
    CTableView& Table() { return m_table; }
    const CGridModel& Grid() const { return m_table.Grid(); }

private:
    class CModuleTable : public CTableView {
    public:
        explicit CModuleTable(CTeshuMoKuaiPage& page) : m_page(page) {}
        bool IsCellEditable(int row, int col) override { return row > 0 && col == COL_TYPE; }
        bool CanReplace() override { return false; }
        void OnAfterEdit(int row, int col, const std::string& text) override;
        bool OnCommand(int id) override;

    private:
        CTeshuMoKuaiPage& m_page;
    };
    void ShowRow(int row);

    std::string m_strLibraryFile;
    int m_nMaxModules;
    IHWLexer* m_pHardware;
    SpecReaderMaker m_makeReader;
    SpecReaderPtr m_pReader;
    CSpecModalsMap m_map;
    std::string m_strLoadNotice;
    CModuleTable m_table;
    bool m_bFill = true;
};
