#pragma once
// CMOVLINKSet: the logic of the lines dialog of one Modbus link instruction,
// in the layout of its kind: MODLINK lines (stop bit M, slave station,
// function, slave start address, count, local register D) or MVLINK lines
// (enable flag M, inverter station, operation, frequency register D,
// read/write register D). It edits a working copy of the instruction; the
// caller takes the copy only when the dialog ends with OK. A refused cell
// shows the stored value again after the message.

#include "commcfg/modbuslink/LinkCells.h"
#include "commcfg/modbuslink/ModbusInstMap.h"

class CMOVLINKSet {
public:
    CMOVLINKSet(const CMODBUSInstItem& item, IHWLexer* hardware);

    // "MODLINK" or "MVLINK".
    std::string Title() const;
    bool IsMVLINK() const { return m_copy.byKind == CMODBUSInstItem::k_nMVLINK; }
    CTableView& Table() { return m_table; }
    CGridModel& Grid() { return m_table.Grid(); }
    const CMODBUSInstItem& Copy() const { return m_copy; }

    // The Delete key: the row's line goes.
    void DeleteRow(int row);

    // The function texts of MODLINK lines and the operation texts of MVLINK
    // lines, with their codes.
    static int FunctionCode(const std::string& text);
    static std::string FunctionText(int code);
    static int OperationCode(const std::string& text);
    static std::string OperationText(int code);

private:
    void FillGrid();
    void ShowRow(int row);
    void OnCellChanged(int row, int col);
    CMODBUSInstItem m_copy;
    structAreaRange m_D, m_M;
    CLinkTable m_table;
};
