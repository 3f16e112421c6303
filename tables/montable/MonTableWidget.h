#pragma once
// CMonTableWidget: the Qt view of a monitor table: the grid widget over the
// document's CMonTableView. Activation (focus) takes the frame's monitoring
// state and refills; the current cell is prepared for editing as it moves;
// scrolling and resizing tell a monitoring table that other rows are
// visible; a double click on a new value that cannot be written explains
// why.

#include "tables/gridview/GridTableWidget.h"

class CMonTableDoc;

class CMonTableWidget : public CGridTableWidget {
    Q_OBJECT
public:
    explicit CMonTableWidget(CMonTableDoc& document, QWidget* parent = nullptr);
    CMonTableDoc& Document() const { return m_document; }

protected:
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void activate();
    CMonTableDoc& m_document;
};
