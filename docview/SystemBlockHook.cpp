#include "docview/SystemBlockHook.h"

namespace {
FnShowSystemBlock& opener()
{
    static FnShowSystemBlock installed;
    return installed;
}
} // namespace

void g_fSetSystemBlockSheet(FnShowSystemBlock fn) { opener() = std::move(fn); }

bool g_fShowSystemBlockSheet(int startPage)
{
    if (!opener())
        return false;
    opener()(startPage);
    return true;
}
