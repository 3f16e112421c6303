#pragma once
// The font of the display: the designer draws texts with it and the lattice
// libraries of the LCD image are made from it, so a text shows on the
// screen as it was designed. A text is drawn character by character into
// cells 16 dots high, 8 wide for a single-byte character and 16 for a
// double-byte one (GBK), without smoothing, as the display shows lattices.

#include <QFont>

#include <string>

class QPainter;

QFont g_fLCDFont();
// One character in its cell with its top left at (x, y).
void g_fDrawLCDChar(QPainter& painter, int x, int y, int width, const QString& character);
// A text from (x, y) on; the width its cells take.
int g_fDrawLCDText(QPainter& painter, int x, int y, const std::string& utf8);
