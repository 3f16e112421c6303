#pragma once
// A shared object loaded at run time (model libraries, plug-ins, language
// resources). Closing it unloads it; failures are reported as text.

#include <string>

namespace platform {

class CDynamicLibrary {
public:
    CDynamicLibrary() = default;
    ~CDynamicLibrary() { Close(); }
    CDynamicLibrary(CDynamicLibrary&& other) noexcept;
    CDynamicLibrary& operator=(CDynamicLibrary&& other) noexcept;
    CDynamicLibrary(const CDynamicLibrary&) = delete;
    CDynamicLibrary& operator=(const CDynamicLibrary&) = delete;

    // Loads the library with all its symbols resolved now, kept local to it.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_handle != nullptr; }
    // The address of an exported symbol, or null (with the reason in LastError).
    void* Symbol(const char* name);
    template <class Fn> Fn Function(const char* name) { return reinterpret_cast<Fn>(Symbol(name)); }

    const std::string& Path() const { return m_path; }
    const std::string& LastError() const { return m_error; }

private:
    void* m_handle = nullptr;
    std::string m_path;
    std::string m_error;
};

} // namespace platform
