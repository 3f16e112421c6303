#pragma once
// CUsageWidget: the window of the element usage table: the grid widget over
// the document's CUsageView, with its hidden filter dialog. Showing or
// activating the window refills with the filter; a double-click goes to
// the element's first use.

#include "tables/gridview/GridTableWidget.h"

class CUsageDoc;
class CFilterSetDlg;

class CUsageWidget : public CGridTableWidget {
    Q_OBJECT
public:
    explicit CUsageWidget(CUsageDoc& document, QWidget* parent = nullptr);
    ~CUsageWidget() override;

    CFilterSetDlg* FilterDialog() const { return m_pFilter; }

protected:
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void refill();
    void showFilter();
    CUsageDoc& m_document;
    CFilterSetDlg* m_pFilter = nullptr;
};
