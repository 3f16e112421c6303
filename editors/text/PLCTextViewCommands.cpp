// The commands of the text view and their states: editing, bookmarks, line
// numbers, insert/overwrite, the find sheet's pages and the status panes.

#include "PLCTextCtrl.h"
#include "PLCTextView.h"

#include "docview/CommandIds.h"
#include "docview/EditorHost.h"
#include "model/SimpleDatas.h"

namespace {
using S = QsciScintillaBase;

bool lineNumbersOn()
{
    return CResourceCenter::m_pSimpleDatas && CResourceCenter::m_pSimpleDatas->GetNumber("bLineNumber") != 0;
}
} // namespace

bool CPLCTextView::OnViewCommand(int id)
{
    switch (id) {
    case 32918: ToggleBookmark(); return true;
    case 32919: NextBookmark(); return true;
    case 32916: PreviousBookmark(); return true;
    case 32990: ClearAllBookmarks(); return true;
    case 57637: Paste(); return true;
    case 57643: Undo(); return true;
    case 57644: Redo(); return true;
    case 57635: m_pCtrl->Send(S::SCI_CUT); return true;
    case 57634: m_pCtrl->Send(S::SCI_COPY); return true;
    case 57632: m_pCtrl->Send(S::SCI_CLEAR); return true;
    case 57642: m_pCtrl->Send(S::SCI_SELECTALL); return true;
    case 33055: ToggleLineNumbers(); return true;
    case 57607: Print(); return true;
    case 57609: PrintPreview(); return true;
    case cmd::ID_TOGGLE_OVERWRITE:
    case cmd::ID_INDICATOR_OVR: ToggleOvertype(); return true;
    case 57636:
    case 57641:
    case 32866: {
        IEditorHost* host = g_fEditorHost();
        if (!host) return false;
        if (id != 32866) StartNewSearch();
        host->ShowFindSheet(id == 57636 ? 0 : id == 57641 ? 1 : 2);
        return true;
    }
    default: return false;
    }
}

bool CPLCTextView::OnUpdateViewCommand(int id, structCommandUI& ui)
{
    switch (id) {
    case cmd::ID_INDICATOR_POS:
        ui.bEnabled = true;
        ui.bHasText = true;
        ui.strText = StatusPositionText();
        return true;
    case cmd::ID_INDICATOR_OVR:
        ui.bEnabled = true;
        ui.bHasText = true;
        ui.strText = StatusModeText();
        return true;
    case 33055:
        ui.bEnabled = true;
        ui.bHasCheck = true;
        ui.bChecked = lineNumbersOn();
        return true;
    case 57643: ui.bEnabled = m_pCtrl->Send(S::SCI_CANUNDO) != 0; return true;
    case 57644: ui.bEnabled = m_pCtrl->Send(S::SCI_CANREDO) != 0; return true;
    case 57637: ui.bEnabled = m_pCtrl->Send(S::SCI_CANPASTE) != 0; return true;
    case 57635:
    case 57634:
        ui.bEnabled = m_pCtrl->Send(S::SCI_GETSELECTIONSTART) != m_pCtrl->Send(S::SCI_GETSELECTIONEND);
        return true;
    case 57642: ui.bEnabled = m_pCtrl->Send(S::SCI_GETTEXTLENGTH) > 0; return true;
    case 57632:
    case 57607:
    case 57609:
    case 32918:
    case 32919:
    case 32916:
    case 32990: ui.bEnabled = true; return true;
    default: return false;
    }
}
