#pragma once
// The special modules join the system-block sheet: their pages and views.
void g_fRegisterSpecialModules();
