#include "ChildFrame.h"

#include "LocalVarPane.h"
#include "MDIDocBase.h"
#include "EditorHost.h"
#include "PlaceholderDoc.h"

#include "model/DCenter.h"
#include "model/SimpleDatas.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QSplitter>

namespace {

bool isProgramView(const std::string& viewClass)
{
    return viewClass == "CLadderView" || viewClass == "CInstructionListView" || viewClass == "CSFCView";
}

int viewTypeOf(const std::string& viewClass)
{
    static const std::pair<const char*, int> kinds[] = {
        {"CInstructionListView", 0}, {"CLadderView", 1}, {"CSFCView", 2},  {"CGTableView", 3},
        {"CDBView", 4},              {"CMonTableView", 6}, {"CRefTblView", 7}, {"CUsageView", 10},
    };
    for (const auto& [name, kind] : kinds)
        if (viewClass == name) return kind;
    return 9;
}

// The data centre's local variables become the document's.
void showLocals(CMDIDocBase& document)
{
    IEditorHost* host = g_fEditorHost();
    if (CDCenter* centre = host ? host->DataCenter() : nullptr) centre->SetLVTList(document.GetLVTList());
}

} // namespace

CChildFrame::CChildFrame(std::unique_ptr<CMDIDocBase> document, const structDocTemplate& docTemplate, QWidget* parent)
    : QMdiSubWindow(parent), m_pOwned(std::move(document)), m_pDocument(m_pOwned.get()),
      m_strViewClass(docTemplate.strViewClass)
{
    build(docTemplate);
}

CChildFrame::CChildFrame(CMDIDocBase& kept, const structDocTemplate& docTemplate, std::function<void()> onClosed,
                         QWidget* parent)
    : QMdiSubWindow(parent), m_pDocument(&kept), m_fnKeptClosed(std::move(onClosed)),
      m_strViewClass(docTemplate.strViewClass)
{
    build(docTemplate);
}

void CChildFrame::build(const structDocTemplate& docTemplate)
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_nMenuResource = docTemplate.nResourceId;
    m_menus = docTemplate.menus;
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    // The editor's own view when it exists; a plain view of the document until then.
    QWidget* view = docTemplate.fnCreateEditor ? docTemplate.fnCreateEditor(*m_pDocument)
                    : docTemplate.fnCreateView ? docTemplate.fnCreateView(m_pDocument->GetPathName())
                                               : nullptr;
    if (!view) {
        auto* label = new QLabel;
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setMargin(8);
        view = label;
    }
    view->setObjectName(QString::fromLatin1(docTemplate.strViewClass));
    view->setFocusPolicy(Qt::StrongFocus);
    m_pEditorView = view;
    if (isProgramView(m_strViewClass)) {
        m_pSplitter = new QSplitter(Qt::Vertical);
        m_pSplitter->setObjectName("ChildSplitter");
        const FnCreateLocalVarPane& makePane = g_fLocalVarPaneFactory();
        m_pTableView = makePane ? makePane(*m_pDocument) : nullptr;
        if (!m_pTableView) m_pTableView = new QWidget;
        m_pTableView->setObjectName("CLTableView");
        m_pSplitter->addWidget(m_pTableView);
        m_pSplitter->addWidget(view);
        m_pSplitter->setSizes({80, 400});
        m_pSplitter->setStretchFactor(1, 1);
        m_pDocument->SetTableView(dynamic_cast<ILocalVarPane*>(m_pTableView));
        setWidget(m_pSplitter);
    } else {
        setWidget(view);
    }
    m_pDocument->SetTitleListener([this] { setWindowTitle(QString::fromStdString(m_pDocument->GetTitle())); });
    ActivateEditorView();
    RefreshViews();
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] { OnMDIActivate(); });
    // The frame's commands go to the view that holds the focus: the editor, or the
    // local variable pane, which then moves its own cell on the caret commands.
    if (m_pTableView)
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (!now) return;
            if (now == m_pTableView || m_pTableView->isAncestorOf(now))
                m_pActiveView = m_pTableView;
            else if (now == m_pEditorView || m_pEditorView->isAncestorOf(now))
                m_pActiveView = m_pEditorView;
        });
}

CChildFrame::~CChildFrame()
{
    detachDocument();
    // The views go before their document: an owned one goes with the
    // members, a kept one may be deleted by its keeper when told.
    QWidget* content = widget();
    setWidget(nullptr);
    delete content;
    m_pEditorView = m_pTableView = m_pActiveView = nullptr;
    m_pSplitter = nullptr;
    if (!m_pOwned) {
        m_pDocument = nullptr;
        if (std::function<void()> closed = std::move(m_fnKeptClosed)) closed();
    }
}

void CChildFrame::detachDocument()
{
    if (!m_pDocument) return;
    m_pDocument->SetTitleListener({});
    m_pDocument->SetTableView(nullptr);
}

void CChildFrame::ForgetKeptDocument()
{
    if (m_pOwned) return;
    m_fnKeptClosed = nullptr;
}

std::vector<structEditorMenu> CChildFrame::EditorMenus() const
{
    if (!IsTableViewActive()) return m_menus;
    std::vector<structEditorMenu> menus;
    for (const structEditorMenu& menu : m_menus)
        if (menu.nMainPopup == 0) menus.push_back(menu);
    for (const structEditorMenu& menu : g_fLocalVarPaneMenus()) menus.push_back(menu);
    return menus;
}

int CChildFrame::GetActiveFileID() const { return m_pDocument ? m_pDocument->GetFileID() : -1; }

int CChildFrame::GetActiveViewType() const { return m_pDocument ? viewTypeOf(m_strViewClass) : 9; }

void CChildFrame::ActivateEditorView()
{
    // Focus in a window behind the front one would bring it to the front; a
    // window behind gives its editor view the focus when it comes to the front.
    QMdiArea* area = mdiArea();
    activateEditorView(!area || area->activeSubWindow() == this);
}

void CChildFrame::activateEditorView(bool takeFocus)
{
    if (!m_pEditorView) return;
    m_pActiveView = m_pEditorView;
    if (takeFocus) m_pEditorView->setFocus();
    if (m_pTableView) showLocals(*m_pDocument);
}

void CChildFrame::OnMDIActivate()
{
    activateEditorView(true);
    const int kind = GetActiveViewType();
    if (kind == 0 || kind == 1 || kind == 2) {
        showLocals(*m_pDocument);
        m_pDocument->SetShowSymbol(CResourceCenter::IsShowSymbol());
    }
}

bool CChildFrame::SaveModifiedDocument()
{
    if (!m_pDocument) return false;
    return !m_pDocument->IsModified() || m_pDocument->DoFileSave();
}

void CChildFrame::CloseWithoutQuestion()
{
    m_bForceClose = true;
    close();
}

void CChildFrame::RefreshViews()
{
    setWindowTitle(QString::fromStdString(m_pDocument->GetTitle()));
    if (auto* label = qobject_cast<QLabel*>(m_pEditorView))
        if (auto* doc = dynamic_cast<CPlaceholderDoc*>(m_pDocument))
            label->setText(QString::fromLatin1(m_strViewClass.c_str()) + "\n" + QString::fromStdString(doc->Summary()));
}

void CChildFrame::RedrawViews()
{
    for (QWidget* view : {m_pEditorView, m_pTableView}) {
        if (!view) continue;
        view->update();
        // A scrolled view draws in its viewport.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(view)) area->viewport()->update();
    }
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    if (!m_bForceClose && m_pDocument && !m_pDocument->SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}
