/*
 * Draws the ladder with QPainter from the document's element map and vertical-line map. DrawCells
 * turns a clip rectangle into ranges of rows and columns, draws the elements row by row, then the
 * vertical lines between the rows, and last the network labels in the left margin. While
 * monitoring, each element's live state is painted right after the element itself. Cell positions
 * come from CellX, CellY and WireY, which subtract the caller's offset, so the parts of the
 * drawing meet only if they are all given the same offset.
 */
#include "LadderPainter.h"

#include "LadderDoc.h"
#include "LadderPagination.h"

#include "model/LDData.h"
#include "model/SoftAddr.h"
#include "model/StringTable.h"

#include <QPainter>

#include <algorithm>
#include <cstdio>

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The drawing inside a contact's two bars.
QString contactMark(int type)
{
    switch (type) {
    case LD_CONTACT_NC: return QStringLiteral("/");
    case LD_CONTACT_RISE: return QStringLiteral("\u2191");
    case LD_CONTACT_FALL: return QStringLiteral("\u2193");
    default: return {};
    }
}

} // namespace

CLadderPainter::CLadderPainter(const CLadderDoc& doc, const structLDGridSize& grid, const CLadderDrawItems& items)
    : m_doc(doc), m_grid(grid), m_items(items), m_nMargin(doc.GetLeftMargin())
{
}

// With a margin of 40, cells 60 wide and an offset of 100, column 2 begins at 40 + 120 - 100 = 60.
int CLadderPainter::CellX(int col, int ox) const { return m_nMargin + col * static_cast<int>(m_grid.nWidth) - ox; }
int CLadderPainter::CellY(int row, int oy) const { return row * static_cast<int>(m_grid.nHeight) - oy; }
int CLadderPainter::WireY(int row, int oy) const
{
    // The wire runs through the middle of the graph part, below the text lines: with a cell height
    // of 70, text 20 and graph 30, row 1 has its wire at 70 + 20 + 15 = 105.
    return CellY(row, oy) + static_cast<int>(m_grid.nText + m_grid.nGraph / 2);
}


void CLadderPainter::DrawCells(QPainter& p, structLDRect clip, int mode, int x, int y) const
{
    // DrawElements reads this flag and takes no mode of its own, so it follows the latest
    // DrawCells call.
    m_bMonitoring = mode == 1;
    const int W = static_cast<int>(m_grid.nWidth);
    const int H = static_cast<int>(m_grid.nHeight);
    if (W == 0 || H == 0) return;
    if (clip.left > clip.right) std::swap(clip.left, clip.right);
    if (clip.top > clip.bottom) std::swap(clip.top, clip.bottom);
    // Columns are counted from the right side of the margin. A clip that lies inside the margin is
    // clamped to 0 and so still covers column 0.
    clip.left = std::max(0, clip.left - m_nMargin);
    clip.right = std::max(0, clip.right - m_nMargin);
    clip.top = std::max(0, clip.top);
    clip.bottom = std::max(0, clip.bottom);
    const int firstCol = clip.left / W;
    const int lastCol = std::min(clip.right / W, CLDData::nMaxCol);
    int firstRow = clip.top / H;
    const int lastRow = clip.bottom / H;
    if (firstRow > CLDData::nMinRow) --firstRow;

    p.save();
    p.setFont(m_items.font);
    for (int row = firstRow; row <= lastRow; ++row) DrawElements(p, row, firstCol, lastCol, x, y);
    // A line starts at its own row's wire and stands on its cell's right edge, so lines of the row
    // above and of the column to the left can reach into the clip. The resulting -1 is clamped in
    // DrawVLines.
    DrawVLines(p, firstRow - 1, lastRow, firstCol - 1, lastCol, x, y);
    // The labels show only while part of the margin is in view and the document is unmodified.
    if (m_nMargin > x && !m_doc.IsModified()) DrawNetworkLabels(p, firstRow, lastRow, x, y, false);
    p.restore();
}

void CLadderPainter::DrawElements(QPainter& p, int row, int firstCol, int lastCol, int ox, int oy) const
{
    const auto& map = m_doc.GetData()->GetElemMap();
    // The element that begins left of the first column but reaches into it is drawn whole.
    auto it = map.upper_bound(CLDElement::MakeKey(row, firstCol));
    // upper_bound has already passed an element that begins exactly at firstCol, so this step back
    // is needed for it as well as for wider ones. With firstCol 4, an element at column 2 whose
    // last column is 4 is found this way.
    if (it != map.begin()) {
        auto prev = std::prev(it);
        if (prev->second->GetRow() == row && prev->second->GetLastCol() >= firstCol) it = prev;
    }
    const long end = CLDElement::MakeKey(row, lastCol);
    for (; it != map.end() && it->first <= end; ++it) {
        DrawElement(p, *it->second, ox, oy);
        if (m_bMonitoring) DrawMonitored(p, *it->second, ox, oy);
    }
}

void CLadderPainter::DrawVLines(QPainter& p, int firstRow, int lastRow, int firstCol, int lastCol, int ox,
                                int oy) const
{
    const auto& map = m_doc.GetData()->GetVLineMap();
    p.setPen(QPen(m_items.text, 1));
    for (int row = std::max(firstRow, 0); row <= lastRow; ++row) {
        auto it = map.lower_bound(CLDElement::MakeKey(row, std::max(firstCol, 0)));
        const long end = CLDElement::MakeKey(row, lastCol);
        for (; it != map.end() && it->first <= end; ++it) {
            // A model line at (r, c) stands on the right edge of cell (r, c).
            const int x = CellX(it->second->GetCol() + 1, ox);
            // A line at row 2, column 3 is drawn where column 4 begins, from the wire of row 2
            // down to that of row 3.
            p.drawLine(x, WireY(row, oy), x, WireY(row + 1, oy));
        }
    }
}

void CLadderPainter::DrawRowVLines(QPainter& p, int row, int firstCol, int lastCol, int ox, int oy) const
{
    DrawVLines(p, row, row, firstCol, lastCol, ox, oy);
}

// From the top, a cell holds the text lines, the graph, a blank strip and the element's comment.
// An element several cells wide is laid out over its full width, so cx is the middle of the whole
// element and not of its first cell.
void CLadderPainter::DrawElement(QPainter& p, const CLDElement& e, int ox, int oy) const
{
    const int W = static_cast<int>(m_grid.nWidth);
    const int x0 = CellX(e.GetCol(), ox);
    const int y0 = CellY(e.GetRow(), oy);
    const int w = W * e.GetWidth();
    const int wy = WireY(e.GetRow(), oy);
    const int g = static_cast<int>(m_grid.nGraph);
    const int gTop = y0 + static_cast<int>(m_grid.nText);
    const int cx = x0 + w / 2;
    const QRect textRect(x0 + 1, y0, w - 2, static_cast<int>(m_grid.nText));
    const int textFlags = Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap;
    p.setPen(QPen(m_items.text, 1));
    p.setBrush(Qt::NoBrush);
    p.setFont(m_items.font);

    switch (e.GetType()) {
    case LD_CONTACT_NO:
    case LD_CONTACT_NC:
    case LD_CONTACT_RISE:
    case LD_CONTACT_FALL: {
        // This is half the distance between the bars: cells 60 wide give 7, very narrow ones at
        // least 3. DrawMonitored repeats the formula for its fill, so change both together.
        const int gap = std::max(3, W / 8);
        p.drawLine(x0, wy, cx - gap, wy);
        p.drawLine(cx + gap, wy, x0 + w, wy);
        p.drawLine(cx - gap, gTop + 1, cx - gap, gTop + g - 1);
        p.drawLine(cx + gap, gTop + 1, cx + gap, gTop + g - 1);
        const QString mark = contactMark(e.GetType());
        if (!mark.isEmpty()) p.drawText(QRect(cx - gap, gTop, 2 * gap, g), Qt::AlignCenter, mark);
        p.drawText(textRect, textFlags, qs(e.GetText()));
        break;
    }
    case LD_COIL:
    case LD_STEP_COIL: {
        const int r = std::max(3, g / 2 - 1);
        p.drawLine(x0, wy, cx - r, wy);
        p.drawLine(cx + r, wy, x0 + w, wy);
        if (e.GetType() == LD_STEP_COIL) {
            p.drawRect(cx - r, wy - r, 2 * r, 2 * r);
        } else {
            // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three
            // o'clock. This is the left half of a narrow ellipse and the next call the right half
            // of another, which together look like a pair of round brackets.
            p.drawArc(QRect(cx - r, wy - r, r, 2 * r), 90 * 16, 180 * 16);
            p.drawArc(QRect(cx, wy - r, r, 2 * r), -90 * 16, 180 * 16);
        }
        // OUT shows its operand; other coils (SET, RST, ...) their whole line.
        const std::string name = e.GetInstructionName();
        std::string operand = e.GetText();
        // A SET coil shows S between its arcs, and its parameters, joined by spaces, stand above
        // it. Step coils keep their own text.
        if (name != "OUT" && e.GetType() == LD_COIL) {
            p.drawText(QRect(cx - r, wy - r, 2 * r, 2 * r), Qt::AlignCenter, qs(name.substr(0, 1)));
            const auto params = e.GetParamList();
            operand.clear();
            for (const auto& s : params) operand += (operand.empty() ? "" : " ") + s;
        }
        p.drawText(textRect, textFlags, qs(operand));
        break;
    }
    case LD_BOX:
    case LD_COMPARE: {
        const int inset = std::max(2, W / 10);
        const QRect box(x0 + inset, gTop, w - 2 * inset, g);
        p.drawLine(x0, wy, box.left(), wy);
        // QRect::right() is one less than left plus width, while drawRect puts its right border at
        // left plus width, so the + 1 makes the wire touch the border.
        p.drawLine(box.right() + 1, wy, x0 + w, wy);
        p.drawRect(box);
        // The mnemonic in the first cell, each operand in a cell of its own
        // while the box has room; else the whole line.
        const std::string name = e.GetInstructionName();
        const auto params = e.GetParamList();
        // An element 4 cells of 60 wide with 3 parameters is split into 4 parts of 60: the name at
        // x0, the parameters at x0 + 60, + 120 and + 180.
        if (e.GetWidth() >= static_cast<int>(params.size()) + 1) {
            const int cell = w / static_cast<int>(params.size() + 1);
            p.drawText(QRect(x0, gTop, cell, g), Qt::AlignCenter, qs(name));
            for (size_t i = 0; i < params.size(); ++i)
                p.drawText(QRect(x0 + cell * static_cast<int>(i + 1), gTop, cell, g), Qt::AlignCenter,
                           qs(params[i]));
        } else {
            p.drawText(box, Qt::AlignCenter, qs(e.GetText()));
        }
        break;
    }
    case LD_HLINE:
        p.drawLine(x0, wy, x0 + w, wy);
        break;
    case LD_INVERT:
        p.drawLine(x0, wy, x0 + w, wy);
        // y grows downwards, so the stroke rises from the lower left to the upper right across the
        // wire.
        p.drawLine(cx - g / 3, wy + g / 3, cx + g / 3, wy - g / 3);
        break;
    case LD_BLOCK_COMMENT: {
        p.setPen(m_items.comment);
        // A block comment may run to the right edge of the last column, whatever the element's own
        // width. The return below skips the element comment.
        const int right = CellX(CLDData::nMaxCol + 1, ox);
        p.drawText(QRect(x0 + 2, y0, right - x0 - 4, static_cast<int>(m_grid.nHeight)),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, qs(g_fBlockCommentText(e.GetText())));
        return;
    }
    // Vertical lines come from their own map and are drawn by DrawVLines.
    case LD_VLINE:
    default:
        break;
    }

    // The element's comment in the lines below the graph.
    const int commentTop = gTop + g + static_cast<int>(m_grid.nBlank);
    // What is left of the cell below the blank strip, less one pixel. With a cell height of 90,
    // text 20, graph 30 and blank 5 it is 34; a grid without room for comments gives 0 or less and
    // draws none.
    const int commentHeight = y0 + static_cast<int>(m_grid.nHeight) - 1 - commentTop;
    if (!e.GetComment().empty() && commentHeight > 0) {
        p.setPen(m_items.comment);
        p.drawText(QRect(x0 + 1, commentTop, w - 2, commentHeight),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere, qs(e.GetComment()));
    }
}

void CLadderPainter::DrawNetworkLabels(QPainter& p, int firstRow, int lastRow, int ox, int oy, bool paper) const
{
    const auto [first, last] = m_doc.GetNetworkRange(firstRow, lastRow);
    if (first < 0 || last < 0) return;
    const std::vector<int>& networks = *m_doc.GetNetworks();
    p.save();
    p.setFont(m_items.font);
    p.setPen(m_items.text);
    // The label takes the height of the text, graph and blank parts, so it stays beside the upper
    // part of the network's first row.
    const int h = static_cast<int>(m_grid.nBlank + m_grid.nGraph + m_grid.nText + 1);
    for (int i = first; i <= last; ++i) {
        char label[48];
        std::snprintf(label, sizeof label, paper ? "NETWORK_%d" : "NETWORK\n%d", i);
        const int top = networks[static_cast<size_t>(i)] * static_cast<int>(m_grid.nHeight) - oy;
        // On paper the horizontal offset is left out, so each label stays at the page's left edge;
        // the vertical offset counts in both cases.
        const int left = paper ? 1 : 1 - ox;
        p.drawText(QRect(QPoint(left, top), QPoint(m_nMargin - (paper ? 0 : ox) - 1, top + h - 1)),
                   Qt::AlignCenter | Qt::TextWordWrap, QString::fromLatin1(label));
    }
    p.restore();
}

void CLadderPainter::DrawLeftRail(QPainter& p, int x, int top, int bottom, int percent, bool monitoring,
                                  bool band) const
{
    if (x < 0) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    int lastLine = x;
    // At 100 percent and above the rail is two pixels, x - 1 and x; below that only x - 1 is drawn
    // and the band ends one pixel earlier. With x = 40 the band covers 0 to 39 or 0 to 38, and the
    // rail is painted after it.
    if (percent < 100) lastLine = x - 1;
    if (band && lastLine > 0) p.fillRect(QRect(0, top, lastLine, bottom - top), m_items.band);
    // A pen of width 0 is cosmetic in Qt: it stays one pixel wide under any scaling of the
    // painter.
    const QPen pen(monitoring ? m_items.watch : m_items.text, 0);
    p.setPen(pen);
    if (percent >= 100) {
        p.drawLine(x, top, x, bottom);
        p.drawLine(x - 1, top, x - 1, bottom);
    } else if (x >= 1) {
        p.drawLine(x - 1, top, x - 1, bottom);
    }
    p.restore();
}

void CLadderPainter::DrawLockedNotice(QPainter& p, int ox, int oy) const
{
    p.save();
    p.setFont(m_items.font);
    p.setPen(m_items.comment);
    // A QRect made from two points includes both corners, hence the - 1 on the right and the
    // bottom. The offset is subtracted, so the notice scrolls with the diagram.
    p.drawText(QRect(QPoint(m_nMargin + 2 - ox, 5 - oy), QPoint(m_nMargin + 300 - ox - 1, 50 - oy - 1)),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, qs(g_fLoadString(62841)));
    p.restore();
}

// Each key holds the data type in its first byte and the address after it. Elements without
// addresses show nothing, and a value not found in the document counts as unknown.
void CLadderPainter::DrawMonitored(QPainter& p, const CLDElement& e, int ox, int oy) const
{
    const auto& keys = e.GetAddrList();
    if (keys.empty()) return;
    const int W = static_cast<int>(m_grid.nWidth);
    const int x0 = CellX(e.GetCol(), ox), y0 = CellY(e.GetRow(), oy);
    const int w = W * e.GetWidth();
    const int g = static_cast<int>(m_grid.nGraph);
    const int gTop = y0 + static_cast<int>(m_grid.nText);
    const int cx = x0 + w / 2;
    auto value = [this](const std::string& key) -> const structSoftAddr* {
        return key.size() < 2 ? nullptr : m_doc.MonitorValue(static_cast<unsigned char>(key[0]), key.substr(1));
    };
    p.save();
    const int type = e.GetType();
    // Only the first address decides the fill. Rising and falling contacts are left out and show
    // no state here.
    if (type == LD_CONTACT_NO || type == LD_CONTACT_NC || type == LD_COIL || type == LD_STEP_COIL) {
        const structSoftAddr* v = value(keys.front());
        // A missing or invalid value also gives false, so a normally closed contact has to test
        // validity again below; otherwise an unknown state would look conducting.
        const bool on = v && v->nValid && v->strValue == "ON";
        // A contact conducts when a normally open one is on or a normally closed one is off.
        const bool filled = type == LD_CONTACT_NC ? (v && v->nValid && !on) : on;
        if (filled) {
            // The fill stays between the bars: a gap of 7 covers cx - 6 to cx + 6, while the bars
            // stand at cx - 7 and cx + 7.
            const int gap = type == LD_COIL || type == LD_STEP_COIL ? std::max(3, g / 2 - 1) : std::max(3, W / 8);
            p.fillRect(QRect(cx - gap + 1, gTop + 2, 2 * gap - 1, g - 3), m_items.watch);
        }
    } else if (type == LD_BOX || type == LD_COMPARE) {
        QString text;
        for (const std::string& key : keys) {
            const structSoftAddr* v = value(key);
            // A key shorter than two characters gives a null value and stops here before key[0] is
            // read. BOOL operands are left out, so the line above the box lists only the other
            // values.
            if (!v || !v->nValid || key[0] == softaddr::kBool) continue;
            text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + QString::fromStdString(v->strValue);
        }
        if (!text.isEmpty()) {
            p.setPen(m_items.watch);
            p.drawText(QRect(x0 + 1, y0, w - 2, static_cast<int>(m_grid.nText)), Qt::AlignLeft | Qt::AlignBottom, text);
        }
    }
    // One forced address is enough for the mark, and the break keeps it to a single F per element.
    for (const std::string& key : keys)
        if (key.size() > 1 && m_doc.IsForcedValue(key.substr(1))) {
            p.setPen(m_items.watch);
            p.drawText(QRect(x0 + w - 10, gTop, 9, g), Qt::AlignRight | Qt::AlignTop, QStringLiteral("F"));
            break;
        }
    p.restore();
}
