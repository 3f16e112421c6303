#pragma once
// CCMCPage: the logic of the system-block page of communication modules:
// up to four modules, one per row (rows 1-4), each of a type the model
// offers, each with its settings. The page edits its own copies; OK checks
// them and writes the list back: the rows' modules in row order, empty rows
// leaving no gap, then any modules the list held beyond the four rows,
// unchanged. A stored list that cannot be read is kept aside, under its
// name with " (damaged)", when OK writes the new one.
//
// A CANopen module is a CANopen master configuration; the page holds the
// catalogue of EDS files its master sheet offers, read from the
// configuration folder each time a sheet opens.

#include "commcfg/EdsFolder.h"
#include "commcfg/modules/CommModals.h"
#include "model/ModCharacter.h"
#include "model/StringIds.h"
#include "sysblock/SysBlockPage.h"

#include <string>
#include <vector>

class CSysBlockData;
class IHWLexer;

class CCMCPage : public CSysBlockPage {
public:
    static constexpr int k_nRows = 4;

    static constexpr const char* k_strDamagedSuffix = " (damaged)";

    // block: the project's system block, which Load reads and Store writes;
    // hardware: the model's reader (the dialogs' D area); folders: where
    // the EDS files are (none: no EDS files).
    CCMCPage(const structModCharacter& features, CSysBlockData* block, IHWLexer* hardware,
             structEdsFolders folders = {});

    unsigned CaptionId() const override { return k_nIdsPageCommModules; }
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

    // The EDS files of the EDS folders, for a CANopen module's
    // master sheet: files not yet in the catalogue are read; the ones in it
    // stay as they are while the page lives, also when their file is gone.
    EdsFileMap& LoadEdsFiles();
    // What the last scan left out or named from a file name ("" when nothing),
    // told once.
    std::string TakeEdsNotice();
    EdsFileMap& EdsCatalogue() { return m_catalogue; }
    const structEdsFolders& EdsFolders() const { return m_folders; }
    // True when the stored list could not be read (Load shows empty rows).
    bool StoredListDamaged() const { return m_bDamaged; }

private:
    structModCharacter m_features;
    CSysBlockData* m_pBlock;
    IHWLexer* m_pHardware;
    structEdsFolders m_folders;
    EdsFileMap m_catalogue;
    structEdsScan m_scan;
    std::unique_ptr<CCommModalBase> m_rows[k_nRows];
    CCommModals m_beyond; // list entries past the fourth
    bool m_bDamaged = false;
    std::string m_strDamaged; // the unreadable stored list
};
