#pragma once
// CCommCanbusSet: the logic of the CANBUS module dialog "CANBUS通信模块配置":
// frame type, baud, transfer mode, receive filter, the configuration buffer
// in the D area and the receive and send tables that map CAN data onto PLC
// elements. It works on a copy of the module; only a successful OnOK writes
// it. A table cell the checks refuse shows the stored value again, and makes
// no item.

#include "commcfg/modbuslink/LinkCells.h"
#include "model/CommModal.h"

class CCommCanbusSet {
public:
    enum EnumField { FIELD_FIRSTD = 1543, FIELD_MASK = 1540, FIELD_FILTERID = 1544, FIELD_BAUD = 1067 };
    static constexpr int k_nTableRows = 31;
    static constexpr long k_nMaxBaud = 1000; // kbit/s

    CCommCanbusSet(CCommCANBUS& module, IHWLexer* hardware);

    // The enabling rules.
    bool TablesEnabled() const { return nTransfer == 0; }
    bool FilterFieldsEnabled() const { return nFilterMode == 1; }
    bool FrameIdColumnShown() const { return nFilterMode == 2; }

    // The receive table (frame ID, D, count, M) and the send table (D, count, M).
    CLinkTable& ReceiveTable() { return m_receive; }
    CLinkTable& SendTable() { return m_send; }
    // The Delete key on a table's row: its item goes; rows keep their numbers.
    void DeleteRow(bool receive, int row);

    // Checks, writes the module and tells the buffer it takes ("元件D5000--D5033 …").
    std::optional<structPageError> OnOK(std::string* announcement = nullptr);

    // A filter value: decimal, or hexadecimal after "0x"/"0X".
    static std::optional<uint32_t> ParseFilter(const std::string& text);

    int nFrameType = 0;   // "CAN2.0B", "CAN2.0A", ""
    int nTransfer = 0;    // "协议传输", "透明传输"
    int nFilterMode = 0;  // "不滤波", "掩码滤波", "指定ID滤波"
    int nFrameIdInPacket = 1; // "否", "是"
    std::string strBaud, strFirstD, strMask, strFilterID, strStation;

    const CCommCANBUS& Copy() const { return m_copy; }

private:
    void ShowRow(bool receive, int row);
    void OnCellChanged(bool receive, int row, int col);
    CCommCANBUS& m_module;
    CCommCANBUS m_copy;
    structAreaRange m_D, m_M;
    CLinkTable m_receive, m_send;
};
