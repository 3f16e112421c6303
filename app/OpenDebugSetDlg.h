#pragma once
// Opens the element value dialog on the force table of the main frame
// (mode 3, no elements, no parent): the "读取所有强制(&R)..." command of the
// editors' views and of the frame.

void g_fOpenDebugSetDlg();
