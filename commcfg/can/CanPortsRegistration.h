#pragma once
// Joins the CAN ports page "CAN口设置" to the system-block sheet: the page's
// logic (its EDS catalogue from the configuration folder) and its view. The
// application calls it once at start.

void g_fRegisterCanPortsPage();
