#pragma once
// CCPSPageView: the page "CAN口设置" of the system-block sheet, thin over
// CCPSPage: a group per CAN port with its five protocol radios and four
// settings buttons. The dialogs run modally on the page's copy.

#include "commcfg/can/CCPSPage.h"
#include "sysblock/SysBlockPageView.h"

class QButtonGroup;
class QDialog;
class QPushButton;
class QRadioButton;

class CCPSPageView : public CSysBlockPageView {
    Q_OBJECT
public:
    CCPSPageView(CCPSPage& page, QWidget* parent = nullptr);
    void Pull() override;
    void Push() override {} // the radios reach the page as they are clicked

    QRadioButton* Radio(int port, int choice) const { return m_pRadio[port][choice]; }
    QPushButton* Button(int port, CCPSPage::EnumButton button) const { return m_pButton[port][button]; }

    // Runs a settings dialog; the tests replace the modal run.
    std::function<int(QDialog&)> fnRunDialog;

private:
    void OpenSettings(int port, CCPSPage::EnumButton button);
    CCPSPage& m_page;
    QButtonGroup* m_pGroup[4];
    QRadioButton* m_pRadio[4][5];
    QPushButton* m_pButton[4][4];
};
