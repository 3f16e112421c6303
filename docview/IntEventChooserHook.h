#pragma once
// The interrupt event chooser as the program properties dialog opens it: the
// system-block library installs the chooser here, and the dialog's "…"
// button calls g_fChooseIntEvent with the project's interrupt programs
// (caption and event number, -1 for none) and the program's present event.

#include <functional>
#include <string>
#include <utility>
#include <vector>

class IHWLexer;

using IntProgramList = std::vector<std::pair<std::string, int>>;
using FnChooseIntEvent =
    std::function<bool(const std::string& title, IHWLexer* hardware, const IntProgramList& programs, int& event)>;

// Installs the chooser (an empty function removes it).
void g_fSetIntEventChooser(FnChooseIntEvent chooser);
bool g_fHasIntEventChooser();
// True with `event` set when the user chose; false (event kept) on Cancel or
// when no chooser is installed.
bool g_fChooseIntEvent(const std::string& title, IHWLexer* hardware, const IntProgramList& programs, int& event);
