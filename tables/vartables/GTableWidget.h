#pragma once
// CGTableWidget: the window of a global variable table: the grid widget over
// the document's CGTableView, with the table's file dialogs (export and
// import "*.xls") and the add-lines dialog. It refills from the entries when
// it is shown or activated, so edits made elsewhere appear.

#include "tables/gridview/GridTableWidget.h"

class CGTableDoc;

class CGTableWidget : public CGridTableWidget {
    Q_OBJECT
public:
    explicit CGTableWidget(CGTableDoc& document, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void refill();
    CGTableDoc& m_document;
};
