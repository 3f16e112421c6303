#pragma once
// CGridPrinter: draws a table's printout (CTableView::BeginPrinting and
// PrintPage) on a paged device: a printer, a PDF writer, a print preview.
// One logical unit is 1/100 inch; 200 printer pixels stay free at the top and
// the bottom; the page number sits centred on the bottom line.

#include <QFont>

class CTableView;
class QPagedPaintDevice;
class QPainter;

class CGridPrinter {
public:
    // The font of the printout (the grid's font, 10 points).
    static QFont PrintFont(const CTableView& view);
    // The line height of the painter's font in 1/100 inch.
    static int LineHeight(QPainter& painter, int dpiY);
    // Prints every page (from..to when given, 1-based); false when the device cannot be painted on.
    static bool Print(CTableView& view, QPagedPaintDevice& device, int fromPage = 0, int toPage = 0);
    // Draws one page, already paginated, on a painter over a device of the size.
    static void DrawPage(CTableView& view, QPainter& painter, int page, int pageHeightPixels, int pageWidthPixels,
                         int dpiX, int dpiY);
};
