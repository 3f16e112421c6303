#pragma once
// Where a dialog opens: centred over the window it belongs to, inside that
// window's screen, with the position handed to the window system as the
// dialog's own. A position Qt works out by itself counts as a mere proposal
// there, which a window manager may overrule with a placement of its own (a
// window without a caption bar, or one that belongs to such a window, then
// lands in a corner of the screen).

#include <QRect>
#include <QShowEvent>

class QWidget;

// The rectangle moved (not resized) as little as it takes to lie inside the
// area; one larger than the area keeps its top left corner inside.
QRect g_fMovedInside(QRect rect, const QRect& area);

// Centres the window over the top-level window of owner, when that window is
// shown (otherwise nothing changes), and keeps it inside the owner's screen.
void g_fPlaceOver(QWidget* window, const QWidget* owner);

// A dialog class that places itself over its parent each time it is shown
// (once its size is known: a message box finds its size as it shows).
//
//     CPlacedDialog<QMessageBox> box(parent);
template <class Dialog> class CPlacedDialog : public Dialog {
public:
    using Dialog::Dialog;

protected:
    void showEvent(QShowEvent* event) override
    {
        Dialog::showEvent(event);
        if (!event->spontaneous()) g_fPlaceOver(this, this->parentWidget());
    }
};
