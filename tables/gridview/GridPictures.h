#pragma once
// The small pictures a grid cell may show before its text (the cell
// style's picture number): the monitor table's force markers, 11 by 8
// pixels: 1 a padlock outline (forced), 2 its left half and 3 its right
// half (part of a bit group forced), 4 the padlock filled grey (every bit
// of a group forced). Any other number gives a null pixmap.

#include <QPixmap>

QPixmap g_fGridPicture(int picture);
