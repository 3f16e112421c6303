#pragma once
// CgaojishezhiPage: the advanced settings page "高级设置": four switches of
// the PLC's run-time behaviour, one bit each of the switch byte.

#include "model/StringIds.h"
#include "sysblock/SysBlockPage.h"

class CgaojishezhiPage : public CSysBlockPage {
public:
    enum EnumSwitch : uint8_t {
        SWITCH_NO_BATTERY = 0x01,
        SWITCH_KEEP_ELEMENTS = 0x04,
        SWITCH_DATA_BLOCK = 0x08,
        SWITCH_NO_FORMAT = 0x10,
    };

    CgaojishezhiPage(bool batterySupport, bool formatForbid) : m_bBattery(batterySupport), m_bFormat(formatForbid) {}

    unsigned CaptionId() const override { return k_nIdsPageAdvanced; }
    std::set<EnumSysBlockPart> Parts() const override { return {SBPART_ADVANCED}; }
    void Load(const structSysBlockInfo& info) override;
    void Store(structSysBlockInfo& info) const override;
    void Defaults() override { m_bySwitch = 0; }

    bool Checked(EnumSwitch which) const { return m_bySwitch & which; }
    void SetChecked(EnumSwitch which, bool on);
    // The no-battery and formatting switches exist only where the model has them.
    bool Offered(EnumSwitch which) const;

private:
    bool m_bBattery;
    bool m_bFormat;
    uint8_t m_bySwitch = 0;
};
