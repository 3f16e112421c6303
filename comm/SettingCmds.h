#pragma once
// Password checks and changes, the storage card's passwords, the PLC port's
// baud rate and the raw extension exchanges.

#include <string>

#include "VirtualCmd.h"

// Sends a password (or a text of the handheld operation box) for the PLC to
// accept: 1, or 5 when the PLC refuses it.
class CCmdCheckPasswd : public CVirtualCmd {
public:
    CCmdCheckPasswd(EnumCmd code, std::string text, EnumExecuteMode mode, EnumCommandLevel level);
    int Execute() override;
    int ExecCPP() override;
    int ExecModbus() override;
    // The request data: the text's bytes, or 8 zero bytes for an empty text.
    static bool BuildData(const std::string& text, std::vector<uint8_t>& data);

private:
    EnumCmd m_nCode;
    std::string m_strText;
};

class CCmdSettingPasswd : public CVirtualCmd {
public:
    CCmdSettingPasswd(EnumCmd code, std::string oldText, std::string newText, EnumExecuteMode mode,
                      EnumCommandLevel level);
    int Execute() override;
    int ExecCPP() override;
    int ExecModbus() override;
    // The old text's length byte, the old text, the new text (an empty text as 8 zero bytes).
    static bool BuildData(const std::string& oldText, const std::string& newText, std::vector<uint8_t>& data);

private:
    EnumCmd m_nCode;
    std::string m_strOld;
    std::string m_strNew;
};

// The storage card's upload (148) or download (149) password; frame protocol only.
class CCmdSettingCardPsw : public CVirtualCmd {
public:
    CCmdSettingCardPsw(EnumCmd code, std::string text, EnumExecuteMode mode, EnumCommandLevel level);
    int Execute() override;
    int ExecCPP() override;
    int ExecModbus() override;

private:
    EnumCmd m_nCode;
    std::string m_strText;
};

// The PLC port's baud rate as a 16-bit value (115200 goes as 49664); frame protocol only.
class CCmdSettingSerial : public CVirtualCmd {
public:
    CCmdSettingSerial(uint16_t baud, EnumExecuteMode mode, EnumCommandLevel level);
    int Execute() override;
    int ExecCPP() override;
    int ExecModbus() override;

private:
    uint16_t m_wBaud;
};

// Extension exchange (139): the caller's bytes out, the reply's data into
// the caller's buffer, which holds 240 bytes. Frame protocol only.
class CCmdExtendComm : public CVirtualCmd {
public:
    CCmdExtendComm(uint8_t* buffer, uint16_t length, EnumExecuteMode mode, EnumCommandLevel level);
    int Execute() override;
    int ExecCPP() override;
    int ExecModbus() override;

private:
    uint8_t* m_pBuffer;
    std::vector<uint8_t> m_send;
    std::vector<uint8_t> m_reply;
};

// Extension receive (140): the reply's data into the caller's 240-byte buffer.
class CCmdExtendCommRev : public CVirtualCmd {
public:
    CCmdExtendCommRev(uint8_t* buffer, EnumExecuteMode mode, EnumCommandLevel level);
    int Execute() override;
    int ExecCPP() override;
    int ExecModbus() override;

private:
    uint8_t* m_pBuffer;
    std::vector<uint8_t> m_reply;
};
