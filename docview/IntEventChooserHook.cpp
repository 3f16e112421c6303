#include "docview/IntEventChooserHook.h"

namespace {
FnChooseIntEvent& chooser()
{
    static FnChooseIntEvent installed;
    return installed;
}
} // namespace

void g_fSetIntEventChooser(FnChooseIntEvent fn) { chooser() = std::move(fn); }

bool g_fHasIntEventChooser() { return static_cast<bool>(chooser()); }

bool g_fChooseIntEvent(const std::string& title, IHWLexer* hardware, const IntProgramList& programs, int& event)
{
    return chooser() && chooser()(title, hardware, programs, event);
}
