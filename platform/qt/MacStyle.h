#pragma once
// CMacStyle: the IDE's look for bars, menus and panes — light grey faces,
// rounded tool buttons, a tiled gripper, popup-menu separators as one thin
// line and no separators on toolbars. It overrides a handful of drawing
// operations of the style it wraps; everything else is that style's.
//
// Its colours are fixed when it is made, from the palette it is given (the
// application's by default): later palette changes reach it only when it is
// made again.

#include <QProxyStyle>

#include <vector>

class CMacStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit CMacStyle(QStyle* base = nullptr);
    CMacStyle(const QPalette& palette, QStyle* base);

    static constexpr QRgb k_rgbLightGrey = 0xFFDDDDDD;
    // A face between the light grey and a shadow: per channel grey + ((shadow - grey) >> 1).
    static QColor PressedFace(const QColor& lightGrey, const QColor& shadow);
    // The edge between a shadow and a dark shadow: per channel shadow + ((dark - shadow) >> 1).
    static QColor DarkEdge(const QColor& shadow, const QColor& darkShadow);
    // The widths of the gripper tiles that cover a length (9 pixels each, the last one clipped).
    static std::vector<int> GripperTiles(int length);

    QColor LightGrey() const { return m_light; }
    QColor Shadow() const { return m_shadow; }
    QColor Face() const { return m_pressedFace; }
    QColor Edge() const { return m_darkEdge; }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;

private:
    void drawGripper(const QStyleOption* option, QPainter* painter, bool dockPane) const;
    void drawButtonBorder(const QStyleOption* option, QPainter* painter) const;
    // The pane close button's 13 x 13 pictures: plain, and hot or pressed.
    QPixmap closeButton(bool hot) const;

    QColor m_light;
    QColor m_shadow;
    QColor m_highlight;
    QColor m_darkShadow;
    QColor m_pressedFace;
    QColor m_lightEdge;
    QColor m_darkEdge;
    QPixmap m_gripper;
};
