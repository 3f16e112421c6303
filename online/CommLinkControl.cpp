/*
 * Implements the link interface by forwarding to the static functions of CComm, so dialogs can
 * work against ILinkControl without knowing the communication layer. Most methods adapt the
 * arguments, turning integers into enums and references into pointers. Device names and TCP ports
 * are instead handled on objects reached through the communication thread, and those methods check
 * that the thread exists. The class keeps no state in the code here.
 */
#include "online/LinkControl.h"

#include "comm/Comm.h"
#include "comm/ClientSerial.h"
#include "comm/MSerial.h"
#include "comm/ModbusProtocol.h"
#include "comm/ProCPP.h"
#include "comm/XThread.h"

#include <chrono>
#include <thread>

void CCommLinkControl::SetProtocal(int protocol)
{
    // CComm takes a pointer to the enum, so the converted value needs a local variable that lives
    // through the call.
    const EnumProtocalType type = static_cast<EnumProtocalType>(protocol);
    CComm::SetProtocal(&type);
}

void CCommLinkControl::SetInterface(int interfaceType)
{
    const EnumInterfaceType type = static_cast<EnumInterfaceType>(interfaceType);
    CComm::SetInterface(&type);
}

void CCommLinkControl::SetCommunicatCPPCfg(const structSerialInfo& settings, platform::TargetId window)
{
    CComm::SetCommunicatCPPCfg(&settings, window);
}

void CCommLinkControl::SetCommunicatModbusCfg(const structMSerialInfo& settings, platform::TargetId window)
{
    CComm::SetCommunicatModbusCfg(&settings, window);
}

// Call this before opening a port, as CCommMSet and CCommGPRSSet do, so that the open finds the
// new device name. Without a communication thread it does nothing.
void CCommLinkControl::SelectSerialDevice(const std::string& device)
{
    CXThread* worker = CComm::GetCommThread();
    if (!worker) return;
    // The lambda captures device and worker by reference, so it has to finish before this method
    // returns.
    worker->BetweenCommands([&] {
        // The port list's entry names the device of both serial links: the
        // frame protocol's and the Modbus master's COM port.
        if (CSerial* serial = worker->GetProCPP()->GetSerial()) serial->SetDeviceName(device);
        // The Modbus side is optional at two levels: the protocol object and its serial port may
        // each be null.
        if (CModbusProtocol* modbus = worker->GetModbus())
            if (CMSerial* serial = modbus->GetSerial()) serial->SetDeviceName(device);
        return 1;
    });
}

int CCommLinkControl::OpenCPPSerialPort(const structSerialInfo& settings)
{
    return CComm::OpenCPPSerialPort(&settings);
}

int CCommLinkControl::CloseCPPSerialPort()
{
    return CComm::CloseCPPSerialPort();
}

int CCommLinkControl::OpenModbusSerialPort(const structMSerialInfo& settings)
{
    return CComm::OpenModbusSerialPort(&settings);
}

int CCommLinkControl::CloseModbusSerialPort()
{
    return CComm::CloseModbusSerialPort();
}

int CCommLinkControl::SettingSerialBaud(uint16_t baud)
{
    // EXECUTE_WAIT makes the caller wait for the command, so a slow device holds up the calling
    // thread.
    return CComm::SettingSerialBaud(baud, EXECUTE_WAIT, LEVEL_URGENT);
}

int CCommLinkControl::GetVKRInfo(structPLCInfo& info)
{
    return CComm::GetVKRInfo(&info, EXECUTE_WAIT, LEVEL_URGENT);
}

bool CCommLinkControl::IsModemConnected()
{
    // Here 0 means connected, unlike GetVKRInfo(), where callers test for 1 as success.
    return CComm::ATIsConnected(EXECUTE_WAIT, LEVEL_URGENT) == 0;
}

void CCommLinkControl::HangUp(platform::TargetId window)
{
    // Before the port closes: the hang-up has to be over first.
    CComm::ATHangUp(window, EXECUTE_WAIT, LEVEL_URGENT);
}

void CCommLinkControl::Pause(int milliseconds)
{
    // Blocks the calling thread for the whole time; the settings dialogs use it between closing
    // and reopening a port.
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int CCommLinkControl::TcpClientPort(const structSerialInfo& settings)
{
    CXThread* worker = CComm::GetCommThread();
    // Without a thread or a client, the port in the settings is returned unchanged.
    CClientSerial* client = worker ? worker->GetProCPP()->GetClient() : nullptr;
    // The configured port, not the one of a simulator started before.
    return client ? static_cast<int>(client->ConfiguredPortFor(settings)) : settings.nTCPPort;
}

void CCommLinkControl::SetSimulatorPort(int port)
{
    CXThread* worker = CComm::GetCommThread();
    if (CClientSerial* client = worker ? worker->GetProCPP()->GetClient() : nullptr)
        client->SetFixedPort(port > 0 && port <= 65535 ? static_cast<uint32_t>(port) : 0);
}

void CCommLinkControl::HoldReopen(bool hold)
{
    CComm::HoldLinkReopen(hold);
}
