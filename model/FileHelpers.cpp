#include "FileHelpers.h"

#include "platform/PathUtil.h"

#include <cstdio>
#include <cstdlib>

namespace english_resources { std::string_view FindResource(int id); }

std::string g_fGetConfigPath()
{
    const char* configured = std::getenv("TARVIK_CONFIG_DIR");
    if (configured && *configured)
        return configured;
    return platform::g_fJoinPath(platform::g_fExecutableDirectory(), "Config");
}

bool g_fFileExists(const std::string& pathOrPattern)
{
    std::string name = platform::g_fFileNameOf(pathOrPattern);
    if (name.find_first_of("*?") != std::string::npos) {
        std::string dir = platform::g_fDirectoryOf(pathOrPattern);
        return !platform::g_fFindFiles(platform::g_fToPosixPath(dir.empty() ? "." : dir), name).empty();
    }
    return platform::g_fPathIsFile(platform::g_fResolveCaseInsensitive(platform::g_fToPosixPath(pathOrPattern)));
}

bool g_fDirExists(const std::string& path)
{
    return platform::g_fPathIsDirectory(platform::g_fResolveCaseInsensitive(platform::g_fToPosixPath(path)));
}

bool g_fSafeDelFile(const std::string& path)
{
    std::string posix = platform::g_fToPosixPath(path);
    if (!platform::g_fPathIsFile(posix))
        return !platform::g_fPathIsDirectory(posix);
    return std::remove(posix.c_str()) == 0;
}

std::string g_fGetFileNameFromPath(const std::string& path)
{
    return platform::g_fFileNameOf(path);
}

bool g_fGetXMLSetting(unsigned int id, std::string& out)
{
    // XML settings are resources of their own ids; the string table is resource 1.
    if (id <= 1) return false;
    std::string_view text = english_resources::FindResource(static_cast<int>(id));
    if (text.empty()) return false;
    out.assign(text);
    return true;
}
