#pragma once
// CSBSet: the system-block property sheet "系统块": one tab per page the
// model offers and this library builds, over the sheet's logic
// (CSysBlockSheet). A page loads when its tab is first shown; OK hands every
// shown page's controls to its logic and stores all or nothing; a refusing
// page comes to the front with its message and the focus on its field.
// Cancel closes the sheet and the project's block stays as it was. F1 shows
// the help's topic of the page shown, or the sheet's.

#include "sysblock/SysBlockSheet.h"

#include <QDialog>

#include <vector>

class CDCenter;
class CSysBlockPageView;
class QDialogButtonBox;
class QTabWidget;

class CSBSet : public QDialog {
    Q_OBJECT
public:
    // editable: the OK button can be pressed (not while the PLC is
    // monitored or modified online).
    CSBSet(CDCenter& centre, int startPage, bool editable, QWidget* parent = nullptr);
    // The page views go first: they show the sheet's pages.
    ~CSBSet() override;

    QTabWidget* Tabs() const { return m_pTabs; }
    CSysBlockPageView* View(int tab) const { return m_vecViews[tab]; }
    QDialogButtonBox* Buttons() const { return m_pButtons; }
    CSysBlockSheet& Sheet() { return m_sheet; }
    // The OK button: true when stored and closed.
    bool OnOK();
    // The help topic of the page shown (help/HelpContexts.h); F1 asks the
    // application to show it.
    unsigned HelpContext() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowTab(int tab);
    CSysBlockSheet m_sheet;
    QTabWidget* m_pTabs = nullptr;
    QDialogButtonBox* m_pButtons = nullptr;
    std::vector<CSysBlockPageView*> m_vecViews;
};
