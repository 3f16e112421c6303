// The IDE's look and the small shared controls, drawn offscreen into images.

#include "platform/qt/BitmapCombo.h"
#include "platform/qt/MacStyle.h"
#include "platform/qt/MsListCtrl.h"
#include "platform/qt/ZoomComboButton.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

QPalette paletteWithShadow(int shadow)
{
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Dark, QColor(shadow, shadow, shadow));
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0));
    palette.setColor(QPalette::Light, QColor(255, 255, 255));
    return palette;
}

QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

TEST(MacStyle, PressedButtonsAreFilledWithTheFaceBetweenGreyAndShadow)
{
    EXPECT_EQ(QColor(0xAE, 0xAE, 0xAE), CMacStyle::PressedFace(QColor(221, 221, 221), QColor(128, 128, 128)));
    // The shift is arithmetic: a lighter shadow moves the face up.
    EXPECT_EQ(QColor(238, 238, 238), CMacStyle::PressedFace(QColor(221, 221, 221), QColor(255, 255, 255)));

    CMacStyle style(paletteWithShadow(128), QStyleFactory::create("Fusion"));
    QImage image = blank(24, 22);
    QPainter painter(&image);
    QStyleOptionToolButton option;
    option.rect = image.rect();
    option.state = QStyle::State_Enabled | QStyle::State_Sunken;
    style.drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter);
    option.state = QStyle::State_Enabled;  // neither pressed nor hot: flat
    QImage flat = blank(24, 22);
    QPainter flatPainter(&flat);
    option.rect = flat.rect();
    style.drawPrimitive(QStyle::PE_PanelButtonTool, &option, &flatPainter);
    painter.end();
    flatPainter.end();
    EXPECT_EQ(qRgb(0xAE, 0xAE, 0xAE), image.pixel(12, 11));
    EXPECT_EQ(qRgb(0, 0, 0), image.pixel(12, 0));  // the outline in the dark shadow
    EXPECT_EQ(qRgb(128, 128, 128), image.pixel(1, 11)); // the inner left edge in the shadow
    EXPECT_EQ(blank(24, 22), flat);
}

TEST(MacStyle, TheGripperIsTiledAndToolbarSeparatorsAreNotDrawn)
{
    EXPECT_EQ((std::vector<int>{9, 9, 2}), CMacStyle::GripperTiles(20));
    EXPECT_EQ((std::vector<int>{9}), CMacStyle::GripperTiles(9));
    EXPECT_TRUE(CMacStyle::GripperTiles(0).empty());

    CMacStyle style(paletteWithShadow(128), QStyleFactory::create("Fusion"));
    // A horizontal bar's gripper: 2 pixels in from the sides, 4 from top and bottom.
    QImage grip = blank(24, 30);
    {
        QPainter painter(&grip);
        QStyleOption option;
        option.rect = grip.rect();
        option.state = QStyle::State_Horizontal;
        style.drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &option, &painter);
    }
    EXPECT_EQ(qRgb(255, 255, 255), grip.pixel(1, 10));
    EXPECT_EQ(qRgb(255, 255, 255), grip.pixel(22, 10));
    EXPECT_EQ(qRgb(255, 255, 255), grip.pixel(10, 3));
    for (int x = 2; x < 11; ++x)
        for (int y = 4; y < 13; ++y) {
            EXPECT_EQ(grip.pixel(x, y), grip.pixel(x + 9, y)) << x << "," << y;  // the second tile
            if (x + 18 < 22) { EXPECT_EQ(grip.pixel(x, y), grip.pixel(x + 18, y)); } // the clipped third
        }

    QImage separator = blank(8, 24);
    {
        QPainter painter(&separator);
        QStyleOption option;
        option.rect = separator.rect();
        style.drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter);
    }
    EXPECT_EQ(blank(8, 24), separator);

    // A popup menu's separator: one line in the shadow through the middle.
    QImage menu = blank(120, 10);
    {
        QPainter painter(&menu);
        QStyleOptionMenuItem option;
        option.rect = menu.rect();
        option.menuItemType = QStyleOptionMenuItem::Separator;
        style.drawControl(QStyle::CE_MenuItem, &option, &painter);
    }
    const int left = style.pixelMetric(QStyle::PM_SmallIconSize) + 12;
    EXPECT_EQ(qRgb(128, 128, 128), menu.pixel(left, 4));
    EXPECT_EQ(qRgb(128, 128, 128), menu.pixel(119, 4));
    EXPECT_EQ(qRgb(221, 221, 221), menu.pixel(left - 1, 4));
    EXPECT_EQ(qRgb(221, 221, 221), menu.pixel(left, 5));
}

TEST(ZoomComboButton, ListsTheScalesAndMovesOnlyToOneOfThem)
{
    CZoomComboButton box;
    box.FillZoomList();
    ASSERT_EQ(7, box.count());
    EXPECT_EQ("100%", box.currentText().toStdString());
    EXPECT_EQ("50%", box.itemText(0).toStdString());
    EXPECT_EQ("200%", box.itemText(6).toStdString());
    box.SetZoomPercent(60);
    EXPECT_EQ(2, box.currentIndex());
    box.SetZoomPercent(125);
    EXPECT_EQ(3, box.currentIndex());
    EXPECT_EQ(125, CZoomComboButton::PercentOfIndex(3));
    EXPECT_EQ(100, CZoomComboButton::PercentOfIndex(9));
    EXPECT_EQ(100, CZoomComboButton::PercentOfIndex(-1));
}

TEST(BitmapCombo, ItemsAreAsHighAsTheTallestPictureAndTextsIndentedByTheWidest)
{
    CBitmapCombo combo;
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(QColor(0xFF, 0x00, 0xFF));
    small.setPixel(8, 8, qRgb(0, 0, 255));
    QImage large(24, 20, QImage::Format_RGB32);
    large.fill(Qt::red);
    EXPECT_EQ(0, combo.AddBitmapItem(small, "COM1"));
    EXPECT_EQ(1, combo.AddBitmapItem(large, "QX310KA"));
    EXPECT_EQ(-1, combo.InsertBitmapItem(5, small, "x"));
    EXPECT_EQ(26, combo.ItemHeight());
    EXPECT_EQ(28, combo.TextIndent());
    EXPECT_EQ(QSize(26, 22), combo.MeasureItem());
    EXPECT_EQ(26, combo.view()->itemDelegate()->sizeHint(QStyleOptionViewItem(), combo.model()->index(0, 0)).height());

    // The first item drawn selected: highlight fill, the picture's magenta left out.
    QImage image = blank(120, 26);
    {
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.state = QStyle::State_Selected | QStyle::State_Enabled;
        option.palette = combo.palette();
        combo.view()->itemDelegate()->paint(&painter, option, combo.model()->index(0, 0));
    }
    const QRgb highlight = combo.palette().color(QPalette::Highlight).rgb();
    EXPECT_EQ(highlight, image.pixel(3, 13));             // a magenta pixel of the picture: see-through
    // The picture 2 pixels in, centred by the tallest picture (20 of 26): its blue dot at (2 + 8, 3 + 8).
    EXPECT_EQ(qRgb(0, 0, 255), image.pixel(10, 11));
    bool textBeforeIndent = false;
    for (int x = 19; x < 28; ++x)
        for (int y = 0; y < 26; ++y) textBeforeIndent |= image.pixel(x, y) != highlight;
    EXPECT_FALSE(textBeforeIndent);
}

TEST(MsListCtrl, TellsItsOwnerBeforeTheWheelScrolls)
{
    CMsListCtrl list(200, 1);
    list.resize(120, 100);
    list.show();
    int valueWhenTold = -1;
    QObject::connect(&list, &CMsListCtrl::wheelTurning, [&] { valueWhenTold = list.verticalScrollBar()->value(); });
    QWheelEvent wheel(QPointF(10, 10), list.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.viewport(), &wheel);
    EXPECT_EQ(0, valueWhenTold);
    EXPECT_GT(list.verticalScrollBar()->value(), 0);
}
