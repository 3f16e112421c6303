#pragma once
// CHalvbusSet: the logic of the QXbus dialog "QXbus协议", which edits the
// QXbus record of one PLC port. QXbus puts up to 32 stations (0-31) on one
// line; only station 0's settings carry the network's parameters (stations
// polled, refresh mode, retries, additional delay), so they can be edited
// only while station 0 is chosen. A port works single-layer or as layer 0
// or layer 1 of a double-layer network.
//
// The dialog's controls are the public members (list positions, -1 = none;
// edit texts). The record changes only in a successful OnOK.

#include "model/SerialPortSetting.h"
#include "sysblock/SysBlockPage.h"

#include <optional>
#include <string>
#include <vector>

class CHalvbusSet {
public:
    enum EnumField { FIELD_MAXSTATIONS = 1, FIELD_DELAY, FIELD_RETRIES };
    enum EnumLayer { LAYER_SINGLE = 0, LAYER_0 = 1, LAYER_1 = 2 };

    // Loads the record; a record whose flag byte is not a QXbus one shows
    // the defaults.
    explicit CHalvbusSet(structSerialPortSetting& record);

    // The refresh-mode list of a layer choice ("16(温控器)" for code 16).
    static std::vector<std::string> ModeList(int layer);
    // The most stations a refresh mode code polls (0 for an unknown code).
    static int ModeLimit(int code);
    // The code of the chosen layer and its list entry (0 when none).
    int ModeCode() const;

    // "默认值": the defaults into the controls only.
    void Defaults();
    // The parity list changed: no parity takes two stop bits, odd or even one.
    void OnParityChanged();
    // The network's fields are open only for station 0.
    bool NetworkFieldsEnabled() const { return nStation == 0; }

    // Checks (for station 0) and writes the record; the refusal otherwise,
    // the record unchanged.
    std::optional<structPageError> OnOK();

    int nBaud = 5;       // "1200" … "115200"
    int nParity = 2;     // "不校验", "奇校验", "偶校验"
    int nDataBits = 0;   // "8" (the list is disabled)
    int nStopBits = 0;   // "1", "2" (the list is disabled)
    int nStation = 0;    // "0" … "31"
    std::string strMaxStations, strDelay, strRetries;
    int nLayer = LAYER_SINGLE;
    int nModeEntry[3] = {0, 0, 0}; // the entry of each layer's list

private:
    void Show(const structSerialPortSetting& record);
    structSerialPortSetting& m_record;
    uint8_t m_byFlags = 0x60; // the record's second flag byte
};
