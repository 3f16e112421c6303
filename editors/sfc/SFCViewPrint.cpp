// Printing of the SFC view: one logical unit is 1/100 inch on paper, so a
// cell is 0.72 x 0.22 inch whatever the screen zoom. The header lines
// (project, program, author, the local variable table) come first; the grid
// follows in page-sized areas of whole cells (g_fLayoutSFCPages), drawn in
// their normal look; every page carries its number at the bottom.

#include "SFCDoc.h"
#include "SFCPainter.h"
#include "SFCView.h"

#include "docview/EditorHost.h"
#include "docview/SharedPrinter.h"
#include "model/FileProp.h"
#include "model/StringTable.h"
#include "model/VarTable.h"
#include "project/ProjCenter.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

// Device units per printer unit (1/100 inch).
double printScale(const QPaintDevice& device) { return device.logicalDpiY() / 100.0; }

} // namespace

void CSFCView::buildPrintHeader()
{
    m_arrPrintHeader.clear();
    IEditorHost* host = g_fEditorHost();
    std::string caption, author;
    // Without a host, a project or file properties, caption and author stay empty. Their lines are
    // still added, so the header keeps its structure.
    if (host && m_pDoc)
        if (CProjCenter* pc = host->ProjectCenter())
            if (structFileProp prop; pc->GetFileProp(m_pDoc->GetFileID(), prop)) {
                caption = prop.Caption;
                author = prop.Author;
            }
    m_arrPrintHeader.push_back(g_fLoadFilledString(62285, {host ? host->ProjectName() : std::string()}));
    m_arrPrintHeader.push_back(g_fLoadFilledString(62286, {caption}));
    m_arrPrintHeader.push_back(g_fLoadFilledString(62287, {author}));
    m_arrPrintHeader.emplace_back();
    m_arrPrintHeader.push_back(g_fLoadString(62743));
    m_arrPrintHeader.emplace_back();
    const std::vector<std::string> listing =
        m_pDoc && m_pDoc->GetLVTList() ? m_pDoc->GetLVTList()->GetPrintStrArray() : std::vector<std::string>();
    // The rule is as long as the first row of the variable listing and frames it above and below.
    // Around the listing there are nine fixed lines, so 5 rows give a header of 14.
    const std::string rule = listing.empty() ? std::string() : std::string(listing.front().size(), '-');
    m_arrPrintHeader.push_back(rule);
    m_arrPrintHeader.insert(m_arrPrintHeader.end(), listing.begin(), listing.end());
    m_arrPrintHeader.push_back(rule);
    m_arrPrintHeader.emplace_back();
}

// Lays out the pages first, then draws them one by one. It returns false if the document is
// missing or locked or the device cannot be painted on; once drawing has begun it returns true,
// even if a new page fails and the rest is dropped.
bool CSFCView::PrintTo(QPagedPaintDevice& device)
{
    m_arrPrintedFooters.clear();
    m_mapPrintPages.clear();
    if (!m_pDoc || m_pDoc->IsLocked()) return false;
    buildPrintHeader();
    // At 600 dpi the scale is 6, so a device 4800 units wide gives a page width of 800, that is 8
    // inches.
    const double scale = printScale(device);
    if (scale <= 0) return false;

    structSFCPrintMetrics metrics;
    metrics.nPageWidth = static_cast<int>(device.width() / scale);
    metrics.nPageHeight = static_cast<int>(device.height() / scale);
    // At least 1, so the layout never gets a line height of zero.
    metrics.nLineHeight = std::max(1, QFontMetrics(m_items.font).height());
    metrics.nHeaderLines = static_cast<int>(m_arrPrintHeader.size());
    metrics.nCellWidth = m_nGridWidth;
    metrics.nCellHeight = m_nGridHeight;
    // The grid's own extent, not the zoomed one: every element is printed at every zoom.
    metrics.nGridWidth = m_nCols * m_nGridWidth + 10;
    metrics.nGridHeight = m_nRows * m_nGridHeight + 10;
    const CSFCElemMap& map = *m_pDoc->GetSFCMap();
    // The layout asks through this callback whether an area holds any element. Right and bottom of
    // an area are exclusive, so the last point inside lies at -1; without that the next column and
    // row would count too.
    const structSFCPrintLayout layout = g_fLayoutSFCPages(metrics, [this, &map](const structSFCRect& area) {
        CSFCElemList found;
        map.GetElemInArea(PointToCell({area.left, area.top}), PointToCell({area.right - 1, area.bottom - 1}), found);
        return !found.empty();
    });
    // drawPage and the header use these members, so they must be set before the first page is
    // drawn.
    m_nPrintLineHeight = metrics.nLineHeight;
    m_nPrintLinesPerPage = layout.nLinesPerPage;
    m_nPrintHeaderSkip = layout.nHeaderSkip;
    m_mapPrintPages = layout.pages;

    QPainter p;
    if (!p.begin(&device)) return false;
    const QRect drawing(0, 0, metrics.nPageWidth, metrics.nPageHeight);
    for (int page = 1; page <= layout.nLastPage; ++page) {
        // begin already opens the first page, so a new one is needed only from page 2 on.
        if (page > 1 && !device.newPage()) break;
        // Each page starts from the unscaled state. Without the restore the scales would multiply,
        // and a scale of 6 would be 36 on the second page.
        p.save();
        p.scale(scale, scale);
        drawPage(p, page, drawing);
        p.restore();
    }
    p.end();
    return true;
}

void CSFCView::drawPage(QPainter& p, int page, const QRect& drawing)
{
    const int lh = m_nPrintLineHeight;
    const int lines = static_cast<int>(m_arrPrintHeader.size());
    p.setFont(m_items.font);
    p.setPen(m_items.text);

    // The header lines this page carries.
    int first = 0, last = 0;
    // first and last bound the header lines of this page, with last excluded. A result of -1 keeps
    // the grid off the page.
    const int header = g_fSFCHeaderLinesOfPage(page, m_nPrintLinesPerPage, lines, first, last);
    int y = drawing.top();
    for (int i = first; i < last; ++i) {
        p.drawText(QRect(drawing.left(), y, drawing.width(), lh), Qt::TextWordWrap,
                   QString::fromStdString(m_arrPrintHeader[static_cast<size_t>(i)]));
        y += lh;
    }

    // The grid area, below the header on the first grid page.
    const auto it = m_mapPrintPages.find(page);
    if (header != -1 && it != m_mapPrintPages.end()) {
        const structSFCRect& area = it->second.area;
        // An area that starts at k_nMargin is the top of the grid and shares its page with the end
        // of the header. With a skip of 60 its upper edge lands 60 units down the page; other
        // areas start at the page's top.
        const int y0 = area.top == k_nMargin ? area.top - m_nPrintHeaderSkip : area.top;
        CSFCElemList elems;
        m_pDoc->GetSFCMap()->GetElemInArea(PointToCell({area.left, area.top}),
                                           PointToCell({area.right - 1, area.bottom - 1}), elems);
        CSFCPainter painter(m_items);
        painter.SetPlain(true);
        p.save();
        // Elements are drawn at their place in the whole grid, and the shift brings the area's
        // corner to the page. The save and restore around it keep the footer unshifted.
        p.translate(-area.left, -y0);
        for (const SFCElemPtr& e : elems) {
            const structSFCRect r = CellRect(e->GetCoordinate());
            painter.Draw(p, *e, QRect(r.left, r.top, r.Width(), r.Height()), false);
        }
        p.restore();
    }

    // The page number.
    const std::string footer = g_fLoadFilledString(62290, {std::to_string(page)});
    // QRect::bottom is the last row inside, hence the + 1: with a height of 1100 and a line height
    // of 15 the footer covers 1085 to 1099.
    p.drawText(QRect(drawing.left(), drawing.bottom() + 1 - lh, drawing.width(), lh),
               Qt::AlignHCenter | Qt::TextWordWrap, QString::fromStdString(footer));
    m_arrPrintedFooters.push_back(footer);
}

void CSFCView::Print()
{
    if (!m_pDoc || m_pDoc->IsLocked()) return;
    // The dialog works on the shared printer itself, so the settings chosen there are the ones
    // PrintTo uses.
    QPrinter& printer = g_fSharedPrinter();
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    PrintTo(printer);
}

void CSFCView::PrintPreview()
{
    if (!m_pDoc || m_pDoc->IsLocked()) return;
    QPrintPreviewDialog dialog(&g_fSharedPrinter(), this);
    // The preview asks for its pages again whenever its settings change, so PrintTo may run
    // several times for one dialog; it rebuilds its header and page records each time.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) { PrintTo(*target); });
    dialog.exec();
}
