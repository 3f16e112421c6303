#include "commcfg/canopen/CanOpenMasterSheetDlg.h"

#include "commcfg/canopen/CanOpenDialogButtons.h"

#include "commcfg/canopen/CanMappageView.h"
#include "commcfg/canopen/CanNetWorkpageView.h"
#include "commcfg/canopen/CanSymPageView.h"
#include "docview/EditorHost.h"
#include "model/StringTable.h"
#include "platform/qt/ChildWidgetTeardown.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CCanOpenMasterSheetDlg::CCanOpenMasterSheetDlg(CCommCanOpen& config, EdsCatalogue& catalogue, IHWLexer* hwLexer,
                                               CDCenter* dataCentre, const structEdsFolders& edsFolders,
                                               CCanNetWorkpage::FnAdoptEds adopt, QWidget* parent)
    : QDialog(parent), m_logic(config, catalogue, hwLexer, dataCentre, edsFolders, std::move(adopt))
{
    setWindowTitle(QString::fromStdString(g_fLoadString(63343)));
    m_logic.SetSaveGlobals(g_fIsProjectWritable());
    auto* layout = new QVBoxLayout(this);
    m_pTabs = new QTabWidget(this);
    m_pNetwork = new CCanNetWorkpageView(m_logic.Network(), m_pTabs);
    m_pMapping = new CCanMappageView(m_logic.Mapping(), m_pTabs);
    m_pSymbols = new CCanSymPageView(m_logic.Symbols(), m_pTabs);
    m_pTabs->addTab(m_pNetwork, QStringLiteral("网络"));
    m_pTabs->addTab(m_pMapping, QStringLiteral("映射"));
    m_pTabs->addTab(m_pSymbols, QStringLiteral("符号"));
    layout->addWidget(m_pTabs);
    m_pButtons = g_fAddCanOpenButtons(this, layout);
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == CCanOpenMasterSheet::PAGE_MAPPING) m_pMapping->OnSetActive();
        if (index == CCanOpenMasterSheet::PAGE_SYMBOLS) m_pSymbols->OnSetActive();
    });
    resize(900, 600);
}

CCanOpenMasterSheetDlg::~CCanOpenMasterSheetDlg() { g_fDeleteChildWidgets(*this); }

void CCanOpenMasterSheetDlg::accept()
{
    m_pNetwork->Push();
    int page = -1, row = 0;
    if (!m_logic.Ok(page, row)) {
        if (page >= 0) m_pTabs->setCurrentIndex(page);
        if (page == CCanOpenMasterSheet::PAGE_SYMBOLS) m_pSymbols->SelectRow(row);
        return;
    }
    QDialog::accept();
}

void CCanOpenMasterSheetDlg::reject()
{
    m_logic.Cancel();
    QDialog::reject();
}
