#pragma once
// CUsageWidget: the window of the element usage table: the grid widget over
// the document's CUsageView, with its hidden filter dialog. Showing or
// activating the window refills with the filter; a double-click goes to
// the element's first use.

#include "tables/xref/XRefTableWidget.h"

class CUsageDoc;
class CFilterSetDlg;

class CUsageWidget : public CXRefTableWidget {
    Q_OBJECT
public:
    explicit CUsageWidget(CUsageDoc& document, QWidget* parent = nullptr);
    ~CUsageWidget() override;

    CFilterSetDlg* FilterDialog() const { return m_pFilter; }

protected:
    void Refill() override;
    void OnCellDoubleClicked(int row, int col) override;

private:
    void showFilter();
    CUsageDoc& m_document;
    CFilterSetDlg* m_pFilter = nullptr;
};
