#include "tables/montable/MonTableDoc.h"

#include "defs/InstLexer.h"
#include "docview/EditorHost.h"
#include "model/DCenter.h"
#include "model/SimpleDatas.h"

CMonTableDoc::CMonTableDoc()
{
    m_table.SetData(&m_data);
    m_table.SetLink(&m_hostLink);
    m_table.m_fnDocumentModified = [this] {
        SetModifiedFlag(true);
        UpdateTitle();
    };
    m_table.m_fnWatchListChanged = [this] { SetWatchListChanged(true); };
    m_table.m_fnShowSymbol = &CResourceCenter::IsShowSymbol;
    m_table.m_fnWatchColor = [] {
        const long color = CResourceCenter::m_pSimpleDatas
                               ? CResourceCenter::m_pSimpleDatas->GetNumber("clrLDWatchElem", 0xC0C0FF)
                               : 0xC0C0FF;
        return static_cast<uint32_t>(color) & 0xFFFFFFu;
    };
    m_table.m_fnElemType = [this](const std::string& cls) -> unsigned {
        CDCenter* center = dataCenter();
        IInstLexer* lexer = center ? center->GetInstructionLexer() : nullptr;
        return lexer ? lexer->GetElemType(cls.c_str()) : 0;
    };
}

CDCenter* CMonTableDoc::dataCenter() const
{
    IEditorHost* host = g_fEditorHost();
    return host ? host->DataCenter() : nullptr;
}

void CMonTableDoc::BindTable()
{
    CDCenter* center = dataCenter();
    m_table.SetGlobalList(center ? center->GetGVTList() : nullptr);
    m_table.SetHardware(center ? center->GetHardwareLexer() : nullptr);
    m_table.m_nFileID = m_nFileID;
}

bool CMonTableDoc::AddMonitorElement(const std::string& element, int dataType)
{
    m_table.StoreGrid();
    m_data.AddElem(element, dataType);
    SetModifiedFlag(true);
    UpdateTitle();
    return true;
}

bool CMonTableDoc::FillMonitorBuffer(CMonitElemBuffer* buffer)
{
    bool changed = m_bWatchListChanged;
    const bool filled = m_table.FillMonitorBuffer(buffer, changed);
    m_bWatchListChanged = changed;
    return filled;
}

bool CMonTableDoc::ReadMonitorBuffer(CMonitElemBuffer* buffer) { return m_table.ReadMonitorBuffer(buffer); }

void CMonTableDoc::SetShowSymbol(bool show)
{
    BindTable();
    m_data.SetAddressingWay(dataCenter() ? dataCenter()->GetGVTList() : nullptr, show);
    m_table.FillGrid();
}

bool CMonTableDoc::SetMonitorMode(bool on)
{
    m_table.SetMonitoringFlag(on ? 1 : 0);
    return true;
}

bool CMonTableDoc::SetOnlineModifyMode(bool on)
{
    m_table.m_bOnlineModify = on;
    return true;
}

void CMonTableDoc::RefreshAll()
{
    BindTable();
    m_table.OnActivate();
}

bool CMonTableDoc::LoadFile(const std::string& path)
{
    // A damaged file is refused and the list keeps what it held.
    if (!m_data.OpenFile(path)) return false;
    BindTable();
    m_table.FillGrid();
    return true;
}

bool CMonTableDoc::OnSaveDocument(const std::string& path)
{
    m_table.StoreGrid();
    return m_data.SaveFile(path) != 0;
}
