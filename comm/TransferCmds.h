#pragma once
// Transfers between the PC and the PLC: the download of one file of the
// download image, the upload of one file, the checksum of the PLC's
// program and the storage-card operations.

#include <string>

#include "CommRecords.h"
#include "VirtualCmd.h"

// Sends one file as long data; posts WM_USER+106 (result, code) to the window.
class CCmdDownload : public CVirtualCmd {
public:
    // The largest file the long data's 16-bit count can carry.
    static constexpr size_t kMaxFileSize = 0xFFFF;
    CCmdDownload(std::string path, EnumCmd code, platform::TargetId window, EnumExecuteMode mode,
                 EnumCommandLevel level);
    int Execute() override;
    int ExecCPP() override;
    int ExecModbus() override;
    platform::TargetId GetTransferWindow() const override { return m_window; }

private:
    std::string m_strPath;
    EnumCmd m_nCode;
    platform::TargetId m_window;
};

// Receives one file: the data of the reply frames, in order, make the file.
// Posts WM_USER+106 (result, code) to the window.
class CCmdUpload : public CVirtualCmd {
public:
    CCmdUpload(std::string path, EnumCmd code, platform::TargetId window, EnumExecuteMode mode,
               EnumCommandLevel level);
    int Execute() override;
    int ExecCPP() override;
    int ExecModbus() override;
    platform::TargetId GetTransferWindow() const override { return m_window; }

private:
    std::string m_strPath;
    EnumCmd m_nCode;
    platform::TargetId m_window;
};

// Reads the checksum of the PLC's program into the caller's record.
class CCmdProgramCheck : public CVirtualCmd {
public:
    CCmdProgramCheck(structProgramCheck* record, EnumCmd code, EnumExecuteMode mode, EnumCommandLevel level);
    int Execute() override;
    int ExecCPP() override;
    int ExecModbus() override;

private:
    structProgramCheck* m_pRecord;
    EnumCmd m_nCode;
    uint16_t m_wCheckSum = 0;
};

// Card to PLC (145), PLC to card (146), clear the card (147), with one argument byte.
class CCmdStorageCard : public CVirtualCmd {
public:
    CCmdStorageCard(EnumCmd code, uint8_t argument, EnumExecuteMode mode, EnumCommandLevel level);
    int Execute() override;
    int ExecCPP() override;
    int ExecModbus() override;

private:
    EnumCmd m_nCode;
    uint8_t m_nArgument;
};
