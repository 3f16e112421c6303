#pragma once
// CSFCView: the editing view of an SFC program. It shows the chart's
// elements on a grid of equal cells (W x H logical units, 5 units of margin)
// at the zoom of the "nZoomScale" setting, with the grid dots, the focus
// rectangle and the selection (always exactly the elements inside the focus
// rectangle), and keeps the set of visible elements, which is also the
// document's watch set while monitoring. A locked program shows a notice
// only. Every change of the program goes through the document.

#include "SFCDrawItems.h"
#include "SFCViewLink.h"
#include "ZoomView.h"

#include "docview/ViewCommandTarget.h"
#include "model/SFCElem.h"

#include <functional>

class CSFCDoc;
class IGridClipboard;
class QDialog;

// A rectangle in logical units with exclusive right and bottom edges.
struct structSFCRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool IsNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    structSFCRect United(const structSFCRect& o) const
    {
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }
    bool operator==(const structSFCRect&) const = default;
};

class CSFCView : public CZoomView, public ISFCViewLink, public IViewCommandTarget {
    Q_OBJECT
public:
    static constexpr int k_nMargin = 5;
    static constexpr int k_nMinCols = 16;
    static constexpr int k_nMinRows = 32;

    explicit CSFCView(CSFCDoc* doc, QWidget* parent = nullptr);
    ~CSFCView() override;

    CSFCDoc* GetDocument() const { return m_pDoc; }
    int GridWidth() const { return m_nGridWidth; }
    int GridHeight() const { return m_nGridHeight; }
    int GetCols() const { return m_nCols; }
    int GetRows() const { return m_nRows; }

    // ---- cells
    structCoordinate PointToCell(QPoint logical) const;
    structSFCRect CellRect(const structCoordinate& cell) const;
    structSFCRect PointToCellRect(QPoint logical) const { return CellRect(PointToCell(logical)); }
    // Into the grid's area: x in [5, cols*W+4], y in [5, rows*H+4].
    void ClampToGrid(QPoint& logical) const;
    // The client area in logical units with one partly hidden cell on each side.
    structSFCRect GetVisibleRect() const;
    bool RefreshVisibleMap();

    // ---- caret, focus and selection
    void SetCaret(const structCoordinate& cell);
    const structCoordinate& GetCaret() const { return m_ptCaret; }
    bool SetFocusRect(const structSFCRect& rect);
    const structSFCRect& GetFocusRect() const { return m_rcFocus; }
    int SelectArea();
    int GetSelectedCount() const { return static_cast<int>(m_selection.size()); }
    bool GetFirstSelected(SFCElemPtr& out) const;
    const CSFCElemList& GetSelection() const { return m_selection; }
    void EnsureRectVisible(const structSFCRect& rect);
    void EnsureCellVisible(const structCoordinate& cell);
    bool CollapseToMouseCell();

    // ---- extent, zoom and monitoring
    bool UpdateScrollSizes();
    bool CanEdit() const;
    void NotifyWatchChanged();

    // ---- ISFCViewLink
    int GetMonitorMode() const override { return m_nMonitorMode; }
    void SetMonitorMode(int mode) override;
    const CSFCElemMap& GetVisibleMap() const override { return m_visible; }
    void Redraw() override;
    void Refresh() override;
    void ApplyZoom() override;
    void GotoPosition(int row, int col, int innerRow, int innerCol) override;
    void OnDocumentClosed() override { m_pDoc = nullptr; }

    // ---- editing commands (SFCViewEdit.cpp)
    bool OnViewCommand(int id) override;
    bool OnUpdateViewCommand(int id, structCommandUI& ui) override;
    // The insert command of an element type (0 to 5; others do nothing).
    void InsertByType(unsigned type) override;
    // A point of the window inside the grid: the caret goes to its cell.
    bool CanDropAt(int x, int y) override;
    void DropAt(int x, int y, int type) override;
    // The element into its cell (replacing what lay there), one undoable step.
    bool InsertAtCaret(const SFCElemPtr& elem, bool moveDown);
    // The elements into their cells in one undoable step; the focus spans them.
    bool PlaceElementList(CSFCElemList& list);
    // The element's properties through its dialog; a change is one undoable step.
    bool ModifyElement(const SFCElemPtr& elem);
    // The cell lies in the model's grid.
    static bool CanBeUsed(int row, int col);
    // Runs the element dialogs (exec unless a test answers them).
    void SetDialogRunner(std::function<int(QDialog&)> runner) { m_fnRunDialog = std::move(runner); }

    // ---- clipboard (SFCViewEdit.cpp); the desktop's clipboard unless one is given
    static unsigned ClipFormat();
    bool OnEditCopy(IGridClipboard* clipboard = nullptr);
    bool OnEditCut(IGridClipboard* clipboard = nullptr);
    bool OnEditPaste(IGridClipboard* clipboard = nullptr);
    bool CanPaste(IGridClipboard* clipboard = nullptr) const;

protected:
    void OnDraw(QPainter& painter) override;
    QColor BackgroundColour() const override { return m_items.background; }
    void OnVisibleAreaChanging() override;
    void OnClientResized() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Activation: the zoom and the monitor mode follow the frame's.
    void focusInEvent(QFocusEvent* event) override;

private:
    float settingZoom() const;
    QPoint mouseToLogical(QPoint window) const;
    void drawLockedNotice(QPainter& painter) const;
    void drawGrid(QPainter& painter) const;
    void drawFocus(QPainter& painter) const;
    // The elements whose cells lie in the rectangle.
    void elementsIn(const structSFCRect& rect, CSFCElemList& out) const;
    int runDialog(QDialog& dialog);
    SFCElemPtr newStep(int type);
    SFCElemPtr newJump(int type);
    void insertPattern(int id);
    void deleteRows();
    void selectAll();
    bool singleSelected(SFCElemPtr& out) const;
    // The line tools (SFCViewLines.cpp).
    static bool IsLineTool(int id);
    void runLineTool(int id);
    bool isLineToolEnabled(int id) const;
    void lineVertical();
    void lineHorizontal();
    void lineDiagonal(bool up);
    SFCElemPtr visibleAt(int row, int col) const;
    static CSFCLine* asLine(const SFCElemPtr& e);

    CSFCDoc* m_pDoc;
    CSFCDrawItems m_items;
    QPoint m_ptAnchor{5, 5};
    QPoint m_ptLast{5, 5};
    structSFCRect m_rcFocus;
    int m_nMonitorMode = 0;
    structCoordinate m_ptCaret;
    int m_nGridHeight = 22;
    int m_nGridWidth = 72;
    int m_nCols = k_nMinCols;
    int m_nRows = k_nMinRows;
    CSFCElemMap m_visible;
    CSFCElemList m_selection;
    std::function<int(QDialog&)> m_fnRunDialog;
};
