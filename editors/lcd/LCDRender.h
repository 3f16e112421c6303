#pragma once
// The picture of one LCD screen as the designer shows it, 192 x 64 pixels:
// the green field with the grid dots at every 8 pixels (none on the border
// lines), every box in drawing order, and the marks of the selected boxes
// (a dotted yellow frame and a red square at the top left).

#include "model/LCDData.h"

#include <QImage>

#include <vector>

inline constexpr QRgb k_rgbLCDField = qRgb(0, 191, 0);

QImage g_fRenderLCDScreen(const CLCDGraphData& screen, const std::vector<CCtrlBase*>& selection);
