#include "sysblock/TimeSetpage.h"

namespace {
constexpr unsigned k_nMsgNumber = 62884;   // 请输入一个%d~%d之间的整数
constexpr unsigned k_nMsgScanOver = 62698; // “恒定扫描时间”不能大于“看门狗的定时时间”，请重新输入
} // namespace

void CTimeSetpage::Range(int field, int& low, int& high)
{
    switch (field) {
    case FIELD_POWERLOSS: low = 10; high = 100; break;
    case FIELD_WATCHDOG: low = 100; high = 1000; break;
    default: low = 0; high = 1000; break;
    }
}

std::set<EnumSysBlockPart> CTimeSetpage::Parts() const
{
    if (m_bBattery)
        return {SBPART_WATCHDOG, SBPART_CONSTSCAN, SBPART_POWERLOSS};
    return {SBPART_WATCHDOG, SBPART_CONSTSCAN};
}

void CTimeSetpage::Load(const structSysBlockInfo& info)
{
    // The stored power-loss time is shown as it is, for every model.
    m_texts[FIELD_POWERLOSS] = std::to_string(info.PowerLoss.wValue);
    m_texts[FIELD_WATCHDOG] = std::to_string(info.Watchdog.wValue);
    m_texts[FIELD_CONSTSCAN] = std::to_string(info.ConstScan.wValue);
}

void CTimeSetpage::Defaults()
{
    m_texts[FIELD_CONSTSCAN] = "0";
    m_texts[FIELD_WATCHDOG] = "200";
    if (m_bBattery)
        m_texts[FIELD_POWERLOSS] = "10";
}

std::optional<structPageError> CTimeSetpage::Validate() const
{
    long values[3] = {};
    for (int field : {FIELD_POWERLOSS, FIELD_WATCHDOG, FIELD_CONSTSCAN}) {
        if (field == FIELD_POWERLOSS && !m_bBattery)
            continue;
        int low = 0, high = 0;
        Range(field, low, high);
        const std::optional<long> v = g_fPageNumber(m_texts[field]);
        if (!v || *v < low || *v > high)
            return structPageError{k_nMsgNumber, {low, high}, field};
        values[field] = *v;
    }
    if (values[FIELD_CONSTSCAN] > values[FIELD_WATCHDOG])
        return structPageError{k_nMsgScanOver, {}, FIELD_CONSTSCAN};
    return std::nullopt;
}

void CTimeSetpage::Store(structSysBlockInfo& info) const
{
    auto value = [&](int field) { return static_cast<uint16_t>(g_fPageNumber(m_texts[field]).value_or(0)); };
    if (m_bBattery)
        info.PowerLoss.wValue = value(FIELD_POWERLOSS);
    info.Watchdog.wValue = value(FIELD_WATCHDOG);
    info.ConstScan.wValue = value(FIELD_CONSTSCAN);
}
