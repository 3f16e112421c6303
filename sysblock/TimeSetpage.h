#pragma once
// CTimeSetpage: the page "设置时间": watchdog time, constant scan time and,
// for models with a battery, the power-loss detection time (ms).

#include "model/StringIds.h"
#include "sysblock/SysBlockPage.h"

#include <string>

class CTimeSetpage : public CSysBlockPage {
public:
    enum EnumField { FIELD_POWERLOSS = 0, FIELD_WATCHDOG = 1, FIELD_CONSTSCAN = 2 };

    explicit CTimeSetpage(bool batterySupport) : m_bBattery(batterySupport) {}

    unsigned CaptionId() const override { return k_nIdsPageSetTime; }
    std::set<EnumSysBlockPart> Parts() const override;
    void Load(const structSysBlockInfo& info) override;
    std::optional<structPageError> Validate() const override;
    void Store(structSysBlockInfo& info) const override;
    void Defaults() override;

    const std::string& Text(int field) const { return m_texts[field]; }
    void SetText(int field, const std::string& text) { m_texts[field] = text; }
    // The power-loss row is shown only for models with a battery.
    bool PowerLossShown() const { return m_bBattery; }
    static void Range(int field, int& low, int& high);

private:
    bool m_bBattery;
    std::string m_texts[3];
};
