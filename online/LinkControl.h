#pragma once
// ILinkControl: the link operations of the communication library that the
// link settings and the simulator command use, as one interface, so that
// their sequences run against the real library (CCommLinkControl) or a
// recording one. Every PLC request waits (execute mode 1, level 0).

#include "comm/CommRecords.h"
#include "model/SettingsTypes.h"
#include "platform/MessagePort.h"

#include <cstdint>
#include <string>

class ILinkControl {
public:
    virtual ~ILinkControl() = default;
    virtual void SetProtocal(int protocol) = 0;
    virtual void SetInterface(int interfaceType) = 0;
    virtual void SetCommunicatCPPCfg(const structSerialInfo& settings, platform::TargetId window) = 0;
    virtual void SetCommunicatModbusCfg(const structMSerialInfo& settings, platform::TargetId window) = 0;
    // The device of the serial ports of both protocols (from the port list); "" keeps the port number's own.
    virtual void SelectSerialDevice(const std::string& device) = 0;
    // 1 open, 0 not; the close results are nonzero on success.
    virtual int OpenCPPSerialPort(const structSerialInfo& settings) = 0;
    virtual int CloseCPPSerialPort() = 0;
    virtual int OpenModbusSerialPort(const structMSerialInfo& settings) = 0;
    virtual int CloseModbusSerialPort() = 0;
    virtual int SettingSerialBaud(uint16_t baud) = 0;
    virtual int GetVKRInfo(structPLCInfo& info) = 0;
    // A dial-up link is connected (the library's ATIsConnected gives 0).
    virtual bool IsModemConnected() = 0;
    virtual void HangUp(platform::TargetId window) = 0;
    // The pause after closing the links.
    virtual void Pause(int milliseconds) = 0;
    // The TCP port the client link connects to with these settings.
    virtual int TcpClientPort(const structSerialInfo& settings) { return settings.nTCPPort; }
    // The client link goes to the simulator on this loopback port (0: back to the settings).
    virtual void SetSimulatorPort(int port) = 0;
    // While held, a command does not reopen a closed link but fails at once
    // (after a lost simulator link); opening a link lifts it.
    virtual void HoldReopen(bool hold) = 0;
};

// The real library through the CComm facade.
class CCommLinkControl : public ILinkControl {
public:
    void SetProtocal(int protocol) override;
    void SetInterface(int interfaceType) override;
    void SetCommunicatCPPCfg(const structSerialInfo& settings, platform::TargetId window) override;
    void SetCommunicatModbusCfg(const structMSerialInfo& settings, platform::TargetId window) override;
    void SelectSerialDevice(const std::string& device) override;
    int OpenCPPSerialPort(const structSerialInfo& settings) override;
    int CloseCPPSerialPort() override;
    int OpenModbusSerialPort(const structMSerialInfo& settings) override;
    int CloseModbusSerialPort() override;
    int SettingSerialBaud(uint16_t baud) override;
    int GetVKRInfo(structPLCInfo& info) override;
    bool IsModemConnected() override;
    void HangUp(platform::TargetId window) override;
    void Pause(int milliseconds) override;
    // "SocketPort" when the user's settings have it (the library's client takes that one).
    int TcpClientPort(const structSerialInfo& settings) override;
    void SetSimulatorPort(int port) override;
    void HoldReopen(bool hold) override;
};
