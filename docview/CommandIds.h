#pragma once
// Command ids shared by the main frame and the editor views (menus,
// toolbars and status panes the views claim through IViewCommandTarget).

namespace cmd {
constexpr int ID_FILE_NEW_PROJECT = 32858;
constexpr int ID_FILE_OPEN_PROJECT = 32859;
constexpr int ID_FILE_CLOSE_PROJECT = 32860;
constexpr int ID_FILE_SAVE_PROJECT = 32861;
constexpr int ID_FILE_SAVE_PROJECT_AS = 32862;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_VIEW_TOOLBAR = 59392;      // the standard toolbar
constexpr int ID_VIEW_STATUS_BAR = 59393;
constexpr int ID_VIEW_BOOKMARK_BAR = 32959;
constexpr int ID_VIEW_COMPILE_BAR = 32854;
constexpr int ID_VIEW_PLC_BAR = 32972;
constexpr int ID_VIEW_LADDER_BAR = 32917;
constexpr int ID_VIEW_SFC_BAR = 33011;
constexpr int ID_VIEW_ZOOM_BAR = 33016;
constexpr int ID_VIEW_WORKSPACE = 32803;    // project tree pane
constexpr int ID_VIEW_OUTPUT = 32804;
constexpr int ID_VIEW_INSTRUCTIONS = 32805; // instruction tree pane
constexpr int ID_VIEW_CUSTOMIZE = 32770;
constexpr int ID_ZOOM_50 = 32874;
constexpr int ID_ZOOM_200 = 32880;
constexpr int ID_ZOOM_COMBO = 32997;
constexpr int ID_COMPILE = 32992;
constexpr int ID_COMPILE_ALL = 32993;
constexpr int ID_OPTIONS = 33022;
constexpr int ID_CHANGE_PLC_TYPE = 33104;
constexpr int ID_TOGGLE_OVERWRITE = 33098;
constexpr int ID_INDICATOR_OVR = 59140;
constexpr int ID_INDICATOR_POS = 59139;
constexpr int ID_INDICATOR_INFO = 62854;
constexpr int ID_INDICATOR_PLC = 62752;
} // namespace cmd
