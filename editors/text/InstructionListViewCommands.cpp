// The IL view's commands: the text view's, with the title following the
// bookmarks and everything disabled while the program is locked.

#include "InstructionListDoc.h"
#include "InstructionListView.h"

namespace {
bool lockedCommand(int id)
{
    switch (id) {
    case 57643: case 57644: case 57637: case 57635: case 57634: case 57642:
    case 57632: case 32918: case 32916: case 32919: case 32990: case 57607: case 57609:
        return true;
    default: return false;
    }
}
} // namespace

bool CInstructionListView::OnViewCommand(int id)
{
    if (m_pDocument && m_pDocument->IsLocked() && lockedCommand(id)) return true; // nothing to do on a locked program
    if (id >= 33074 && id <= 33081) {
        AddLineToMonitorTable(id);
        return true;
    }
    return CPLCTextView::OnViewCommand(id);
}

bool CInstructionListView::OnUpdateViewCommand(int id, structCommandUI& ui)
{
    if (m_pDocument && m_pDocument->IsLocked() && lockedCommand(id)) {
        ui.bEnabled = false;
        return true;
    }
    if (id >= 33074 && id <= 33081) {
        ui.bEnabled = true; // the submenu itself follows the caret line
        return true;
    }
    return CPLCTextView::OnUpdateViewCommand(id, ui);
}
