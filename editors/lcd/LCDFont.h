#pragma once
// The font of the display: the designer draws texts with it and the lattice
// libraries of the LCD image are made from it, so a text shows on the
// screen as it was designed. 16 dots high, no smoothing; a single-byte
// character takes 8 dots, a double-byte one 16.

#include <QFont>

QFont g_fLCDFont();
