#pragma once
// One line on the output pane's communication page for the result of a
// register read of the online dialogs: "W2001" for 1, "W2004" for 4,
// "W2003" for 3, "W2017" for a wait the user gave up, else "W2002", with the
// operation text as its argument.

#include <string>

void g_fAddReadResultLine(int result, const std::string& operation);
