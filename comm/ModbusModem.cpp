// The Modbus master's modem operations on its serial line (see ModbusProtocol.h).
#include "ModbusProtocol.h"
#include "ModemTalk.h"

int CModbusProtocol::ATIsConnected()
{
    if (CheckLink() != modbus::kOk) return -1;
    return m_pCurrent->CheckCarrier() == 0 ? 0 : -2;
}

int CModbusProtocol::ATDial(const std::string& number, int tries)
{
    if (CheckLink() != modbus::kOk) return -1;
    CModemPortOn<CMSerial> port(m_pCurrent);
    // Tone dialling; this form knows no "NO DIALTONE".
    return CModemTalk(port, m_modemTimings).Dial("ATDT", number, false, tries);
}

int CModbusProtocol::ATSend(const std::string& text, int tries)
{
    if (CheckLink() != modbus::kOk) return -1;
    CModemPortOn<CMSerial> port(m_pCurrent);
    return CModemTalk(port, m_modemTimings).Send(text, tries);
}

int CModbusProtocol::ATHangUp(int tries)
{
    if (CheckLink() != modbus::kOk) return -1;
    CModemPortOn<CMSerial> port(m_pCurrent);
    return CModemTalk(port, m_modemTimings).HangUp(tries);
}
