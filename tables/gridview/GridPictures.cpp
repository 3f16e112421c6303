#include "tables/gridview/GridPictures.h"

#include <QPainter>

namespace {

QPixmap paintPadlock(int picture)
{
    QPixmap pixmap(11, 8);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(0, 0, 0));
    // The shackle over the body.
    const bool left = picture != 3, right = picture != 2;
    if (left) p.drawLine(3, 3, 3, 1), p.drawLine(3, 1, 5, 0);
    if (right) p.drawLine(7, 3, 7, 1), p.drawLine(5, 0, 7, 1);
    const QRect body(1, 3, 8, 4);
    if (picture == 4) p.fillRect(body, QColor(128, 128, 128));
    if (picture == 2) p.drawRect(QRect(1, 3, 4, 4));
    else if (picture == 3) p.drawRect(QRect(5, 3, 4, 4));
    else p.drawRect(body);
    return pixmap;
}

} // namespace

QPixmap g_fGridPicture(int picture)
{
    if (picture < 1 || picture > 4) return {};
    static QPixmap pictures[4] = {paintPadlock(1), paintPadlock(2), paintPadlock(3), paintPadlock(4)};
    return pictures[picture - 1];
}
