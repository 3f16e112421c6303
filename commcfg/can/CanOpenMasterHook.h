#pragma once
// Where the CANopen master configuration sheet installs its opener: the CAN
// ports page's "主站设置" runs it on a copy of a port's master configuration
// with the EDS catalogue (the sheet's imports add to it) and the folder of
// the EDS files, and keeps the copy only when it answers true.
// With no sheet installed the button stays closed.

#include "commcfg/can/CCPSPage.h"

#include <functional>

using CanOpenMasterSheet =
    std::function<bool(CCommCanOpen& master, CCPSPage::Catalogue& catalogue, const std::string& configFolder)>;

void g_fSetCanOpenMasterSheet(CanOpenMasterSheet sheet);
const CanOpenMasterSheet& g_fCanOpenMasterSheet();
