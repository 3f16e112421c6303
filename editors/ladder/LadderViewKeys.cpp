// The ladder view's keys, typed characters, mouse, wheel and the drops of
// instruction text from the instruction tree.

#include "LadderView.h"

#include "LadderComplexWizard.h"
#include "LadderDoc.h"

#include "defs/InstLexer.h"
#include "docview/CommandIds.h"
#include "docview/EditorHost.h"
#include "help/HelpContexts.h"
#include "model/DCenter.h"
#include "platform/TextCodec.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int k_nUnknownKind = 9999;
bool same(const structCoordinate& a, const structCoordinate& b) { return a.nRow == b.nRow && a.nCol == b.nCol; }

} // namespace

int CLadderView::ClassifyText(const std::string& text)
{
    IEditorHost* host = g_fEditorHost();
    CDCenter* dc = host ? host->DataCenter() : nullptr;
    IInstLexer* inst = dc ? dc->GetInstructionLexer() : nullptr;
    int kind = k_nUnknownKind;
    if (!inst || text.empty()) return kind;
    const std::string name = CLadderComplexWizard::DescriptionName(platform::g_fAsciiUpper(text));
    if (!inst->GetInsElemType(name, kind)) return k_nUnknownKind;
    return kind;
}

int CLadderView::RowsPerPage() const
{
    const double rowPixels = g_LDGridSize.nHeight * m_nZoomPercent * 0.01;
    if (rowPixels <= 0) return 1;
    return std::max(1, static_cast<int>(viewport()->height() / rowPixels));
}

bool CLadderView::IsAutoScrolling() const { return m_pAutoScroll->isActive(); }
int CLadderView::AutoScrollInterval() const { return m_pAutoScroll->interval(); }

void CLadderView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        OnEditCopy();
        return event->accept();
    }
    if (event->matches(QKeySequence::Cut)) {
        if (!IsReadOnly()) OnEditCut();
        return event->accept();
    }
    if (event->matches(QKeySequence::Paste)) {
        if (!IsReadOnly()) OnEditPaste();
        return event->accept();
    }
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowHelpOnCaret();
        return event->accept();
    }
    if (!m_pDoc) return CLadderScrollView::keyPressEvent(event);
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int lastRow = LastRow();
    structCoordinate c = m_caret;
    bool move = true;
    switch (event->key()) {
    case Qt::Key_Backspace:
        if (IsReadOnly() || m_pDoc->IsLocked()) return event->accept();
        if (c.nRow == CLDData::nMinRow && c.nCol == CLDData::nMinCol) return event->accept();
        if (--c.nCol < CLDData::nMinCol) {
            c.nCol = CLDData::nMaxCol;
            --c.nRow;
        }
        MoveCaretTo(c.nRow, c.nCol, false);
        UpdateCaret(true, true, false);
        OnEditDelete();
        return event->accept();
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!IsReadOnly()) EditCaretElement();
        return event->accept();
    case Qt::Key_Insert:
        if (!(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
            if (IEditorHost* host = g_fEditorHost()) host->ExecuteCommand(cmd::ID_TOGGLE_OVERWRITE);
        return event->accept();
    case Qt::Key_Delete:
        if (!IsReadOnly() && !m_pDoc->IsLocked()) OnEditDelete();
        return event->accept();
    case Qt::Key_PageUp: c.nRow = std::max(c.nRow - RowsPerPage(), static_cast<int>(CLDData::nMinRow)); break;
    case Qt::Key_PageDown: c.nRow = std::min(c.nRow + RowsPerPage(), std::max(lastRow, c.nRow)); break;
    case Qt::Key_End:
        c.nCol = CLDData::nMaxCol;
        if (ctrl) c.nRow = lastRow;
        break;
    case Qt::Key_Home:
        c.nCol = CLDData::nMinCol;
        if (ctrl) c.nRow = CLDData::nMinRow;
        break;
    case Qt::Key_Left:
        if (c.nCol > CLDData::nMinCol) --c.nCol;
        break;
    case Qt::Key_Up:
        if (c.nRow > CLDData::nMinRow) --c.nRow;
        break;
    case Qt::Key_Right: {
        LDElemPtr e = m_pDoc->GetElemByCoor(c.nRow, c.nCol);
        const int step = !e ? 1 : e->GetType() == LD_BLOCK_COMMENT ? 0 : e->GetWidth();
        if (c.nCol + step <= CLDData::nMaxCol) c.nCol += step;
        break;
    }
    case Qt::Key_Down:
        // One row past the diagram, where the next network starts.
        if (c.nRow < std::max(lastRow, m_pDoc->GetRowCount())) ++c.nRow;
        break;
    default: move = false; break;
    }
    if (move) {
        MoveCaretTo(c.nRow, c.nCol, false);
        UpdateCaret(true, true, false);
        return event->accept();
    }
    // Typed characters.
    const QString text = event->text();
    if (text.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar ch = text.front();
        if (IsReadOnly() || m_pDoc->IsLocked() || !CanEditCaretRow()) return event->accept();
        if (ch.unicode() < 128 && ch.isLetter()) {
            OpenInputDialog(0, text.toStdString(), -1);
            return event->accept();
        }
        if (ch == QLatin1Char('/')) {
            InsertBlockCommentRow();
            return event->accept();
        }
    }
    CLadderScrollView::keyPressEvent(event);
}

void CLadderView::ShowHelpOnCaret()
{
    IEditorHost* host = g_fEditorHost();
    if (!host) return;
    // A comment fills its row; any other element covers the cells of its width.
    LDElemPtr first = m_pDoc ? m_pDoc->GetData()->GetElemAt(m_caret.nRow, CLDData::nMinCol) : LDElemPtr();
    if (first && first->GetType() == LD_BLOCK_COMMENT) return host->ShowHelpContext(help::k_nBlockCommentContext);
    LDElemPtr e = m_pDoc ? m_pDoc->FindRowLeftElem(m_caret.nRow, m_caret.nCol) : LDElemPtr();
    // Any other element but a line: its instruction ("EU", "ED", "INV" for the edges and the inversion).
    const std::string keyword =
        e && e->GetType() != LD_HLINE && e->GetType() != LD_VLINE ? e->GetInstructionName() : std::string();
    if (!keyword.empty()) host->ShowHelpKeyword(keyword);
    else host->ShowHelpContext(0);
}

bool CLadderView::CellAt(const QPoint& window, structCoordinate& cell, bool& margin) const
{
    if (!m_pDoc) return false;
    const int W = static_cast<int>(g_LDGridSize.nWidth), H = static_cast<int>(g_LDGridSize.nHeight);
    if (W == 0 || H == 0) return false;
    const structLDPoint d = DeviceToDocPoint({window.x(), window.y()});
    const int x = d.x - m_pDoc->GetLeftMargin();
    margin = x < 0;
    cell = {std::max(d.y, 0) / H, margin ? static_cast<int>(CLDData::nMinCol) : x / W};
    return true;
}

void CLadderView::mousePressEvent(QMouseEvent* event)
{
    if (!m_pDoc || m_pDoc->IsLocked()) return CLadderScrollView::mousePressEvent(event);
    structCoordinate cell;
    bool margin = false;
    if (!CellAt(event->position().toPoint(), cell, margin)) return CLadderScrollView::mousePressEvent(event);
    if (event->button() == Qt::RightButton) {
        if (!m_bSelecting && !margin) {
            MoveCaretTo(cell.nRow, cell.nCol, false);
            UpdateCaret(true, true, false);
        }
        return CLadderScrollView::mousePressEvent(event);
    }
    if (event->button() != Qt::LeftButton) return CLadderScrollView::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    m_bDragging = true;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    m_bSelecting = shift;
    if (shift) {
        DragTo(event->position().toPoint());
    } else if (margin) {
        MoveCaretTo(cell.nRow, CLDData::nMinCol, false);
        m_selRect = GetSelectionRect(m_caret, {m_caret.nRow, CLDData::nMaxCol}, true);
        m_selEnd = {m_caret.nRow, CLDData::nMaxCol};
        UpdateCaret(false, false, true);
    } else {
        MoveCaretTo(cell.nRow, cell.nCol, false);
        UpdateCaret(true, true, false);
    }
    event->accept();
}

void CLadderView::DragTo(const QPoint& window)
{
    if (!m_pDoc) return;
    const bool outside = !viewport()->rect().contains(window);
    if (outside && !m_pAutoScroll->isActive())
        m_pAutoScroll->start();
    else if (!outside && m_pAutoScroll->isActive())
        m_pAutoScroll->stop();
    structCoordinate cell;
    bool margin = false;
    if (!CellAt(window, cell, margin)) return;
    cell.nRow = std::clamp(cell.nRow, static_cast<int>(CLDData::nMinRow), std::max(LastRow(), m_caret.nRow));
    cell.nCol = std::clamp(cell.nCol, static_cast<int>(CLDData::nMinCol), static_cast<int>(CLDData::nMaxCol));
    const structLDRect cellRect = GetCellRect(cell, true);
    if (same(cell, m_caret) && !m_bSelecting && !margin) return;
    m_selEnd = cell;
    const structLDRect r = GetSelectionRect(m_caret, cell, margin);
    if (!(r == m_selRect) || !m_bSelecting) {
        m_selRect = r;
        m_bSelecting = true;
        viewport()->setCursor(Qt::CrossCursor);
        viewport()->update();
    }
    EnsureVisible(cellRect);
}

void CLadderView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging && (event->buttons() & Qt::LeftButton)) {
        DragTo(event->position().toPoint());
        return event->accept();
    }
    QToolTip::hideText();
    CLadderScrollView::mouseMoveEvent(event);
}

void CLadderView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_bDragging = false;
        m_pAutoScroll->stop();
        viewport()->unsetCursor();
    }
    CLadderScrollView::mouseReleaseEvent(event);
}

void CLadderView::wheelEvent(QWheelEvent* event)
{
    const int notches = std::abs(event->angleDelta().y()) / 120;
    QScrollBar* bar = verticalScrollBar();
    for (int i = 0; i < notches; ++i) bar->setValue(bar->value() + (event->angleDelta().y() < 0 ? 1 : -1) * bar->singleStep());
    CLadderScrollView::wheelEvent(event);
    event->accept();
}

bool CLadderView::viewportEvent(QEvent* event)
{
    // The whole instruction of an element whose cell cannot show it all.
    if (event->type() == QEvent::ToolTip && m_pDoc && !m_pDoc->IsLocked()) {
        auto* help = static_cast<QHelpEvent*>(event);
        structCoordinate cell;
        bool margin = false;
        if (CellAt(help->pos(), cell, margin) && !margin) {
            if (LDElemPtr e = m_pDoc->FindRowLeftElem(cell.nRow, cell.nCol);
                e && e->GetCol() + e->GetWidth() > cell.nCol && !e->IsLine()) {
                QToolTip::showText(help->globalPos(), QString::fromStdString(e->GetWholeInstruction()), viewport());
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return CLadderScrollView::viewportEvent(event);
}

bool CLadderView::CanInsertAtCaret(int kind) const
{
    if (!m_pDoc || IsReadOnly() || kind == k_nUnknownKind || !CanEditCaretRow()) return false;
    if (m_pDoc->IsInsideSpanningElem(m_caret.nRow, m_caret.nCol)) return false;
    return m_pDoc->CanPlaceElement(kind, kind == LD_VLINE, m_caret.nRow, m_caret.nCol, m_pDoc->IsOverwriteMode(),
                                   false);
}

bool CLadderView::CanInsertTextAt(const std::string& text, int x, int y)
{
    if (!m_pDoc || m_pDoc->IsLocked() || !viewport()->rect().contains(x, y)) return false;
    structCoordinate cell;
    bool margin = false;
    if (!CellAt({x, y}, cell, margin) || margin) return false;
    m_bSelecting = true;
    m_caret = cell;
    if (!same(m_caret, m_prevCaret)) {
        UpdateCaretRect();
        viewport()->repaint();
        m_prevCaret = m_caret;
    }
    return CanInsertAtCaret(ClassifyText(text));
}

void CLadderView::InsertTextAt(const std::string& text, int x, int y, bool atCaret)
{
    if (!m_pDoc) return;
    const std::string name = platform::g_fAsciiUpper(text);
    const int kind = ClassifyText(name);
    bool ok;
    if (atCaret) {
        ok = CanInsertAtCaret(kind);
        UpdateCaret(false, true, false);
    } else {
        ok = CanInsertTextAt(name, x, y);
        UpdateCaret(true, false, false);
    }
    if (!ok || IsReadOnly()) return;
    switch (kind) {
    case LD_CONTACT_NO: InsertSimpleElement(kind, name, 63099); break;
    case LD_CONTACT_NC: InsertSimpleElement(kind, name, 63100); break;
    case LD_STEP_COIL: InsertSimpleElement(kind, "STL", 63101); break;
    case LD_COIL: InsertSimpleElement(kind, "OUT", 63102); break;
    case LD_CONTACT_RISE:
    case LD_CONTACT_FALL:
    case LD_HLINE:
    case LD_VLINE:
    case LD_INVERT: PlaceDirect(kind); break;
    case LD_BOX:
        if (name == "CALL")
            InsertCall();
        else
            InsertComplexElement(kind, 63098, name);
        break;
    case LD_COMPARE: InsertComplexElement(kind, 63103, name); break;
    default: break;
    }
}

bool CLadderView::CanDropAt(const std::string& text, int x, int y) { return CanInsertTextAt(text, x, y); }

void CLadderView::DropAt(const std::string& text, int x, int y) { InsertTextAt(text, x, y, false); }

void CLadderView::InsertAtCaret(const std::string& text) { InsertTextAt(text, 0, 0, true); }
