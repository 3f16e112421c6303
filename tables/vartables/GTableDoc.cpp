#include "tables/vartables/GTableDoc.h"

#include "docview/EditorHost.h"
#include "model/DCenter.h"

CGTableDoc::CGTableDoc()
{
    m_table.m_fnDocumentModified = [this] {
        SetModifiedFlag(true);
        UpdateTitle();
    };
    m_table.m_fnIsKeyword = [](const std::string& word) {
        IEditorHost* host = g_fEditorHost();
        return host && host->IsKeyword(word);
    };
    m_table.m_fnProjectName = [] {
        IEditorHost* host = g_fEditorHost();
        return host ? host->ProjectName() : std::string();
    };
}

CDCenter* CGTableDoc::dataCenter() const
{
    IEditorHost* host = g_fEditorHost();
    return host ? host->DataCenter() : nullptr;
}

void CGTableDoc::BindTable()
{
    CDCenter* center = dataCenter();
    m_table.SetList(center ? center->GetGVTList() : nullptr);
    m_table.SetHardware(center ? center->GetHardwareLexer() : nullptr);
    m_table.SetTableNumber(m_nTableIndex < 0 ? 0 : m_nTableIndex);
    m_table.m_nFileID = m_nFileID;
    if (IEditorHost* host = g_fEditorHost()) {
        m_table.m_bMonitoring = host->IsMonitoring() == 1;
        m_table.m_bOnlineModify = host->IsOnlineModify();
    }
    m_table.FillGrid();
    m_table.OnEnterCell();
}

bool CGTableDoc::SetMonitorMode(bool on)
{
    m_table.m_bMonitoring = on;
    return true;
}

bool CGTableDoc::SetOnlineModifyMode(bool on)
{
    m_table.m_bOnlineModify = on;
    return true;
}

bool CGTableDoc::LoadFile(const std::string&)
{
    // Every table shares the one store the data centre read with the
    // project; it is not read again here, so that the unsaved edits of
    // another open table stay.
    CDCenter* center = dataCenter();
    if (!center) return false;
    BindTable();
    return true;
}

bool CGTableDoc::OnSaveDocument(const std::string& path)
{
    CDCenter* center = dataCenter();
    if (!center) return false;
    m_table.StoreGrid();
    return center->SaveGVTTable(path) != 0;
}
