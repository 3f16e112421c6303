#pragma once
// Joins the communication modules page "通信模块" to the system-block sheet:
// the page's logic and its view. The application calls it once at start.

void g_fRegisterCommModulesPage();
