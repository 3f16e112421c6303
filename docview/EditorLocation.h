#pragma once
// IEditorLocation: the location operations of an editor view, through which
// the output pane, the cross reference and the go-to commands put the caret
// on a place of a program. A document or view that can show a place
// implements it; the application asks the active window for it.

class IEditorLocation {
public:
    virtual ~IEditorLocation() = default;
    // Instruction list and data block: the caret to that line.
    virtual void GotoLine(int line) = 0;
    // Ladder: the caret to the cell (clamped), scrolled into view when asked.
    virtual void MoveCaretTo(int row, int column, bool scroll) = 0;
    // SFC: the SFC cell and, inside its ladder block, the ladder cell.
    virtual void SelectLocation(int sfcRow, int sfcColumn, int ldRow, int ldColumn) = 0;
};
