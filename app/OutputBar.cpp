#include "OutputBar.h"

#include "model/ErrorCenter.h"
#include "model/StringTable.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QTabWidget>

namespace {
QListWidget* makeList(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setFrameShape(QFrame::NoFrame);
    list->setUniformItemSizes(true);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    return list;
}
QString text(unsigned id) { return QString::fromStdString(g_fLoadString(id)).trimmed(); }
} // namespace

COutputBar::COutputBar(QWidget* parent) : QDockWidget(parent)
{
    setObjectName("OutputBar");
    setWindowTitle(text(63028));
    m_pPages = new QTabWidget(this);
    m_pPages->setTabPosition(QTabWidget::South);
    m_pPages->setDocumentMode(true);
    m_pCompile = makeList(m_pPages);
    m_pComm = makeList(m_pPages);
    m_pFind = makeList(m_pPages);
    m_pPages->addTab(m_pCompile, text(62763));
    m_pPages->addTab(m_pComm, text(62765));
    m_pPages->addTab(m_pFind, text(62850));
    setWidget(m_pPages);
    for (QListWidget* list : {m_pCompile, m_pComm, m_pFind}) {
        list->installEventFilter(this);
        connect(list, &QListWidget::currentRowChanged, this, [this, list](int row) {
            if (!m_bSyncing) m_model.Select(pageOf(list), row);
        });
        connect(list, &QListWidget::itemDoubleClicked, this, [this, list] { m_model.DoubleClick(pageOf(list)); });
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& at) { showContextMenu(list, list->viewport()->mapToGlobal(at)); });
    }
    m_model.fnShowPane = [this](bool show) {
        if (isVisible() != show) setVisible(show);
    };
    m_model.fnShowHelp = [this](const std::string& code) {
        if (m_fnHelp) m_fnHelp(code);
    };
    m_model.fnChanged = [this] { sync(); };
    m_target = platform::CMessagePort::Instance().Register(
        [this](uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) {
            return onMessage(message, wParam, lParam);
        });
}

COutputBar::~COutputBar() { platform::CMessagePort::Instance().Unregister(m_target); }

QListWidget* COutputBar::ListOf(int page) const
{
    switch (COutputPaneModel::TabOfPage(page)) {
    case COutputPaneModel::k_nTabComm: return m_pComm;
    case COutputPaneModel::k_nTabCompile: return m_pCompile;
    case COutputPaneModel::k_nTabFind: return m_pFind;
    default: return nullptr;
    }
}

int COutputBar::pageOf(QObject* list) const
{
    if (list == m_pComm) return ERROR_PAGE_COMM;
    if (list == m_pFind) return ERROR_PAGE_FIND;
    return ERROR_PAGE_COMPILE;
}

int COutputBar::LineCount(int page) const
{
    QListWidget* list = ListOf(page);
    return list ? list->count() : 0;
}

QString COutputBar::Line(int page, int index) const
{
    QListWidget* list = ListOf(page);
    return list && index >= 0 && index < list->count() ? list->item(index)->text() : QString();
}

void COutputBar::sync()
{
    m_bSyncing = true;
    for (int page : {ERROR_PAGE_COMPILE, ERROR_PAGE_COMM, ERROR_PAGE_FIND}) {
        QListWidget* list = ListOf(page);
        const auto& lines = m_model.List(page);
        list->clear();
        for (const std::string& line : lines.lines) list->addItem(QString::fromStdString(line));
        list->setCurrentRow(lines.nSelected);
        if (lines.nSelected >= 0) list->scrollToItem(list->item(lines.nSelected));
    }
    m_pPages->setCurrentIndex(m_model.ActiveTab());
    m_bSyncing = false;
}

platform::LRESULT COutputBar::onMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message != WM_OUTPUT_MESSAGE) return 0;
    return m_model.OnOutputMessage(wParam, reinterpret_cast<const structErrorMessage*>(lParam));
}

void COutputBar::showContextMenu(QListWidget* list, const QPoint& at)
{
    const int page = pageOf(list);
    QMenu menu(list);
    menu.addAction(text(32975), [this, page] { m_model.ClearList(page); });
    menu.addSeparator();
    QAction* go = menu.addAction(text(32996), [this, page] { m_model.GotoLocation(page); });
    go->setEnabled(m_model.IsGotoEnabled(page));
    menu.addSeparator();
    menu.addAction(text(33035), [this] {
        if (m_fnHide) m_fnHide();
        else hide();
    });
    menu.exec(at);
    list->setFocus();
}

bool COutputBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        m_model.Help(pageOf(watched));
        return true; // handled, with or without a help call
    }
    return QDockWidget::eventFilter(watched, event);
}
