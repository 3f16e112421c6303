#pragma once
// The main frame's commands as data: the menu bar's layout, the seven
// toolbars with their bar ids and buttons, and the rules that enable each
// command. A command's menu text is its string-table entry; its tool tip and
// status-bar prompt are its prompt entry (or the menu text without the
// mnemonic and the trailing dots).

#include <string>
#include <vector>

struct structMenuItem {
    enum class EnumKind { Command, Separator, Popup };
    EnumKind nKind = EnumKind::Command;
    int nId = 0;                        // command id, or the caption's string id of a popup
    std::vector<structMenuItem> children;
};

struct structToolbarInfo {
    const char* strName;        // object name of the bar
    int nBarId;                 // control-bar id (also the id of its show/hide command)
    int nResourceId;            // toolbar resource
    int nCaptionId;             // caption string id
    std::vector<int> buttons;   // 0 = separator
};

// The frame's state the enabling rules look at.
struct structFrameState {
    bool bProjectOpen = false;
    int nPendingAction = 0;
    bool bMonitoring = false;
    bool bOnlineModify = false;
    bool bHasActiveChild = false;
    int nActiveViewType = 9;            // 0 IL, 1 LD, 2 SFC, 3 GVT, 4 DB, 6 monitor, 7 xref, 10 usage, 9 none
    bool bActiveProgramEditable = false;
    bool bSerialInterface = true;       // the link interface is the serial port
    // The open project's model, for the PLC commands some models lack.
    bool bHasDataCenter = false;        // a project data centre exists
    std::string strPLCModel;            // the project's model name, "" without a project
    bool bQXNWSeries = false;           // the model is of the QXNW series
    bool bInverterMenu = false;         // the model has the inverter menu (MenuVQCUPRG)
    // The link and the model's tools.
    int nInterface = 0;                 // 0 serial port, 1 TCP client (the simulation), 2 TCP server
    int nProtocal = 0;                  // 0 frame protocol, 1 Modbus RTU
    bool bSupportETC = false;           // the model works with the temperature-controller tool
};

// Menu 128: the menu bar.
const std::vector<structMenuItem>& g_fMainMenu();
// The seven toolbars in creation order: standard, bookmark, compile, PLC, ladder, SFC, zoom.
const std::vector<structToolbarInfo>& g_fToolbars();
// Every command id the menus and toolbars carry (no separators, no popups), without repeats.
std::vector<int> g_fAllCommandIds();

// The menu text, the tool tip and the status-bar prompt of a command. The tip
// and the prompt are the string table's prompt entry where it has one, else the
// menu text without its mnemonic and trailing dots.
std::string g_fCommandText(int id);
std::string g_fCommandTip(int id);
std::string g_fCommandPrompt(int id);

// Whether the command may run in this state. Commands of the shell's panes,
// toolbars and windows are always allowed; the others follow their rules.
bool g_fIsCommandAllowed(int id, const structFrameState& state);
