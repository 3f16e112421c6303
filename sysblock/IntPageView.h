#pragma once
// CintPageView: the interrupt priorities page's widget: the grid, whose
// priority column offers "高" and "低", and the defaults button.

#include "sysblock/IntPage.h"
#include "sysblock/SysBlockPageView.h"

class CGridTableWidget;
class QPushButton;

class CintPageView : public CSysBlockPageView {
    Q_OBJECT
public:
    CintPageView(CintPage& page, QWidget* parent = nullptr);
    void Pull() override;
    void Push() override {}
    CGridTableWidget* GridWidget() const { return m_pGrid; }
    QPushButton* DefaultsButton() const { return m_pDefaults; }

private:
    CintPage& m_page;
    CGridTableWidget* m_pGrid = nullptr;
    QPushButton* m_pDefaults = nullptr;
};
