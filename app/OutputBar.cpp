#include "OutputBar.h"

#include "model/ErrorCenter.h"
#include "model/StringTable.h"

#include <QListWidget>
#include <QTabWidget>

namespace {
QListWidget* makeList(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setFrameShape(QFrame::NoFrame);
    list->setUniformItemSizes(true);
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
    m_target = platform::CMessagePort::Instance().Register(
        [this](uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) {
            return onMessage(message, wParam, lParam);
        });
}

COutputBar::~COutputBar() { platform::CMessagePort::Instance().Unregister(m_target); }

QListWidget* COutputBar::listOf(int page) const
{
    switch (page) {
    case ERROR_PAGE_COMM: return m_pComm;
    case ERROR_PAGE_COMPILE:
    case ERROR_PAGE_CONVERT: return m_pCompile;
    case ERROR_PAGE_FIND: return m_pFind;
    default: return nullptr;
    }
}

int COutputBar::LineCount(int page) const
{
    QListWidget* list = listOf(page);
    return list ? list->count() : 0;
}

QString COutputBar::Line(int page, int index) const
{
    QListWidget* list = listOf(page);
    return list && index >= 0 && index < list->count() ? list->item(index)->text() : QString();
}

platform::LRESULT COutputBar::onMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message != WM_OUTPUT_MESSAGE) return 0;
    if (wParam >= 3 && wParam <= 6) {
        if (QListWidget* list = listOf(static_cast<int>(wParam) - 2)) list->clear();
        return 1;
    }
    const auto* record = reinterpret_cast<const structErrorMessage*>(lParam);
    if (!record) return 0;
    QListWidget* list = listOf(record->nDisplayPage);
    if (!list) return 0;
    m_bInserting = true;
    QString line = QString::fromStdString(record->strMessage);
    if (!record->strCode.empty()) line = QString::fromStdString(record->strCode) + ": " + line;
    list->addItem(line);
    list->scrollToBottom();
    m_pPages->setCurrentWidget(list);
    m_bInserting = false;
    return 1;
}
