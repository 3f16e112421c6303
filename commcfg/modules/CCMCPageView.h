#pragma once
// CCMCPageView: the page "通信模块" of the system-block sheet, thin over
// CCMCPage: per row a module type list and a settings button ("设置—>")
// that opens the module's dialog (for a CANopen module the CANopen master
// sheet).

#include "commcfg/modules/CCMCPage.h"
#include "sysblock/SysBlockPageView.h"

class QComboBox;
class QDialog;
class QLabel;
class QPushButton;

class CCMCPageView : public CSysBlockPageView {
    Q_OBJECT
public:
    CCMCPageView(CCMCPage& page, QWidget* parent = nullptr);
    void Pull() override;
    void Push() override {} // a type reaches the page as it is chosen

    QComboBox* TypeBox(int row) const { return m_pType[row - 1]; }
    QPushButton* SettingsButton(int row) const { return m_pSettings[row - 1]; }
    QLabel* DamagedNote() const { return m_pDamaged; }
    CCMCPage& Page() const { return m_page; }
    // Runs a module dialog; the tests replace the modal run.
    std::function<int(QDialog&)> fnRunDialog;

private:
    void OpenSettings(int row);
    CCMCPage& m_page;
    QComboBox* m_pType[CCMCPage::k_nRows];
    QPushButton* m_pSettings[CCMCPage::k_nRows];
    QLabel* m_pDamaged;
    bool m_bFilling = false;
};
