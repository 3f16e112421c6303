/*
 * Ties the child widgets to one page object: Pull copies page to widgets, Push copies widgets to
 * page, and the accessors hand out the widgets themselves.
 */
#pragma once
// CInPtPageView: the RUN input point page's widgets.

#include "sysblock/InPtPage.h"
#include "sysblock/SysBlockPageView.h"

class QCheckBox;
class QComboBox;
class QPushButton;

class CInPtPageView : public CSysBlockPageView {
    Q_OBJECT
public:
    CInPtPageView(CInPtPage& page, QWidget* parent = nullptr);
    void Pull() override;
    void Push() override;
    QCheckBox* NoInputBox() const { return m_pNoInput; }
    QComboBox* List() const { return m_pList; }
    QPushButton* DefaultsButton() const { return m_pDefaults; }

private:
    // Held by reference, so the page must outlive the view.
    CInPtPage& m_page;
    QCheckBox* m_pNoInput = nullptr;
    QComboBox* m_pList = nullptr;
    QPushButton* m_pDefaults = nullptr;
};
