/*
 * Holds the filter constants as text between Load and Store, with the model's filter kind deciding
 * which groups count and whether they are list entries or typed numbers. Validate must pass before
 * Store, which turns text that is not a number into 0.
 */
#include "sysblock/InFiPage.h"

#include <algorithm>

namespace {
constexpr unsigned k_nMsgEmpty = 62991; // 滤波常数不能为空
constexpr unsigned k_nMsgRange = 62828; // 请输入一个在%d和%d之间的整数
constexpr int k_nEditHigh = 60;
} // namespace

std::set<EnumSysBlockPart> CInFiPage::Parts() const
{
    if (m_nKind >= 1 && m_nKind <= 4)
        return {SBPART_INPUTFILTER};
    return {};
}

bool CInFiPage::GroupUsed(int field) const
{
    if (m_nKind < 1 || m_nKind > 4)
        return false;
    // Group 1 is used by all four kinds, group 2 only by kinds 1 and 4.
    return field == FIELD_GROUP1 || m_nKind == 1 || m_nKind == 4;
}

std::vector<std::string> CInFiPage::Entries() const
{
    // The constant is one byte: the list offers only what the record can hold.
    if (m_nKind == 1)
        return {"0", "2", "4", "8", "16", "32", "64"};
    if (m_nKind == 3)
        return {"0", "2", "4", "8", "16", "32", "64", "128"};
    return {};
}

void CInFiPage::Load(const structSysBlockInfo& info)
{
    const int stored[2] = {info.InputFilter.byGroup1, info.InputFilter.byGroup2};
    const std::vector<std::string> entries = Entries();
    for (int field : {FIELD_GROUP1, FIELD_GROUP2}) {
        m_texts[field].clear();
        if (!GroupUsed(field))
            continue;
        const std::string text = std::to_string(stored[field]);
        // An edit shows the stored byte even when it is out of range: 200 appears as "200", and
        // Validate then refuses it.
        if (!IsList()) {
            m_texts[field] = text;
            continue;
        }
        // The stored constant itself, never another entry that merely begins like it.
        if (std::find(entries.begin(), entries.end(), text) != entries.end())
            m_texts[field] = text;
    }
}

void CInFiPage::Defaults()
{
    for (int field : {FIELD_GROUP1, FIELD_GROUP2})
        if (GroupUsed(field))
            m_texts[field] = IsList() ? "8" : "10";
}

std::optional<structPageError> CInFiPage::Validate() const
{
    for (int field : {FIELD_GROUP1, FIELD_GROUP2}) {
        if (!GroupUsed(field))
            continue;
        const std::optional<long> v = g_fPageNumber(m_texts[field]);
        if (m_texts[field].find_first_not_of(" \t") == std::string::npos)
            return structPageError{k_nMsgEmpty, {}, field};
        // List text must equal an entry exactly; anything else is reported as if nothing had been
        // chosen.
        if (IsList()) {
            const std::vector<std::string> entries = Entries();
            if (std::find(entries.begin(), entries.end(), m_texts[field]) == entries.end())
                return structPageError{k_nMsgEmpty, {}, field};
        } else if (!v || *v < 0 || *v > k_nEditHigh) {
            return structPageError{k_nMsgRange, {0, k_nEditHigh}, field};
        }
    }
    return std::nullopt;
}

void CInFiPage::Store(structSysBlockInfo& info) const
{
    // An unknown kind leaves the record's filter bytes as they were.
    if (m_nKind < 1 || m_nKind > 4)
        return;
    // After Validate the value is at most 128 for a list and 60 for an edit, so the cast to one
    // byte loses nothing.
    auto value = [&](int field) { return static_cast<uint8_t>(g_fPageNumber(m_texts[field]).value_or(0)); };
    info.InputFilter.byGroup1 = value(FIELD_GROUP1);
    info.InputFilter.byGroup2 = GroupUsed(FIELD_GROUP2) ? value(FIELD_GROUP2) : 0;
}
