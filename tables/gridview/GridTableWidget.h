#pragma once
// CGridTableWidget: the Qt view of a table: a QTableView over the table's
// grid (CGridItemModel) that passes the user's hand to the CTableView logic.
// A click on a column title sorts by that column, a click on a row header
// selects whole rows, a right click follows the selection rules, the
// in-cell editor captures the old text and reports the edit; hidden columns,
// widths and the cell colours follow the grid. The frame's edit commands,
// print and print preview reach the logic through IViewCommandTarget, the
// find sheet's requests through IFindRequestTarget. Messages go to the
// editor host's prompter; the desktop clipboard is the table's clipboard.
//
//     auto* widget = new CGridTableWidget(myTable, parent); // myTable: a CTableView
//
// The widget does not own the table logic: its owner (the table's view
// object) outlives it or deletes it first.

#include "docview/FindRequest.h"
#include "docview/ViewCommandTarget.h"
#include "tables/gridview/QtGridClipboard.h"

#include <QTableView>

#include <string>

class CTableView;
class CGridItemModel;

class CGridTableWidget : public QTableView, public IViewCommandTarget, public IFindRequestTarget {
    Q_OBJECT
public:
    explicit CGridTableWidget(CTableView& view, QWidget* parent = nullptr);
    ~CGridTableWidget() override;

    CTableView& View() const { return m_view; }
    CGridItemModel* ItemModel() const { return m_pModel; }
    // A cell of the grid (row and column of the grid, 1 and up) on the screen.
    QRect CellRect(int row, int col) const;

    bool OnViewCommand(int id) override;
    bool OnUpdateViewCommand(int id, structCommandUI& ui) override;
    long OnFindReplaceRequest(int kind, const structFindParams* request) override;

    void PrintPreview();
    void Print();
    // The "*.xls" and "*.xml" file dialogs of the export and import commands,
    // through the table's prompter (500 characters at most; Save As appends
    // ".xls" to a name with neither); "" on Cancel.
    std::string AskSpreadsheetPath(bool save);

    // The grid's columns (widths, hidden flags) and selection onto the widget.
    void SyncColumns();
    void SyncSelectionFromGrid();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void syncSelectionToGrid();
    // The table's right-click menu (its texts by command id from the string table).
    void showContextMenu(const QPoint& at);
    void reportVisibleRows();
    bool editorCommand(int id);

    CTableView& m_view;
    CGridItemModel* m_pModel;
    CQtGridClipboard m_clipboard;
    bool m_bSyncing = false;
};
