#pragma once
// CZoomComboButton: the zoom toolbar's drop-down list of display scales,
// "50%" to "200%" in steps of 25. It holds no zoom of its own: the frame
// stores a choice as the scale setting and moves the selection when the scale
// changes elsewhere. While its list has the keyboard focus the process-wide
// focus flag is set, so that the frame's copy, cut and paste keys do not
// reach the active editor.

#include <QComboBox>

class CZoomComboButton : public QComboBox {
    Q_OBJECT
public:
    static constexpr int k_nEntries = 7;

    explicit CZoomComboButton(QWidget* parent = nullptr);

    // Appends the seven entries and selects "100%".
    void FillZoomList();
    // 50, 75 … 200 select their entry; any other percent changes nothing.
    void SetZoomPercent(int percent);
    // The percent of an entry: 50 + 25 x index; 100 for an index outside the list.
    static int PercentOfIndex(int index);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// True while a zoom box's list has the keyboard focus.
bool g_fZoomBoxHasFocus();
