#pragma once
// CInnerADPTDAPageView: the built-in analog page's controls. A page whose
// module could not be read says so when it is first shown and stays disabled.

#include "sysblock/SysBlockPageView.h"
#include "sysblock/modules/InnerADPTDAPage.h"

class CModuleControlsWidget;

class CInnerADPTDAPageView : public CSysBlockPageView {
    Q_OBJECT
public:
    CInnerADPTDAPageView(CInnerADPTDAPage& page, QWidget* parent);
    void Pull() override;
    void Push() override;
    void FocusField(int field) override;

    CModuleControlsWidget* Controls() const { return m_pControls; }

private:
    CInnerADPTDAPage& m_page;
    CModuleControlsWidget* m_pControls = nullptr;
};
