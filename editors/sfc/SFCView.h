#pragma once
// CSFCView: the editing view of an SFC program. It shows the chart's
// elements on a grid of equal cells (W x H logical units, 5 units of margin)
// at the zoom of the "nZoomScale" setting, with the grid dots, the focus
// rectangle and the selection (always exactly the elements inside the focus
// rectangle), and keeps the set of visible elements, which is also the
// document's watch set while monitoring. A locked program shows a notice
// only. Every change of the program goes through the document.

#include "SFCDrawItems.h"
#include "SFCRect.h"
#include "SFCViewLink.h"
#include "ZoomView.h"

#include "docview/FindRequest.h"
#include "docview/ViewCommandTarget.h"
#include "model/SFCElem.h"

#include "SFCPrintLayout.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CSFCDoc;
class IGridClipboard;
class CSoftAddrMap;
class QDialog;
class QMenu;
class QPagedPaintDevice;
class QTimer;

class CSFCView : public CZoomView, public ISFCViewLink, public IViewCommandTarget, public IFindRequestTarget {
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

    // ---- online commands, menus, find requests and tooltips (SFCViewOnline.cpp)
    // Menu 206, or 271 with the monitor-table submenu while monitoring.
    std::unique_ptr<QMenu> CreateContextMenu();
    long OnFindReplaceRequest(int kind, const structFindParams* request) override;
    // The tip of the element under a viewport point: its address, with "*"
    // when its inner ladder holds nothing; "" for none or a locked program.
    std::string ToolTipText(QPoint window) const;
    // The selected steps' records, in selection order.
    void CollectSelectedSteps(CSoftAddrMap& map, bool forcedOnly) const;
    // The automatic scrolling of a drag outside the window runs.
    bool IsAutoScrolling() const;

    // ---- printing (SFCViewPrint.cpp)
    void Print() override;
    void PrintPreview() override;
    // Lays the pages out on the device and prints them; false when nothing could be painted.
    bool PrintTo(QPagedPaintDevice& device);
    // The header lines of the last print.
    const std::vector<std::string>& GetPrintHeader() const { return m_arrPrintHeader; }
    // The footers of the pages of the last print, in page order.
    const std::vector<std::string>& GetPrintedFooters() const { return m_arrPrintedFooters; }
    // The grid pages of the last print: page number -> (area, page row, page column).
    const std::map<int, structSFCPrintPage>& GetPrintPages() const { return m_mapPrintPages; }
    int GetPrintHeaderSkip() const { return m_nPrintHeaderSkip; }

protected:
    void OnDraw(QPainter& painter) override;
    QColor BackgroundColour() const override { return m_items.background; }
    void OnVisibleAreaChanging() override;
    void OnClientResized() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;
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
    // The drag to a viewport point: the focus spans the caret's cell and the point's.
    void dragTo(QPoint window);
    void stopAutoScroll();
    void onAutoScroll();
    void pageMove(bool down);
    // Online, caret and pane commands (SFCViewOnline.cpp); false when not one of them.
    bool onlineCommand(int id);
    bool updateOnlineCommand(int id, structCommandUI& ui);
    bool selectionHasStep() const;
    void setCaretToKey(unsigned long key);
    void findMessage(unsigned id, const std::string& value = std::string()) const;
    void buildPrintHeader();
    void drawPage(QPainter& p, int page, const QRect& drawing);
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
    QTimer* m_pAutoScroll = nullptr;
    bool m_bDragging = false;   // the left button went down in the view and is held
    QPoint m_ptDragWindow;      // the drag's last window point
    // Printing.
    std::vector<std::string> m_arrPrintHeader;
    std::vector<std::string> m_arrPrintedFooters;
    std::map<int, structSFCPrintPage> m_mapPrintPages;
    int m_nPrintLineHeight = 0;
    int m_nPrintLinesPerPage = 1;
    int m_nPrintHeaderSkip = 0;
};
