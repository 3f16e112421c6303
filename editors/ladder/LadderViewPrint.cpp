// Printing of the ladder view: one document unit is 0.01 inch on paper.
// The pages are planned by g_fPaginateLadder (the listing of the local
// variables first, then bands of rows cut into slices) and drawn here.

#include "LadderDoc.h"
#include "LadderPainter.h"
#include "LadderView.h"

#include "docview/EditorHost.h"
#include "model/FileProp.h"
#include "model/StringTable.h"
#include "model/VarTable.h"
#include "project/ProjCenter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <cstdio>

// The heading of the first page: project, caption and author, then a blank line. The document
// title serves as caption until the file properties, if found, replace it. Without a host only the
// labels remain.
std::vector<std::string> CLadderView::InfoLines() const
{
    IEditorHost* host = g_fEditorHost();
    std::string project = host ? host->ProjectName() : std::string();
    std::string caption, author;
    if (host && m_pDoc) {
        caption = host->DocumentTitle(m_pDoc->GetFileID(), -1);
        if (CProjCenter* pc = host->ProjectCenter())
            if (structFileProp prop; pc->GetFileProp(m_pDoc->GetFileID(), prop)) {
                caption = prop.Caption;
                author = prop.Author;
            }
    }
    return {g_fLoadString(63104) + project, g_fLoadString(63105) + caption, g_fLoadString(63106) + author, " "};
}

// Measures and paginates for this printer, then draws page by page. The listing, metrics and
// layout are kept in members because PrintPage reads them, so they must be set before the first
// page. False means there is no document, it is locked, or painting couldn't begin.
bool CLadderView::PrintTo(QPrinter& printer)
{
    m_vecFooters.clear();
    if (!m_pDoc || m_pDoc->IsLocked()) return false;
    QPainter p;
    if (!p.begin(&printer)) return false;
    // Device pixels per document unit: at 600 dpi this is 6, so 100 units cover one inch.
    const double scale = printer.resolution() * 0.01;
    QFont font = m_items.font;
    // This enlarged font only measures for the pagination, which works in device pixels. PrintPage
    // uses the unscaled font under a scaled painter, which comes to about the same size. A 12
    // pixel font at scale 6 is measured at 72.
    font.setPixelSize(std::max(1, static_cast<int>(m_items.font.pixelSize() * scale)));
    const QFontMetrics fm(font, &printer);

    structPrintMetrics metrics;
    const int margin = static_cast<int>(k_nPrintMargin);
    metrics.nAreaWidth = printer.width();
    metrics.nLineHeight = std::max(1, fm.height());
    // Leaves room for both margins and the footer line. With a height of 6600, a margin of 100 and
    // a line of 90, 6310 pixels remain.
    metrics.nAreaHeight = printer.height() - 2 * margin - metrics.nLineHeight;
    metrics.fScale = scale;
    m_vecListing = m_pDoc->GetLVTList()->GetPrintStrArray();
    metrics.nListingLines = static_cast<int>(m_vecListing.size());
    m_printMetrics = metrics;
    m_layout = g_fPaginateLadder(*m_pDoc->GetData(), g_LDGridSize, m_pDoc->GetLeftMargin(), metrics,
                                 [&fm](const std::string& s) { return fm.horizontalAdvance(QString::fromStdString(s)); });
    for (int page = 0; page < m_layout.nTotalPages; ++page) {
        // The painter already starts on the first page, so a new page is requested only from the
        // second one on. Otherwise the print would begin with a blank sheet.
        if (page > 0 && !printer.newPage()) break;
        PrintPage(p, page);
    }
    p.end();
    return true;
}

// Draws one page from what PrintTo stored: footer, heading, its share of the listing, then its
// slice of the diagram.
void CLadderView::PrintPage(QPainter& p, int page)
{
    const structPrintMetrics& m = m_printMetrics;
    const double scale = m.fScale > 0 ? m.fScale : 1.0;
    // Everything is drawn in document units: 0.01 inch.
    p.save();
    p.scale(scale, scale);
    // Brings the metrics from device pixels back to document units, cutting off the fraction: at
    // scale 6, 100 pixels become 16.
    const auto logical = [scale](int px) { return static_cast<int>(px / scale); };
    const int lh = logical(m.nLineHeight);
    const int top = logical(k_nPrintMargin);
    const int width = logical(m.nAreaWidth);
    const int bottom = top + logical(m.nAreaHeight);
    p.setFont(m_items.font);
    p.setPen(m_items.text);

    char footer[64];
    // The string table text is used as a printf format, so it must fit a single int argument, the
    // page number counted from 1. Longer results are cut to the buffer.
    std::snprintf(footer, sizeof footer, g_fLoadString(63107).c_str(), page + 1);
    p.drawText(QRect(0, bottom, width, lh), Qt::AlignHCenter | Qt::TextSingleLine, QString::fromStdString(footer));
    m_vecFooters.push_back(footer);

    std::vector<std::string> lines;
    if (page == 0) lines = InfoLines();
    const int listingPages = static_cast<int>(m_layout.arrListingStarts.size());
    if (page < listingPages) {
        const int from = m_layout.arrListingStarts[static_cast<size_t>(page)];
        const int to = page + 1 < listingPages ? m_layout.arrListingStarts[static_cast<size_t>(page + 1)]
                                               : static_cast<int>(m_vecListing.size());
        for (int i = from; i < to; ++i) lines.push_back(m_vecListing[static_cast<size_t>(i)]);
        lines.push_back(" ");
    }
    int y = top;
    for (const std::string& line : lines) {
        p.drawText(QRect(0, y, width, lh), Qt::TextSingleLine, QString::fromStdString(line));
        y += lh;
    }

    // Negative when the page carries no part of the diagram.
    const int entry = m_layout.EntryOfPage(page);
    if (entry >= 0) {
        const structPageInfo& info = m_layout.arrPages[static_cast<size_t>(entry)];
        const int areaTop = top + logical(m_layout.EntryTop(static_cast<size_t>(entry)));
        const int rows = m_layout.PageRowCount(static_cast<size_t>(entry));
        const int H = static_cast<int>(g_LDGridSize.nHeight);
        const int xOffset = info.nSlice * width;
        // Document position minus page position of the first row. With first row 10, row height 50
        // and areaTop 120 it is 380, so the row's document top 500 lands at 120.
        const int yOffset = info.nFirstRow * H - areaTop;
        CLadderPainter painter(*m_pDoc, g_LDGridSize, m_items);
        p.save();
        p.setClipRect(QRect(0, areaTop, width, bottom - areaTop));
        const int M = m_pDoc->GetLeftMargin();
        // The rail and the network labels stand at the left edge, so only the first slice of a
        // band shows them.
        if (info.nSlice == 0) {
            painter.DrawLeftRail(p, M - 1, areaTop, areaTop + rows * H, 100, false, false);
            if (!m_pDoc->IsModified())
                painter.DrawNetworkLabels(p, info.nFirstRow + info.nContinuation, info.nFirstRow + rows - 1,
                                          xOffset, yOffset, true);
        }
        int firstRow = info.nFirstRow;
        // A continuation row gets only its vertical lines here. Its cells are not drawn again, so
        // the cells proper begin one row further down.
        if (info.nContinuation) {
            painter.DrawRowVLines(p, firstRow, 0, CLDData::nMaxCol, xOffset, yOffset);
            ++firstRow;
        }
        // In document coordinates, with an inclusive bottom: 5 rows of height 50 from row 10 span
        // 500 to 749. It covers the full width of the diagram for each slice, and the painter's
        // clip rectangle cuts it to the page.
        const structLDRect clip{M, firstRow * H, M + (CLDData::nMaxCol + 1) * static_cast<int>(g_LDGridSize.nWidth),
                                (info.nFirstRow + rows) * H - 1};
        if (rows > info.nContinuation) {
            // DrawCells includes the row above its first row for the lines
            // that come down into it; the continuation row was drawn above.
            painter.DrawCells(p, clip, 0, xOffset, yOffset);
        }
        p.restore();
    }
    p.restore();
}

void CLadderView::Print()
{
    if (!m_pDoc || m_pDoc->IsLocked() || m_bMonitoring) return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    PrintTo(printer);
}

void CLadderView::PrintPreview()
{
    if (!m_pDoc || m_pDoc->IsLocked() || m_bMonitoring) return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, this);
    // The preview can request painting more than once, for instance after a change of page format.
    // PrintTo therefore clears the footers and paginates anew for the printer it is given.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) { PrintTo(*target); });
    dialog.exec();
}
