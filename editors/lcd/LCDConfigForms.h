#pragma once
// The logic of the LCD configuration sheet (parameter page and password
// page) and of the panel key dialog. Each form shows a record's values as
// fields, checks what was entered and, on OK, encodes the fields back. The
// sheet checks both pages before it stores anything and keeps the password
// levels on the page until OK, so Cancel leaves the record as it was. The
// Qt dialogs (LCDConfigDialogs.h) are views over these.

#include "editors/lcd/LCDBoxForms.h"
#include "model/LCDCfgData.h"

#include <string>
#include <utility>
#include <vector>

// A screen the combos offer: its caption and ID.
struct structLCDScreenChoice {
    std::string strCaption;
    int nScreenID = 0;
};

class CLCDInfoSetForm {
public:
    enum {
        FIELD_START = 1314, FIELD_DEFAULT = 1030, FIELD_STAY = 1037, FIELD_RETURN = 1038, FIELD_HOLD = 1039,
        FIELD_EDIT_WAIT = 1040, FIELD_ALARM_DELAY = 1041, FIELD_RUN_LAMP = 1315, FIELD_ALARM_LAMP = 1316,
        FIELD_RECORD_D = 1052, FIELD_CONTROL_D = 1054
    };
    CLCDInfoSetForm(const CLCDCfgData& config, std::vector<structLCDScreenChoice> screens);
    const std::vector<structLCDScreenChoice>& Screens() const { return m_vecScreens; }
    // Stay 5 s, return 5 min, alarm delay 5 s, password hold 1 min, edit
    // wait 1 min, both lamps M100, record off with D100, control off with
    // D101; the screens stay as chosen.
    void SetDefaults();
    // Checks every field; stores nothing.
    bool Check(structLCDRefusal& refusal) const;
    // Stores the checked fields.
    void Store(CLCDCfgData& config) const;

    int m_nStart = -1, m_nDefault = -1; // index in Screens(), -1 none
    std::string m_strStay, m_strReturn, m_strHold, m_strEditWait, m_strAlarmDelay;
    int m_nRunKind = 0, m_nAlarmKind = 0; // 0 M, 1 SM
    std::string m_strRunLamp, m_strAlarmLamp;
    bool m_bRecord = false, m_bControl = false;
    std::string m_strRecordD, m_strControlD;

private:
    std::vector<structLCDScreenChoice> m_vecScreens;
};

class CLCDPwdSetForm {
public:
    enum { FIELD_PASSWORD = 1037, FIELD_ALARM_START = 1044, FIELD_ALARM_COUNT = 1045 };
    static constexpr const char* k_szUndefined = "未定义";
    explicit CLCDPwdSetForm(const CLCDCfgData& config);

    // "有" or "无" for level 1..3 as the page holds it.
    bool HasPassword(int level) const;
    // Sets the chosen level (0..2 in the level combo) from the two entries;
    // false with the message. The message of success is in `message` too.
    bool SetPassword(int levelIndex, const std::string& password, const std::string& repeat,
                     std::string& message);
    void ClearPassword(int level);

    // The rows for the start and count entered; false with the message
    // when they do not read or pass M2047.
    bool UpdateAlarmRows(std::string& message);
    // An alarm text edited in place: empty reads "未定义", cut to 24 bytes.
    void SetAlarmText(size_t row, const std::string& text);
    const std::vector<std::pair<std::string, std::string>>& Rows() const { return m_vecRows; }

    bool Check(structLCDRefusal& refusal) const;
    void Store(CLCDCfgData& config) const;

    std::string m_strAlarmStart, m_strAlarmCount;

private:
    std::array<CLCDCfgData::Password, CLCDCfgData::k_nPasswordLevels> m_byPwd{};
    std::vector<std::pair<std::string, std::string>> m_vecRows; // "M%d=ON", text
};

// The sheet: both pages checked, then both stored; true when stored.
bool g_fCommitLCDConfig(const CLCDInfoSetForm& info, const CLCDPwdSetForm& passwords, CLCDCfgData& config,
                        structLCDRefusal& refusal, int& page);

class CLCDKeyForm {
public:
    // Radio indices of the function group.
    enum { FUNC_NONE, FUNC_JUMP, FUNC_EDIT, FUNC_LOCK, FUNC_BIT, FUNC_ALARM };
    enum { FIELD_JUMP = 1029, FIELD_M = 1023 };
    CLCDKeyForm(std::string keyName, std::vector<structLCDScreenChoice> screens);
    // Decodes m_wKeyCode into the fields.
    void Init();

    const std::string& KeyName() const { return m_strKey; }
    std::string Heading() const { return m_strKey + "功能键设定"; }
    std::string NoneText() const;
    bool IsFunctionKey() const { return m_strKey == "F1" || m_strKey == "F2" || m_strKey == "F3"; }
    bool ScopeEnabled() const { return IsFunctionKey(); }
    bool EditEnabled() const { return !IsFunctionKey(); }
    bool JumpGroupEnabled() const { return m_nFunction == FUNC_JUMP; }
    bool BitGroupEnabled() const { return m_nFunction == FUNC_BIT; }
    bool MomentEnabled() const { return m_nFunction == FUNC_BIT && m_strKey != "SET"; }
    const std::vector<structLCDScreenChoice>& Screens() const { return m_vecScreens; }

    // Encodes the fields into m_wKeyCode; false with the message.
    bool OnOK(structLCDRefusal& refusal);

    uint16_t m_wKeyCode = 0;
    int m_nScope = 0;
    int m_nFunction = FUNC_NONE;
    int m_nJump = -1; // index in Screens()
    int m_nBitOperation = 0; // 0 set, 1 reset, 2 momentary, 3 toggle
    std::string m_strM = "0";

private:
    std::string m_strKey;
    std::vector<structLCDScreenChoice> m_vecScreens;
};
