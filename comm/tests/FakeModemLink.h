#pragma once
// Points the library's serial ports (the frame protocol's and the Modbus
// master's) at a fake modem: its pty, its modem lines, and the modem waits
// divided by scale. No wait goes below 100 ms, so that a busy machine still
// lets the modem answer within the polls that await it.

#include "FakeModem.h"
#include "comm/Comm.h"
#include "comm/ModbusProtocol.h"
#include "comm/ModemTalk.h"
#include "comm/ProCPP.h"
#include "comm/XThread.h"

inline bool g_fUseFakeModem(const fakemodem::CFakeModem& modem, int scale)
{
    CXThread* worker = CComm::GetCommThread();
    if (!worker) return false;
    worker->BetweenCommands([&] {
        const structModemTimings timings = structModemTimings{}.Scaled(scale, 100);
        worker->GetProCPP()->SetModemTimings(timings);
        worker->GetProCPP()->GetSerial()->SetDeviceName(modem.SlavePath());
        worker->GetProCPP()->GetSerial()->SetModemLines(modem.Lines());
        worker->GetModbus()->SetModemTimings(timings);
        worker->GetModbus()->GetSerial()->SetDeviceName(modem.SlavePath());
        worker->GetModbus()->GetSerial()->SetModemLines(modem.Lines());
        return 1;
    });
    return true;
}

// Selects the protocol and opens its serial port (on the fake modem's pty:
// 9600 baud, 8 data bits, no parity).
inline bool g_fOpenModemPort(EnumProtocalType protocol)
{
    CComm::SetProtocal(&protocol);
    if (protocol == PROTOCAL_CPP) {
        structSerialInfo s;
        s.nBaudRate = 9600;
        return CComm::OpenCPPSerialPort(&s) == 1;
    }
    structMSerialInfo s;
    s.nBaudRate = 9600;
    s.nParity = 0;
    return CComm::OpenModbusSerialPort(&s) == 1;
}
