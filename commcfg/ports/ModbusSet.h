#pragma once
// CModbusSet: the logic of the Modbus dialog "Modbus协议": line format,
// framing, role, station and the master's time-out and retries of one
// port's Modbus record.
//
// The controls are the public members (list positions, -1 = none; edit
// texts). Field numbers are the dialog's control ids. The record changes
// only in a successful OnOK.

#include "model/SerialPortSetting.h"
#include "sysblock/SysBlockPage.h"

#include <optional>
#include <string>

class CModbusSet {
public:
    enum EnumField { FIELD_STATION = 1045, FIELD_RETRIES = 1052, FIELD_TIMEOUT = 1056, FIELD_FRAMING = 1071 };

    // What the model offers.
    struct structModel {
        bool bASCII = false;        // ASCII framing
        bool bHighSpeed = false;    // 57600 and 115200 on CPU ports
        bool bPort0Master = false;  // CPU port 0 may be master
        bool bFixedPort0 = false;   // CPU port 0 is always 38400, 8 data bits, no parity, 2 stop bits, RTU slave
    };

    // portKind: 0 CPU port 0, 1 CPU port 1 or 2, 2 an RS485 module's port.
    CModbusSet(int portKind, const structModel& model);

    // A record whose protocol bits are not Modbus's shows the defaults.
    void Load(const structSerialPortSetting& record);
    // "默认值": 9600, even parity, RTU slave, station 1, time-out 1000, no retries.
    void Defaults();
    void OnFramingChanged(); // RTU takes 8 data bits, ASCII 7
    void OnParityChanged();  // no parity takes 2 stop bits, odd or even 1
    void OnRoleChanged();    // the time-out returns to 1000 and the retries to 0

    int BaudCount() const { return m_bEightBauds ? 8 : 6; }
    int FramingCount() const { return m_model.bASCII ? 2 : 1; }
    // The time-out and the retries are edited only for a master.
    bool MasterFieldsEnabled() const { return nRole == 1; }

    // Checks and writes the record; the first refusal otherwise.
    std::optional<structPageError> OnOK(structSerialPortSetting& record) const;

    int nBaud = -1;
    int nParity = -1;    // "不校验", "奇校验", "偶校验"
    int nDataBits = 0;   // "8", "7"
    int nStopBits = 0;   // "1", "2"
    int nRole = 0;       // "从站", "主站"
    int nStation = 0;    // "1" … "247"
    int nFraming = 0;    // "RTU模式", "ASCⅡ模式"
    bool bRoleEnabled = true;
    std::string strTimeout, strRetries;

private:
    int m_nPortKind;
    structModel m_model;
    bool m_bEightBauds;
    uint16_t m_wWorking = 0;
};
