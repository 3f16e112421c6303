#pragma once
// ISFCViewLink: what the SFC document asks of its view. The view owns the
// caret, the zoom, the monitor mode and the set of visible elements, which is
// also the document's watch set while the PLC is monitored. A document
// without a view (tests, a program being converted) watches nothing and
// paints nothing.

class CSFCElemMap;

class ISFCViewLink {
public:
    virtual ~ISFCViewLink() = default;

    // 1 while the view shows the online form, otherwise 0.
    virtual int GetMonitorMode() const = 0;
    virtual void SetMonitorMode(int mode) = 0;
    // The elements of the visible area (one partly hidden cell around it).
    virtual const CSFCElemMap& GetVisibleMap() const = 0;
    // The whole window anew.
    virtual void Redraw() = 0;
    // The program changed: grid extent, selection and window follow it.
    virtual void Refresh() = 0;
    // The zoom follows the "nZoomScale" setting.
    virtual void ApplyZoom() = 0;
    // The caret to a cell; with an inner position (not -1) into the element's inner ladder.
    virtual void GotoPosition(int row, int col, int innerRow, int innerCol) = 0;
    // Instructions of the instruction tree: the insert command of an element
    // type at the caret (types outside 0 to 5 insert nothing), and dropped at
    // a point of the view's window (the caret goes to that cell first).
    virtual void InsertByType(unsigned type) = 0;
    virtual bool CanDropAt(int x, int y) = 0;
    virtual void DropAt(int x, int y, int type) = 0;
    // Printing of the chart: the print dialog, or the preview window.
    virtual void Print() {}
    virtual void PrintPreview() {}
    // The document goes: the view asks it nothing more.
    virtual void OnDocumentClosed() = 0;
};
