#pragma once
// CTimeSetpageView: the time settings page's widgets.

#include "sysblock/SysBlockPageView.h"
#include "sysblock/TimeSetpage.h"

class QLineEdit;
class QPushButton;

class CTimeSetpageView : public CSysBlockPageView {
    Q_OBJECT
public:
    CTimeSetpageView(CTimeSetpage& page, QWidget* parent = nullptr);
    void Pull() override;
    void Push() override;
    void FocusField(int field) override;
    QLineEdit* Edit(int field) const { return m_edits[field]; }
    QPushButton* DefaultsButton() const { return m_pDefaults; }

private:
    CTimeSetpage& m_page;
    QLineEdit* m_edits[3] = {};
    QPushButton* m_pDefaults = nullptr;
};
