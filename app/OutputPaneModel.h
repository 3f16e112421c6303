#pragma once
// COutputPaneModel: the output pane's logic without widgets. It keeps the
// display texts of the three lists (compile with conversion, communication,
// find), their selections and the active tab; it takes the error centre's
// WM_USER+300 notifications, clears lists together with their page in the
// centre, enables "go to error" and goes to a message's location, and asks
// for help on a message code. The Qt pane mirrors it.

#include "platform/MessagePort.h"

#include <functional>
#include <string>
#include <vector>

struct structErrorMessage;

class COutputPaneModel {
public:
    // Tabs in order: compile (pages 2 and 3), communication (1), find (4).
    enum { k_nTabCompile = 0, k_nTabComm = 1, k_nTabFind = 2 };
    struct structList {
        int nPage;
        std::vector<std::string> lines;
        int nSelected = -1;
    };

    COutputPaneModel();

    // The WM_USER+300 handler: wParam 3..6 clear a list, anything else adds the record's line.
    platform::LRESULT OnOutputMessage(platform::WPARAM wParam, const structErrorMessage* record);
    // Command 32975: empties the list of the page and the page in the centre.
    void ClearList(int page);
    void Select(int page, int index);
    // Update of 32996: a selected line on the compile list whose code is "E…" or "W…".
    bool IsGotoEnabled(int page) const;
    // Update of 32994 and 33036: a selected line.
    bool IsLineCommandEnabled(int page) const;
    // Command 32996.
    void GotoLocation(int page);
    // A double click: the location, then the focus to the active editor.
    void DoubleClick(int page);
    // F1: true when help was asked for.
    bool Help(int page);

    const structList& List(int page) const { return m_lists[tabOf(page)]; }
    int ActiveTab() const { return m_nActiveTab; }
    void SetActiveTab(int tab) { m_nActiveTab = tab; }
    bool IsBusy() const { return m_bBusy; }
    bool& BusyFlag() { return m_bBusy; }
    // The tab that shows a page; -1 for none.
    static int TabOfPage(int page);

    // Hooks of the window around it (the application's services when unset).
    std::function<void(bool)> fnShowPane;
    std::function<void()> fnFocusActiveChild;
    std::function<void(const std::string& code)> fnShowHelp;
    std::function<bool(const std::string& path, int line, int column, int sfcRow, int sfcColumn)> fnGotoFileLocation;
    std::function<void(int page)> fnShowSystemBlock;
    // The name a line gives the program of a file (the project's caption when unset).
    std::function<std::string(const std::string& path)> fnProgramName;
    // Runs after every change (the view redraws).
    std::function<void()> fnChanged;

private:
    static int tabOf(int page);
    std::function<std::string(const std::string& path)> programName() const;
    bool selectedMessage(int page, structErrorMessage& out) const;
    void changed()
    {
        if (fnChanged) fnChanged();
    }

    structList m_lists[3];
    int m_nActiveTab = k_nTabCompile;
    bool m_bBusy = false;
};
