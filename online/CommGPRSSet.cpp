/*
 * Sets up a module's Modbus link in one pass: it checks the password, opens the chosen port,
 * writes the password to registers and reads back a model word. Init() fills the port list and
 * turns the stored port and type into list indexes. The view then sets the public fields and calls
 * OnOK(), whose result says whether the dialog may close. Ok does not by itself mean success, so
 * the caller's changed flag must be read as well.
 */
#include "online/CommGPRSSet.h"

#include "model/StringTable.h"
#include "online/GPRSRegisters.h"
#include "online/LinkControl.h"
#include "platform/Prompter.h"

#include <algorithm>

const std::vector<std::string> CCommGPRSSet::k_aPLCTypes = {"QX310", "QX320", "其它厂家"};

namespace {
constexpr uint16_t kPasswordRegister = 309;
constexpr uint16_t kModelRegister = 30;
} // namespace

CCommGPRSSet::CCommGPRSSet(structMSerialInfo* record, std::string password, int* changed, int plcType,
                           ILinkControl& link, IGPRSRegisters& registers, std::string alternativePassword)
    : m_strPassword(std::move(password)), m_pRecord(record), m_pChanged(changed), m_link(link),
      m_registers(registers), m_strAlternative(std::move(alternativePassword)), m_nPLCType(plcType)
{
}

void CCommGPRSSet::Init()
{
    m_ports.Refresh();
    m_nPortIndex = m_pRecord ? m_ports.Find(m_pRecord->nPort) : -1;
    // Types 1 to 3 become indexes 0 to 2, so type 2 selects "QX320"; other values select nothing.
    m_nPLCTypeIndex = m_nPLCType >= 1 && m_nPLCType <= 3 ? m_nPLCType - 1 : -1;
}

bool CCommGPRSSet::CheckPassword() const
{
    if (m_strPassword.size() != 8) return false;
    // The alternative counts only at exactly 8 characters, so an empty one never matches.
    if (m_strAlternative.size() == 8 && m_strPassword == m_strAlternative) return true;
    // "12345678" passes here, while "1234567" has already failed the length test and "1234567a"
    // fails on its last character.
    return std::all_of(m_strPassword.begin(), m_strPassword.end(), [](char c) { return c >= '0' && c <= '9'; });
}

CCommGPRSSet::EnumEnd CCommGPRSSet::OnOK()
{
    platform::IPrompter& prompter = platform::g_fPrompter();
    // With no type selected, the type given to the constructor is kept.
    const int chosenType = m_nPLCTypeIndex >= 0 && m_nPLCTypeIndex < 3 ? m_nPLCTypeIndex + 1 : m_nPLCType;
    // The port is closed before the checks, so a refused password or port leaves the link closed
    // until a later OK opens it.
    m_link.CloseModbusSerialPort();
    if (!CheckPassword()) {
        m_nFocusField = k_nPasswordId;
        prompter.Warn("密码输入错误，请重新输入!");
        return EnumEnd::StayOpen;
    }
    m_link.Pause(100);
    if (!m_pRecord || m_nPortIndex < 0 || m_nPortIndex >= static_cast<int>(m_ports.Entries().size())) {
        prompter.Warn(g_fLoadString(62784));
        return EnumEnd::StayOpen;
    }
    const CSerialPortList::structEntry& port = m_ports.Entries()[m_nPortIndex];
    // The caller's record is changed before the open is tried and keeps the new port and station 1
    // even if that fails.
    m_pRecord->nPort = port.nPort;
    m_pRecord->nStation = 1;
    m_link.SelectSerialDevice(port.strDevice);
    if (!m_link.OpenModbusSerialPort(*m_pRecord)) {
        if (m_pChanged) *m_pChanged = 0;
        prompter.Warn("串口设置失败!");
        m_nPLCType = chosenType;
        // A failed open still closes the dialog; the 0 in the changed flag tells the caller about
        // it.
        return EnumEnd::Ok;
    }
    // Set as soon as the port is open, so it remains 1 when a register step below fails and the
    // dialog stays open.
    if (m_pChanged) *m_pChanged = 1;
    if (m_registers.WriteWords(kPasswordRegister, g_fPackTextWords(m_strPassword)) != 1) {
        prompter.Warn("串口设置成功,密码设置失败,型号设置失败，请重新设置!");
        return EnumEnd::StayOpen;
    }
    std::vector<uint16_t> words;
    // The empty test guards the access to words[0] below.
    if (m_registers.ReadWords(kModelRegister, 1, words) != 1 || words.empty()) {
        prompter.Warn("串口设置成功,密码设置成功,但型号读取失败!");
        return EnumEnd::StayOpen;
    }
    if (words[0] != 1 && words[0] != 2) {
        prompter.Warn("串口设置成功,密码设置成功,但读取的型号不能够识别!");
        return EnumEnd::StayOpen;
    }
    m_nModelWord = words[0];
    prompter.Inform("串口设置成功,密码设置成功,型号读取成功!");
    m_nPLCType = chosenType;
    return EnumEnd::Ok;
}
