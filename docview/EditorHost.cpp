#include "EditorHost.h"

#include "project/ProjCenter.h"

namespace {
IEditorHost*& installed()
{
    static IEditorHost* host = nullptr;
    return host;
}
} // namespace

IEditorHost* g_fEditorHost() { return installed(); }

void g_fSetEditorHost(IEditorHost* host) { installed() = host; }

bool IEditorHost::MayWriteProject()
{
    CProjCenter* centre = ProjectCenter();
    return !(centre && centre->IsReadOnly());
}

bool g_fIsProjectWritable()
{
    IEditorHost* host = g_fEditorHost();
    CProjCenter* centre = host ? host->ProjectCenter() : nullptr;
    return !(centre && centre->IsReadOnly());
}
