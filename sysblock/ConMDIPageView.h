#pragma once
// CconMDIPageView: the inverter list page's widget: the grid, with the
// context menu of its three row commands and the Down arrow on the last row
// adding a row.

#include "sysblock/ConMDIPage.h"
#include "sysblock/SysBlockPageView.h"

class CGridTableWidget;

class CconMDIPageView : public CSysBlockPageView {
    Q_OBJECT
public:
    CconMDIPageView(CconMDIPage& page, QWidget* parent = nullptr);
    void Pull() override;
    void Push() override {}
    void FocusError(const structPageError& error) override;
    CGridTableWidget* GridWidget() const { return m_pGrid; }
    // The context menu's commands: 0 insert, 1 delete, 2 add.
    void RunRowCommand(int command);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CconMDIPage& m_page;
    CGridTableWidget* m_pGrid = nullptr;
};
