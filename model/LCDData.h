#pragma once
// LCD screens (FileType 11) and the LCD configuration (FileType 12).

#include "model/BaseData.h"
#include "model/LCDCfgData.h"
#include "model/LCDCtrl.h"

#include <array>
#include <memory>

#include <string>
#include <vector>

// One screen of the display: up to 32 boxes of each kind, in drawing (and
// hit-test) order, and the codes of its six panel keys (UP, SHIFT, DOWN,
// ESC, SET, ENT; 0 no operation). The screen owns its boxes.
class CLCDGraphData : public CBaseData {
public:
    CLCDGraphData() = default;
    CLCDGraphData(const CLCDGraphData&) = delete;
    CLCDGraphData& operator=(const CLCDGraphData&) = delete;

    int GetFileType() const override { return 11; }
    void Clear() override;
    // Recounts the boxes of each kind from m_arrCtrl.
    void CalCtrlNum();
    int CountOf(int kind) const { return kind >= 1 && kind <= 4 ? m_byCtrlNum[static_cast<size_t>(kind)] : 0; }

    uint8_t m_byScreenID = 1; // 1..255
    std::vector<std::unique_ptr<CCtrlBase>> m_arrCtrl;
    std::array<uint16_t, 6> m_wKey{};
    std::array<uint8_t, 5> m_byCtrlNum{}; // by kind 1..4

protected:
    const char* FormatTag() const override { return "LCDG"; }
    uint16_t FormatVersion() const override { return 2; }
    void WriteBody(platform::CByteWriter& w) const override;
    bool ReadBody(platform::CByteReader& r, uint16_t version, std::string& error) override;

private:
    bool ReadFirstForm(platform::CByteReader& r, std::string& error);
};

