#include "PLCTextCtrl.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>

#include <algorithm>

CPLCTextCtrl::CPLCTextCtrl(QWidget* parent) : QsciScintillaBase(parent) {}

int CPLCTextCtrl::MarkerAdd(int line, int marker)
{
    const int handle = static_cast<int>(Send(SCI_MARKERADD, static_cast<unsigned long>(line), marker));
    if (handle != -1 && marker == 0) {
        m_listBookmarks.push_back(line);
        m_bBookmarksChanged = BookmarksDiffer();
    }
    return handle;
}

void CPLCTextCtrl::MarkerDelete(int line, int marker)
{
    Send(SCI_MARKERDELETE, static_cast<unsigned long>(line), marker);
    if (marker == 0) {
        auto it = std::find(m_listBookmarks.begin(), m_listBookmarks.end(), line);
        if (it != m_listBookmarks.end()) m_listBookmarks.erase(it);
        m_bBookmarksChanged = BookmarksDiffer();
    }
}

void CPLCTextCtrl::MarkerDeleteAll(int marker)
{
    Send(SCI_MARKERDELETEALL, static_cast<unsigned long>(marker));
    m_listBookmarks.clear();
    m_bBookmarksChanged = BookmarksDiffer();
}

void CPLCTextCtrl::SetText(const std::string& text)
{
    const long mask = Send(SCI_GETMODEVENTMASK);
    Send(SCI_SETMODEVENTMASK, 0);
    SendScintilla(SCI_SETTEXT, text.c_str());
    Send(SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask));
}

int CPLCTextCtrl::GetLineState(int line) const
{
    return (Send(SCI_MARKERGET, static_cast<unsigned long>(line)) & 2) ? 2 : 1;
}

void CPLCTextCtrl::SetLineState(int line, int state)
{
    const bool marked = (Send(SCI_MARKERGET, static_cast<unsigned long>(line)) & 2) != 0;
    if (state == 1 && marked) MarkerDelete(line, 1);
    else if (state == 2 && !marked) MarkerAdd(line, 1);
}

void CPLCTextCtrl::UpdateCaretWidth() { Send(SCI_SETCARETWIDTH, Send(SCI_GETREADONLY) ? 0 : 2); }

bool CPLCTextCtrl::BookmarksDiffer() const
{
    if (m_listSavedBookmarks.size() != m_listBookmarks.size()) return true;
    for (int line : m_listSavedBookmarks)
        if (std::find(m_listBookmarks.begin(), m_listBookmarks.end(), line) == m_listBookmarks.end()) return true;
    return false;
}

void CPLCTextCtrl::MarkBookmarksSaved()
{
    m_listSavedBookmarks = m_listBookmarks;
    m_bBookmarksChanged = false;
}

int CPLCTextCtrl::RebuildBookmarkList()
{
    m_listBookmarks.clear();
    const int count = LineCount();
    for (int line = 0; line < count; ++line)
        if (Send(SCI_MARKERGET, static_cast<unsigned long>(line)) & 1) m_listBookmarks.push_back(line);
    return count;
}

std::string CPLCTextCtrl::GetText() const { return GetTextRange(0, Send(SCI_GETTEXTLENGTH)); }

std::string CPLCTextCtrl::GetTextRange(long start, long end) const
{
    if (end <= start) return {};
    std::string buffer(static_cast<size_t>(end - start) + 1, '\0');
    SendScintilla(SCI_GETTEXTRANGE, start, end, buffer.data());
    buffer.resize(static_cast<size_t>(end - start));
    return buffer;
}

void CPLCTextCtrl::keyPressEvent(QKeyEvent* event)
{
    if (m_fnKeyFilter && m_fnKeyFilter(event)) return;
    QsciScintillaBase::keyPressEvent(event);
    if (m_fnKeyPressed) m_fnKeyPressed(event);
}

void CPLCTextCtrl::keyReleaseEvent(QKeyEvent* event)
{
    QsciScintillaBase::keyReleaseEvent(event);
    if (m_fnKeyRelease) m_fnKeyRelease(event);
}

void CPLCTextCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_fnContextMenu) m_fnContextMenu(event);
    else QsciScintillaBase::contextMenuEvent(event);
}

void CPLCTextCtrl::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_fnDrop || !m_fnDrop(event, false)) QsciScintillaBase::dragEnterEvent(event);
}

void CPLCTextCtrl::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_fnDrop || !m_fnDrop(event, false)) QsciScintillaBase::dragMoveEvent(event);
}

void CPLCTextCtrl::dropEvent(QDropEvent* event)
{
    if (!m_fnDrop || !m_fnDrop(event, true)) QsciScintillaBase::dropEvent(event);
}
