#pragma once
// CSavePageView: the retention ranges page's widgets.

#include "sysblock/SavePage.h"
#include "sysblock/SysBlockPageView.h"

#include <array>

class QLineEdit;
class QPushButton;

class CSavePageView : public CSysBlockPageView {
    Q_OBJECT
public:
    CSavePageView(CSavePage& page, QWidget* parent = nullptr);
    void Pull() override;
    void Push() override;
    void FocusField(int field) override;
    QLineEdit* Edit(int field) const { return m_edits[field]; }
    QPushButton* ClearButton(int cls, int group) const { return m_clears[cls * 2 + group]; }
    QPushButton* DefaultsButton() const { return m_pDefaults; }

private:
    CSavePage& m_page;
    std::array<QLineEdit*, 20> m_edits{};
    std::array<QPushButton*, 10> m_clears{};
    QPushButton* m_pDefaults = nullptr;
};
