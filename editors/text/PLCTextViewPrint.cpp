// Printing of the text view: a block of header lines before the program
// text, pagination by a run that only measures, and a page number under a
// rule at the foot of every page.

#include "PLCTextCtrl.h"
#include "PLCTextView.h"

#include "model/StringTable.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "docview/SharedPrinter.h"

#include <cstdio>

namespace {
using S = QsciScintillaBase;
// Margins are 200 units of a 600 dpi printer on each side.
int deviceMargin(const QPrinter& printer) { return std::max(1, 200 * printer.resolution() / 600); }
} // namespace

void CPLCTextView::printPage(QPainter& painter, int page, long start, long& next, bool draw)
{
    const QRect drawing = *m_pPageRect;
    QRect text(drawing.left() + m_nMargin, drawing.top() + m_nMargin, drawing.width() - 2 * m_nMargin + 1,
               drawing.height() - 2 * m_nMargin + 1);
    if (draw) {
        // The foot: a rule 3 units below the text, the page number below it.
        const int bottom = text.bottom();
        painter.drawLine(text.left(), bottom + 3, text.right(), bottom + 3);
        char footer[128];
        std::snprintf(footer, sizeof footer, g_fLoadString(62290).c_str(), page);
        painter.drawText(QRect(text.left(), bottom + 10, text.width(), m_nLineHeight),
                         Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(footer));
        m_vecFooters.push_back(footer);
    }
    const int headerCount = static_cast<int>(m_arrHeaderLines.size());
    int firstHeader = -1, endHeader = -1;
    if (page < m_nHeaderPages) {
        firstHeader = m_arrHeaderPageStart[static_cast<size_t>(page - 1)];
        endHeader = m_arrHeaderPageStart[static_cast<size_t>(page)];
    } else if (page == m_nHeaderPages) {
        firstHeader = m_arrHeaderPageStart[static_cast<size_t>(page - 1)];
        endHeader = headerCount;
        text.setTop(drawing.top() + m_nTextTop);
    }
    if (draw && firstHeader >= 0) {
        int y = drawing.top() + m_nMargin;
        for (int i = firstHeader; i < endHeader && i < headerCount; ++i, y += m_nLineHeight)
            painter.drawText(QRect(text.left(), y, text.width(), m_nLineHeight), Qt::TextSingleLine,
                             QString::fromStdString(m_arrHeaderLines[static_cast<size_t>(i)]));
    }
    if (page < m_nHeaderPages) {
        next = 0;
        return;
    }
    next = m_pCtrl->SendScintilla(S::SCI_FORMATRANGE, draw ? 1UL : 0UL, &painter, text, start, m_nPrintLength);
}

bool CPLCTextView::PrintTo(QPrinter& printer)
{
    PrepareHeaderLines();
    m_nPrintStart = 0;
    m_nPrintLength = m_pCtrl->Send(S::SCI_GETTEXTLENGTH);
    m_vecPageStart.assign(1, 0);
    m_vecFooters.clear();
    m_nHeaderPages = 0;
    m_bPrinting = 0;
    QPainter painter;
    if (!painter.begin(&printer)) {
        m_vecPageStart.clear();
        m_arrHeaderPageStart.clear();
        return false;
    }
    QRect drawing(0, 0, printer.width(), printer.height());
    m_pPageRect = &drawing;
    m_nMargin = deviceMargin(printer);
    QFont font(QString::fromStdString(g_fLoadString(63108)));
    font.setPointSize(9);
    painter.setFont(font);
    m_nLineHeight = std::max(1, QFontMetrics(font, &printer).boundingRect(QString::fromStdString(g_fLoadString(62811))).height());

    // Header pages: as many lines as fit between the margins on each.
    const int headerCount = static_cast<int>(m_arrHeaderLines.size());
    const int perPage = std::max(1, (drawing.height() - 2 * m_nMargin) / m_nLineHeight);
    m_nHeaderPages = headerCount ? (headerCount + perPage - 1) / perPage : 1;
    m_arrHeaderPageStart.clear();
    for (int i = 0; i < m_nHeaderPages; ++i) m_arrHeaderPageStart.push_back(i * perPage);
    m_nTextTop = m_nMargin + (headerCount - m_arrHeaderPageStart.back()) * m_nLineHeight;

    // Pagination: the component measures without drawing.
    int page = 1;
    for (;;) {
        long next = 0;
        printPage(painter, page, m_vecPageStart[static_cast<size_t>(page - 1)], next, false);
        if (next >= m_nPrintLength && page >= m_nHeaderPages) break;
        // A page that takes no text (a drawing area too small) ends the job.
        if (page > m_nHeaderPages && next <= m_vecPageStart[static_cast<size_t>(page - 1)]) break;
        if (static_cast<int>(m_vecPageStart.size()) == page) m_vecPageStart.push_back(next);
        ++page;
    }
    // Printing.
    m_bPrinting = 1;
    for (int p = 1; p <= static_cast<int>(m_vecPageStart.size()); ++p) {
        if (p > 1) printer.newPage();
        long next = 0;
        printPage(painter, p, m_vecPageStart[static_cast<size_t>(p - 1)], next, true);
    }
    painter.end();
    m_bPrinting = 0;
    m_arrHeaderPageStart.clear();
    m_pPageRect = nullptr;
    return true;
}

std::unique_ptr<QPrintPreviewDialog> CPLCTextView::CreatePrintPreview()
{
    auto dialog = std::make_unique<QPrintPreviewDialog>(&g_fSharedPrinter(), this);
    // Every page the preview shows comes from the printing steps above.
    connect(dialog.get(), &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
        if (printer) PrintTo(*printer);
    });
    return dialog;
}

void CPLCTextView::Print()
{
    // The printer of the print setup, with its paper and orientation.
    QPrinter& printer = g_fSharedPrinter();
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        PrintTo(printer);
}

void CPLCTextView::PrintPreview()
{
    std::unique_ptr<QPrintPreviewDialog> dialog = CreatePrintPreview();
    dialog->exec();
}
