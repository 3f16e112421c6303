/*
 * Keeps the installed opener in a function-local static, created on first use, whichever caller
 * comes first.
 */
#include "commcfg/can/CanOpenMasterHook.h"

namespace {

CanOpenMasterSheet& Installed()
{
    static CanOpenMasterSheet sheet;
    return sheet;
}

} // namespace

void g_fSetCanOpenMasterSheet(CanOpenMasterSheet sheet)
{
    Installed() = std::move(sheet);
}

const CanOpenMasterSheet& g_fCanOpenMasterSheet()
{
    return Installed();
}
