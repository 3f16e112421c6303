#pragma once
// CFreePortSet: the logic of the free-port dialog "自由口协议". The free
// port is the user program's own character protocol, framed by optional
// start and end characters and time-outs; the dialog edits the line format
// and the framing of one port's free-port record.
//
// The controls are the public members (list positions, -1 = none; check
// boxes; edit texts). Field numbers are the dialog's control ids. The record
// changes only in a successful OnOK.

#include "model/SerialPortSetting.h"
#include "sysblock/SysBlockPage.h"

#include <optional>
#include <string>

class CFreePortSet {
public:
    // The edits of the four framing numbers, in the order OK checks them.
    static constexpr int k_fields[4] = {1052, 1053, 1054, 1055};
    static constexpr long k_limits[4] = {65535, 65535, 32767, 32767};

    // portKind: 0 CPU port 0, 1 CPU port 1 or 2, 2 an RS485 module's port.
    // highLowByte: the valid-bytes choice is shown; highSpeed: 57600 and
    // 115200 are offered on CPU ports (a module's port always has them).
    CFreePortSet(int portKind, bool highLowByte, bool highSpeed);

    void Load(const structSerialPortSetting& record);
    // "默认值": 9600, no parity, 8 data bits, 1 stop bit, inter-frame time-out 200 ms.
    void Defaults();
    // A box ticked or cleared: its edit follows; the number stays.
    bool FieldEnabled(int index) const { return bCheck[index]; }

    int BaudCount() const { return m_bEightBauds ? 8 : 6; }
    bool ValidBytesShown() const { return m_bHighLowByte; }

    // Checks and writes the record; the first refusal otherwise.
    std::optional<structPageError> OnOK(structSerialPortSetting& record) const;

    int nBaud = -1;
    int nParity = -1;     // "不校验", "奇校验", "偶校验"
    int nDataBits = 0;    // "8", "7"
    int nStopBits = 0;    // "1", "2"
    int nValidBytes = 0;  // "低字节有效", "高低字节有效"
    bool bCheck[4] = {};  // start and end character, inter-character and inter-frame time-out
    std::string strValue[4];

private:
    void Show(uint16_t format, const uint16_t values[4]);
    bool m_bHighLowByte;
    bool m_bEightBauds;
    uint16_t m_wWorking = 0; // the format word the bits not edited here come from
};
