#pragma once
// The small result reporter of the options and password dialogs: one line on
// the output pane's communication page for a communication result. It knows
// fewer codes than the main frame's reporter: W2001 success, W2003 time-out,
// W2004 link not open, W2006 program check refused, W2017 a wait the user
// gave up, W2002 anything else.

#include <string>

// The code of the line for a result.
std::string g_fDialogCommResultCode(int result);
// Adds the line; `third` goes into the message's third number (1 for the
// password dialogs, 2 for the options dialogs).
void g_fShowCommResult(int result, const std::string& operation, int third = 1);
