#pragma once
// CInPtPage: the RUN input point page "输入点": the input whose rising edge
// starts the PLC when its mode switch is on ON and it is in STOP. Entry k of
// the list is bit k of the mask; the models with InputPoint0to17 offer
// X00-X17, the others X30-X35.

#include "model/StringIds.h"
#include "sysblock/SysBlockPage.h"

#include <string>
#include <vector>

class CInPtPage : public CSysBlockPage {
public:
    explicit CInPtPage(bool inputs0to17) : m_bLow(inputs0to17) {}

    unsigned CaptionId() const override { return k_nIdsPageInputPoint; }
    std::set<EnumSysBlockPart> Parts() const override { return {SBPART_RUNINPUT}; }
    void Load(const structSysBlockInfo& info) override;
    void Store(structSysBlockInfo& info) const override;
    void Defaults() override;

    std::vector<std::string> Entries() const;
    // "禁止输入点": no RUN input; the list is disabled meanwhile.
    bool NoInput() const { return m_bNoInput; }
    void SetNoInput(bool on) { m_bNoInput = on; }
    // The chosen entry, -1 for none.
    int Selection() const { return m_nSelection; }
    void Select(int entry) { m_nSelection = entry; }

private:
    bool m_bLow;
    bool m_bNoInput = true;
    int m_nSelection = 0;
};
