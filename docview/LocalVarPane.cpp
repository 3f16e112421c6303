#include "LocalVarPane.h"

namespace {
FnCreateLocalVarPane& factory()
{
    static FnCreateLocalVarPane maker;
    return maker;
}
} // namespace

void g_fSetLocalVarPaneFactory(FnCreateLocalVarPane maker) { factory() = std::move(maker); }

const FnCreateLocalVarPane& g_fLocalVarPaneFactory() { return factory(); }
