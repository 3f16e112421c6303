#pragma once
// The PLC passwords the user proved in this run of the program, one per kind.
// They live in memory only and are never stored. A kept password is used only
// when its flag is 1 and its text is not empty.

#include <string>

extern std::string g_strDownloadPassword;
extern int g_bDownloadPasswordOK;
extern std::string g_strUploadPassword;
extern int g_bUploadPasswordOK;
extern std::string g_strMonitorPassword;
extern int g_bMonitorPasswordOK;

// Empties all three and clears their flags (after "clear local passwords" and
// a successful formatting of the PLC).
void g_fClearKeptPasswords();
