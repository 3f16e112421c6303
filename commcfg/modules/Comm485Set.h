#pragma once
// CComm485Set: the logic of the RS485 module dialog "485通信模块": the
// protocol of the module's port (none, free port, Modbus) and its free-port
// and Modbus settings, which the port dialogs edit (as port kind 2). It
// works on a copy of the module; only OnOK writes it back.

#include "model/CommModal.h"

class CComm485Set {
public:
    enum EnumButton { BUTTON_FREE = 0, BUTTON_MODBUS = 1 };
    static constexpr int k_nPortKind = 2;

    explicit CComm485Set(CCommSerial& module);

    void OnRadio(int protocol);
    int Choice() const { return m_nChoice; }
    bool ButtonEnabled(EnumButton button) const { return m_bButton[button]; }

    // The copy's records the port dialogs edit.
    structSerialPortSetting& FreePortRecord() { return m_copy.m_FreePort; }
    structSerialPortSetting& ModbusRecord() { return m_copy.m_Modbus; }

    void OnOK();

private:
    CCommSerial& m_module;
    CCommSerial m_copy;
    int m_nChoice = -1;
    bool m_bButton[2] = {true, true};
};
