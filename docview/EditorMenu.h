#pragma once
// structEditorMenu: a menu an editor adds to the menu bar while one of its
// windows is the active one. The frame builds the bar from its own menu and
// the active editor's menus, and builds it again whenever another kind of
// window becomes active (or the last one closes), so each editor's commands
// are reachable from the bar only while they can act.

#include <string>
#include <vector>

struct structEditorMenuItem {
    int nCommand = 0;       // 0: a separator
    std::string strText;    // the item's text; "" for the string table's text of the command
};

struct structEditorMenu {
    // The caption id of the frame's popup the items join (after a separator),
    // or 0 for a popup of the editor's own, placed before the PLC menu.
    int nMainPopup = 0;
    std::string strCaption; // the caption of the editor's own popup
    std::vector<structEditorMenuItem> items;
};
