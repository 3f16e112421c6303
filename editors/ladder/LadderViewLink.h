#pragma once
// ILadderViewLink: what the ladder document asks of its view. The view owns
// the caret, the scroll sizes and the painting; the document edits at the
// caret and tells the view when to show the result. A document without a
// view (tests, a document being loaded) keeps its own caret and paints
// nothing.

#include "LadderGeometry.h"

#include <string>

class ILadderViewLink {
public:
    virtual ~ILadderViewLink() = default;

    // The caret cell.
    virtual int GetCaretRow() const = 0;
    virtual int GetCaretCol() const = 0;
    // Moves the caret without scrolling to it.
    virtual void MoveCaretTo(int row, int col) = 0;

    // Paints the changed cells now.
    virtual void Repaint() = 0;
    // The caret moves on past an element just placed (downOnly: one row down).
    virtual void AdvanceCaret(bool /*downOnly*/) {}
    // The caret's rectangle and the status panes follow the caret cell.
    virtual void UpdateCaretDisplay() = 0;
    // The row extent of the diagram changed.
    virtual void UpdateScrollSizes() = 0;
    // Everything anew: scroll sizes, caret rectangle, the whole window.
    virtual void FullRefresh() = 0;
    // The cell size changed (symbols or addresses shown).
    virtual void GridSizeChanged() = 0;
    virtual void SetZoom(int percent) = 0;
    // The view's mode: monitoring on or off.
    virtual void SetMonitorView(bool on) = 0;
    // The window's area in document units (what monitoring watches).
    virtual structLDRect GetVisibleDocRect() const = 0;

    // Instructions from the instruction tree: dropped at a point of the
    // window, or inserted at the caret.
    virtual bool CanDropAt(const std::string& text, int x, int y) = 0;
    virtual void DropAt(const std::string& text, int x, int y) = 0;
    virtual void InsertAtCaret(const std::string& text) = 0;

    virtual void PrintPreview() = 0;
    virtual void Print() = 0;
};
