/*
 * Declares the view that edits an advanced settings page it only refers to, so the page must
 * outlive it.
 */
#pragma once
// CgaojishezhiPageView: the advanced settings page's widgets.

#include "sysblock/GaojishezhiPage.h"
#include "sysblock/SysBlockPageView.h"

class QCheckBox;
class QPushButton;

class CgaojishezhiPageView : public CSysBlockPageView {
    Q_OBJECT
public:
    CgaojishezhiPageView(CgaojishezhiPage& page, QWidget* parent = nullptr);
    void Pull() override;
    void Push() override;
    QCheckBox* Box(CgaojishezhiPage::EnumSwitch which) const;
    QPushButton* DefaultsButton() const { return m_pDefaults; }

private:
    CgaojishezhiPage& m_page;
    // Indexed by display position; use Box to find one by its switch.
    QCheckBox* m_boxes[4] = {};
    QPushButton* m_pDefaults = nullptr;
};
