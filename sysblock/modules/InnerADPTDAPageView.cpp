#include "sysblock/modules/InnerADPTDAPageView.h"

#include "sysblock/modules/ModuleControlsWidget.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

CInnerADPTDAPageView::CInnerADPTDAPageView(CInnerADPTDAPage& page, QWidget* parent)
    : CSysBlockPageView(parent), m_page(page)
{
    new QVBoxLayout(this);
}

void CInnerADPTDAPageView::Pull()
{
    // The page's logic exists once the sheet has shown (loaded) the page.
    if (!m_pControls && m_page.Model()) {
        m_pControls = new CModuleControlsWidget(*m_page.Model(), this);
        auto* scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setWidget(m_pControls);
        layout()->addWidget(scroll);
        layout()->addWidget(MakeDownloadNote());
        if (m_page.OpenError())
            CModuleControlsWidget::ShowError(*m_page.OpenError(), nullptr);
        setEnabled(m_page.Model()->IsLoaded());
    }
    if (m_pControls)
        m_pControls->Pull();
}

void CInnerADPTDAPageView::Push()
{
    if (m_pControls)
        m_pControls->Push();
}

void CInnerADPTDAPageView::FocusField(int field)
{
    if (m_pControls)
        m_pControls->FocusField(field);
}
