#pragma once
// CInFiPageView: the input filter page's widgets: per group a list or an
// edit, by the model's filter kind.

#include "sysblock/InFiPage.h"
#include "sysblock/SysBlockPageView.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class CInFiPageView : public CSysBlockPageView {
    Q_OBJECT
public:
    CInFiPageView(CInFiPage& page, QWidget* parent = nullptr);
    void Pull() override;
    void Push() override;
    void FocusField(int field) override;
    QComboBox* List(int field) const { return m_lists[field]; }
    QLineEdit* Edit(int field) const { return m_edits[field]; }
    QPushButton* DefaultsButton() const { return m_pDefaults; }

private:
    CInFiPage& m_page;
    QComboBox* m_lists[2] = {};
    QLineEdit* m_edits[2] = {};
    QPushButton* m_pDefaults = nullptr;
};
