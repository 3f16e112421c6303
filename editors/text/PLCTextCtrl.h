#pragma once
// CPLCTextCtrl: the text component of the program editors. Besides the
// component it keeps which lines carried a bookmark at the last save point
// (so that toggling bookmarks can make a document modified), a flag for text
// rewritten by an addressing switch, the error state of a line, and a caret
// that disappears in read-only mode. Marker 0 is the bookmark, marker 1 the
// error line.

#include <Qsci/qsciscintillabase.h>

#include <functional>
#include <string>
#include <vector>

class CPLCTextCtrl : public QsciScintillaBase {
    Q_OBJECT
public:
    explicit CPLCTextCtrl(QWidget* parent = nullptr);

    bool m_bBookmarksChanged = false;
    bool m_bConverted = false;
    std::vector<int> m_listSavedBookmarks;
    std::vector<int> m_listBookmarks;

    long Send(unsigned int msg, unsigned long wParam = 0, long lParam = 0) const { return SendScintilla(msg, wParam, lParam); }

    virtual int MarkerAdd(int line, int marker);
    virtual void MarkerDelete(int line, int marker);
    virtual void MarkerDeleteAll(int marker);
    // Replaces the whole text without raising change notifications.
    virtual void SetText(const std::string& text);

    // 2 when the line carries the error marker, else 1.
    int GetLineState(int line) const;
    void SetLineState(int line, int state);
    void UpdateCaretWidth();

    bool BookmarksDiffer() const;
    void MarkBookmarksSaved();
    int RebuildBookmarkList();

    std::string GetText() const;
    std::string GetTextRange(long start, long end) const;
    int LineFromPosition(long pos) const { return static_cast<int>(Send(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos))); }
    long PositionFromLine(int line) const { return Send(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)); }
    long LineEndPosition(int line) const { return Send(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)); }
    int LineCount() const { return static_cast<int>(Send(SCI_GETLINECOUNT)); }
    long CurrentPos() const { return Send(SCI_GETCURRENTPOS); }

    // The editor's own handling of the edit keys, context menu and help key.
    std::function<bool(QKeyEvent*)> m_fnKeyFilter;
    std::function<void(QContextMenuEvent*)> m_fnContextMenu;
    // Called after the component handled a key press the filter left to it.
    std::function<void(QKeyEvent*)> m_fnKeyPressed;
    // Called after the component handled a key release.
    std::function<void(QKeyEvent*)> m_fnKeyRelease;
    // A drag of the editor's own kind (an instruction): true when the hook took the event.
    std::function<bool(QDropEvent*, bool bDrop)> m_fnDrop;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
