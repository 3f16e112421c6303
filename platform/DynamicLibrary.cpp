/*
 * Owns at most one dlopen handle per object: opening drops the library held before, and moving
 * hands the handle over and leaves the source closed. Addresses got from Symbol are valid only
 * while the handle stays open.
 */
#include "DynamicLibrary.h"

#include <dlfcn.h>
#include <utility>

namespace platform {

CDynamicLibrary::CDynamicLibrary(CDynamicLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_path(std::move(other.m_path)),
      m_error(std::move(other.m_error))
{
}

CDynamicLibrary& CDynamicLibrary::operator=(CDynamicLibrary&& other) noexcept
{
    if (this != &other) {
        // The library held so far must go first, or its handle would be overwritten and never
        // closed.
        Close();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_path = std::move(other.m_path);
        m_error = std::move(other.m_error);
    }
    return *this;
}

bool CDynamicLibrary::Open(const std::string& path)
{
    Close();
    // Clears any older loader error, so that the text read after a failure belongs to this call.
    dlerror();
    m_handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* why = dlerror();
        m_error = why ? why : ("cannot load " + path);
        return false;
    }
    m_path = path;
    m_error.clear();
    return true;
}

void CDynamicLibrary::Close()
{
    if (m_handle) {
        ::dlclose(m_handle);
        m_handle = nullptr;
    }
}

void* CDynamicLibrary::Symbol(const char* name)
{
    if (!m_handle) {
        m_error = "library not loaded";
        return nullptr;
    }
    dlerror();
    void* address = ::dlsym(m_handle, name);
    if (!address) {
        const char* why = dlerror();
        m_error = why ? why : (std::string("no symbol ") + name);
    }
    return address;
}

} // namespace platform
