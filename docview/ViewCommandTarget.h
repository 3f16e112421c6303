#pragma once
// IViewCommandTarget: an editor view that handles commands of its own. The
// main frame offers each command to the active view first (to run it and to
// ask its state: enabled, check mark, pane text) and falls back to its own
// handlers and rules when the view does not claim the command.

#include <string>

struct structCommandUI {
    bool bEnabled = false;
    bool bHasCheck = false;  // the view sets the check mark
    bool bChecked = false;
    bool bHasText = false;   // the view sets the item's or pane's text
    std::string strText;
};

class IViewCommandTarget {
public:
    virtual ~IViewCommandTarget() = default;
    // Runs the command; false when the view does not handle it.
    virtual bool OnViewCommand(int id) = 0;
    // Fills the command's state; false when the view does not handle it.
    virtual bool OnUpdateViewCommand(int id, structCommandUI& ui) = 0;
};
