#pragma once
// CMODMOVLinkPage: the logic of the system-block page "MODBUS便捷指令" of
// Modbus link instructions: one grid row per instruction (rows "0" to "31")
// with its name, kind and start register; column 4 opens the instruction's
// lines (CMOVLINKSet). A cell the checks refuse shows the stored value again
// after the message, so the grid never shows what is not stored. OK writes
// the instructions into the project's record of them.

#include "commcfg/modbuslink/LinkCells.h"
#include "commcfg/modbuslink/ModbusInstMap.h"
#include "model/StringIds.h"

class CSysBlockData;

class CMODMOVLinkPage : public CSysBlockPage {
public:
    enum EnumColumn { COL_NAME = 1, COL_KIND = 2, COL_START = 3, COL_SETTINGS = 4 };
    static constexpr size_t k_nMaxNameBytes = 8;

    CMODMOVLinkPage(CSysBlockData* block, IHWLexer* hardware);

    unsigned CaptionId() const override { return k_nIdsPageModbusLink; }
    std::set<EnumSysBlockPart> Parts() const override { return {}; }
    void Load(const structSysBlockInfo& info) override;
    void Store(structSysBlockInfo& info) const override;
    void Defaults() override {}

    CTableView& Table() { return m_table; }
    CGridModel& Grid() { return m_table.Grid(); }
    const CMODBUSInstMap& Map() const { return m_map; }
    IHWLexer* Hardware() const { return m_pHardware; }

    // The instruction a row's settings open, made when missing, its kind
    // from column 2; null while column 2 is empty.
    CMODBUSInstItem* SettingsItem(int row);
    // The Delete key: the row's instruction and all its lines go.
    void DeleteRow(int row);
    void FillGrid();

    static std::string KindText(uint8_t kind);

private:
    void OnCellChanged(int row, int col);
    void ShowRow(int row);
    void Refuse(const structPageError& refusal, int row, int col);
    CSysBlockData* m_pBlock;
    IHWLexer* m_pHardware;
    structAreaRange m_D;
    CMODBUSInstMap m_map;
    CLinkTable m_table;
};
