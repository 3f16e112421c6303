#include "EditorHost.h"

namespace {
IEditorHost*& installed()
{
    static IEditorHost* host = nullptr;
    return host;
}
} // namespace

IEditorHost* g_fEditorHost() { return installed(); }

void g_fSetEditorHost(IEditorHost* host) { installed() = host; }
