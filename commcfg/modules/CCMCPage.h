#pragma once
// CCMCPage: the logic of the system-block page of communication modules:
// up to four modules, one per row (rows 1-4), each of a type the model
// offers, each with its settings. The page edits its own copies; OK checks
// them and writes the list back: the rows' modules in row order, empty rows
// leaving no gap, then any modules the list held beyond the four rows,
// unchanged.

#include "commcfg/modules/CommModals.h"
#include "model/ModCharacter.h"
#include "sysblock/SysBlockPage.h"

#include <string>
#include <vector>

class CSysBlockData;
class IHWLexer;

class CCMCPage : public CSysBlockPage {
public:
    static constexpr int k_nRows = 4;

    // block: the project's system block, which Load reads and Store writes;
    // hardware: the model's reader (the Profibus dialog's D area).
    CCMCPage(const structModCharacter& features, CSysBlockData* block, IHWLexer* hardware);

    unsigned CaptionId() const override { return 63357; }
    std::set<EnumSysBlockPart> Parts() const override { return {}; }
    void Load(const structSysBlockInfo& info) override;
    std::optional<structPageError> Validate() const override;
    void Store(structSysBlockInfo& info) const override;
    void Defaults() override {}

    // The type texts of the types a row can take, in list order.
    std::vector<std::string> TypeList() const;
    static std::string TypeText(uint16_t type);
    // A row (1-4) takes the type of a list text: a new module with that
    // type's defaults replaces the row's module; "" (or a text of no type)
    // empties the row.
    void SetRowType(int row, const std::string& text);
    CCommModalBase* Module(int row) const;
    IHWLexer* Hardware() const { return m_pHardware; }
    const structModCharacter& Features() const { return m_features; }

private:
    structModCharacter m_features;
    CSysBlockData* m_pBlock;
    IHWLexer* m_pHardware;
    std::unique_ptr<CCommModalBase> m_rows[k_nRows];
    CCommModals m_beyond; // list entries past the fourth
};
