#pragma once
// The Modbus settings (dialog "Modbus协议"): port, baud rate, parity, data
// and stop bits, station, reply time-out and retries. OK opens the Modbus
// link with them at once and tests it with an information read.

#include "model/SettingsTypes.h"
#include "online/SerialPortList.h"

#include <string>
#include <vector>

class ILinkControl;
class IOnlineFrame;

class CCommMSet {
public:
    static const std::vector<int> k_aBauds;             // "1200" ... "115200"
    static const std::vector<std::string> k_aParities;  // index = parity code
    static constexpr int k_nMinTimeout = 50, k_nMaxTimeout = 65535;
    static constexpr int k_nMinRetry = 0, k_nMaxRetry = 100;

    enum class EnumEnd { StayOpen, Ok };

    CCommMSet(structMSerialInfo* record, int* changed, ILinkControl& link, IOnlineFrame& frame);

    void Init();
    // "默认值".
    void SetDefaults();

    const CSerialPortList& Ports() const { return m_ports; }
    int m_nPortIndex = -1;
    int m_nBaudIndex = -1;   // into k_aBauds
    int m_nParityIndex = 0;
    int m_nDataBitsIndex = 0; // 0: 8, 1: 7
    int m_nStopBitsIndex = 0; // stop bits - 1
    int m_nStationIndex = 0;  // station - 1 (1 to 31)
    int m_nTimeout = 1000;
    int m_nRetry = 3;

    EnumEnd OnOK();

private:
    bool isQXNW() const;
    void selectBaud(int baud);

    structMSerialInfo* m_pRecord;
    int* m_pChanged;
    ILinkControl& m_link;
    IOnlineFrame& m_frame;
    CSerialPortList m_ports;
};
