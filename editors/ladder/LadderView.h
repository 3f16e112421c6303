#pragma once
// CLadderView: the window of a ladder document. It owns the caret, the
// selection and the zoom, draws the visible cells through CLadderPainter
// (into the window or any paint device), keeps the caret in view and prints
// (LadderViewPrint.cpp). The document reaches it through ILadderViewLink;
// the application only through the editor host of docview/.
//
// The caret is a cell; the selection is a rectangle in document units that
// is never empty after the first paint. Every caret move ends in
// UpdateCaret, which repaints the whole window: the paint visits only the
// visible cells.

#include "LadderDrawItems.h"
#include "LadderGeometry.h"
#include "LadderPagination.h"
#include "LadderScrollView.h"
#include "LadderViewLink.h"

#include "docview/FindRequest.h"
#include "docview/ViewCommandTarget.h"
#include "model/LDData.h"
#include "model/SoftAddr.h"

#include <string>
#include <vector>

class CLadderDoc;
class CLadderManualInputDlg;
class IGridClipboard;
class QContextMenuEvent;
class QKeyEvent;
class QMouseEvent;
class QTimer;
class QWheelEvent;
class QPainter;
class QPrinter;

class CLadderView : public CLadderScrollView,
                    public ILadderViewLink,
                    public IFindRequestTarget,
                    public IViewCommandTarget {
    Q_OBJECT
public:
    explicit CLadderView(CLadderDoc* doc, QWidget* parent = nullptr);
    ~CLadderView() override;

    CLadderDoc* GetDocument() const { return m_pDoc; }
    CLadderDrawItems& DrawItems() { return m_items; }

    // ---- ILadderViewLink ----
    int GetCaretRow() const override { return m_caret.nRow; }
    int GetCaretCol() const override { return m_caret.nCol; }
    void MoveCaretTo(int row, int col) override { MoveCaretTo(row, col, false); }
    void Repaint() override;
    void UpdateCaretDisplay() override { UpdateCaret(true, true, false); }
    void UpdateScrollSizes() override { RecalcScrollSizes(); }
    void FullRefresh() override;
    void GridSizeChanged() override { RecalcGridSize(false); }
    void SetZoom(int percent) override { SetZoomPercent(percent); }
    void SetMonitorView(bool on) override;
    structLDRect GetVisibleDocRect() const override { return CLadderScrollView::GetVisibleDocRect(); }
    bool CanDropAt(const std::string& text, int x, int y) override;
    void DropAt(const std::string& text, int x, int y) override;
    void InsertAtCaret(const std::string& text) override;
    void PrintPreview() override;
    void Print() override;

    // ---- caret and selection ----
    // The column clamped to the diagram's columns, the row raised to the first row.
    void MoveCaretTo(int row, int col, bool update);
    void UpdateCaret(bool resetSelection, bool ensureVisible, bool selecting);
    void UpdateCaretRect();
    // The rectangle of a cell, widened to the element covering it; with
    // snap, the caret moves to that element's first column.
    structLDRect GetCellRect(structCoordinate& cell, bool snap) const;
    structLDRect GetSelectionRect(structCoordinate a, structCoordinate b, bool wholeRows) const;
    const structLDRect& GetSelection() const { return m_selRect; }
    structCoordinate GetSelectionEnd() const { return m_selEnd; }
    bool IsSelecting() const { return m_bSelecting; }
    bool HasSelection() const;
    void SelectAll();
    // The caret after an element was placed.
    void AdvanceCaret(bool downOnly) override;
    // Scrolls so that the document rectangle is visible.
    void EnsureVisible(const structLDRect& r);

    // ---- clipboard (LadderViewEdit.cpp) ----
    // The number of "LD Clip Format", registered once.
    static unsigned ClipFormat();
    // The cells from the caret to the selection's end (the caret's cell alone without one).
    void SelectedCells(int& row1, int& row2, int& col1, int& col2) const;
    // Through the desktop's clipboard, or the one given (tests).
    bool OnEditCopy(IGridClipboard* clipboard = nullptr);
    bool OnEditCut(IGridClipboard* clipboard = nullptr);
    bool OnEditPaste(IGridClipboard* clipboard = nullptr);

    // ---- find sheet (LadderViewFind.cpp) ----
    long OnFindReplaceRequest(int kind, const structFindParams* request) override;
    // From the cell after the caret in the direction, then once more from the
    // diagram's other end; 62271 when nothing matches.
    bool FindNext(const std::string& find, bool down, bool matchCase, bool wholeWord);
    // The cell one after (down) or before the caret, wrapping at the ends.
    structCoordinate FindStartCell(bool down) const;
    int LastRow() const;

    // ---- the instruction dialogs (LadderViewDialogs.cpp) ----
    // The caret row does not start with a block comment.
    bool CanEditCaretRow() const;
    // The input pop-up at the caret: insert (mode 0) or modify the element of kind.
    void OpenInputDialog(int mode, const std::string& text, int kind);
    CLadderManualInputDlg* InputDialog() const { return m_pInputDlg; }
    bool IsInputDialogOpen() const;
    void CloseInputDialog();
    // The double click's action on the caret's element: the input pop-up
    // with its line, or the block comment or call dialog.
    void EditCaretElement();
    // The contact, coil and step wizard; the application-instruction wizard
    // (kind 5 box, kind 10 compare contact); the call dialog; the block
    // comment dialog; the global variable dialog. Each refuses a block
    // comment row (62265) and a cell the element cannot take first.
    void InsertSimpleElement(int kind, const std::string& mnemonic, unsigned titleId);
    void InsertComplexElement(int kind, unsigned titleId, const std::string& initial);
    void InsertCall();
    void InsertBlockCommentRow();
    void EditGlobalVariables();

    // ---- editing commands (LadderViewCommands.cpp) ----
    bool OnViewCommand(int id) override;
    bool OnUpdateViewCommand(int id, structCommandUI& ui) override;
    // The selection, or the caret cell without one, holds an element or a line.
    bool SelectionHasElement() const;
    // Monitoring without online modification, or an operation of the frame under way.
    bool IsReadOnly() const;
    // A contact edge, line or inverter placed at the caret without a dialog
    // (kinds 2, 3, 7, 8, 9).
    void PlaceDirect(int kind);
    void OnEditDelete();

    // ---- online operations (LadderViewOnline.cpp) ----
    // The caret element may be forced (mode 1) or written (mode 0): one of
    // its operands is an element the PLC lets change.
    bool CanForceOrWriteAtCaret(int mode) const;
    // One of the caret element's operands is forced.
    bool CanUnforceAtCaret() const;
    // The caret element has an operand that is not a constant.
    bool HasWatchableOperand() const;
    // The element value dialog for the caret element's operands (0 force, 1 write, 2 unforce).
    void OpenDebugSetDlg(int mode);
    bool IsMonitoringView() const { return m_bMonitoring; }

    // ---- context menus (LadderViewMenu.cpp) ----
    struct structMenuItem {
        int nId = 0;  // 0 with no text: a separator; 0 with text: a popup
        std::string strText;
        bool bEnabled = false;
        std::vector<structMenuItem> children;
    };
    // The editing menu, or while monitoring the online menu with the monitor tables' popup.
    std::vector<structMenuItem> ContextMenuItems();
    // A menu item chosen: the view's command, the find sheet or the frame's command.
    void RunMenuCommand(int id);

    // ---- keys, mouse and drops (LadderViewKeys.cpp) ----
    // The element kind of an instruction name from the model's
    // definitions; 9999 when they do not list it.
    static int ClassifyText(const std::string& text);
    // The dropped text may go to the cell under the window point (the caret
    // moves there as the drop target).
    bool CanInsertTextAt(const std::string& text, int x, int y);
    // Places the dropped text at the window point, or at the caret.
    void InsertTextAt(const std::string& text, int x, int y, bool atCaret);
    // Rows per page for Page Up and Down.
    int RowsPerPage() const;
    // F1: the help on the element at the caret (a block comment's topic, an
    // instruction's page), or the editor's topic (the application shows no
    // help in the English UI).
    void ShowHelpOnCaret();
    bool IsAutoScrolling() const;
    int AutoScrollInterval() const;

    // ---- zoom, geometry ----
    int GetZoomPercent() const { return m_nZoomPercent; }
    void SetZoomPercent(int percent);
    void RecalcScrollSizes();
    void RecalcGridSize(bool geometryOnly);
    void UpdateLeftMargin();
    bool EnsureGridSize();

    // ---- drawing ----
    // The whole client area of `size` at the current scroll position and
    // zoom, drawn into the painter (the window, an image in tests).
    void RenderTo(QPainter& p, const QSize& size, bool printing = false);
    // The window's status text ("行: %4d, 列: %4d").
    std::string CaretStatusText() const;

    // ---- printing (LadderViewPrint.cpp) ----
    // Paginates and prints every page; false when the printer cannot be used.
    bool PrintTo(QPrinter& printer);
    const structPrintLayout& GetPrintLayout() const { return m_layout; }
    // The printer drew the pages' footers: their texts (for the tests).
    const std::vector<std::string>& GetPrintedFooters() const { return m_vecFooters; }
    // One page (0-based) of the last pagination, drawn into a painter whose
    // device has the printer's pixels.
    void PrintPage(QPainter& p, int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Activation: the zoom setting, the watch list and an inner ladder's
    // local variables are taken over again.
    void focusInEvent(QFocusEvent* event) override;
    void OnClientResized() override { RecalcScrollSizes(); }
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    std::vector<std::string> InfoLines() const;
    // Paste of plain text: true (with the text) when the clipboard holds text and no ladder elements.
    static bool ClipboardHoldsTextOnly(IGridClipboard& clipboard, std::string& text);
    // One instruction opens the input dialog with it; any other text is refused with a message.
    void PasteText(const std::string& text);
    static constexpr unsigned k_nMsgPasteTextRefused = 64210;
    // The cell under a window point; false in the margin or without a grid.
    bool CellAt(const QPoint& window, structCoordinate& cell, bool& margin) const;
    void DragTo(const QPoint& window);
    bool CanInsertAtCaret(int kind) const;
    bool OnOnlineCommand(int id);
    bool OnUpdateOnlineCommand(int id, structCommandUI& ui);
    // The caret element's operand records from its verified line; false without one.
    bool CaretOperands(std::vector<structSoftAddr>& records, std::string& instruction) const;

    CLadderDoc* m_pDoc;
    CLadderManualInputDlg* m_pInputDlg;
    QTimer* m_pAutoScroll;
    bool m_bDragging = false;
    CLadderDrawItems m_items;
    structCoordinate m_caret;
    structCoordinate m_prevCaret;
    structCoordinate m_selEnd{-1, -1};
    structLDRect m_selRect;
    bool m_bSelecting = false;
    bool m_bMonitoring = false;
    int m_nZoomPercent = LadderZoom::k_nDefaultPercent;
    // The cell geometry this window was last laid out with: the caret is
    // brought into view again only when it changes.
    structLDGridSize m_laidOutGrid;
    // Printing.
    structPrintLayout m_layout;
    structPrintMetrics m_printMetrics;
    std::vector<std::string> m_vecListing;
    std::vector<std::string> m_vecFooters;
};
