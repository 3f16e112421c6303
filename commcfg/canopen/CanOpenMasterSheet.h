#pragma once
// CCanOpenMasterSheet: the CANopen master sheet "CANopen配置" without its
// widgets: the sheet's logic over a private copy of the caller's
// configuration and its three pages, network, mapping and symbols. OK runs
// the network page's OK and the access-address check; only an accepted sheet
// writes the configuration back and, when the symbol page asked for them,
// adds its global variables to the project once and saves them.

#include "commcfg/canopen/CanMappage.h"
#include "commcfg/canopen/CanNetWorkpage.h"
#include "commcfg/canopen/CanSymPage.h"

class CDCenter;

class CCanOpenMasterSheet {
public:
    enum EnumPage { PAGE_NETWORK = 0, PAGE_MAPPING = 1, PAGE_SYMBOLS = 2 };

    // dataCentre: the project (null: no global variables are made).
    CCanOpenMasterSheet(CCommCanOpen& config, EdsCatalogue& catalogue, IHWLexer* hwLexer, CDCenter* dataCentre,
                        const structEdsFolders& edsFolders, CCanNetWorkpage::FnAdoptEds adopt = {});

    CCanOpenSheet& Sheet() { return m_sheet; }
    CCanNetWorkpage& Network() { return m_network; }
    CCanMappage& Mapping() { return m_mapping; }
    CCanSymPage& Symbols() { return m_symbols; }

    // False when the sheet stays open; failedPage tells the page to show
    // (-1 when the page itself showed the refusal) and faultyRow the symbol
    // grid's row to select (0 none).
    bool Ok(int& failedPage, int& faultyRow);
    void Cancel() { m_sheet.Cancel(); }
    // Whether the global variables it adds are saved at once (true); in a
    // project open read-only they stay for the project's next save.
    void SetSaveGlobals(bool save) { m_bSaveGlobals = save; }

private:
    void AddGlobals();

    CCanOpenSheet m_sheet;
    CCanNetWorkpage m_network;
    CCanMappage m_mapping;
    CCanSymPage m_symbols;
    CDCenter* m_pDataCentre;
    bool m_bSaveGlobals = true;
};
