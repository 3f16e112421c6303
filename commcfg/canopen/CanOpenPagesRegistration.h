#pragma once
// Installs the CANopen master sheet behind the CAN ports page's "主站设置"
// (app/ calls it once at start). The sheet reaches the project through the
// editor host: the model's D area and the global variable table.

#include <functional>

class QDialog;

void g_fRegisterCanOpenMasterSheet();
// How the installed opener runs the sheet (exec; tests answer it).
std::function<int(QDialog&)>& g_fRunCanOpenMasterSheet();
