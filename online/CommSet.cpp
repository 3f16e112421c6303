/*
 * Holds the choices of the programming-port dialog and applies them to the link. Init loads them
 * from the record, the dialog changes the public indexes, and OnOK closes the open links, tries
 * the chosen port and writes the record only on success.
 */
#include "online/CommSet.h"

#include "model/StringTable.h"
#include "online/LinkControl.h"
#include "platform/Prompter.h"

CCommSet::CCommSet(structSerialInfo* record, int* changed, ILinkControl& link)
    : m_pRecord(record), m_pChanged(changed), m_link(link)
{
}

void CCommSet::Init()
{
    m_ports.Refresh();
    m_nPortIndex = m_pRecord ? m_ports.Find(m_pRecord->nPort) : -1;
    m_nBaudIndex = -1;
    // The rate is selected only when the record's port was found; a rate other than 19200 or
    // 115200 then selects index 0.
    if (m_nPortIndex >= 0) {
        const int baud = m_pRecord->nBaudRate;
        m_nBaudIndex = baud == 19200 ? 1 : baud == 115200 ? 2 : 0;
    }
}

void CCommSet::RefreshPorts()
{
    // The text is copied before Refresh, because the index may point to another port in the new
    // list.
    const std::string selected =
        m_nPortIndex >= 0 && m_nPortIndex < static_cast<int>(m_ports.Entries().size())
            ? m_ports.Entries()[m_nPortIndex].strText
            : std::string();
    m_ports.Refresh();
    m_nPortIndex = selected.empty() ? -1 : m_ports.Find(CSerialPortList::PortOfText(selected));
}

int CCommSet::NextBaud(int baud)
{
    switch (baud) {
    case 9600: return 19200;
    case 19200: return 115200;
    default: return 9600;
    }
}

bool CCommSet::OnOK()
{
    platform::IPrompter& prompter = platform::g_fPrompter();
    // Both links are closed before the choices are checked, so they stay closed even when OK is
    // refused.
    m_link.CloseModbusSerialPort();
    m_link.CloseCPPSerialPort();
    m_link.Pause(100);
    if (!m_pRecord) return false;
    if (m_nPortIndex < 0 || m_nPortIndex >= static_cast<int>(m_ports.Entries().size())) {
        prompter.Warn(g_fLoadString(62784));
        return false;
    }
    if (m_nBaudIndex < 0 || m_nBaudIndex > 2) {
        prompter.Warn(g_fLoadString(62894));
        return false;
    }
    const CSerialPortList::structEntry& port = m_ports.Entries()[m_nPortIndex];
    const int baud = k_aBauds[m_nBaudIndex];
    // The trial starts at the record's old rate, not the chosen one. With 19200 stored, the
    // attempts open at 19200, 115200 and 9600.
    structSerialInfo trial = *m_pRecord;
    trial.nPort = port.nPort;
    m_link.SelectSerialDevice(port.strDevice);
    int failure = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) trial.nBaudRate = NextBaud(trial.nBaudRate);
        if (!m_link.OpenCPPSerialPort(trial)) {
            failure = 1;
            continue;
        }
        // The PLC takes the rate as 16 bits: 115200 goes as 49664.
        if (m_bSetPLC && m_link.SettingSerialBaud(static_cast<uint16_t>(baud)) != 1) {
            m_link.CloseCPPSerialPort();
            failure = 2;
            continue;
        }
        prompter.Inform(g_fLoadString(m_bSetPLC ? 62773 : 62866));
        m_link.CloseCPPSerialPort();
        if (m_pChanged) *m_pChanged = 1;
        m_pRecord->nPort = port.nPort;
        m_pRecord->nBaudRate = baud;
        return true;
    }
    // The message follows the last attempt: 1 means the port did not open, 2 that the PLC did not
    // accept the rate.
    prompter.Warn(g_fLoadString(failure == 1 ? 62783 : 62771));
    if (m_pChanged) *m_pChanged = 0;
    return false;
}
