/*
 * Forwards modem calls to CComm, all at urgent level: the connection check and command send use
 * EXECUTE_WAIT and return its result, while dialling and hanging up use EXECUTE_POST and return
 * nothing.
 */
#include "online/ModemLink.h"

#include "comm/Comm.h"

int CCommModemLink::ATIsConnected()
{
    return CComm::ATIsConnected(EXECUTE_WAIT, LEVEL_URGENT);
}

int CCommModemLink::ATCmdSend(const std::string& line)
{
    return CComm::ATCmdSend(line, EXECUTE_WAIT, LEVEL_URGENT);
}

void CCommModemLink::ATDial(const std::string& number, platform::TargetId window)
{
    CComm::ATDial(number, window, EXECUTE_POST, LEVEL_URGENT);
}

void CCommModemLink::ATHangUp(platform::TargetId window)
{
    CComm::ATHangUp(window, EXECUTE_POST, LEVEL_URGENT);
}
