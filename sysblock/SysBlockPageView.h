#pragma once
// CSysBlockPageView: the widget of one page of the system-block sheet, thin
// over the page's logic: Pull shows the page's values, Push hands the
// controls' values back before OK, FocusField puts the focus on a field a
// check refused, with its text selected.

#include "sysblock/SysBlockPage.h"
#include "sysblock/SysBlockPageRegistry.h"

#include <QWidget>

class CSysBlockPage;
class QLabel;
class QLineEdit;
class QPushButton;

class CSysBlockPageView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void Pull() = 0;
    virtual void Push() = 0;
    virtual void FocusField(int /*field*/) {}
    // A refusing check's field (and, on a grid page, its cell) gets the focus.
    virtual void FocusError(const structPageError& error) { FocusField(error.nField); }

protected:
    // A digits-only edit of at most maxLength characters.
    static QLineEdit* DigitEdit(int maxLength, QWidget* parent);
    static void SelectAll(QLineEdit* edit);
    // The "默认值" button: the page's defaults into the controls only.
    QPushButton* MakeDefaultsButton(CSysBlockPage& page);
    // The note that settings take effect only once downloaded.
    QLabel* MakeDownloadNote();
};

// The view of a page: its registered descriptor's (SysBlockPageRegistry.h);
// null for a page of no registered view.
CSysBlockPageView* g_fCreateSysBlockPageView(CSysBlockPage& page, QWidget* parent);

// A descriptor's view maker: the View over a page of the type Page (null for
// a page of another type).
template <class Page, class View> SysBlockPageViewMaker g_fSysBlockPageView()
{
    return [](CSysBlockPage& page, QWidget* parent) -> CSysBlockPageView* {
        auto* own = dynamic_cast<Page*>(&page);
        return own ? new View(*own, parent) : nullptr;
    };
}
