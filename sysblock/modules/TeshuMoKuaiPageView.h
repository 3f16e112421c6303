#pragma once
// CTeshuMoKuaiPageView: the special modules page's grid. The module column
// chooses a module; a double click (or Enter) on a placed module's
// "设置—>" cell opens its configuration dialog, whose OK writes the edited
// record back into the page's map.

#include "sysblock/SysBlockPageView.h"
#include "sysblock/modules/TeshuMoKuaiPage.h"

#include <functional>

class CGridTableWidget;
class QLabel;
class CModuleDlgView;

class CTeshuMoKuaiPageView : public CSysBlockPageView {
    Q_OBJECT
public:
    CTeshuMoKuaiPageView(CTeshuMoKuaiPage& page, QWidget* parent);
    void Pull() override;
    void Push() override {}

    CGridTableWidget& GridWidget() { return *m_pGrid; }
    // Opens the dialog of a row's module (nothing for a row without one).
    void EditModule(int row);
    // How a dialog runs: modally by default; tests drive it instead.
    std::function<int(CModuleDlgView&)> m_fnRunDialog;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CTeshuMoKuaiPage& m_page;
    CGridTableWidget* m_pGrid;
    QLabel* m_pNotice; // what loading the map closed, when it closed anything
};
