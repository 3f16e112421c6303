#pragma once
// The GPRS module's serial link (dialog 30854 "串口配置") without widgets:
// the port, the PLC type and the configuration password. OK opens the Modbus
// link on the port with station 1, writes the password from D309 and reads
// the module's model word from D30.

#include "model/SettingsTypes.h"
#include "online/SerialPortList.h"

#include <string>
#include <vector>

class ILinkControl;
class IGPRSRegisters;

class CCommGPRSSet {
public:
    static const std::vector<std::string> k_aPLCTypes; // "QX310", "QX320", "其它厂家"
    static constexpr int k_nPasswordId = 1052;

    enum class EnumEnd { StayOpen, Ok };

    // alternativePassword: a setting of the IDE, 8 characters; "" accepts none.
    CCommGPRSSet(structMSerialInfo* record, std::string password, int* changed, int plcType, ILinkControl& link,
                 IGPRSRegisters& registers, std::string alternativePassword);

    // The port list with the record's port and the PLC type selected.
    void Init();
    const CSerialPortList& Ports() const { return m_ports; }

    int m_nPortIndex = -1;
    int m_nPLCTypeIndex = -1;
    std::string m_strPassword;

    // Exactly 8 decimal digits, or the configured alternative.
    bool CheckPassword() const;
    EnumEnd OnOK();
    // After OK: the PLC type chosen (1 to 3) and the model word read (1 JNV, 2 XNV).
    int PLCType() const { return m_nPLCType; }
    int ModelWord() const { return m_nModelWord; }
    int FocusField() const { return m_nFocusField; }

private:
    structMSerialInfo* m_pRecord;
    int* m_pChanged;
    ILinkControl& m_link;
    IGPRSRegisters& m_registers;
    std::string m_strAlternative;
    CSerialPortList m_ports;
    int m_nPLCType = 0;
    int m_nModelWord = 0;
    int m_nFocusField = 0;
};
