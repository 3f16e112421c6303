#include "DocTemplateTable.h"

#include "MDIDocBase.h"
#include "PlaceholderDoc.h"

#include <algorithm>

void CDocTemplateTable::RegisterAll()
{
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

structDocTemplate* CDocTemplateTable::GetDocTemplate(int fileType)
{
    for (auto& t : m_templates)
        if (t.nFileType == fileType) return &t;
    return nullptr;
}

std::string CDocTemplateTable::EditorOf(int fileType) const
{
    for (const auto& [type, id] : m_editors)
        if (type == fileType) return id;
    return {};
}

bool CDocTemplateTable::RegisterEditor(const structEditorFactory& factory)
{
    if (!factory.fnCreateDocument || !factory.fnCreateView || factory.fileTypes.empty()) return false;
    // Every type first: a refused registration attaches nothing.
    for (int type : factory.fileTypes)
        if (!GetDocTemplate(type) || !EditorOf(type).empty()
            || std::count(factory.fileTypes.begin(), factory.fileTypes.end(), type) != 1)
            return false;
    for (int type : factory.fileTypes) {
        structDocTemplate* docTemplate = GetDocTemplate(type);
        auto create = factory.fnCreateDocument;
        docTemplate->fnCreateDocument = [create, type] { return create(type); };
        docTemplate->fnCreateEditor = factory.fnCreateView;
        docTemplate->menus = factory.menus;
        m_editors.emplace_back(type, factory.strId);
    }
    return true;
}

std::unique_ptr<CMDIDocBase> g_fCreateTemplateDocument(const structDocTemplate& docTemplate)
{
    std::unique_ptr<CMDIDocBase> document;
    if (docTemplate.fnCreateDocument) document = docTemplate.fnCreateDocument();
    return document ? std::move(document) : g_fCreatePlaceholderDocument(docTemplate.nFileType);
}
