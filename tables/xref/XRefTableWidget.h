#pragma once
// CXRefTableWidget: what the usage and cross-reference windows share over
// the grid widget: no in-cell editing, a refill whenever the window is
// shown or activated (the records may have changed elsewhere), and a
// double-click handed to the table as a grid cell.

#include "tables/gridview/GridTableWidget.h"

class CXRefTableWidget : public CGridTableWidget {
    Q_OBJECT
public:
    explicit CXRefTableWidget(CTableView& view, QWidget* parent = nullptr);

protected:
    // The table filled again from the records.
    virtual void Refill() = 0;
    // A double-click on grid cell (row, col), both from 1.
    virtual void OnCellDoubleClicked(int row, int col) = 0;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
