/*
 * Copies the text that a library's exported function returns, after checking the file and its
 * folder. The checks come before loading because opening a library already runs its start-up code.
 * Each refusal leaves its reason in why and text unchanged.
 */
#include "LibraryText.h"

#include "platform/DynamicLibrary.h"
#include "platform/PathUtil.h"

#include <sys/stat.h>

namespace defs {

bool g_fIsTrustedFolder(const std::string& folder, std::string& why)
{
    // stat follows symbolic links, so the type and mode tested are those of the link's target.
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        why = folder + " is not a folder";
        return false;
    }
    // Mode 0755 passes, while 0777 is refused for its write bit for others.
    if (info.st_mode & S_IWOTH) {
        why = folder + " may be written by anyone; no library is loaded from it";
        return false;
    }
    return true;
}

bool g_fIsTrustedLibraryFile(const std::string& path, std::string& why)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        why = path + " is not a file";
        return false;
    }
    if (info.st_mode & S_IWOTH) {
        why = path + " may be written by anyone; it is not loaded";
        return false;
    }
    std::string folder = platform::g_fDirectoryOf(path);
    // A bare file name has no folder part, so the current folder is checked instead.
    return g_fIsTrustedFolder(folder.empty() ? "." : folder, why);
}

bool g_fReadLibraryText(const std::string& libraryPath, const char* exportName, std::string& text,
                        std::string& why)
{
    std::string path = platform::g_fToPosixPath(libraryPath);
    if (path.empty()) {
        why = "no library named";
        return false;
    }
    if (!g_fIsTrustedLibraryFile(path, why))
        return false;
    platform::CDynamicLibrary library;
    if (!library.Open(path)) {
        why = "cannot load " + path + ": " + library.LastError();
        return false;
    }
    using TextExport = const char* (*)();
    // The pointer leads into the loaded library and must not be called after Close.
    auto function = library.Function<TextExport>(exportName);
    if (!function) {
        why = path + " does not export " + exportName;
        return false;
    }
    const char* exported = function();
    if (!exported) {
        why = std::string(exportName) + " of " + path + " gave no text";
        return false;
    }
    text.assign(exported);   // copied before the library goes away
    library.Close();
    return true;
}

} // namespace defs
