#include "commcfg/modules/Comm485Set.h"

CComm485Set::CComm485Set(CCommSerial& module) : m_module(module), m_copy(module)
{
    // A stored protocol outside 0-2 chooses nothing and leaves both buttons open.
    if (m_copy.m_nProtocol >= 0 && m_copy.m_nProtocol <= 2)
        OnRadio(m_copy.m_nProtocol);
}

void CComm485Set::OnRadio(int protocol)
{
    if (protocol < 0 || protocol > 2)
        return;
    m_nChoice = protocol;
    m_bButton[BUTTON_FREE] = protocol == PORTTYPE_FREE;
    m_bButton[BUTTON_MODBUS] = protocol == PORTTYPE_MODBUS;
}

void CComm485Set::OnOK()
{
    if (m_nChoice >= 0)
        m_copy.m_nProtocol = m_nChoice;
    m_module = m_copy;
}
