#pragma once
// Joins the ports page "通讯口" to the system-block sheet: the page's logic
// and its view, registered with the sheet. The application calls it once at
// start, beside the sheet's own registration.

void g_fRegisterCommPortsPage();
