/*
 * Keeps a fixed table of document templates, searched by file type; RegisterAll must run before a
 * lookup can succeed.
 */
#include "DocTemplateTable.h"

void CDocTemplateTable::RegisterAll()
{
    // Filling the table again would replace its entries under anyone holding a pointer from
    // GetDocTemplate.
    if (!m_templates.empty()) return;
    m_templates = {
        {7, 185, "CRefTblDoc", "CRefTblView", {}, {}, {}},
        {10, 185, "CUsageDoc", "CUsageView", {}, {}, {}},
        {4, 183, "CDBDoc", "CDBView", {}, {}, {}},
        {3, 184, "CGTableDoc", "CGTableView", {}, {}, {}},
        {0, 182, "CInstructionListDoc", "CInstructionListView", {}, {}, {}},
        {1, 130, "CLadderDoc", "CLadderView", {}, {}, {}},
        {6, 186, "CMonTableDoc", "CMonTableView", {}, {}, {}},
        {2, 181, "CSFCDoc", "CSFCView", {}, {}, {}},
        {11, 418, "CLCDDoc", "CLCDView", {}, {}, {}},
    };
}

// Types without a row, such as 5, give null.
structDocTemplate* CDocTemplateTable::GetDocTemplate(int fileType)
{
    for (auto& t : m_templates)
        if (t.nFileType == fileType) return &t;
    return nullptr;
}
