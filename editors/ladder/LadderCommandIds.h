/*
 * Names the numeric ids of the ladder commands in one namespace, so that the code raising a
 * command and the code handling it agree on the number. They are compile-time constants and can
 * serve as case labels; each value must stay unique, or two commands could not be told apart.
 */
#pragma once
// The command ids the ladder view handles (menus, toolbars, context menus).

namespace ldcmd {
constexpr int ID_CONTACT_NO = 32931;
constexpr int ID_CONTACT_NC = 32932;
constexpr int ID_CONTACT_RISE = 32933;
constexpr int ID_CONTACT_FALL = 32934;
constexpr int ID_STEP = 32926;
constexpr int ID_COMPARE = 32927;
constexpr int ID_COIL = 32840;
constexpr int ID_BOX = 32841;
constexpr int ID_CALL = 33029;
constexpr int ID_HLINE = 32937;
constexpr int ID_VLINE = 32935;
constexpr int ID_INVERT = 32929;
constexpr int ID_DELETE_VLINE = 32930;
constexpr int ID_UNDO = 57643;
constexpr int ID_REDO = 57644;
constexpr int ID_CUT = 57635;
constexpr int ID_COPY = 57634;
constexpr int ID_PASTE = 57637;
constexpr int ID_DELETE = 57632;
constexpr int ID_SELECT_ALL = 57642;
constexpr int ID_TOGGLE_CONTACT = 33099;
constexpr int ID_ROW_INSERT = 32864;
constexpr int ID_ROW_DELETE = 32865;
constexpr int ID_EDIT_GLOBALS = 33114;
constexpr int ID_BLOCK_COMMENT = 32954;
constexpr int ID_LOCATE_SFC = 33050;
// These three ids rise by one while the number in the name rises by two: (33125 - 33123) * 2 = 4.
constexpr int ID_COMMENT_LINES_0 = 33123;
constexpr int ID_COMMENT_LINES_2 = 33124;
constexpr int ID_COMMENT_LINES_4 = 33125;
constexpr int ID_FORMAT = 33020;
constexpr int ID_PRINT = 57607;
constexpr int ID_PRINT_DIRECT = 57608;
constexpr int ID_PRINT_PREVIEW = 57609;
constexpr int ID_PRINT_SETUP = 57606;
constexpr int ID_WRITE = 32966;
constexpr int ID_FORCE = 32895;
constexpr int ID_UNFORCE = 32896;
constexpr int ID_UNFORCE_ALL = 32897;
constexpr int ID_READ_FORCED = 32898;
// Only the ends are named; the range 33074 to 33081 spans eight ids.
constexpr int ID_MONITOR_TABLE_1 = 33074;
constexpr int ID_MONITOR_TABLE_8 = 33081;
constexpr int ID_STATUS_POS = 59139;
} // namespace ldcmd
