#include "commcfg/canopen/CanOpenMasterSheet.h"

#include "model/DCenter.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"

CCanOpenMasterSheet::CCanOpenMasterSheet(CCommCanOpen& config, EdsCatalogue& catalogue, IHWLexer* hwLexer,
                                         CDCenter* dataCentre, const structEdsFolders& edsFolders,
                                         CCanNetWorkpage::FnAdoptEds adopt)
    : m_sheet(&config, catalogue, hwLexer), m_network(m_sheet, edsFolders, std::move(adopt)),
      m_mapping(m_sheet), m_symbols(m_sheet, hwLexer), m_pDataCentre(dataCentre)
{
    m_network.OnInitDialog();
    m_mapping.OnInitDialog();
}

bool CCanOpenMasterSheet::Ok(int& failedPage, int& faultyRow)
{
    failedPage = -1;
    faultyRow = 0;
    if (!m_network.OnOK()) {
        failedPage = PAGE_NETWORK;
        return false;
    }
    int row = 0;
    if (!m_sheet.Ok(row)) {
        failedPage = PAGE_SYMBOLS;
        faultyRow = row;
        return false;
    }
    if (m_pDataCentre) m_pDataCentre->SetModifyFlag(true);
    if (m_symbols.GlobalsRequested()) AddGlobals();
    return true;
}

void CCanOpenMasterSheet::AddGlobals()
{
    if (!m_pDataCentre) return;
    m_symbols.FillSymbolGrid();
    CGVTList* list = m_pDataCentre->GetGVTList();
    for (const CGVTItem& item : m_symbols.MakeGlobals()) list->Add(item);
    list->CheckAddressUnique();
    if (!m_bSaveGlobals) return;
    if (m_pDataCentre->SaveGVTTable("")) {
        platform::g_fPrompter().Inform(g_fLoadString(63342));
    } else {
        // The variables stay in the project; they are saved with it.
        platform::g_fPrompter().Warn(g_fLoadString(63093) + "\n" + m_pDataCentre->GetLastError());
    }
}
