#include "defs/rackprobe/QueryerCreater.h"

#include "defs/LibraryText.h"
#include "defs/rackprobe/ModuleDefQueryerImpl.h"

IModuleDefQueryer* CQueryerCreater::CreateModuleDefQueryer(const char* libraryPath)
{
    m_strLastError.clear();
    std::string text;
    if (!defs::g_fReadLibraryText(libraryPath ? libraryPath : "", "ReadModuleDefine", text, m_strLastError))
        return nullptr;
    auto* queryer = new CModuleDefQueryer;
    if (!queryer->Load(text, m_strLastError)) {
        queryer->Release();
        return nullptr;
    }
    return queryer;
}
