/*
 * Stands in for the real link so that a test can check which link operations ran and in what
 * order. The overrides turn calls into short texts in one shared list, such as "Pause 50" for a
 * pause of 50 ms, and most results come from public fields that a test sets beforehand. With the
 * defaults, opening, closing and the other operations succeed.
 */
#pragma once
// A link control that records every call and answers from its fields.

#include "online/LinkControl.h"

#include <string>
#include <vector>

class CRecordingLink : public ILinkControl {
public:
    void SetProtocal(int protocol) override { log("SetProtocal " + std::to_string(protocol)); }
    void SetInterface(int type) override { log("SetInterface " + std::to_string(type)); }
    void SetCommunicatCPPCfg(const structSerialInfo& s, platform::TargetId) override
    {
        log("SetCPPCfg " + std::to_string(s.nPort) + " " + std::to_string(s.nBaudRate));
    }
    void SetCommunicatModbusCfg(const structMSerialInfo& s, platform::TargetId) override
    {
        log("SetModbusCfg " + std::to_string(s.nPort) + " " + std::to_string(s.nBaudRate));
    }
    void SelectSerialDevice(const std::string& device) override { log("Device " + device); }
    int OpenCPPSerialPort(const structSerialInfo& s) override
    {
        log("OpenCPP " + std::to_string(s.nPort) + " " + std::to_string(s.nBaudRate));
        return nOpenCPP;
    }
    int CloseCPPSerialPort() override { log("CloseCPP"); return nCloseCPP; }
    int OpenModbusSerialPort(const structMSerialInfo& s) override
    {
        // The log text holds only the port, so the full settings are kept here for tests that look
        // at the rest; a later open overwrites them.
        modbusOpened = s;
        log("OpenModbus " + std::to_string(s.nPort));
        return nOpenModbus;
    }
    int CloseModbusSerialPort() override { log("CloseModbus"); return 1; }
    int SettingSerialBaud(uint16_t baud) override
    {
        log("Baud " + std::to_string(baud));
        return nBaudResult;
    }
    // Returns the preset result but leaves the caller's record untouched, even on success.
    int GetVKRInfo(structPLCInfo&) override { log("Info"); return nInfoResult; }
    // Answers from the field without adding to the call list, so this query never shows up in an
    // expected sequence.
    bool IsModemConnected() override { return bModem; }
    void HangUp(platform::TargetId) override { log("HangUp"); }
    void Pause(int ms) override { log("Pause " + std::to_string(ms)); }
    void SetSimulatorPort(int port) override { log("SimPort " + std::to_string(port)); }
    void HoldReopen(bool hold) override { log(hold ? "Hold" : "Release"); }

    int nOpenCPP = 1, nCloseCPP = 1, nOpenModbus = 1, nBaudResult = 1, nInfoResult = 1;
    bool bModem = false;
    structMSerialInfo modbusOpened;
    std::vector<std::string> calls;

private:
    void log(std::string s) { calls.push_back(std::move(s)); }
};
