#include "TextDoc.h"

CTextDoc::~CTextDoc() { m_pData.reset(); }

bool CTextDoc::IsReadOnly() const
{
    if (m_bMonitor) return !m_bOnlineModify;
    return CMDIDocBase::IsReadOnly();
}

bool CTextDoc::SetMonitorMode(bool on)
{
    if (!CMDIDocBase::SetMonitorMode(on)) return false;
    m_bMonitor = on;
    SetReadOnly(IsReadOnly() || IsLocked());
    return true;
}

bool CTextDoc::SetOnlineModifyMode(bool on)
{
    if (!CMDIDocBase::SetOnlineModifyMode(on)) return false;
    m_bOnlineModify = on;
    SetReadOnly(IsReadOnly() || IsLocked());
    return true;
}

void CTextDoc::SetPassword(const std::string& password)
{
    if (m_pData) m_pData->SetPassword(password);
}
