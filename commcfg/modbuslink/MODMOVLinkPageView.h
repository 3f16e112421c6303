#pragma once
// CMODMOVLinkPageView: the page "MODBUS便捷指令" of the system-block sheet,
// its grid thin over CMODMOVLinkPage; a double click on a row's "设置—>"
// opens the instruction's lines.

#include "commcfg/modbuslink/MODMOVLinkPage.h"
#include "sysblock/SysBlockPageView.h"

class CGridTableWidget;
class QDialog;

class CMODMOVLinkPageView : public CSysBlockPageView {
    Q_OBJECT
public:
    CMODMOVLinkPageView(CMODMOVLinkPage& page, QWidget* parent = nullptr);
    void Pull() override;
    void Push() override {} // every cell reaches the page as it is edited

    CGridTableWidget* Grid() const { return m_pGrid; }
    // Opens a row's lines; the tests replace the modal run.
    void OpenSettings(int row);
    std::function<int(QDialog&)> fnRunDialog;

private:
    CMODMOVLinkPage& m_page;
    CGridTableWidget* m_pGrid;
};
