/*
 * Builds a fresh image for each call in three passes: the field with its grid, the boxes in the
 * order of m_arrCtrl so that later ones cover earlier ones, and the selection marks on top.
 * Picture boxes write their pixels straight into the image. The other boxes go through a painter
 * made for that one box, which is gone before the next picture box touches the image.
 */
#include "editors/lcd/LCDRender.h"

#include "editors/lcd/LCDFont.h"

#include <QPainter>

namespace {

QRect rectOf(const CCtrlBase& box)
{
    // The box's right and bottom are exclusive, but QRect takes its last pixel as the second
    // corner. Left 8 and right 24 thus give a width of 16.
    return QRect(QPoint(box.m_rect.left, box.m_rect.top), QPoint(box.m_rect.right - 1, box.m_rect.bottom - 1));
}

// Text, data and information boxes: their text, black on the field or, when
// inverted, in the field's colour on black.
void drawText(QPainter& p, const CCtrlBase& box, bool border)
{
    const QRect r = rectOf(box);
    const QColor ink = box.m_bInverse ? QColor(k_rgbLCDField) : QColor(Qt::black);
    if (box.m_bInverse)
        p.fillRect(r, Qt::black);
    p.setPen(ink);
    p.save();
    // Text wider than the box is cut at its edge. The clip is lifted again before the border,
    // because drawRect puts the right and bottom lines one pixel outside r.
    p.setClipRect(r);
    g_fDrawLCDText(p, box.m_rect.left, box.m_rect.top, box.m_strText);
    p.restore();
    if (border) {
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }
}

// A picture box: picture 1, a clear bit is a dot.
void drawPicture(QImage& image, const CtrlPic& box)
{
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 16; ++col) {
            const int x = box.m_rect.left + col, y = box.m_rect.top + row;
            if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
                continue;
            const uint8_t bits = box.m_byBmp1[static_cast<size_t>(row * 2 + col / 8)];
            const bool dot = (bits & (0x80 >> (col % 8))) == 0;
            // A normal box blackens its dots and leaves the other pixels as they were. An inverted
            // one blackens the pixels without a dot and gives the dots the field's colour.
            if (dot != (box.m_bInverse != 0))
                image.setPixel(x, y, qRgb(0, 0, 0));
            else if (box.m_bInverse)
                image.setPixel(x, y, k_rgbLCDField);
        }
}

} // namespace

QImage g_fRenderLCDScreen(const CLCDGraphData& screen, const std::vector<CCtrlBase*>& selection)
{
    QImage image(k_nLCDWidth, k_nLCDHeight, QImage::Format_RGB32);
    image.fill(k_rgbLCDField);
    for (int y = 8; y <= 56; y += 8)
        for (int x = 8; x <= 184; x += 8)
            image.setPixel(x, y, qRgb(0, 0, 0));
    for (const auto& box : screen.m_arrCtrl) {
        if (box->m_nType == LCD_CTRL_PIC) {
            drawPicture(image, static_cast<const CtrlPic&>(*box));
            continue;
        }
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        drawText(p, *box, box->m_nType == LCD_CTRL_TEXT && static_cast<const CtrlTxt&>(*box).m_bBorder);
    }
    QPainter p(&image);
    for (const CCtrlBase* box : selection) {
        QPen pen(QColor(255, 255, 0), 0, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rectOf(*box));
        p.fillRect(QRect(box->m_rect.left, box->m_rect.top, 3, 3), QColor(255, 0, 0));
    }
    return image;
}
