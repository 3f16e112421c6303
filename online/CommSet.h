#pragma once
// The programming-port settings (dialog "编程口设置"): the PC's port and one
// of three baud rates, optionally set in the PLC as well. OK tries the link
// up to three times, moving the PC's rate on 9600 -> 19200 -> 115200 between
// trials, and asks the PLC to take the chosen rate.

#include "model/SettingsTypes.h"
#include "online/SerialPortList.h"

class ILinkControl;

class CCommSet {
public:
    static constexpr int k_aBauds[3] = {9600, 19200, 115200};

    // record: the frame-protocol settings (written on success); changed: 1
    // when the link was changed, 0 when the attempt failed.
    CCommSet(structSerialInfo* record, int* changed, ILinkControl& link);

    // Fills the port list and selects the record's port and baud button.
    void Init();
    // The list drops down: read the ports again, keeping the selection by text.
    void RefreshPorts();

    const CSerialPortList& Ports() const { return m_ports; }
    int m_nPortIndex = -1; // -1: none
    int m_nBaudIndex = -1; // 0, 1, 2; -1: none
    bool m_bSetPLC = true; // "同时设置计算机串口和PLC串口"

    // OK: true when the dialog ends with IDOK; false keeps it open (after a message).
    bool OnOK();

    // The next rate of the trial cycle (any other rate -> 9600).
    static int NextBaud(int baud);

private:
    structSerialInfo* m_pRecord;
    int* m_pChanged;
    ILinkControl& m_link;
    CSerialPortList m_ports;
};
