#pragma once
// Joins the Modbus link instruction page "MODBUS便捷指令" to the
// system-block sheet: the page's logic and its view. The application calls
// it once at start.

void g_fRegisterModbusLinkPage();
