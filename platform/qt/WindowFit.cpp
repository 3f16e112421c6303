#include "WindowFit.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr const char* k_strFitted = "tarvikWindowFitted";
constexpr int k_nWindowMargins = 60;

// The part of the screen a window may take.
QSize usableScreen(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return {1024, 768};
    const QSize area = screen->availableGeometry().size();
    return {area.width() * 9 / 10, area.height() * 9 / 10};
}

class CWindowFitter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show) return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        // Qt's own dialogs size themselves.
        if (!dialog || !dialog->isWindow() || qobject_cast<QMessageBox*>(dialog) || qobject_cast<QFileDialog*>(dialog))
            return false;
        if (dialog->property(k_strFitted).toBool()) return false;
        dialog->setProperty(k_strFitted, true);
        g_fFitWindowToContents(dialog);
        return false;
    }
};

} // namespace

void g_fFitColumnsToContents(QTableView* view)
{
    if (!view || !view->model()) return;
    QHeaderView* header = view->horizontalHeader();
    for (int c = 0; c < view->model()->columnCount(view->rootIndex()); ++c) {
        if (view->isColumnHidden(c) || header->sectionResizeMode(c) != QHeaderView::Interactive) continue;
        // The content of the rows in view, as the view measures it (through its public face).
        const int content = static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(c);
        const int wanted = std::max(header->isHidden() ? 0 : header->sectionSizeHint(c), content);
        if (wanted > view->columnWidth(c)) view->setColumnWidth(c, wanted);
    }
}

int g_fFullTableWidth(const QTableView* view)
{
    if (!view || !view->model()) return 0;
    int width = 2 * view->frameWidth();
    if (const QHeaderView* rows = view->verticalHeader(); !rows->isHidden())
        width += std::max({rows->sizeHint().width(), rows->minimumWidth(), rows->width()});
    for (int c = 0; c < view->model()->columnCount(view->rootIndex()); ++c)
        if (!view->isColumnHidden(c)) width += view->columnWidth(c);
    // Room for the vertical scroll bar, which a longer list brings.
    if (view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) width += view->verticalScrollBar()->sizeHint().width();
    return width;
}

void g_fFitWindowToContents(QWidget* window)
{
    if (!window) return;
    const QSize screen = usableScreen(window);
    // The tables ask for their whole width while the window's size is taken,
    // and give the request back after: the user may still make it narrower.
    std::vector<std::pair<QTableView*, int>> asked;
    for (QTableView* view : window->findChildren<QTableView*>()) {
        g_fFitColumnsToContents(view);
        // Within the screen, with room for the window's frame and margins.
        const int whole = std::min(g_fFullTableWidth(view), screen.width() - k_nWindowMargins);
        if (whole <= view->minimumWidth()) continue;
        asked.emplace_back(view, view->minimumWidth());
        view->setMinimumWidth(whole);
    }
    if (QLayout* layout = window->layout()) layout->activate();
    const QSize wanted = window->size().expandedTo(window->sizeHint()).expandedTo(window->minimumSizeHint());
    const QSize bounded = wanted.boundedTo(screen).expandedTo(window->size().boundedTo(screen));
    for (const auto& [view, minimum] : asked) view->setMinimumWidth(minimum);
    if (bounded != window->size()) window->resize(bounded);
}

void g_fInstallWindowFitter(QObject* application)
{
    static const QString name = QStringLiteral("tarvikWindowFitter");
    if (!application || application->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
    auto* fitter = new CWindowFitter(application);
    fitter->setObjectName(name);
    application->installEventFilter(fitter);
}
