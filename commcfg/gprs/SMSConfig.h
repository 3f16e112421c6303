#pragma once
// The SMS alarm configuration (dialog 458 "SMS配置") without widgets: the SMS
// password, the trigger element and six alarm groups, each with a name, a
// send count, a trigger value and six rows of an element number and a text.
// The fields hold what the edits show; OK checks them all and only then
// writes the working copy of the SMS part.

#include "commcfg/gprs/GPRSConfigData.h"

#include <array>
#include <optional>
#include <string>

class CSMSConfig {
public:
    static constexpr int k_nTriggerElementId = 63465;
    static constexpr int k_nPasswordId = 63410;
    static int NameId(int group);
    static int SendCountId(int group);
    static int TriggerValueId(int group);
    static int RowNumberId(int group, int row);
    static int RowTextId(int group, int row);

    struct structGroupFields {
        std::string strName, strSendCount, strTriggerValue;
        std::array<std::string, kSMSRowCount> rowNumbers, rowTexts;
    };
    struct structRefusal {
        std::string strMessage;
        int nField = 0;
    };

    // The working copy stays the caller's.
    CSMSConfig(structSMSConfig* config, std::string defaultPassword);

    // The fields from the working copy.
    void Init();
    // "提示：8个数字，默认为“…”" with the configured default.
    std::string PasswordHint() const;

    std::optional<structRefusal> CheckInput() const;
    // Checks; a refusal is shown through the prompter and its field kept in
    // FocusField(). On success the working copy takes the fields and the groups' enable flags.
    bool OnOK();
    int FocusField() const { return m_nFocusField; }

    std::string m_strPassword;
    std::string m_strTriggerElement;
    std::array<structGroupFields, kSMSGroupCount> m_Groups;

    // A group is enabled unless it is empty altogether.
    static void UpdateGroupFlags(structSMSConfig& config);

private:
    structSMSConfig* m_pConfig;
    std::string m_strDefaultPassword;
    int m_nFocusField = 0;
};
