#pragma once
// CCommPSPageView: the page "通讯口" of the system-block sheet, thin over
// CCommPSPage: a group per port with its four protocol radios and three
// settings buttons. A settings button opens its dialog modally on the
// page's copy of the record.

#include "commcfg/ports/CommPSPage.h"
#include "sysblock/SysBlockPageView.h"

class QButtonGroup;
class QPushButton;
class QRadioButton;

class CCommPSPageView : public CSysBlockPageView {
    Q_OBJECT
public:
    CCommPSPageView(CCommPSPage& page, QWidget* parent = nullptr);
    void Pull() override;
    void Push() override {} // the radios reach the page as they are clicked

    QRadioButton* Radio(int port, int protocol) const { return m_pRadio[port][protocol]; }
    QPushButton* Button(int port, CCommPSPage::EnumButton button) const { return m_pButton[port][button]; }

    // Opens a port's settings dialog; the tests replace the modal run.
    std::function<int(QDialog&)> fnRunDialog;

private:
    void OpenSettings(int port, CCommPSPage::EnumButton button);
    CCommPSPage& m_page;
    QButtonGroup* m_pGroup[3];
    QRadioButton* m_pRadio[3][4];
    QPushButton* m_pButton[3][3];
};
