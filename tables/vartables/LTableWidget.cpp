#include "tables/vartables/LTableWidget.h"

#include "docview/EditorHost.h"
#include "model/DCenter.h"
#include "tables/grid/TableView.h"

CLTableWidget::CLTableWidget(CMDIDocBase& document, QWidget* parent)
    : CGridTableWidget(m_logicHeld, parent), m_logic(m_logicHeld), m_document(document)
{
    m_logic.m_fnDocumentModified = [this] {
        m_document.SetModifiedFlag(true);
        m_document.UpdateTitle();
    };
    m_logic.m_fnIsKeyword = [](const std::string& word) {
        IEditorHost* host = g_fEditorHost();
        return host && host->IsKeyword(word);
    };
    m_logic.SetLVTList(document.GetLVTList());
    m_logic.SetUp();
    SyncColumns();
}

void CLTableWidget::SetLVTList(CLVTList* list)
{
    m_logic.SetLVTList(list);
    m_logic.FillGrid();
    SyncColumns();
}

void CLTableWidget::SetProgramKind(int kind)
{
    m_logic.SetProgramKind(kind);
}

bool CLTableWidget::OnViewCommand(int id)
{
    if (id == k_nCmdFilePrint || id == k_nCmdFilePrintPreview) {
        if (m_document.IsLocked()) return true;
        if (id == k_nCmdFilePrint)
            m_document.Print();
        else
            m_document.PrintPreview();
        return true;
    }
    return CGridTableWidget::OnViewCommand(id);
}

bool CLTableWidget::OnUpdateViewCommand(int id, structCommandUI& ui)
{
    if (id == k_nCmdFilePrint || id == k_nCmdFilePrintPreview) {
        ui.bEnabled = !m_document.IsLocked();
        return true;
    }
    return CGridTableWidget::OnUpdateViewCommand(id, ui);
}

void CLTableWidget::focusInEvent(QFocusEvent* event)
{
    CGridTableWidget::focusInEvent(event);
    if (IEditorHost* host = g_fEditorHost()) {
        m_logic.m_bMonitoring = host->IsMonitoring() == 1;
        m_logic.m_bOnlineModify = host->IsOnlineModify();
    }
    m_logic.m_bReadOnly = m_bReadOnly || m_document.IsLocked();
}
