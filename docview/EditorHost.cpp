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

namespace {
bool writable(const CProjCenter* centre) { return !(centre && centre->IsReadOnly()); }
} // namespace

bool IEditorHost::MayWriteProject() { return writable(ProjectCenter()); }

bool g_fIsProjectWritable()
{
    IEditorHost* host = g_fEditorHost();
    return writable(host ? host->ProjectCenter() : nullptr);
}
