#pragma once
// The system-block sheet as the application opens it: the sheet's library
// installs its opener here (app/ does it with one line at start), and the
// application's system-block command calls g_fShowSystemBlockSheet with the
// page index the project tree or an output-pane message gives. The opener
// reaches the project only through the editor host (EditorHost.h).

#include <functional>

using FnShowSystemBlock = std::function<void(int startPage)>;

// Installs the opener (an empty function removes it).
void g_fSetSystemBlockSheet(FnShowSystemBlock opener);
// Opens the sheet on a page; false when no sheet is installed.
bool g_fShowSystemBlockSheet(int startPage);
