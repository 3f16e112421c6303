/*
 * Keeps the cross-reference table on the project's current records: opening, refreshing, the
 * symbol switch and a rebuild each fetch the record pointer again, then let ShowNames rename and
 * refill.
 */
#include "tables/xref/RefTblDoc.h"

#include "tables/xref/XRefHost.h"

CRefTblDoc::CRefTblDoc()
{
    m_table.m_fnGotoLocation = g_fGotoRecordLocation;
    // The pointer is fetched only after the rebuild, so ShowNames never refills from the earlier
    // one.
    m_table.m_fnRebuildCrossReference = [this] {
        g_fRebuildXRef();
        m_table.SetRefData(g_fXRefData());
        m_table.ShowNames(g_fXRefGlobals(), g_fXRefShowSymbol());
    };
}

void CRefTblDoc::BindTable()
{
    m_table.SetRefData(g_fXRefData());
    m_table.m_nFileID = m_nFileID;
    m_table.ShowNames(g_fXRefGlobals(), g_fXRefShowSymbol());
}

void CRefTblDoc::SetShowSymbol(bool symbols)
{
    m_table.SetRefData(g_fXRefData());
    m_table.ShowNames(g_fXRefGlobals(), symbols ? 1 : 0);
}

bool CRefTblDoc::LoadFile(const std::string&)
{
    BindTable();
    return true;
}
