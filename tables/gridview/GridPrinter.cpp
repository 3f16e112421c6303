#include "tables/gridview/GridPrinter.h"

#include "tables/grid/TableView.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

int CGridPrinter::LineHeight(QPainter& painter, int dpiY)
{
    // The height of a line of text holding the letter "A", ascent to descent.
    QFontMetrics metrics(painter.font(), painter.device());
    int pixels = metrics.size(Qt::TextSingleLine, QStringLiteral("A")).height();
    return std::max(1, pixels * 100 / std::max(dpiY, 1));
}

QFont CGridPrinter::PrintFont(const CTableView& view)
{
    // Columns are laid out by padding with spaces: the font must be of fixed pitch.
    QFont font(QString::fromStdString(view.Grid().m_strFontName), 10);
    font.setFamilies({QString::fromStdString(view.Grid().m_strFontName), QStringLiteral("WenQuanYi Micro Hei Mono"), QStringLiteral("WenQuanYi Zen Hei Mono"),
                      QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("DejaVu Sans Mono"),
                      QStringLiteral("monospace")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

void CGridPrinter::DrawPage(CTableView& view, QPainter& painter, int page, int pageHeightPixels, int pageWidthPixels,
                            int dpiX, int dpiY)
{
    CTableView::structPrintPage lines = view.PrintPage(page);
    painter.save();
    painter.scale(dpiX / 100.0, dpiY / 100.0);
    const double scale = view.PrintScale() > 0 ? view.PrintScale() : 1.0;
    const int top = static_cast<int>(200 / scale);
    const int bottom = static_cast<int>((pageHeightPixels - 200) / scale);
    const int width = static_cast<int>(pageWidthPixels / scale);
    const int height = LineHeight(painter, dpiY);
    int y = top;
    for (const std::string& line : lines.lines) {
        painter.drawText(QRect(0, y, width, height * 2), Qt::AlignLeft | Qt::TextSingleLine | Qt::TextDontClip,
                         QString::fromStdString(line));
        y += height;
    }
    painter.drawText(QRect(0, bottom - height, width, height * 2), Qt::AlignHCenter | Qt::TextSingleLine,
                     QString::fromStdString(lines.strFooter));
    painter.restore();
}

bool CGridPrinter::Print(CTableView& view, QPagedPaintDevice& device, int fromPage, int toPage)
{
    QPainter painter;
    if (!painter.begin(&device)) return false;
    painter.setFont(PrintFont(view));
    const int dpiX = device.logicalDpiX(), dpiY = device.logicalDpiY();
    const int pages = view.BeginPrinting(device.height(), dpiX, LineHeight(painter, dpiY));
    int first = fromPage > 0 ? fromPage : 1, last = toPage > 0 ? std::min(toPage, pages) : pages;
    for (int page = first; page <= last; ++page) {
        if (page > first) device.newPage();
        DrawPage(view, painter, page, device.height(), device.width(), dpiX, dpiY);
    }
    painter.end();
    return true;
}
