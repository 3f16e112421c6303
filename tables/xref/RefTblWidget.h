#pragma once
// CRefTblWidget: the window of the cross-reference table: the grid widget
// over the document's CRefTblView. Showing or activating the window names
// the elements as "bShowSymbol" says and refills; a double-click goes to
// the record's place.

#include "tables/gridview/GridTableWidget.h"

class CRefTblDoc;

class CRefTblWidget : public CGridTableWidget {
    Q_OBJECT
public:
    explicit CRefTblWidget(CRefTblDoc& document, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void refill();
    CRefTblDoc& m_document;
};
