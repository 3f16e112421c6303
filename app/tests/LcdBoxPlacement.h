#pragma once
// An LCD screen's designer as the tests of the display model use it: the
// view that shows a screen, and a text box placed on it at its top left.

#include "editors/lcd/LCDDoc.h"
#include "editors/lcd/LCDView.h"

#include <QApplication>

// The designer that shows the screen; null when no window shows it.
inline CLCDView* g_fLcdViewOf(const CLCDDoc* doc)
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* view = dynamic_cast<CLCDView*>(widget); view && doc && view->Document() == doc) return view;
    return nullptr;
}

// A text box of the text, placed with a click at the top left of the display.
inline void g_fPlaceTextBox(CLCDView& view, const char* text)
{
    auto box = CCtrlBase::Create(LCD_CTRL_TEXT);
    box->m_rect = {0, 0, 32, 16};
    box->m_strText = text;
    view.Designer().StartPlacement(std::move(box));
    view.Designer().ButtonDown({17, 21});
    view.Designer().ButtonUp({17, 21});
}
