#include "tables/montable/MonTableLink.h"

#include "comm/Comm.h"
#include "docview/EditorHost.h"
#include "model/SoftAddr.h"

namespace {
platform::TargetId mainWindow()
{
    IEditorHost* host = g_fEditorHost();
    return host ? host->FrameTarget() : 0;
}
} // namespace

int CMonTableHostLink::IsMonitoring()
{
    IEditorHost* host = g_fEditorHost();
    return host ? host->IsMonitoring() : 0;
}

bool CMonTableHostLink::IsOnlineModify()
{
    IEditorHost* host = g_fEditorHost();
    return host && host->IsOnlineModify();
}

CForceTable* CMonTableHostLink::ForceTable()
{
    IEditorHost* host = g_fEditorHost();
    return host ? host->ForceTable() : nullptr;
}

void CMonTableHostLink::WriteElemValue(std::unique_ptr<CSoftAddrMap> elements, std::unique_ptr<CSoftAddrMap> rejected)
{
    CComm::WriteElemValue(std::move(elements), mainWindow(), std::move(rejected), EXECUTE_POST, LEVEL_NORMAL);
}

void CMonTableHostLink::Force(std::unique_ptr<CSoftAddrMap> elements, std::unique_ptr<CSoftAddrMap> rejected)
{
    CComm::Force(std::move(elements), mainWindow(), std::move(rejected), EXECUTE_POST, LEVEL_URGENT);
}

void CMonTableHostLink::Unforce(std::unique_ptr<CSoftAddrMap> elements, std::unique_ptr<CSoftAddrMap> rest)
{
    CComm::Unforce(std::move(elements), mainWindow(), std::move(rest), EXECUTE_POST, LEVEL_URGENT);
}

void CMonTableHostLink::UnforceAll()
{
    if (IEditorHost* host = g_fEditorHost()) host->UnforceAllElements();
}

void CMonTableHostLink::ShowForceTable()
{
    if (IEditorHost* host = g_fEditorHost()) host->OpenElementValueDialog(ELEMENT_VALUE_FORCE_TABLE, nullptr);
}
