#pragma once
// The local variable pane of a program window is made by the variable
// tables' folder, which the document layer does not know: that folder hands
// its maker to the layer at start (one line of app/), and the child frame
// asks for a pane over each program document. The widget made is also an
// ILocalVarPane (MDIDocBase.h), through which the document drives it.
// Without a maker the frame shows an empty placeholder.

#include "EditorMenu.h"

#include <functional>
#include <vector>

class QWidget;
class CMDIDocBase;

using FnCreateLocalVarPane = std::function<QWidget*(CMDIDocBase& document)>;

void g_fSetLocalVarPaneFactory(FnCreateLocalVarPane factory);
const FnCreateLocalVarPane& g_fLocalVarPaneFactory();
// The pane's own menus: while it has the focus they stand on the menu bar in
// place of the editor's menus that join the frame's popups (the editor's
// own popups stay).
void g_fSetLocalVarPaneMenus(std::vector<structEditorMenu> menus);
const std::vector<structEditorMenu>& g_fLocalVarPaneMenus();
