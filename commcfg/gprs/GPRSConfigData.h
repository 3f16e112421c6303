#pragma once
// The complete configuration of the GPRS/SMS communication module: the serial
// settings the IDE reaches it with, the GPRS link parameters and the SMS alarm
// part. Every parameter is an item carrying its value together with the
// module registers that keep it. The record is saved to and loaded from
// ".net" files.

#include "model/SettingsTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum EnumGPRSParamKind : uint8_t { GPRS_KIND_TEXT = 0, GPRS_KIND_WORD = 1, GPRS_KIND_DWORD = 2 };

struct structGPRSParam {
    uint8_t nFlag = 0;
    uint8_t nKind = GPRS_KIND_WORD;
    int32_t nValue = 0;
    std::string strText;      // UTF-8 inside the program; GBK in files and registers
    uint16_t nFirstReg = 0;
    uint16_t nLastReg = 0;    // the length register of a text; 0 otherwise

    bool operator==(const structGPRSParam&) const = default;
};

// The indices of the 41 GPRS items.
enum EnumGPRSItem : int {
    GPRS_MODULE_ID = 0, GPRS_SIM_NUMBER, GPRS_MODULE_PASSWORD, GPRS_MODULE_KIND, GPRS_PLC_TYPE,
    GPRS_HW_VERSION, GPRS_SW_VERSION, GPRS_CFG_VERSION, GPRS_ADDRESS_MODE, GPRS_DOMAIN_NAME,
    GPRS_DOMAIN_PORT, GPRS_CENTRE_IP, GPRS_IP_PORT, GPRS_BACKUP_IP, GPRS_BACKUP_PORT, GPRS_APN,
    GPRS_IDLE_TIME, GPRS_RECONNECT, GPRS_LINK_MODE, GPRS_WAKE_UP, GPRS_SIGNAL_LIMIT, GPRS_HEARTBEAT,
    GPRS_HEARTBEAT_TEXT, GPRS_HEARTBEAT_PERIOD, GPRS_COVER_COUNT, GPRS_COVER_RECORD, GPRS_ANTENNA,
    GPRS_PHONE_NUMBER, GPRS_CADMIN, GPRS_CMA, GPRS_CMB, GPRS_CMC, GPRS_CMD, GPRS_UPGRADE_BAUD,
    GPRS_UPGRADE_DATABITS, GPRS_UPGRADE_PARITY, GPRS_UPGRADE_STOPBITS, GPRS_AUTO_EXIT, GPRS_WORD_D307,
    GPRS_WORD_D308, GPRS_CFG_PASSWORD,
    GPRS_ITEM_COUNT
};

constexpr int kSMSGroupCount = 6;
constexpr int kSMSRowCount = 6;

struct structSMSGroup {
    structGPRSParam name;
    structGPRSParam sendCount;
    structGPRSParam triggerValue;
    structGPRSParam enable;
    std::array<structGPRSParam, kSMSRowCount> rowNumbers;
    std::array<structGPRSParam, kSMSRowCount> rowTexts;

    bool operator==(const structSMSGroup&) const = default;
};

struct structSMSConfig {
    structGPRSParam password;
    structGPRSParam triggerElement;
    structGPRSParam wordD1004;
    std::array<structSMSGroup, kSMSGroupCount> groups;

    bool operator==(const structSMSConfig&) const = default;
};

// Base register of group g (0-based) and the register of its row k (0-based).
uint16_t g_fSMSGroupBase(int group);
uint16_t g_fSMSRowRegister(int group, int row);

// Copies the values and texts of the SMS part; kinds, flags and registers stay the target's.
void CopySMSConfig(const structSMSConfig& from, structSMSConfig& to);

class CGPRSConfigData {
public:
    static constexpr const char* k_strSignature = "SMSConfig001";
    static constexpr int k_nStoredItems = 139;

    // The defaults; the three passwords take `defaultPassword` (a setting of the IDE).
    explicit CGPRSConfigData(const std::string& defaultPassword);

    structMSerialInfo m_SerialInfo;
    std::array<structGPRSParam, GPRS_ITEM_COUNT> m_Items;
    structSMSConfig m_SMS;

    // The ".net" layout of the record.
    std::string Store() const;
    // Loads a ".net" image. An empty image changes nothing. On any error
    // (wrong signature, short or malformed data) the record is left exactly
    // as it was and `error` says why.
    bool Load(std::string_view bytes, std::string* error = nullptr);

    bool SaveFile(const std::string& path, std::string* error = nullptr) const;
    bool OpenFile(const std::string& path, std::string* error = nullptr);

    // The steps of a full write to and a full read from the module.
    static int GetDownloadSteps();
    static int GetUploadSteps();

    // The stored items in file order (item 4, the PLC type, is not stored).
    std::vector<structGPRSParam*> StoredItems();
    std::vector<const structGPRSParam*> StoredItems() const;
};

// The largest ".net" file that is read (a full record is a few kilobytes).
constexpr size_t kMaxNetFileBytes = 1u << 20;
