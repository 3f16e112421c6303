/*
 * Carries out single operation records on the screen and passes whole commands to the undo
 * history. A box is owned either by the screen's list or by a record's m_pCopy, and adding or
 * deleting moves that same object between the two, so pointers to it hold across undo and redo.
 * The list, the count per kind and the selection have to change together, which is why removals go
 * through takeOut. Select and IsSelected work on plain pointers that own nothing.
 */
#include "editors/lcd/LCDScreenEditor.h"

#include <algorithm>

CLCDScreenEditor::CLCDScreenEditor(CLCDGraphData& screen, CUndoHistory& history)
    : m_screen(screen), m_history(history)
{
    m_screen.CalCtrlNum();
}

bool CLCDScreenEditor::ExecuteCommand(std::unique_ptr<CLCDCommand> command)
{
    // A null or empty command never reaches the history, yet the title is still refreshed.
    if (!command || command->IsEmpty()) {
        if (m_fnTitleChanged)
            m_fnTitleChanged();
        return false;
    }
    // release gives up ownership here, so the command must not be used after this call.
    const bool kept = m_history.Record(command.release());
    if (m_fnTitleChanged)
        m_fnTitleChanged();
    return kept;
}

bool CLCDScreenEditor::Undo()
{
    const bool done = m_history.Undo();
    if (m_fnTitleChanged)
        m_fnTitleChanged();
    return done;
}

bool CLCDScreenEditor::Redo()
{
    const bool done = m_history.Redo();
    if (m_fnTitleChanged)
        m_fnTitleChanged();
    return done;
}

// Finds the box by address, not by content. When it is not in the list the result is null and
// nothing has changed.
std::unique_ptr<CCtrlBase> CLCDScreenEditor::takeOut(const CCtrlBase* control)
{
    auto& boxes = m_screen.m_arrCtrl;
    auto it = std::find_if(boxes.begin(), boxes.end(), [control](const auto& b) { return b.get() == control; });
    if (it == boxes.end())
        return nullptr;
    std::unique_ptr<CCtrlBase> box = std::move(*it);
    boxes.erase(it);
    --m_screen.m_byCtrlNum[static_cast<size_t>(box->m_nType)];
    // The selection holds bare pointers, and this one would dangle if the record later frees the
    // box.
    unselect(box.get());
    return box;
}

void CLCDScreenEditor::DoOper(::DoOper& record)
{
    switch (record.m_nOper) {
    case LCD_OPER_ADD:
        if (!record.m_pCopy)
            break; // already in the screen
        // Checked before the count goes up, so a box still fits while the count is one below the
        // limit.
        if (m_screen.CountOf(record.m_pCopy->m_nType) >= k_nLCDMaxPerKind) {
            if (m_fnWarn)
                m_fnWarn(k_szKindFull);
            break; // the box stays with the record
        }
        ++m_screen.m_byCtrlNum[static_cast<size_t>(record.m_pCopy->m_nType)];
        // The pointer is taken before the move, which leaves m_pCopy null.
        record.m_pCtrl = record.m_pCopy.get();
        m_screen.m_arrCtrl.push_back(std::move(record.m_pCopy));
        m_vecSelection = {record.m_pCtrl};
        break;
    case LCD_OPER_DELETE:
        if (auto box = takeOut(record.m_pCtrl)) {
            record.m_pCopy = std::move(box);
            m_vecSelection.clear();
        }
        break;
    case LCD_OPER_MODIFY:
        if (record.m_pCtrl && record.m_pCopy) {
            // The contents swap; the box stays where it stands now, so a drag
            // made after the edit is not undone with it.
            const int left = record.m_pCtrl->m_rect.left;
            const int top = record.m_pCtrl->m_rect.top;
            // Only contents are exchanged, by way of a temporary clone. The box keeps its address,
            // so the selection and other records still point to it.
            auto temp = record.m_pCtrl->Clone();
            record.m_pCtrl->Copy(*record.m_pCopy);
            record.m_pCopy->Copy(*temp);
            structLCDRect& rect = record.m_pCtrl->m_rect;
            const int width = rect.right - rect.left;
            const int height = rect.bottom - rect.top;
            // The new size may not fit at the old place. With left 100 and width 120 on a display
            // 192 wide, x becomes min(100, 72) = 72; a box wider than the display starts at 0.
            const int x = std::max(0, std::min(left, k_nLCDWidth - width));
            const int y = std::max(0, std::min(top, k_nLCDHeight - height));
            rect = {x, y, x + width, y + height};
        }
        break;
    default:
        break;
    }
    if (m_fnRedraw)
        m_fnRedraw();
}

void CLCDScreenEditor::UndoOper(::DoOper& record)
{
    switch (record.m_nOper) {
    case LCD_OPER_ADD:
        // The box goes back to the record, from where DoOper can add it again.
        if (auto box = takeOut(record.m_pCtrl))
            record.m_pCopy = std::move(box);
        break;
    case LCD_OPER_DELETE:
        if (record.m_pCopy) {
            // Back at the end of the drawing order, not at its former place.
            ++m_screen.m_byCtrlNum[static_cast<size_t>(record.m_pCopy->m_nType)];
            record.m_pCtrl = record.m_pCopy.get();
            m_screen.m_arrCtrl.push_back(std::move(record.m_pCopy));
        }
        break;
    case LCD_OPER_MODIFY:
        DoOper(record); // a swap is its own inverse
        // DoOper has already asked for the redraw.
        return;
    default:
        break;
    }
    if (m_fnRedraw)
        m_fnRedraw();
}

void CLCDScreenEditor::Select(CCtrlBase* control)
{
    // Null and boxes already selected are ignored. The order of selecting is kept, so the front
    // entry is the one selected first.
    if (control && !IsSelected(control))
        m_vecSelection.push_back(control);
}

bool CLCDScreenEditor::IsSelected(const CCtrlBase* control) const
{
    return std::find(m_vecSelection.begin(), m_vecSelection.end(), control) != m_vecSelection.end();
}

void CLCDScreenEditor::unselect(const CCtrlBase* control)
{
    m_vecSelection.erase(std::remove(m_vecSelection.begin(), m_vecSelection.end(), control), m_vecSelection.end());
}
