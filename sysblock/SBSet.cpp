#include "sysblock/SBSet.h"

#include "docview/EditorHost.h"
#include "help/HelpContexts.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"
#include "platform/qt/ChildWidgetTeardown.h"
#include "sysblock/SysBlockPageView.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CSBSet::CSBSet(CDCenter& centre, int startPage, bool editable, QWidget* parent) : QDialog(parent), m_sheet(centre)
{
    setWindowTitle(QString::fromStdString(g_fLoadString(62187)));
    auto* layout = new QVBoxLayout(this);
    m_pTabs = new QTabWidget(this);
    layout->addWidget(m_pTabs);
    for (size_t i = 0; i < m_sheet.PageCount(); ++i) {
        CSysBlockPage& page = m_sheet.Page(i);
        CSysBlockPageView* view = g_fCreateSysBlockPageView(page, m_pTabs);
        m_vecViews.push_back(view);
        m_pTabs->addTab(view, QString::fromStdString(page.Title()));
    }
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pButtons->button(QDialogButtonBox::Ok)->setEnabled(editable);
    layout->addWidget(m_pButtons);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this](int tab) { ShowTab(tab); });
    const int start = static_cast<int>(m_sheet.StartPage(startPage));
    if (m_pTabs->count() > 0) {
        m_pTabs->setCurrentIndex(start);
        ShowTab(start);
    }
}

CSBSet::~CSBSet()
{
    g_fDeleteChildWidgets(*this);
    m_vecViews.clear();
}

void CSBSet::ShowTab(int tab)
{
    if (tab < 0 || tab >= static_cast<int>(m_vecViews.size()) || m_sheet.Page(tab).m_bShown)
        return;
    m_sheet.ShowPage(tab);
    m_vecViews[tab]->Pull();
}

bool CSBSet::OnOK()
{
    if (!m_pButtons->button(QDialogButtonBox::Ok)->isEnabled())
        return false;
    for (size_t i = 0; i < m_vecViews.size(); ++i)
        if (m_sheet.Page(i).m_bShown)
            m_vecViews[i]->Push();
    const CSysBlockSheet::structOkResult result = m_sheet.OnOK();
    if (result.bStored) {
        accept();
        return true;
    }
    const int tab = static_cast<int>(result.nPage);
    m_pTabs->setCurrentIndex(tab);
    m_vecViews[tab]->FocusError(result.error);
    platform::IPrompter& prompter = g_fEditorHost() ? g_fEditorHost()->Prompter() : platform::g_fPrompter();
    prompter.Message(result.error.Text(), platform::EnumPromptIcon::Warning);
    m_vecViews[tab]->FocusError(result.error);
    return false;
}

unsigned CSBSet::HelpContext() const
{
    const int tab = m_pTabs->currentIndex();
    if (tab < 0 || tab >= static_cast<int>(m_sheet.PageCount())) return help::k_nSystemBlockContext;
    return help::g_fSystemBlockPageContext(m_sheet.Page(static_cast<size_t>(tab)).CaptionId());
}

void CSBSet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        if (IEditorHost* host = g_fEditorHost()) host->ShowHelpContext(HelpContext());
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
