#pragma once
// CRefTblWidget: the window of the cross-reference table: the grid widget
// over the document's CRefTblView. Showing or activating the window names
// the elements as "bShowSymbol" says and refills; a double-click goes to
// the record's place.

#include "tables/xref/XRefTableWidget.h"

class CRefTblDoc;

class CRefTblWidget : public CXRefTableWidget {
    Q_OBJECT
public:
    explicit CRefTblWidget(CRefTblDoc& document, QWidget* parent = nullptr);

    // The caret-position pane of the status bar shows nothing while the table is active.
    bool OnUpdateViewCommand(int id, structCommandUI& ui) override;

protected:
    void Refill() override;
    void OnCellDoubleClicked(int row, int col) override;

private:
    CRefTblDoc& m_document;
};
