#include "tables/gridview/GridTableWidget.h"

#include "docview/EditorHost.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"
#include "platform/qt/WindowFit.h"
#include "tables/grid/TableView.h"
#include "tables/gridview/GridItemDelegate.h"
#include "tables/gridview/GridItemModel.h"
#include "tables/gridview/GridPrinter.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {
constexpr int k_nTwipsPerPixel = 15;  // 1440 twips an inch at 96 pixels an inch
}

CGridTableWidget::CGridTableWidget(CTableView& view, QWidget* parent)
    : QTableView(parent), m_view(view), m_pModel(new CGridItemModel(view, this))
{
    setModel(m_pModel);
    setItemDelegate(new CGridItemDelegate(view, this));
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setSortingEnabled(false);
    setWordWrap(false);
    horizontalHeader()->setSectionsClickable(true);
    verticalHeader()->setSectionsClickable(true);
    setFont(QFont(QString::fromStdString(view.Grid().m_strFontName), font().pointSize()));

    m_view.SetClipboard(&m_clipboard);
    m_view.m_fnAskSpreadsheetPath = [this](bool save) { return AskSpreadsheetPath(save); };
    if (IEditorHost* host = g_fEditorHost()) {
        m_view.SetPrompter(&host->Prompter());
        m_view.m_fnProjectName = [] { return g_fEditorHost() ? g_fEditorHost()->ProjectName() : std::string(); };
        m_view.m_fnFileCaption = [](int id) {
            return g_fEditorHost() ? g_fEditorHost()->DocumentTitle(id, -1) : std::string();
        };
    }

    // The headers' own press handling (selecting a column or a row) gives way to
    // the table's rules: a title sorts, a row header selects whole rows.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    connect(m_pModel, &CGridItemModel::gridLayoutChanged, this, [this] {
        SyncColumns();
        SyncSelectionFromGrid();
        reportVisibleRows();  // rows came or went: other rows may be on screen now
    });
    connect(m_pModel, &CGridItemModel::gridSelectionChanged, this, &CGridTableWidget::SyncSelectionFromGrid);
    connect(m_pModel, &CGridItemModel::gridShowRow, this, [this](int row) {
        if (row >= 1) scrollTo(m_pModel->index(row - 1, 0));
        reportVisibleRows();
    });
    SyncColumns();
    SyncSelectionFromGrid();
}

CGridTableWidget::~CGridTableWidget()
{
    m_view.m_fnAskSpreadsheetPath = {};
    m_view.SetClipboard(nullptr);
    m_view.SetEditorOpen(false);
}

QRect CGridTableWidget::CellRect(int row, int col) const
{
    return visualRect(m_pModel->index(row - 1, col - 1));
}

void CGridTableWidget::SyncColumns()
{
    const CGridModel& grid = m_view.Grid();
    for (int c = 1; c < grid.Cols(); ++c) {
        setColumnHidden(c - 1, grid.IsColHidden(c));
        setColumnWidth(c - 1, std::max(grid.ColWidth(c) / k_nTwipsPerPixel, 8));
    }
    verticalHeader()->setMinimumWidth(std::max(grid.ColWidth(0) / k_nTwipsPerPixel, 0));
    // The designed widths are the least a column gets: its title and its content show whole.
    g_fFitColumnsToContents(this);
    // Merged rows: each run of equal texts shows as one cell.
    clearSpans();
    for (int r = 1; r < grid.Rows(); ++r) {
        if (!grid.IsRowMerged(r)) continue;
        for (int c = 1; c < grid.Cols();) {
            int end = c;
            while (end + 1 < grid.Cols() && grid.Text(r, end + 1) == grid.Text(r, c)) ++end;
            if (end > c) setSpan(r - 1, c - 1, 1, end - c + 1);
            c = end + 1;
        }
    }
}

void CGridTableWidget::SyncSelectionFromGrid()
{
    if (m_bSyncing || !selectionModel()) return;
    m_bSyncing = true;
    const CGridModel& grid = m_view.Grid();
    int top, bottom, left, right;
    grid.GetSelection(top, bottom, left, right);
    QItemSelection selection;
    if (grid.Row() > 0 && grid.Col() > 0) {
        if (grid.SelectionMode() == GRID_SELECT_ROWS) {
            left = 1;
            right = grid.Cols() - 1;
        }
        selection.select(m_pModel->index(top - 1, left - 1), m_pModel->index(bottom - 1, right - 1));
        for (int r = 1; r < grid.Rows(); ++r)
            if (grid.IsRowMarked(r)) selection.select(m_pModel->index(r - 1, 0), m_pModel->index(r - 1, grid.Cols() - 2));
        selectionModel()->setCurrentIndex(m_pModel->index(grid.Row() - 1, grid.Col() - 1), QItemSelectionModel::NoUpdate);
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    } else {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    m_bSyncing = false;
}

void CGridTableWidget::syncSelectionToGrid()
{
    if (m_bSyncing) return;
    QModelIndex current = currentIndex();
    if (!current.isValid()) return;
    int top = current.row(), bottom = current.row(), left = current.column(), right = current.column();
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        top = std::min(top, range.top());
        bottom = std::max(bottom, range.bottom());
        left = std::min(left, range.left());
        right = std::max(right, range.right());
    }
    // The current cell is one corner, the far corner the opposite one.
    int farRow = current.row() == top ? bottom : top;
    int farCol = current.column() == left ? right : left;
    m_bSyncing = true;
    m_view.Grid().Select(current.row() + 1, current.column() + 1, farRow + 1, farCol + 1);
    m_bSyncing = false;
}

void CGridTableWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    syncSelectionToGrid();
}

void CGridTableWidget::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    syncSelectionToGrid();
}

bool CGridTableWidget::eventFilter(QObject* watched, QEvent* event)
{
    QHeaderView* header = watched == horizontalHeader()->viewport() ? horizontalHeader()
                          : watched == verticalHeader()->viewport() ? verticalHeader()
                                                                    : nullptr;
    if (!header || event->type() != QEvent::MouseButtonPress) return QTableView::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    QPoint at = mouse->position().toPoint();
    int along = header->orientation() == Qt::Horizontal ? at.x() : at.y();
    int section = header->logicalIndexAt(along);
    if (mouse->button() != Qt::LeftButton || section < 0) return QTableView::eventFilter(watched, event);
    // Near a section's edge the press resizes the section: the header keeps it.
    int start = header->sectionViewportPosition(section), end = start + header->sectionSize(section);
    if (along - start < 4 || end - along < 4) return QTableView::eventFilter(watched, event);
    if (header->orientation() == Qt::Horizontal)
        m_view.OnLeftButtonDown(0, section + 1);
    else
        m_view.OnLeftButtonDown(section + 1, 0);
    SyncSelectionFromGrid();
    return true;
}

void CGridTableWidget::mousePressEvent(QMouseEvent* event)
{
    QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && at.isValid()) m_view.OnLeftButtonDown(at.row() + 1, at.column() + 1);
    if (event->button() == Qt::RightButton) return;  // the selection rules run on release
    QTableView::mousePressEvent(event);
}

void CGridTableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        QModelIndex at = indexAt(event->position().toPoint());
        if (at.isValid()) m_view.OnRightButtonUp(at.row() + 1, at.column() + 1);
        SyncSelectionFromGrid();
        showContextMenu(event->globalPosition().toPoint());
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void CGridTableWidget::keyPressEvent(QKeyEvent* event)
{
    struct structKey {
        QKeySequence::StandardKey key;
        int command;
    };
    const structKey keys[] = {
        {QKeySequence::Copy, k_nCmdEditCopy},   {QKeySequence::Cut, k_nCmdEditCut},
        {QKeySequence::Paste, k_nCmdEditPaste}, {QKeySequence::Undo, k_nCmdEditUndo},
        {QKeySequence::Redo, k_nCmdEditRedo},   {QKeySequence::SelectAll, k_nCmdEditSelectAll},
        {QKeySequence::Delete, k_nCmdEditClear},
    };
    const int key = event->key() == Qt::Key_Down                                      ? 0x28
                    : (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) ? 0x0D
                                                                                        : 0;
    if (key != 0 && state() != QAbstractItemView::EditingState && m_view.OnKeyDown(key)) {
        SyncSelectionFromGrid();
        event->accept();
        return;
    }
    for (const structKey& k : keys)
        if (event->matches(k.key)) {
            structCommandUI ui;
            if (OnUpdateViewCommand(k.command, ui) && ui.bEnabled) OnViewCommand(k.command);
            event->accept();
            return;
        }
    QTableView::keyPressEvent(event);
}

void CGridTableWidget::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    reportVisibleRows();
}

void CGridTableWidget::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    reportVisibleRows();
}

void CGridTableWidget::reportVisibleRows()
{
    int rows = m_pModel->rowCount();
    if (rows == 0) return m_view.Grid().SetVisibleRows(1, 0);
    int top = rowAt(0), bottom = rowAt(viewport()->height() - 1);
    if (top < 0) top = 0;
    if (bottom < 0) bottom = rows - 1;
    m_view.Grid().SetVisibleRows(top + 1, bottom + 1);
}

bool CGridTableWidget::editorCommand(int id)
{
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!edit) return false;
    switch (id) {
    case k_nCmdEditCopy: edit->copy(); return true;
    case k_nCmdEditCut: edit->cut(); return true;
    case k_nCmdEditPaste: edit->paste(); return true;
    case k_nCmdEditClear: edit->del(); return true;
    default: return false;
    }
}

bool CGridTableWidget::OnViewCommand(int id)
{
    if (id == k_nCmdFilePrint) return Print(), true;
    if (id == k_nCmdFilePrintPreview) return PrintPreview(), true;
    if (id == k_nCmdEditReplace) return false;  // the frame opens its find sheet
    if (m_view.IsEditorOpen() && editorCommand(id)) return true;
    const bool done = m_view.OnCommand(id);
    if (done) SyncSelectionFromGrid();
    return done;
}

bool CGridTableWidget::OnUpdateViewCommand(int id, structCommandUI& ui)
{
    switch (id) {
    case k_nCmdEditUndo: case k_nCmdEditRedo: case k_nCmdEditCut: case k_nCmdEditCopy: case k_nCmdEditClear:
    case k_nCmdEditPaste: case k_nCmdEditSelectAll: case k_nCmdEditReplace: case k_nCmdFilePrint:
    case k_nCmdFilePrintPreview: case k_nCmdRegenerate:
        // With an editor open the clipboard commands go to it.
        ui.bEnabled = m_view.IsEditorOpen() && id != k_nCmdEditUndo && id != k_nCmdEditRedo
                          ? true
                          : m_view.IsCommandEnabled(id);
        return true;
    default:
        if (!m_view.IsOwnCommand(id)) return false;
        ui.bEnabled = !m_view.IsEditorOpen() && m_view.IsCommandEnabled(id);
        return true;
    }
}

long CGridTableWidget::OnFindReplaceRequest(int kind, const structFindParams* request)
{
    return m_view.OnFindReplaceRequest(kind, request);
}

void CGridTableWidget::Print()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    m_view.BeginPrinting(printer.height(), printer.logicalDpiX(), 20);
    dialog.setMinMax(1, std::max(m_view.PageCount(), 1));
    if (dialog.exec() != QDialog::Accepted) return;
    CGridPrinter::Print(m_view, printer, printer.fromPage(), printer.toPage());
}

void CGridTableWidget::PrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { CGridPrinter::Print(m_view, *target); });
    preview.exec();
}

std::string CGridTableWidget::AskSpreadsheetPath(bool save)
{
    // Both names stand for the one format: a spreadsheet saved as "XML Spreadsheet 2003".
    std::string path;
    const bool chosen = save ? m_view.Prompter().SaveFile({}, {{"*.xls", "*.xls"}, {"*.xml", "*.xml"}}, {}, "*.xls", path)
                             : m_view.Prompter().OpenFile({}, {{"*.xls", "*.xls;*.xml"}}, {}, path);
    if (!chosen || path.empty() || path.size() > 500) return {};
    const std::string extension = platform::g_fExtensionOf(path);
    if (save && !platform::g_fEqualsNoCase(extension, ".xls") && !platform::g_fEqualsNoCase(extension, ".xml"))
        path += ".xls";
    return path;
}

void CGridTableWidget::showContextMenu(const QPoint& at)
{
    const auto commands = m_view.ContextMenuCommands();
    if (commands.empty()) return;
    QMenu menu(this);
    for (const auto& [id, caption] : commands) {
        if (id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(caption));
        structCommandUI ui;
        action->setEnabled(OnUpdateViewCommand(id, ui) && ui.bEnabled);
        const int command = id; // clang 14 cannot capture a structured binding
        connect(action, &QAction::triggered, this, [this, command] { OnViewCommand(command); });
    }
    menu.exec(at);
}
