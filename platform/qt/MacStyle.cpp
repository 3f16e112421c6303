#include "MacStyle.h"

#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QStyleOption>
#include <QToolBar>

#include <algorithm>

namespace {

constexpr int k_nTile = 9;
constexpr int k_nCloseSize = 13;

// Per channel a + ((b - a) >> 1), with the arithmetic shift, kept to 8 bits.
QColor halfway(const QColor& a, const QColor& b)
{
    auto channel = [](int from, int to) { return (from + ((to - from) >> 1)) & 0xFF; };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

} // namespace

CMacStyle::CMacStyle(QStyle* base) : CMacStyle(QApplication::palette(), base) {}

CMacStyle::CMacStyle(const QPalette& palette, QStyle* base)
    : QProxyStyle(base), m_light(QColor::fromRgb(k_rgbLightGrey)), m_shadow(palette.color(QPalette::Dark)),
      m_highlight(palette.color(QPalette::Light)), m_darkShadow(palette.color(QPalette::Shadow)),
      m_lightEdge(palette.color(QPalette::Midlight))
{
    m_pressedFace = PressedFace(m_light, m_shadow);
    m_darkEdge = DarkEdge(m_shadow, m_darkShadow);
}

QColor CMacStyle::PressedFace(const QColor& lightGrey, const QColor& shadow) { return halfway(lightGrey, shadow); }

QColor CMacStyle::DarkEdge(const QColor& shadow, const QColor& darkShadow) { return halfway(shadow, darkShadow); }

std::vector<int> CMacStyle::GripperTiles(int length)
{
    std::vector<int> tiles;
    for (int at = 0; at < length; at += k_nTile) tiles.push_back(std::min(k_nTile, length - at));
    return tiles;
}

void CMacStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (qobject_cast<QToolBar*>(widget) || qobject_cast<QDockWidget*>(widget) || qobject_cast<QMenu*>(widget) ||
        qobject_cast<QMenuBar*>(widget) || qobject_cast<QStatusBar*>(widget)) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, m_light);
        palette.setColor(QPalette::Button, m_light);
        widget->setPalette(palette);
    }
}

void CMacStyle::drawGripper(const QStyleOption* option, QPainter* painter, bool dockPane) const
{
    if (m_gripper.isNull()) {
        // The 9 x 9 tile: two raised dots on the light grey.
        QPixmap tile(k_nTile, k_nTile);
        tile.fill(m_light);
        QPainter p(&tile);
        for (QPoint dot : {QPoint(1, 1), QPoint(5, 5)}) {
            p.setPen(m_highlight);
            p.drawPoint(dot);
            p.setPen(m_shadow);
            p.drawPoint(dot + QPoint(1, 1));
        }
        const_cast<CMacStyle*>(this)->m_gripper = tile;
    }
    const bool horizontal = option->state & State_Horizontal;
    QRect area = option->rect;
    if (dockPane)
        area.adjust(2, 2, -2, -2);
    else if (horizontal)
        area.adjust(2, 4, -2, -4);
    else
        area.adjust(4, 2, -4, -2);
    painter->save();
    painter->setClipRect(area);
    painter->drawTiledPixmap(area, m_gripper);
    painter->restore();
}

void CMacStyle::drawButtonBorder(const QStyleOption* option, QPainter* painter) const
{
    const bool pressed = option->state & (State_Sunken | State_On);
    const bool hot = (option->state & State_MouseOver) && (option->state & State_Enabled);
    if (!pressed && !hot) return;
    const QRect r = option->rect.adjusted(0, 0, -1, -1);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(m_darkShadow);
    painter->setBrush(pressed ? m_pressedFace : m_light);
    painter->drawRoundedRect(r, 3, 3);
    // The inner left and top edges.
    painter->setPen(pressed ? m_shadow : m_highlight);
    painter->drawLine(r.left() + 1, r.top() + 2, r.left() + 1, r.bottom() - 2);
    painter->drawLine(r.left() + 2, r.top() + 1, r.right() - 2, r.top() + 1);
    if (!pressed) {
        painter->setPen(m_pressedFace);
        for (QPoint p : {QPoint(r.left() + 1, r.top() + 1), QPoint(r.right() - 1, r.top() + 1),
                         QPoint(r.left() + 1, r.bottom() - 1), QPoint(r.right() - 1, r.bottom() - 1)})
            painter->drawPoint(p);
    }
    // The pixels beside the rounded corners.
    painter->setPen(m_darkEdge);
    for (QPoint p : {QPoint(r.left() + 1, r.top()), QPoint(r.left(), r.top() + 1), QPoint(r.right() - 1, r.top()),
                     QPoint(r.right(), r.top() + 1), QPoint(r.left() + 1, r.bottom()), QPoint(r.left(), r.bottom() - 1),
                     QPoint(r.right() - 1, r.bottom()), QPoint(r.right(), r.bottom() - 1)})
        painter->drawPoint(p);
    painter->restore();
}

void CMacStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    switch (element) {
    case PE_PanelToolBar:
    case PE_PanelMenuBar:
    case PE_PanelMenu:
    case PE_FrameDockWidget:
        painter->fillRect(option->rect, m_light);
        return;
    case PE_IndicatorToolBarHandle: drawGripper(option, painter, false); return;
    case PE_IndicatorToolBarSeparator: return;  // toolbars draw no separators
    case PE_PanelButtonTool: drawButtonBorder(option, painter); return;
    default: QProxyStyle::drawPrimitive(element, option, painter, widget); return;
    }
}

void CMacStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    switch (element) {
    case CE_ToolBar:
    case CE_MenuBarEmptyArea: painter->fillRect(option->rect, m_light); return;
    case CE_MenuItem:
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            item && item->menuItemType == QStyleOptionMenuItem::Separator) {
            painter->fillRect(option->rect, m_light);
            const int middle = option->rect.top() + option->rect.height() / 2 - 1;
            const int imageWidth = pixelMetric(PM_SmallIconSize, option, widget);
            painter->setPen(m_shadow);
            painter->drawLine(option->rect.left() + imageWidth + 12, middle, option->rect.right(), middle);
            return;
        }
        break;
    case CE_DockWidgetTitle:
        if (const auto* title = qstyleoption_cast<const QStyleOptionDockWidget*>(option)) {
            painter->fillRect(option->rect, m_light);
            QStyleOption grip(*option);
            drawGripper(&grip, painter, true);
            if (!title->title.isEmpty()) {
                const QString text = " " + title->title + " ";
                QRect textRect = option->fontMetrics.boundingRect(text).adjusted(-2, 0, 2, 0);
                textRect.moveCenter(option->rect.center());
                painter->fillRect(textRect, m_light);
                painter->setPen(m_shadow);
                painter->drawText(option->rect, Qt::AlignCenter | Qt::TextSingleLine, text);
            }
            return;
        }
        break;
    default: break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QPixmap CMacStyle::closeButton(bool hot) const
{
    QPixmap pixmap(k_nCloseSize, k_nCloseSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    if (hot) {
        p.setPen(m_darkShadow);
        p.setBrush(m_pressedFace);
        p.drawRoundedRect(QRect(0, 0, k_nCloseSize - 1, k_nCloseSize - 1), 2, 2);
    }
    p.setPen(QPen(hot ? QColor(Qt::black) : m_darkShadow, 1.5));
    p.setRenderHint(QPainter::Antialiasing);
    p.drawLine(QPointF(3.5, 3.5), QPointF(9.5, 9.5));
    p.drawLine(QPointF(9.5, 3.5), QPointF(3.5, 9.5));
    return pixmap;
}

QIcon CMacStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (icon == SP_DockWidgetCloseButton || icon == SP_TitleBarCloseButton) {
        QIcon close;
        close.addPixmap(closeButton(false), QIcon::Normal);
        close.addPixmap(closeButton(true), QIcon::Active);
        close.addPixmap(closeButton(true), QIcon::Selected);
        return close;
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}
