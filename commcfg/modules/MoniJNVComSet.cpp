#include "commcfg/modules/MoniJNVComSet.h"

#include "commcfg/ports/RangeCheck.h"
#include "defs/HWLexer.h"

namespace {

// The order OK checks the entries in.
constexpr int k_checkOrder[] = {0, 1, 4, 5, 6, 7, 3, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

CMoniJNVComSet::CMoniJNVComSet(CCommJNV& module, IHWLexer* hardware) : m_module(module)
{
    unsigned first = 0, last = 0, numberSystem = 10;
    if (hardware && hardware->GetAddressLimitByName("D", 10, first, last, numberSystem) && first <= last) {
        m_nFirstD = first;
        m_nLastD = last;
    }
    // The stored registers are shown whether or not the model is known.
    for (int i = 0; i < k_nEntries; ++i)
        if (i != k_nLoopback && module.m_Items[i].Used)
            strEntry[i] = std::to_string(static_cast<uint16_t>(module.m_Items[i].Value));
    nLoopback = module.m_Items[k_nLoopback].Value == 1 ? 1 : 0;
    if (module.m_Serial.bySecond) {
        strBlockFirst = std::to_string(module.m_Serial.wFirst);
        strBlockCount = std::to_string(module.m_Serial.wSecond);
    }
}

std::string CMoniJNVComSet::BlockLastText() const
{
    const std::optional<long> first = g_fPageNumber(strBlockFirst), count = g_fPageNumber(strBlockCount);
    return first && count ? std::to_string(*first + *count - 1) : std::string();
}

std::string CMoniJNVComSet::BlockEndLabel() const
{
    const std::optional<long> count = g_fPageNumber(strBlockCount);
    return "#" + std::to_string(count ? *count + 1009 : 1199);
}

std::optional<structPageError> CMoniJNVComSet::OnOK()
{
    long values[k_nEntries] = {};
    for (int i : k_checkOrder)
        if (!IsBlank(strEntry[i]))
            if (auto refused = g_fCheckRange(strEntry[i], m_nFirstD, m_nLastD, i, values[i], 62884))
                return refused;
    long first = 0, count = 0;
    // The longest block, 190 registers, must fit below the area's end.
    if (!IsBlank(strBlockFirst))
        if (auto refused = g_fCheckRange(strBlockFirst, m_nFirstD, m_nLastD - (k_nMaxBlock - 1), FIELD_BLOCKFIRST,
                                         first, 62884))
            return refused;
    if (!IsBlank(strBlockCount))
        if (auto refused = g_fCheckRange(strBlockCount, 1, k_nMaxBlock, FIELD_BLOCKCOUNT, count, 62884))
            return refused;
    CCommJNV copy = m_module;
    for (int i = 0; i < k_nEntries; ++i) {
        if (i == k_nLoopback)
            continue;
        // An emptied entry is no longer used and keeps its old register.
        copy.m_Items[i].Used = IsBlank(strEntry[i]) ? 0 : 1;
        if (!IsBlank(strEntry[i]))
            copy.m_Items[i].Value = static_cast<int16_t>(static_cast<uint16_t>(values[i]));
    }
    copy.m_Items[k_nLoopback].Used = 1;
    copy.m_Items[k_nLoopback].Value = static_cast<int16_t>(nLoopback == 1 ? 1 : 0);
    copy.m_Serial.bySecond = 0;
    copy.m_Serial.wFirst = 0;
    if (!IsBlank(strBlockCount)) {
        copy.m_Serial.bySecond = 1;
        copy.m_Serial.wSecond = static_cast<uint16_t>(count);
        copy.m_Serial.wFirst = static_cast<uint16_t>(first);
    }
    m_module = copy;
    return std::nullopt;
}
