#pragma once
// CSysBlockPageView: the widget of one page of the system-block sheet, thin
// over the page's logic: Pull shows the page's values, Push hands the
// controls' values back before OK, FocusField puts the focus on a field a
// check refused, with its text selected.

#include "sysblock/SysBlockPage.h"

#include <QWidget>

#include <functional>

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

// The view of a page: of this library, or of a registered view maker; null
// for a page none of them knows.
CSysBlockPageView* g_fCreateSysBlockPageView(CSysBlockPage& page, QWidget* parent);

// A library that registers a page (SysBlockPageRegistry.h) registers its
// view maker too: it answers null for a page that is not its own.
using SysBlockPageViewMaker = std::function<CSysBlockPageView*(CSysBlockPage&, QWidget*)>;
void g_fRegisterSysBlockPageView(SysBlockPageViewMaker maker);
