#pragma once
// Where the CANopen master configuration sheet installs its opener. The CAN
// ports page's "主站设置" and a CANopen module's settings on the
// communication modules page run it on a copy of the master configuration
// with their EDS catalogue (the sheet's imports add to it) and the folders of
// the EDS files, and keep the copy only when it answers true.
// With no sheet installed their buttons stay closed.

#include "commcfg/CommCanOpen.h"
#include "commcfg/EdsFolder.h"

#include <functional>
#include <string>

using CanOpenMasterSheet =
    std::function<bool(CCommCanOpen& master, EdsFileMap& catalogue, const structEdsFolders& folders)>;

void g_fSetCanOpenMasterSheet(CanOpenMasterSheet sheet);
const CanOpenMasterSheet& g_fCanOpenMasterSheet();
