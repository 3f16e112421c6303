#pragma once
// CSegmentTable: the grid widget over a CSegmentGrid's rows. The rows are the
// grid's; the widget shows them (Push) and hands edits back (Pull). Cells are
// edited only where the owner's rule allows, some columns through a drop-down
// list, and a right-button release selects the cell under the pointer and asks
// for the owner's context menu.

#include "wizards/pos/SegmentGrid.h"

#include <QTableWidget>

#include <functional>
#include <map>

class QMenu;

class CSegmentTable : public QTableWidget {
    Q_OBJECT
public:
    CSegmentTable(pos::CSegmentGrid& grid, QWidget* parent = nullptr);

    void SetEditRule(std::function<bool(int row, int column)> rule) { m_fnCanEdit = std::move(rule); }
    // The entries of a column's drop-down list; `chosen` runs after one is picked.
    void SetList(int column, const QStringList& entries, std::function<void(int row, const std::string&)> chosen = {});
    void SetColumnColour(int column, QColor colour) { m_colours[column] = colour; }
    bool CanEdit(int row, int column) const { return m_fnCanEdit && m_fnCanEdit(row, column); }
    QStringList ListOf(int column) const;
    void Choose(int row, int column, const QString& entry);  // a list entry picked

    void Pull();
    void Push();
    // A command on the rows: the widget's edits handed over first, the result shown after.
    void Run(const std::function<void()>& command);
    // A menu item with one of the wizard's texts.
    // The rows up to the current one (or all) checked and shown in the trajectory display.
    void DisplayRows(bool toCurrent);
    static QAction* AddItem(QMenu* menu, int text, bool enabled, const std::function<void()>& command);

signals:
    void MenuRequested(const QPoint& global);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    pos::CSegmentGrid& m_grid;
    std::function<bool(int, int)> m_fnCanEdit;
    std::map<int, QStringList> m_lists;
    std::map<int, std::function<void(int, const std::string&)>> m_chosen;
    std::map<int, QColor> m_colours;
    QColor m_background;
};
