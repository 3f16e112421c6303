#include "LocalVarPane.h"

namespace {
FnCreateLocalVarPane& factory()
{
    static FnCreateLocalVarPane maker;
    return maker;
}
std::vector<structEditorMenu>& menus()
{
    static std::vector<structEditorMenu> paneMenus;
    return paneMenus;
}
} // namespace

void g_fSetLocalVarPaneMenus(std::vector<structEditorMenu> paneMenus) { menus() = std::move(paneMenus); }

const std::vector<structEditorMenu>& g_fLocalVarPaneMenus() { return menus(); }

void g_fSetLocalVarPaneFactory(FnCreateLocalVarPane maker) { factory() = std::move(maker); }

const FnCreateLocalVarPane& g_fLocalVarPaneFactory() { return factory(); }
