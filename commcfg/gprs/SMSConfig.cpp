/*
 * Moves the SMS alarm settings between the working copy and the strings that the edits show, so
 * that the working copy stays untouched until all fields have passed. Init fills the strings, the
 * caller changes them, and OnOK runs CheckInput before it converts anything back. A refusal
 * carries a control id from the table here, which lets the caller put the focus on the field at
 * fault. The group enable flags are derived last, from the values just written.
 */
#include "commcfg/gprs/SMSConfig.h"

#include "commcfg/gprs/GPRSFieldText.h"
#include "commcfg/gprs/GPRSSettings.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"

#include <charconv>
#include <vector>

namespace {

// Control ids of the groups: name, send count, trigger value, then (number, text) per row.
struct structGroupIds {
    int name, sendCount, trigger;
    int rows[kSMSRowCount][2];
};
// An id is 24 above the same id of the group before (send counts 63471, 63495, 63519), with one
// exception: group 0's name is 63621, not 63470. Ids therefore have to come from the table, not
// from arithmetic on the group index.
constexpr structGroupIds kGroupIds[kSMSGroupCount] = {
    {63621, 63471, 63472, {{63469, 63468}, {63474, 63473}, {63476, 63475}, {63478, 63477}, {63480, 63479}, {63482, 63481}}},
    {63494, 63495, 63496, {{63493, 63492}, {63498, 63497}, {63500, 63499}, {63502, 63501}, {63504, 63503}, {63506, 63505}}},
    {63518, 63519, 63520, {{63517, 63516}, {63522, 63521}, {63524, 63523}, {63526, 63525}, {63528, 63527}, {63530, 63529}}},
    {63542, 63543, 63544, {{63541, 63540}, {63546, 63545}, {63548, 63547}, {63550, 63549}, {63552, 63551}, {63554, 63553}}},
    {63566, 63567, 63568, {{63565, 63564}, {63570, 63569}, {63572, 63571}, {63574, 63573}, {63576, 63575}, {63578, 63577}}},
    {63590, 63591, 63592, {{63589, 63588}, {63594, 63593}, {63596, 63595}, {63598, 63597}, {63600, 63599}, {63602, 63601}}},
};

constexpr int kMaxSMSTextUnits = 5;

// Counts UTF-16 code units, not UTF-8 bytes: a common Chinese character is three bytes but one
// unit. A text that can't be converted yields SIZE_MAX, which is above any limit, so the caller's
// length test refuses it without a separate error path.
size_t utf16Units(const std::string& utf8)
{
    std::string bytes;
    if (!platform::g_fEncodeText(utf8, platform::EnumTextEncoding::Utf16LE, bytes)) return SIZE_MAX;
    return bytes.size() / 2;
}

} // namespace

// The id lookups index the table directly, so group and row must lie within kSMSGroupCount and
// kSMSRowCount.
int CSMSConfig::NameId(int group) { return kGroupIds[group].name; }
int CSMSConfig::SendCountId(int group) { return kGroupIds[group].sendCount; }
int CSMSConfig::TriggerValueId(int group) { return kGroupIds[group].trigger; }
int CSMSConfig::RowNumberId(int group, int row) { return kGroupIds[group].rows[row][0]; }
int CSMSConfig::RowTextId(int group, int row) { return kGroupIds[group].rows[row][1]; }

// Only the pointer is kept; Init and OnOK dereference it, so the configuration must outlive this
// object.
CSMSConfig::CSMSConfig(structSMSConfig* config, std::string defaultPassword)
    : m_pConfig(config), m_strDefaultPassword(std::move(defaultPassword))
{
}

// Overwrites whatever the fields held, so edits that OnOK has not yet taken are lost when it is
// called again.
void CSMSConfig::Init()
{
    m_strPassword = m_pConfig->password.strText;
    m_strTriggerElement = std::to_string(m_pConfig->triggerElement.nValue);
    for (int g = 0; g < kSMSGroupCount; ++g) {
        const structSMSGroup& group = m_pConfig->groups[g];
        structGroupFields& fields = m_Groups[g];
        fields.strName = group.name.strText;
        fields.strSendCount = std::to_string(group.sendCount.nValue);
        fields.strTriggerValue = std::to_string(group.triggerValue.nValue);
        for (int r = 0; r < kSMSRowCount; ++r) {
            fields.rowNumbers[r] = std::to_string(group.rowNumbers[r].nValue);
            fields.rowTexts[r] = group.rowTexts[r].strText;
        }
    }
}

std::string CSMSConfig::PasswordHint() const
{
    return "提示：8个数字，默认为“" + m_strDefaultPassword + "”";
}

// Returns the first refusal only, so the order of the checks decides which message and field the
// user sees. Numbers and the password length come first, then the full password rule, and last the
// texts, which also have to be compared with one another.
std::optional<CSMSConfig::structRefusal> CSMSConfig::CheckInput() const
{
    long value = 0;
    // The single-field limits, in the order of the controls.
    if (!g_fParseGPRSNumber(m_strTriggerElement, 1000, 1099, value))
        return structRefusal{g_fGPRSRangeMessage(1000, 1099), k_nTriggerElementId};
    // The password is tested in two places. More than eight characters are refused here, ahead of
    // the groups' numbers; other breaches of the password rule come up only after all those
    // numbers have passed. Both use the same message and field.
    if (platform::g_fCharacterCount(m_strPassword) > 8)
        return structRefusal{g_fLoadString(62842), k_nPasswordId};
    for (int g = 0; g < kSMSGroupCount; ++g) {
        const structGroupFields& fields = m_Groups[g];
        if (!g_fParseGPRSNumber(fields.strSendCount, 0, 3, value)) return structRefusal{g_fGPRSRangeMessage(0, 3), SendCountId(g)};
        if (!g_fParseGPRSNumber(fields.strTriggerValue, 0, 65535, value))
            return structRefusal{g_fGPRSRangeMessage(0, 65535), TriggerValueId(g)};
        for (int r = 0; r < kSMSRowCount; ++r)
            if (!g_fParseGPRSNumber(fields.rowNumbers[r], 0, 65535, value))
                return structRefusal{g_fGPRSRangeMessage(0, 65535), RowNumberId(g, r)};
    }
    if (!g_fIsGPRSPassword(m_strPassword)) return structRefusal{g_fLoadString(62842), k_nPasswordId};

    // Every text in the order the module's menu lists them; names and rows share one list.
    std::vector<std::pair<const std::string*, int>> texts;
    for (int g = 0; g < kSMSGroupCount; ++g) texts.emplace_back(&m_Groups[g].strName, NameId(g));
    // Group 0's rows go in from last to first, unlike those of the other groups. This shows in
    // duplicates, where the later entry is blamed: if rows 0 and 5 of group 0 hold the same text,
    // the refusal points to row 0.
    for (int r = kSMSRowCount - 1; r >= 0; --r) texts.emplace_back(&m_Groups[0].rowTexts[r], RowTextId(0, r));
    for (int g = 1; g < kSMSGroupCount; ++g)
        for (int r = 0; r < kSMSRowCount; ++r) texts.emplace_back(&m_Groups[g].rowTexts[r], RowTextId(g, r));
    std::vector<std::string> seen;
    for (const auto& [text, field] : texts) {
        // A text must fit the module's five code units and the code page of the ".net" file.
        if (utf16Units(*text) > kMaxSMSTextUnits || !platform::g_fUtf8ToGbk(*text))
            return structRefusal{"字符输入不合法，请重新输入!", field};
        // Empty texts never count as duplicates, so any number of names and rows may stay blank.
        if (text->empty()) continue;
        for (const std::string& earlier : seen)
            if (earlier == *text) return structRefusal{"字符输入重复，请重新输入!", field};
        seen.push_back(*text);
    }
    return std::nullopt;
}

bool CSMSConfig::OnOK()
{
    if (auto refusal = CheckInput()) {
        // Set on a refusal only; after a successful OnOK it still holds the field of an earlier
        // refusal, or 0.
        m_nFocusField = refusal->nField;
        platform::g_fPrompter().Message(refusal->strMessage, platform::EnumPromptIcon::Warning,
                                        platform::EnumPromptButtons::Ok);
        return false;
    }
    // The conversion status is not looked at, because CheckInput has already accepted these
    // strings. The largest limit there is 65535, which fits int32_t.
    auto number = [](const std::string& text) {
        long value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return static_cast<int32_t>(value);
    };
    m_pConfig->password.strText = m_strPassword;
    m_pConfig->triggerElement.nValue = number(m_strTriggerElement);
    for (int g = 0; g < kSMSGroupCount; ++g) {
        structSMSGroup& group = m_pConfig->groups[g];
        const structGroupFields& fields = m_Groups[g];
        group.name.strText = fields.strName;
        group.sendCount.nValue = number(fields.strSendCount);
        group.triggerValue.nValue = number(fields.strTriggerValue);
        for (int r = 0; r < kSMSRowCount; ++r) {
            group.rowNumbers[r].nValue = number(fields.rowNumbers[r]);
            group.rowTexts[r].strText = fields.rowTexts[r];
        }
    }
    // Has to follow the loop, since it reads the values from the working copy and not from the
    // edit strings.
    UpdateGroupFlags(*m_pConfig);
    return true;
}

void CSMSConfig::UpdateGroupFlags(structSMSConfig& config)
{
    for (structSMSGroup& group : config.groups) {
        // The old enable flag plays no part. A group with a send count of 1 and nothing else gets
        // 1; one with blank texts and zeros throughout gets 0.
        bool empty = group.name.strText.empty() && group.sendCount.nValue == 0 && group.triggerValue.nValue == 0;
        for (int r = 0; r < kSMSRowCount; ++r)
            empty = empty && group.rowNumbers[r].nValue == 0 && group.rowTexts[r].strText.empty();
        group.enable.nValue = empty ? 0 : 1;
    }
}
