#include "tables/xref/UsageDoc.h"

#include "tables/xref/XRefHost.h"

CUsageDoc::CUsageDoc()
{
    m_table.m_fnGotoLocation = g_fGotoRecordLocation;
    m_table.m_fnRebuildCrossReference = [this] {
        g_fRebuildXRef();
        BindTable();
    };
}

void CUsageDoc::BindTable() { m_table.SetRefData(g_fXRefData()); }

void CUsageDoc::RefreshAll()
{
    BindTable();
    m_table.FillFiltered();
}

bool CUsageDoc::LoadFile(const std::string&)
{
    // The records are the data centre's, read with the project.
    BindTable();
    return true;
}
