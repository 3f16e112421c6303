#include "ZoomComboButton.h"

#include <atomic>

namespace {

std::atomic<int> g_nZoomBoxFocus{0};

} // namespace

bool g_fZoomBoxHasFocus() { return g_nZoomBoxFocus.load() != 0; }

CZoomComboButton::CZoomComboButton(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setMinimumContentsLength(5);
}

void CZoomComboButton::FillZoomList()
{
    for (int index = 0; index < k_nEntries; ++index) addItem(QString("%1%").arg(PercentOfIndex(index)));
    setCurrentIndex(2);
}

int CZoomComboButton::PercentOfIndex(int index)
{
    return index >= 0 && index < k_nEntries ? 50 + 25 * index : 100;
}

void CZoomComboButton::SetZoomPercent(int percent)
{
    if (percent < 50 || percent > 200 || percent % 25 != 0) return;
    const int index = (percent - 50) / 25;
    if (index < count()) setCurrentIndex(index);
}

void CZoomComboButton::focusInEvent(QFocusEvent* event)
{
    g_nZoomBoxFocus = 1;
    QComboBox::focusInEvent(event);
}

void CZoomComboButton::focusOutEvent(QFocusEvent* event)
{
    g_nZoomBoxFocus = 0;
    QComboBox::focusOutEvent(event);
}
